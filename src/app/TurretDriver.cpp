/*
 * Takes a mounted weapon through a one-way sequence held in step_, from Waiting to Lowered. Update
 * advances it by the time since Start, and the burst also waits for the mount's
 * hasFinishedActivation. The tests stand in step order, so one frame can pass through more than
 * one step.
 */
#include "app/TurretDriver.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "weapons/LaserTargetPointer.h"
#include "weapons/MountedWeapon.h"

namespace app {

using namespace platform;

HC_REGISTER_COMPONENT(TurretDriver)

void TurretDriver::Start() { started_ = Time::time(); }

void TurretDriver::fire(game::MountedWeapon& m) {
  Transform* t = target.get();
  if (!t) return;
  Vector3 aim = t->position();
  m.ShootGun(aim, Vector3::Distance(m.transform().position(), aim));
}

void TurretDriver::Update() {
  game::MountedWeapon* m = mount.get();
  if (!m) return;
  const std::string& name = m->gameObject().name();
  float t = Time::time() - started_;
  if (step_ == Step::Waiting && t >= activateAt) {
    m->ActivateWeapons();
    if (game::LaserTargetPointer* l = laser.get()) l->ShowLaser(target.get(), 0.5f);
    Log::Info(name + " weapons up");
    step_ = Step::Raised;
  }
  if (step_ == Step::Lowered || step_ == Step::Waiting) return;
  if (!readyLogged_ && m->hasFinishedActivation) {
    readyLogged_ = true;
    Log::Info(name + " ready");
  }
  // Aim is refreshed from readiness until the guns go down, so it also follows the target before
  // and after the burst.
  if (Transform* aim = target.get(); aim && m->hasFinishedActivation) m->WeaponLookAtAI(aim->position());
  if (step_ == Step::Raised && t >= burstAt && m->hasFinishedActivation) {
    Log::Info(name + " burst");
    step_ = Step::Firing;
  }
  if (step_ == Step::Firing) {
    // The end counts from burstAt, not from the first shot, so a late activation shortens the
    // burst. With the defaults and a longest charge of 0.5, firing ends at 6.5.
    if (t < burstAt + burstSeconds + m->longestChargeTime) {
      fire(*m);
    } else {
      m->ShootReset();
      Log::Info(name + " burst over");
      step_ = Step::Reset;
    }
  }
  if (step_ == Step::Reset && t >= deactivateAt) {
    m->DeActivateWeapons();
    if (game::LaserTargetPointer* l = laser.get()) l->HideLaser();
    Log::Info(name + " weapons down");
    step_ = Step::Lowered;
  }
}

void TurretDriver::Fields(FieldVisitor& v) {
  v("mount", mount);
  v("laser", laser);
  v("target", target);
  v("activateAt", activateAt);
  v("burstAt", burstAt);
  v("burstSeconds", burstSeconds);
  v("deactivateAt", deactivateAt);
}

}  // namespace app
