// Object identity strings read across the game by substring; the rigid body a
// dropped object gets back, and the windows in which it ignores player or robots.
#include "interaction/ObjectTypeScript.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(ObjectTypeScript)

namespace {
// The game's chosen detection mode; both enums list the modes in the same order.
platform::CollisionDetectionMode activeDetection() { return GameDataScript::activeCollisionType; }
}  // namespace

void ObjectTypeScript::Register(TypeBuilder<ObjectTypeScript>& t) {
  t.routine(routine::IgnorePlayerLayerRoutine, &ObjectTypeScript::IgnorePlayerLayerRoutine);
  t.routine(routine::IgnoreAILayerRoutine, &ObjectTypeScript::IgnoreAILayerRoutine);
  t.routine(routine::IgnorePlayerUntilKinematicRoutine, &ObjectTypeScript::IgnorePlayerUntilKinematicRoutine);
  t.routine(routine::WakeUpCollidingBodiesRoutine, &ObjectTypeScript::WakeUpCollidingBodiesRoutine);
}

void ObjectTypeScript::Awake() {
  if (isDummy()) return;
  objectLayer = gameObject().layer();
  origTag = gameObject().tag();
  if (auto* rb = GetComponent<Rigidbody>()) {
    origRigidBodyMass = rb->mass();
    rb->setCollisionDetectionMode(activeDetection());
    isNonRigidBody = false;
  }
  origLocalPos = transform().localPosition();
  origLocalRot = transform().localRotation();
  if (Transform* parent = transform().parent()) {
    origParentLocalPos = parent->localPosition();
    origParentLocalRot = parent->localRotation();
  }
}

void ObjectTypeScript::DestroyRigidBody() {
  auto* rb = GetComponent<Rigidbody>();
  if (!rb) return;
  rb->setIsKinematic(true);
  rb->setUseGravity(false);
  Destroy(rb);
}

Rigidbody* ObjectTypeScript::RestoreRigidBody(bool addUpForce) {
  auto* rb = GetComponent<Rigidbody>();
  if (!rb) rb = gameObject().AddComponent<Rigidbody>();
  rb->setMass(origRigidBodyMass == 0 ? 10 : origRigidBodyMass);
  rb->setIsKinematic(false);
  rb->setUseGravity(true);
  rb->setCollisionDetectionMode(activeDetection());
  if (auto* c = GetComponent<Collider>()) c->setEnabled(true);
  if (addUpForce) rb->AddForce(Vector3::up() * rb->mass(), ForceMode::Impulse);
  updateTimer = 0;
  return rb;
}

void ObjectTypeScript::ChangeLayerAll(int layer) {
  for (Transform* t : GetComponentsInChildren<Transform>(true)) t->gameObject().setLayer(layer);
}

void ObjectTypeScript::IgnorePlayerLayer(float duration) {
  ChangeLayerAll(layer::IgnorePlayer);
  if (auto* rb = GetComponent<Rigidbody>()) rb->WakeUp();
  StartRoutine(routine::IgnorePlayerLayerRoutine, duration);
}

Routine ObjectTypeScript::IgnorePlayerLayerRoutine(float seconds) {
  co_await WaitRealtime(seconds);
  ResetIgnorePlayer();
}

void ObjectTypeScript::ResetIgnorePlayer() {
  ChangeLayerAll(objectLayer);
  gameObject().setTag(origTag);
  updateTimer = 2;  // the rest check comes at the next frame
  ignoreLayerUntilKinematic = false;
}

void ObjectTypeScript::IgnorePlayerLayerUntilKinematic() {
  ignoreLayerUntilKinematic = true;
  ChangeLayerAll(layer::IgnorePlayer);
  if (auto* rb = GetComponent<Rigidbody>()) rb->WakeUp();
  updateTimer = 2;
  StartRoutine(routine::IgnorePlayerUntilKinematicRoutine, 3.0f);
}

Routine ObjectTypeScript::IgnorePlayerUntilKinematicRoutine(float seconds) {
  co_await Wait(seconds);
  auto* rb = GetComponent<Rigidbody>();
  if (!rb || rb->isKinematic()) co_return;
  rb->setIsKinematic(true);
  ResetIgnorePlayer();
}

void ObjectTypeScript::IgnoreAILayer(float duration) {
  gameObject().setLayer(layer::IgnoreRobots);
  if (auto* rb = GetComponent<Rigidbody>()) rb->WakeUp();
  StartRoutine(routine::IgnoreAILayerRoutine, duration);
}

Routine ObjectTypeScript::IgnoreAILayerRoutine(float seconds) {
  co_await WaitRealtime(seconds);
  gameObject().setLayer(objectLayer);
  gameObject().setTag(origTag);
  updateTimer = 2;
}

void ObjectTypeScript::EnableCollider(bool enable) {
  for (Collider* c : GetComponents<Collider>()) c->setEnabled(enable);
}

void ObjectTypeScript::WakeUpCollidingBodies(float duration) {
  wakeUpOtherRBody = true;
  StartRoutine(routine::WakeUpCollidingBodiesRoutine, duration);
}

Routine ObjectTypeScript::WakeUpCollidingBodiesRoutine(float seconds) {
  co_await Wait(seconds);
  wakeUpOtherRBody = false;
  objsToWakeUp.clear();
}

bool ObjectTypeScript::wakeUp(Collider& other) {
  if (!wakeUpOtherRBody) return false;
  auto* ot = other.gameObject().GetComponent<ObjectTypeScript>();
  // Carried, racked, mounted or transported objects have a parent and stay put.
  if (!ot || ot == this || other.transform().parent()) return false;
  for (auto& known : objsToWakeUp)
    if (known.get() == ot) return false;
  objsToWakeUp.emplace_back(ot);
  ot->RestoreRigidBody(false);
  return true;
}

void ObjectTypeScript::OnCollisionEnter(const Collision& collision) {
  if (Collider* c = collision.collider.get()) wakeUp(*c);
}

void ObjectTypeScript::OnTriggerEnter(Collider& other) {
  if (wakeUp(other))
    if (auto* ot = other.gameObject().GetComponent<ObjectTypeScript>()) ot->IgnorePlayerLayer(1);
}

void ObjectTypeScript::Fields(FieldVisitor& v) {
  v("objectID", objectID);
  v("objectType", objectType);
  v("objectName", objectName);
  v("description", description);
  v("uiMarkerOrigin", uiMarkerOrigin);
  v("remoteOutline", remoteOutline);
  v("subActions", subActions);
}

}  // namespace game
