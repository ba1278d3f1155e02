// SpBulletForceImpact: one contact, an impulse a moment later and a steady push
// until the effect is gone.
#include "weapons/SpBulletForceImpact.h"

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleCFInput.h"

namespace game {

using namespace platform;

// The first contact that is not on an ignored layer chooses what to push and switches the trigger
// off. The choice is shared through bodyToPush: FixedUpdate pushes whatever it refers to on each
// physics step, while AddImpulseForce adds a single kick after its delay. Both do nothing while
// the reference is empty, and both end with the object, half a second after Start.
HC_REGISTER_COMPONENT(SpBulletForceImpact)

namespace {
constexpr float kImpulse = 240;
constexpr float kVehicleShare = 2.3f;

void makeDynamic(Rigidbody& rb) {
  // A kinematic body ignores forces, so this has to come before any push.
  rb.setIsKinematic(false);
  rb.setUseGravity(true);
}
}  // namespace

void SpBulletForceImpact::Register(TypeBuilder<SpBulletForceImpact>& t) {
  t.handler(message::SetBulletTravelDistance, &SpBulletForceImpact::SetBulletTravelDistance);
  t.routine(routine::AddImpulseForce, &SpBulletForceImpact::AddImpulseForce);
}

void SpBulletForceImpact::Start() {
  hitTrigger = GetComponent<SphereCollider>();
  Destroy(gameObject(), 0.5f);
}

void SpBulletForceImpact::pushLater(Rigidbody& body) {
  // Set before the delay starts, so the steady push already acts during the 0.1 s before the
  // impulse.
  bodyToPush = &body;
  StartRoutine(AddImpulseForce(0.1f));
}

void SpBulletForceImpact::OnTriggerEnter(Collider& other) {
  int l = other.gameObject().layer();
  // Returning here leaves the trigger on, so these layers do not use up the charge. A collider
  // that matches none of the branches below does use it up.
  if (l == layer::LooseObject || l == layer::Walker || l == layer::IgnoreRaycast) return;
  auto* part = other.GetComponent<A_HitCollissions>();
  Transform* root = part ? part->GetRootBodyObject() : nullptr;
  HumanoidDamageSys* body = root ? root->GetComponent<HumanoidDamageSys>() : nullptr;
  if ((l == layer::PlayerBody || l == layer::RobotBody) && body) {
    body->RagDollImpactHit();
    part->MeleeHit(forceDamage);
    if (auto* rb = root->GetComponent<Rigidbody>()) pushLater(*rb);
  } else if (Transform& top = other.transform().root(); top.gameObject().layer() == layer::Vehicles &&
                                                         top.GetComponent<Rigidbody>()) {
    Rigidbody* rb = top.GetComponent<Rigidbody>();
    makeDynamic(*rb);
    // Set directly and not through pushLater: a vehicle gets the steady push but no delayed
    // impulse.
    bodyToPush = rb;
    if (auto* car = top.GetComponent<VehicleCFInput>())
      car->ApplyForceAt(transform().forward() * (forceMultiplier / kVehicleShare), transform().position());
  } else if (Rigidbody* rb = other.attachedRigidbody()) {
    makeDynamic(*rb);
    pushLater(*rb);
  }
  if (Collider* c = hitTrigger.get()) c->setEnabled(false);
}

Routine SpBulletForceImpact::AddImpulseForce(float seconds) {
  co_await Wait(seconds);
  // The impulse has no mass term, 240 * 4 = 960 by default, so a heavy body gains less speed from
  // it than a light one.
  if (Rigidbody* rb = bodyToPush.get())
    rb->AddForceAtPosition(transform().forward() * (kImpulse * forceMultiplier), transform().position(),
                           ForceMode::Impulse);
}

void SpBulletForceImpact::FixedUpdate() {
  // This force grows with the mass: 40 for a mass of 10 at the default multiplier of 4.
  if (Rigidbody* rb = bodyToPush.get())
    rb->AddForceAtPosition(transform().forward() * (rb->mass() * forceMultiplier), transform().position());
}

void SpBulletForceImpact::Fields(FieldVisitor& v) {
  v("forceDamage", forceDamage);
  v("forceMultiplier", forceMultiplier);
  v("bodyToPush", bodyToPush);
  v("hitTrigger", hitTrigger);
  v("bulletTravelDistance", bulletTravelDistance);
}

}  // namespace game
