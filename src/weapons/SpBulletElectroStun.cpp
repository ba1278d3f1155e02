// SpBulletElectroStun: one stun per body (the longer one stays), the knock and
// push, the ride on the torso and the countdown to the wake-up.
#include "weapons/SpBulletElectroStun.h"

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/walker/VehiclePedCFinput.h"

namespace game {

using namespace platform;

// A contact that passes the filters in OnTriggerEnter turns the flying charge into a rider on the
// torso, with references to the body and its life state. Setting isTriggered there closes the
// charge to further contacts, makes the no-hit timeout started in Start do nothing, and lets
// LateUpdate begin counting. LateUpdate then ends the effect, either by waking the body when the
// time is up or silently when the body is dead or gone.
HC_REGISTER_COMPONENT(SpBulletElectroStun)

namespace {
constexpr float kPush = 500;

// The stun already riding on the torso, other than `self`.
SpBulletElectroStun* riderOn(Transform& torso, const SpBulletElectroStun& self) {
  for (Transform* child : torso.children()) {
    // A stun already marked for destruction may still be among the children, and must not count as
    // the older one.
    if (child->gameObject().destroyPending()) continue;
    if (auto* stun = child->GetComponent<SpBulletElectroStun>(); stun && stun != &self) return stun;
  }
  return nullptr;
}
}  // namespace

void SpBulletElectroStun::Register(TypeBuilder<SpBulletElectroStun>& t) {
  t.handler(message::SetBulletTravelDistance, &SpBulletElectroStun::SetBulletTravelDistance);
  t.routine(routine::DestroyWhenNoHit, &SpBulletElectroStun::DestroyWhenNoHit);
}

void SpBulletElectroStun::Awake() {
  gameObject().setTag(tag::Untagged);
  updateTimer = 0;
  isTriggered = false;
}

void SpBulletElectroStun::Start() {
  if (destroyWhenNoHit) StartRoutine(DestroyWhenNoHit(0.3f));
}

Routine SpBulletElectroStun::DestroyWhenNoHit(float seconds) {
  co_await Wait(seconds);
  // The flag is read after the wait, so a hit made in the meantime keeps the charge alive.
  if (!isTriggered) Destroy(gameObject());
}

void SpBulletElectroStun::OnTriggerEnter(Collider& other) {
  // Every rejection below returns before isTriggered is set, so a charge that touches an
  // unsuitable collider can still stun a body it meets later.
  if (isTriggered) return;
  auto* part = other.GetComponent<A_HitCollissions>();
  Transform* root = part ? part->GetRootBodyObject() : nullptr;
  if (!root) return;
  auto* life = root->GetComponent<LifeSys>();
  if (!life || life->isDead) return;
  int l = root->gameObject().layer();
  if (l != layer::PlayerBody && l != layer::RobotBody) return;
  if (other.gameObject().layer() == layer::IgnoreRaycast) return;
  auto* body = root->GetComponent<HumanoidDamageSys>();
  if (!body) return;
  if (part->sp_antiEMP && !GameDataScript::disableSPbulletImmunities) return;

  bool keepOlder = false;
  A_HitCollissions* torso = body->colliderTorso.get();
  if (torso) {
    if (SpBulletElectroStun* older = riderOn(torso->transform(), *this)) {
      // The older stun's time left is weighed against this one's full time: with 12 s left it
      // gives way to a new 20 s stun, with 25 s left, or exactly 20, it stays.
      if (older->remainingTime < durationSec) Destroy(older->gameObject());
      else keepOlder = true;  // this one still knocks and pushes, then goes
    }
  }
  // A driver is thrown out of the vehicle first.
  if (auto* car = other.transform().root().GetComponent<VehicleCFInput>()) car->EndDriveModeEjectRagdoll();
  else if (auto* walker = other.transform().root().GetComponent<VehiclePedCFinput>()) walker->EndDriveModeEjectRagdoll();
  if (root->gameObject().tag() == tag::Untagged) body->FallDownRagdollPassives();
  else body->RagDollStunHit(durationSec + 1);
  body->ApplyRagdollForce(transform().forward() * kPush, transform().position(), 0.1f);

  damageSys = body;
  bodyLife = life;
  // Without a torso the charge stays where it hit, and its countdown runs all the same.
  if (torso && transform().parent() != &torso->transform()) {
    transform().setPosition(torso->transform().position());
    transform().SetParent(&torso->transform(), true);
  }
  if (root->gameObject().name().find(kMainPlayerName) != std::string::npos && !GetComponent<Rigidbody>())
    gameObject().AddComponent<Rigidbody>()->setIsKinematic(true);
  gameObject().setTag(tag::EffectStun);
  isTriggered = true;
  if (keepOlder) Destroy(gameObject());
}

void SpBulletElectroStun::ReadyToStop(float seconds) {
  durationSec = seconds;
  updateTimer = 0;
}

void SpBulletElectroStun::LateUpdate() {
  if (!isTriggered || finished_) return;
  // A body that died or vanished gets no wake-up call; the charge just goes.
  if (LifeSys* life = bodyLife.get(); !life || life->isDead) {
    finished_ = true;
    Destroy(gameObject());
    return;
  }
  // Taken before the timer advances, so the first frame reports the full duration: 20, then 19.98
  // after a frame of 0.02 s.
  remainingTime = durationSec - updateTimer;
  updateTimer += Time::deltaTime();
  if (updateTimer < durationSec) return;
  remainingTime = 0;
  // Keeps the wake-up from being sent twice should another LateUpdate come before the object is
  // gone.
  finished_ = true;
  if (HumanoidDamageSys* body = damageSys.get()) body->ReadyToWakeUpFromStun(0);
  Destroy(gameObject());
}

void SpBulletElectroStun::Fields(FieldVisitor& v) {
  v("durationSec", durationSec);
  v("destroyWhenNoHit", destroyWhenNoHit);
  v("stunType", stunType);
  v("updateTimer", updateTimer);
  v("isTriggered", isTriggered);
  v("remainingTime", remainingTime);
  v("damageSys", damageSys);
  v("bulletTravelDistance", bulletTravelDistance);
}

}  // namespace game
