// VehicleHitAndRunCollissions: run-over on entry, the gated wake-up on stay.
#include "vehicles/VehicleHitAndRunCollissions.h"

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/walker/VehiclePedCFinput.h"

namespace game {

using namespace platform;

// Turns trigger contacts into physics reactions. Entering contacts are judged by speed: a body is
// knocked into ragdoll, a plain object has its rigid body switched. Staying contacts go through a
// timer gate to wakeCheck, which frees limp bodies, loose parts and props. Awake leaves the
// collider off, so one of the enabling methods must be called first; those methods also set the
// timer, the bypass flag and the exempt names that the handlers read.
HC_REGISTER_COMPONENT(VehicleHitAndRunCollissions)

namespace {
constexpr int kSkippedLayer7 = 7;

bool IsBodyLayer(int l) { return l == layer::PlayerBody || l == layer::RobotBody; }

// The body a collider belongs to: the root body of its hit collider, else the
// object of its rigid body, else its own. Scenes group areas under container
// objects, so the transform root says nothing about which body a collider is part of.
Rigidbody* BodyOrAdd(GameObject& go, float mass) {
  // The mass and collision mode are applied only to a body created here; an existing one keeps its
  // own settings.
  if (auto* rb = go.GetComponent<Rigidbody>()) return rb;
  auto* rb = go.AddComponent<Rigidbody>();
  rb->setCollisionDetectionMode(GameDataScript::activeCollisionType);
  rb->setMass(mass);
  return rb;
}

// Rejects a parentless object that has neither a rigid body nor a HumanoidDamageSys, since that
// may be a mere scene container. The collider's own object is accepted in any case.
bool IsBodyObject(const Transform& t, const Collider& c) {
  return &t == &c.transform() || t.parent() || t.GetComponent<Rigidbody>() || t.GetComponent<HumanoidDamageSys>();
}

GameObject& BodyRoot(const Collider& c) {
  if (auto* hit = c.GetComponent<A_HitCollissions>())
    if (Transform* body = hit->GetRootBodyObject(); body && c.transform().IsChildOf(*body) && IsBodyObject(*body, c))
      return body->gameObject();
  if (Rigidbody* rb = c.attachedRigidbody()) return rb->gameObject();
  return c.gameObject();
}
}  // namespace

void VehicleHitAndRunCollissions::Awake() {
  gameObject().setLayer(layer::IgnoreRaycast);
  if (!vehicleCF) vehicleCF = GetComponentInParent<VehicleCFInput>();
  // The walker is looked up only when no wheeled vehicle was found; the handlers likewise let the
  // wheeled vehicle win if both are set.
  if (!vehicleCF && !vehiclePedCF) vehiclePedCF = GetComponentInParent<VehiclePedCFinput>();
  setCollider(false);
  exemptedNames.clear();
}

void VehicleHitAndRunCollissions::setCollider(bool enable) {
  if (auto* c = GetComponent<Collider>()) c->setEnabled(enable);
}

void VehicleHitAndRunCollissions::EnableCollider(bool enable) {
  // A value above the 0.5 s gate lets the next staying contact that is not exempt through at once
  // instead of after a wait.
  updateTimerKinematicCheck = 2;
  setCollider(enable);
  exemptedNames.clear();
}

void VehicleHitAndRunCollissions::EnableColliderFastWithExemption(bool enable,
                                                                  const std::vector<std::string>& exemptNames) {
  // A copy: the caller may clear or reuse its list while this one is in use.
  if (enable) exemptedNames = exemptNames;
  else exemptedNames.clear();
  // While this is set, OnTriggerEnter does nothing and OnTriggerStay skips the timer, so each
  // staying contact that is not exempt is checked on every call.
  bypassUpdateTimer = enable;
  setCollider(enable);
}

// Unlike EnableCollider, this keeps the exempt names and only primes the gate.
void VehicleHitAndRunCollissions::CheckForKinematicBodiesNow() {
  setCollider(true);
  updateTimerKinematicCheck = 2;
}

bool VehicleHitAndRunCollissions::isExempt(const GameObject& root) const {
  // Names match as substrings, so "Crate" also exempts "Crate_02". Empty entries are skipped
  // because an empty string is found in every name and would exempt everything.
  for (const std::string& name : exemptedNames)
    if (!name.empty() && root.name().find(name) != std::string::npos) return true;
  return false;
}

void VehicleHitAndRunCollissions::wake(Rigidbody& rb) const {
  rb.setIsKinematic(false);
  rb.setUseGravity(true);
  rb.setCollisionDetectionMode(GameDataScript::activeCollisionType);
}

void VehicleHitAndRunCollissions::OnTriggerEnter(Collider& other) {
  if (bypassUpdateTimer) return;
  GameObject& otherRoot = BodyRoot(other);
  if (&otherRoot == &ownRoot()) return;
  const int l = other.gameObject().layer();
  if (l == layer::LooseObject || l == layer::Walker) return;
  VehicleCFInput* vehicle = vehicleCF.get();
  VehiclePedCFinput* walker = vehicle ? nullptr : vehiclePedCF.get();
  const bool walkerFast = walker && KnocksOver(walker->GetSimSpeedKPH());
  auto* hit = other.gameObject().GetComponent<A_HitCollissions>();
  Transform* body = hit ? hit->GetRootBodyObject() : nullptr;
  // A humanoid body is settled in this branch whether or not it is knocked over, so it never falls
  // through to the handling of plain objects. With the default hitSpeed of 48, a speed of 47
  // leaves it standing and 48 knocks it down.
  if (body && IsBodyLayer(body->gameObject().layer())) {
    auto* damage = otherRoot.GetComponent<HumanoidDamageSys>();
    const bool knocks = vehicle ? !vehicle->IsImmobile() && KnocksOver(vehicle->GetSimSpeedKPH()) : walkerFast;
    if (damage && knocks) damage->RagDollImpactHit();
    return;
  }
  if (hit || IsBodyLayer(otherRoot.layer())) return;
  // The two kinds of vehicle use different thresholds: 13 for a wheeled one, hitSpeed for the
  // walker. A car at 20 therefore wakes a crate but does not knock a body over. With neither
  // reference set, walkerFast is false and the contact ends here.
  if (vehicle ? vehicle->GetSimSpeedKPH() < kWakeObjectSpeed : !walkerFast) return;
  Rigidbody* rb = otherRoot.GetComponent<Rigidbody>();
  if (!rb) rb = other.gameObject().GetComponent<Rigidbody>();
  if (!rb) return;
  // The walker stamps on what it runs into; a wheeled vehicle knocks it loose.
  if (vehicle) wake(*rb);
  else rb->setIsKinematic(true);
}

// Gives the object that contacts are compared with, so that the vehicle does not react to its own
// colliders. The controllers come first; the trigger's own body is only the fallback.
GameObject& VehicleHitAndRunCollissions::ownRoot() const {
  if (VehicleCFInput* v = vehicleCF.get()) return v->gameObject();
  if (VehiclePedCFinput* w = vehiclePedCF.get()) return w->gameObject();
  if (auto* c = GetComponent<Collider>()) return BodyRoot(*c);
  return gameObject();
}

void VehicleHitAndRunCollissions::OnTriggerStay(Collider& other) {
  GameObject& root = BodyRoot(other);
  // Exempt contacts leave before the timer is touched, so they neither advance the gate nor use up
  // its opening.
  if (isExempt(root)) return;
  if (!bypassUpdateTimer) {
    updateTimerKinematicCheck += Time::deltaTime();
    if (updateTimerKinematicCheck < kWakeGateSeconds) return;
    updateTimerKinematicCheck = 0;
  }
  wakeCheck(other);
}

// Sorts a contact into three cases: a limb of a robot body, a parentless part with a hit collider,
// or an object without one. Player bodies, walkers and the vehicle itself are turned away first.
void VehicleHitAndRunCollissions::wakeCheck(Collider& other) {
  GameObject& root = BodyRoot(other);
  const int rootLayer = root.layer();
  if (rootLayer == kSkippedLayer7 || rootLayer == layer::PlayerBody || rootLayer == layer::Walker) return;
  if (&root == &ownRoot()) return;
  auto* hit = other.gameObject().GetComponent<A_HitCollissions>();
  Transform* bodyT = hit ? hit->GetRootBodyObject() : nullptr;
  if (bodyT && bodyT->gameObject().layer() == layer::PlayerBody) return;
  const bool rootAnimated = root.GetComponent<Animator>() != nullptr;

  if (bodyT && bodyT->gameObject().layer() == layer::RobotBody && &other.gameObject() != &bodyT->gameObject()) {
    GameObject& body = bodyT->gameObject();
    auto* life = body.GetComponent<LifeSys>();
    // Only a stunned or dead body already in its ragdoll pose is released; a robot that is still
    // active keeps its kinematic body.
    if (life && life->isRagdollPose && (life->isStunned || life->isDead) && rootAnimated) {
      Rigidbody* rb = BodyOrAdd(body, BasicRagdoll::kRagdollMass);
      // A body that is no longer kinematic needs no second release. The ragdoll is given its main
      // body before it is enabled, as that body may have just been added.
      if (rb->isKinematic())
        if (auto* ragdoll = body.GetComponent<BasicRagdoll>()) {
          ragdoll->mainBody = rb;
          ragdoll->EnableRagdollAll();
        }
    }
  } else if (hit && rootLayer != layer::Vehicles && !other.transform().parent()) {
    // The mass of 10 counts only if the part had no rigid body yet. An animated root gets the body
    // but is not woken.
    Rigidbody* rb = BodyOrAdd(other.gameObject(), 10);
    if (!rootAnimated) wake(*rb);
  } else if (!hit) {
    // Props are woken here by a wheeled vehicle's trigger, never the walker's.
    if (auto* rb = root.GetComponent<Rigidbody>(); rb && !rootAnimated && !vehiclePedCF) wake(*rb);
  }
  if (auto* info = root.GetComponent<ObjectTypeScript>()) info->updateTimer = -2;
}

void VehicleHitAndRunCollissions::Fields(FieldVisitor& v) {
  v("hitSpeed", hitSpeed);
  v("vehicleCF", vehicleCF);
  v("vehiclePedCF", vehiclePedCF);
  v("bypassUpdateTimer", bypassUpdateTimer);
  v("exemptedNames", exemptedNames);
  v("updateTimerKinematicCheck", updateTimerKinematicCheck);
}

}  // namespace game
