// Object identity strings read across the game by substring; the rigid body a
// dropped object gets back and loses again at rest, and the windows in which it
// ignores player or robots.
#include "interaction/ObjectTypeScript.h"

#include <cmath>

#include "body/A_HitCollissions.h"
#include "interaction/CarriedColliderLayers.h"
#include "interaction/ObjectSaveState.h"
#include "interaction/Outline.h"
#include "platform/core/Time.h"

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

// A loose object has a rigid body only while it moves. RestoreRigidBody gives it one, RestCheck
// looks at it about once a second and, when it is slow enough, destroys the body and saves the
// pose. The updateTimer field steers this: setting it to 0 grants a full second before the next
// look, setting it to 2 forces one in the next frame. Layer changes are temporary and are undone
// by routines from the layer and tag recorded in Awake, or from the carried collider lists. During
// a wake window, contacts hand bodies back to other resting objects.
HC_REGISTER_COMPONENT(ObjectTypeScript)

namespace {
// The game's chosen detection mode; both enums list the modes in the same order.
platform::CollisionDetectionMode activeDetection() { return GameDataScript::activeCollisionType; }
}  // namespace

void ObjectTypeScript::Register(TypeBuilder<ObjectTypeScript>& t) {
  // These four routines are started through their routine:: constants, so each needs its entry
  // here; the remaining ones are started by calling the method directly.
  t.routine(routine::IgnorePlayerLayerRoutine, &ObjectTypeScript::IgnorePlayerLayerRoutine);
  t.routine(routine::IgnoreAILayerRoutine, &ObjectTypeScript::IgnoreAILayerRoutine);
  t.routine(routine::IgnorePlayerUntilKinematicRoutine, &ObjectTypeScript::IgnorePlayerUntilKinematicRoutine);
  t.routine(routine::WakeUpCollidingBodiesRoutine, &ObjectTypeScript::WakeUpCollidingBodiesRoutine);
}

void ObjectTypeScript::Awake() {
  if (isDummy()) return;
  objectLayer = gameObject().layer();
  origTag = gameObject().tag();
  // Only an object created with a body clears isNonRigidBody; without that, RestCheck leaves it
  // alone. The mass is kept because the body itself is destroyed at rest and has to be rebuilt
  // later.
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

void ObjectTypeScript::OnEnable() { updateTimer = 0; }

void ObjectTypeScript::Start() {
  if (isDummy()) return;
  if (GetComponent<Outline>()) remoteOutline = &gameObject();
  StartRoutine(InitializeHold(2));
}

Routine ObjectTypeScript::InitializeHold(float seconds) {
  isInitializing = true;
  // Real time is used, so the hold also runs out while the game's time scale is changed.
  co_await WaitRealtime(seconds);
  isInitializing = false;
}

void ObjectTypeScript::LateUpdate() { RestCheck(Time::deltaTime()); }

namespace {
// Only the direct parent's name is tested, and any name containing the text counts.
bool inTransporter(const Transform& t) {
  const Transform* parent = t.parent();
  return parent && parent->gameObject().name().find("VehicleObjectTransporter") != std::string::npos;
}
}  // namespace

void ObjectTypeScript::RestCheck(float dt) {
  // The flags first: every robot part runs this each frame, and most stop here.
  if (isNonRigidBody || isInitializing || isDummy()) return;
  // Frame times add up to one second between checks. At 0.02 s a frame that is about 50 frames,
  // while a timer preset to 2 passes at once.
  updateTimer += dt;
  if (updateTimer < 1) return;
  updateTimer = 0;
  auto* rb = GetComponent<Rigidbody>();
  if (inTransporter(transform())) {
    // Riding in a vehicle's bed: follow the vehicle's kinematic state instead of resting.
    if (rb) {
      auto* vehicle = transform().root().gameObject().GetComponent<Rigidbody>();
      // With no body on the root object the result is false, so the cargo stays dynamic.
      rb->setIsKinematic(vehicle && vehicle->isKinematic());
      rb->setUseGravity(true);
    }
    if (ignoreLayerUntilKinematic) ResetIgnorePlayer();
    return;
  }
  // A kinematic body is left as it is, and so is one moving at 0.4 or faster; the check simply
  // comes round again a second later.
  if (!rb || rb->isKinematic() || rb->velocity().magnitude() >= 0.4f) return;
  // Making the body kinematic first stops its motion at once, whatever moment the destruction
  // takes effect.
  rb->setIsKinematic(true);
  Destroy(rb);
  if (auto* c = GetComponent<Collider>()) {
    c->setEnabled(false);
    StartRoutine(ResetColliderForObjectDetection(1));
  }
  objsToWakeUp.clear();
  // Besides storing the pose, this marks the object's save record as having an entry, so later
  // save broadcasts keep the pose up to date.
  SaveTransform();
  if (ignoreLayerUntilKinematic) ResetIgnorePlayer();
}

// Switching the collider off and on lets the triggers around see the resting object anew.
Routine ObjectTypeScript::ResetColliderForObjectDetection(float seconds) {
  co_await WaitRealtime(seconds);
  if (auto* c = GetComponent<Collider>()) c->setEnabled(true);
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
  // A recorded mass of 0 means no body was seen at creation, and 10 is used instead. The upward
  // impulse below equals the mass, so a body of 10 gets an impulse of 10 and gains 10 / 10 = 1
  // unit of speed, the same as a body of any other mass.
  rb->setMass(origRigidBodyMass == 0 ? 10 : origRigidBodyMass);
  rb->setIsKinematic(false);
  rb->setUseGravity(true);
  rb->setCollisionDetectionMode(activeDetection());
  if (auto* c = GetComponent<Collider>()) c->setEnabled(true);
  if (addUpForce) rb->AddForce(Vector3::up() * rb->mass(), ForceMode::Impulse);
  // Without this reset a leftover timer value could trigger the rest check while the new body is
  // still slow, and remove it again.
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
  // Every descendant receives the root's recorded layer, not a layer of its own.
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
  // If the object came to rest earlier, RestCheck has already removed the body and put the layer
  // back. Otherwise the object is stopped where it is, and its body stays on it as a kinematic
  // one.
  if (!rb || rb->isKinematic()) co_return;
  rb->setIsKinematic(true);
  ResetIgnorePlayer();
  SaveTransform();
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

void ObjectTypeScript::WakeUpNearObjects(float radius) {
  wakeRadius = radius;
  wakeUpOtherRBody = true;
  // The temporary trigger makes nearby colliders arrive in OnTriggerEnter, which does the waking.
  // wakeSphere_ remembers this collider so that the routine removes it and not one of the object's
  // own.
  auto* sphere = gameObject().AddComponent<SphereCollider>();
  sphere->setRadius(radius);
  sphere->setIsTrigger(true);
  wakeSphere_ = sphere;
  StartRoutine(WakeUpNearObjectsRoutine(1));
}

Routine ObjectTypeScript::WakeUpNearObjectsRoutine(float seconds) {
  co_await Wait(seconds);
  if (wakeSphere_) Destroy(wakeSphere_.get());
  wakeUpOtherRBody = false;
  objsToWakeUp.clear();
}

void ObjectTypeScript::ChangeAllCollidersLayer(int layer) {
  carriedlayers::Change(transform(), layer, collidersTransform, collidersOrigLayer);
}

void ObjectTypeScript::RestoreAllCollidersLayer() { carriedlayers::Restore(collidersTransform, collidersOrigLayer); }

void ObjectTypeScript::ChangeToIgnorePlayerThenToOriginalLayer(float duration) {
  // The lists are filled by ChangeAllCollidersLayer, so without a preceding call there is nothing
  // to move. Only the layers change here; the recorded originals stay untouched for the restore.
  if (collidersTransform.empty()) return;
  for (auto& ref : collidersTransform)
    if (Transform* t = ref.get()) t->gameObject().setLayer(layer::IgnorePlayer);
  StartRoutine(RestoreCollidersLayerRoutine(duration));
}

Routine ObjectTypeScript::RestoreCollidersLayerRoutine(float seconds) {
  co_await WaitRealtime(seconds);
  RestoreAllCollidersLayer();
}

void ObjectTypeScript::FreezeRotation(float duration) {
  // The flag is combined with the existing constraints, so a frozen position stays frozen, both
  // here and when the flag is cleared later.
  if (auto* rb = GetComponent<Rigidbody>()) rb->setConstraints(rb->constraints() | platform::RigidbodyConstraints::FreezeRotation);
  StartRoutine(UnfreezeRotationRoutine(duration));
}

Routine ObjectTypeScript::UnfreezeRotationRoutine(float seconds) {
  co_await WaitRealtime(seconds);
  if (auto* rb = GetComponent<Rigidbody>()) rb->setConstraints(rb->constraints() & ~platform::RigidbodyConstraints::FreezeRotation);
  updateTimer = 0;
}

void ObjectTypeScript::EnableRigidBody(bool enable) {
  // Only gravity is switched; the body stays present and keeps its kinematic state.
  if (auto* rb = GetComponent<Rigidbody>()) rb->setUseGravity(enable);
}

void ObjectTypeScript::SaveTransform() {
  if (auto* save = GetComponent<ObjectSaveState>()) save->SaveTransform();
}

Transform* ObjectTypeScript::GetRootObjFromAhit() const {
  auto* hit = GetComponent<A_HitCollissions>();
  return hit ? hit->GetRootBodyObject() : nullptr;
}

bool ObjectTypeScript::IsUpsideDown() const {
  float z = transform().eulerAngles().z;
  // Angles above 180 are mapped to negative ones so that both directions compare alike: 350
  // becomes -10 and is upright, 290 becomes -70 and is upside down. Exactly 60 still counts as
  // upright.
  if (z > 180) z -= 360;
  return std::fabs(z) > 60;
}

bool ObjectTypeScript::wakeUp(Collider& other) {
  if (!wakeUpOtherRBody) return false;
  auto* ot = other.gameObject().GetComponent<ObjectTypeScript>();
  // Carried, racked, mounted or transported objects have a parent and stay put.
  if (!ot || ot == this || other.transform().parent()) return false;
  // Each object is woken once per window. Repeated contacts would otherwise reset its rest timer
  // again and again and keep it from settling.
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
  // Objects woken through a trigger also ignore the player for one second; those woken by a
  // collision keep their layer. A false result from wakeUp covers objects already woken, so the
  // ignore time is not started twice in one window.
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
