// A_VehicleHitCol: life lowered by hits, the torso's damaged mark, delayed
// restore and destruction.
#include "vehicles/A_VehicleHitCol.h"

#include "interaction/ObjectTypeScript.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(A_VehicleHitCol)

void A_VehicleHitCol::Register(TypeBuilder<A_VehicleHitCol>& t) {
  t.handler("MeleeHit", &A_VehicleHitCol::MeleeHit);
  t.handler("HitPushBack", &A_VehicleHitCol::HitPushBack);
  t.routine(routine::RestoreLifeDelayRoutine, &A_VehicleHitCol::RestoreLifeDelayRoutine);
  t.routine(routine::DestroyDelayRoutine, &A_VehicleHitCol::DestroyDelayRoutine);
}

void A_VehicleHitCol::Awake() { collider_ = GetComponent<Collider>(); }

// The fallback lookup gives callers the collider even before Awake has filled the cached
// reference.
Collider* A_VehicleHitCol::GetCollider() const { return collider_ ? collider_.get() : GetComponent<Collider>(); }

// The spent state is exactly zero, so callers must raise a negative result back to 0, or the next
// hit would be accepted again. With 100 life, a hit of 120 leaves -20 here, which MeleeHit turns
// into 0.
bool A_VehicleHitCol::takeDamage(int damage) {
  if (lifeValue == 0) return false;
  lifeValue -= static_cast<float>(damage);
  return true;
}

void A_VehicleHitCol::MeleeHit(int damage) {
  if (!takeDamage(damage)) return;
  if (lifeValue <= 0) {
    lifeValue = 0;
    SetTorsoInfoAsDamaged();
  }
}

void A_VehicleHitCol::BulletHit(int damage) { MeleeHit(damage); }

void A_VehicleHitCol::HitPushBack(int damage) {
  if (!takeDamage(damage)) return;
  // Sent before the life test, so the hit that uses up the life still triggers the reaction on the
  // root object; a spent receiver has already returned.
  transform().root().gameObject().SendMessage(message::HitPushBackAnim, 1, SendMessageOptions::DontRequireReceiver);
  if (lifeValue <= 0) {
    lifeValue = 0;
    SetTorsoInfoAsDamaged();
  }
}

void A_VehicleHitCol::SetTorsoInfoAsDamaged() {
  if (gameObject().name() != "ColliderTorso") return;
  auto* info = GetComponent<ObjectTypeScript>();
  // Life can be restored and run out again, so an existing mark is looked for to keep the suffix
  // from being added twice.
  if (!info || info->objectName.find("Damaged") != std::string::npos) return;
  info->objectName += " (Damaged)";
}

void A_VehicleHitCol::RestoreLifeDelay(float delay) { StartRoutine(routine::RestoreLifeDelayRoutine, delay); }

Routine A_VehicleHitCol::RestoreLifeDelayRoutine(float delay) {
  co_await Wait(delay);
  // A fixed amount, whatever the life is by then and regardless of maxLifeValue; a spent receiver
  // accepts hits again from here on.
  lifeValue = 20;
}

void A_VehicleHitCol::DestroyDelay(float delay) { StartRoutine(routine::DestroyDelayRoutine, delay); }

Routine A_VehicleHitCol::DestroyDelayRoutine(float delay) {
  // Gravity goes off together with the collider, since a body without one would fall through the
  // ground during the wait.
  if (auto* rb = GetComponent<Rigidbody>()) rb->setUseGravity(false);
  if (auto* r = GetComponent<Renderer>()) r->setEnabled(false);
  if (Collider* c = GetCollider()) c->setEnabled(false);
  co_await Wait(delay);
  Destroy(gameObject());
}

void A_VehicleHitCol::Fields(FieldVisitor& v) {
  v("lifeValue", lifeValue);
  v("maxLifeValue", maxLifeValue);
  v("isDead", isDead);
}

}  // namespace game
