// Ragdoll build and removal, impulses, damping and the carried-body poses.
#include "body/BasicRagdoll.h"

#include <array>
#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "enemies/AI_Animations.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(BasicRagdoll)

namespace {
// The game-wide collision mode for bodies made dynamic at run time.
platform::CollisionDetectionMode activeMode() { return GameDataScript::activeCollisionType; }
}  // namespace

// The ids bound here are the ones the StartRoutine calls in this class pass, so a routine started
// by id needs its entry in this list.
void BasicRagdoll::Register(TypeBuilder<BasicRagdoll>& t) {
  t.handler("SyncLimbsPosition", &BasicRagdoll::SyncLimbsPosition);
  t.routine(routine::AddImpulseForce, &BasicRagdoll::AddImpulseForce);
  t.routine(routine::AddTorqueForce, &BasicRagdoll::AddTorqueForce);
  t.routine(routine::DisableRagdollPoseRoutine, &BasicRagdoll::DisableRagdollPoseRoutine);
  t.routine(routine::ResetAnimatorSpeed, &BasicRagdoll::ResetAnimatorSpeed);
  t.routine(routine::EnableRagdollDelay, &BasicRagdoll::EnableRagdollDelay);
  t.routine(routine::DisableAnimationSync, &BasicRagdoll::DisableAnimationSyncRoutine);
}

Animator* BasicRagdoll::animator() const { return GetComponent<Animator>(); }

Transform* BasicRagdoll::limbJoints(int i) const {
  // The order is neck, left arm, right arm, left leg, right leg. EnabelRagdoll picks the shoulders
  // by index from it, and there is no range check, so i must be 0 to 4.
  const Ref<Transform>* all[] = {&neckJoint, &leftArmJoint, &rightArmJoint, &leftLegJoint, &rightLegJoint};
  return all[i]->get();
}

bool BasicRagdoll::HasJoints() const {
  for (auto& j : joints_)
    if (j) return true;
  return false;
}

// With mirror set, the flag is also copied to LifeSys when the object has one, which keeps the two
// in step.
void BasicRagdoll::setPose(bool pose, bool mirror) {
  isRagdollPose = pose;
  if (mirror)
    if (auto* life = GetComponent<LifeSys>()) life->isRagdollPose = pose;
}

// ---- build ----

void BasicRagdoll::prepareMainBody() {
  if (!mainBody) return;
  mainBody->setMass(kRagdollMass);
  mainBody->setConstraints(RigidbodyConstraints::ConstraintsNone);
  // The main body must stop being kinematic before gravity and impulses can move it; WakeUp then
  // makes sure it does not stay asleep.
  mainBody->setIsKinematic(false);
  mainBody->setUseGravity(true);
  mainBody->setCollisionDetectionMode(activeMode());
  mainBody->WakeUp();
}

// Does nothing without a limb transform or a main body, so a body with missing joints still gets
// the rest of its ragdoll.
void BasicRagdoll::addJoint(Transform* at, bool collide) {
  if (!at || !mainBody) return;
  auto* joint = at->gameObject().AddComponent<CharacterJoint>();
  // The first empty slot remembers the joint, so that HasJoints can see it and
  // RemoveAllRagdollJoints can destroy it.
  for (auto& slot : joints_)
    if (!slot) {
      slot = joint;
      break;
    }
  joint->setConnectedBody(mainBody.get());
  joint->setEnablePreprocessing(false);
  joint->setEnableCollision(collide);
  // Looked up after the joint has been added, and tuned only when the limb has a rigidbody.
  if (auto* rb = at->GetComponent<Rigidbody>()) {
    rb->setCollisionDetectionMode(activeMode());
    rb->setMass(kLimbMass);
    rb->setAngularDrag(kLimbAngularDrag);
  }
}

void BasicRagdoll::EnabelRagdoll() {
  prepareMainBody();
  for (int i = 0; i < 5; ++i) addJoint(limbJoints(i), i == 1 || i == 2);  // shoulders collide
}

void BasicRagdoll::EnableRagdollAll() {
  // The two tests cover different cases. HasJoints stops a second set of joints after
  // EnableRagdollLegs, which does not set the state flag, while isRagdollState stays true for a
  // moment after removal and blocks an immediate rebuild.
  if (isRagdollState || HasJoints()) return;
  EnabelRagdoll();
  isRagdollState = true;
  setPose(true, true);
}

void BasicRagdoll::EnableRagdollLegs() {
  addJoint(leftLegJoint.get(), false);
  addJoint(rightLegJoint.get(), false);
}

Routine BasicRagdoll::EnableRagdollDelay(float seconds) {
  co_await Wait(seconds);
  EnabelRagdoll();
}

void BasicRagdoll::EnableRootRigidBody() {
  // A body in a pod is left as it is; otherwise the main body becomes dynamic without joints being
  // added.
  if (isInAPod) return;
  prepareMainBody();
}

// ---- removal ----

void BasicRagdoll::RemoveAllRagdollJoints(bool setAsKinematic) {
  if (mainBody) {
    mainBody->setIsKinematic(setAsKinematic);
    mainBody->setUseGravity(true);
  }
  // The animator speed is restored only at normal time, so a speed raised to offset slow motion is
  // kept.
  if (Time::timeScale() == 1)
    if (Animator* a = animator()) a->speed = 1;
  // Comes before the early return, so the pose flag is raised even when there are no joints to
  // remove. A caller that wants it down must clear it afterwards.
  setPose(true, true);
  if (!HasJoints()) return;
  if (mainBody) mainBody->setCollisionDetectionMode(activeMode());
  for (auto& j : joints_) {
    if (!j) continue;
    // The rigidbody is reached through the joint, so this has to happen before the slot is
    // cleared.
    if (auto* rb = j->GetComponent<Rigidbody>()) Destroy(rb);
    Destroy(j.get());
    j = nullptr;
  }
  // The state flag drops 0.3 seconds after the joints go, and EnableRagdollAll refuses to build
  // until then. When there were no joints, the method has already returned and the flag is
  // unchanged.
  Tween::Value(gameObject(), 0, 1, 0.3f).setOnComplete([self = Ref<BasicRagdoll>(this)] {
    if (self) self->isRagdollState = false;
  });
}

void BasicRagdoll::DisableRagdollPose() {
  if (HasJoints()) RemoveAllRagdollJoints(true);
  // Must follow the removal, which sets the same flag to true.
  setPose(false, true);
}

RoutineHandle BasicRagdoll::DisableRagdollPoseDelay(float delay) {
  return StartRoutine(routine::DisableRagdollPoseRoutine, delay);
}

Routine BasicRagdoll::DisableRagdollPoseRoutine(float seconds) {
  co_await Wait(seconds);
  DisableRagdollPose();
}

// ---- bypass and pick-up collider ----

void BasicRagdoll::EnableTorsoBypass() {
  // Nothing else in this class moves the spine joint back to its former parent.
  if (torsoSpineJoint && aimJointBypass) torsoSpineJoint->SetParent(aimJointBypass.get(), true);
}

void BasicRagdoll::EnableBodyPickable(bool enable) {
  if (pickBodyCollider) pickBodyCollider->gameObject().SetActive(enable);
}

// ---- forces ----

void BasicRagdoll::ApplyImpulseForce(Vector3 force, Vector3 position, float delay) {
  // The force and position wait in fields and are read when the delay ends. ApplyTorqueForce
  // writes forceValue too, so the last value stored before a routine wakes is the one it applies.
  forceValue = force;
  forcePosittion = position;
  StartRoutine(routine::AddImpulseForce, delay);
}

Routine BasicRagdoll::AddImpulseForce(float seconds) {
  co_await Wait(seconds);
  if (mainBody) mainBody->AddForceAtPosition(forceValue, forcePosittion, ForceMode::Impulse);
}

void BasicRagdoll::ApplyTorqueForce(Vector3 force, float delay) {
  forceValue = force;
  StartRoutine(routine::AddTorqueForce, delay);
}

Routine BasicRagdoll::AddTorqueForce(float seconds) {
  co_await Wait(seconds);
  if (mainBody) mainBody->AddTorque(forceValue, ForceMode::Impulse);
}

void BasicRagdoll::ResetForces(float delay, float duration) {
  Ref<BasicRagdoll> self(this);
  Tween::Value(gameObject(), 0, 1, delay).setIgnoreTimeScale(true).setOnComplete([self, duration] {
    if (!self) return;
    // Started once the delay is over, this tween divides the velocity by 10 on each update: 5
    // becomes 0.5, then 0.05. The body is thus nearly still after a few updates, and held so for
    // the rest of the duration.
    Tween::Value(self->gameObject(), 0, 1, duration).setIgnoreTimeScale(true).setOnUpdate([self](float) {
      if (self && self->mainBody) self->mainBody->setVelocity(self->mainBody->velocity() / 10.0f);
    });
  });
}

// ---- poses ----

void BasicRagdoll::PlayStandBodyPoseAnimation() {
  // Joints go first, so that physics no longer holds the limbs when the animator is enabled and
  // rebound.
  if (HasJoints()) RemoveAllRagdollJoints(true);
  if (Animator* a = animator()) {
    a->setEnabled(true);
    a->Rebind();
    a->SetInteger("StartPose", 0);
  }
  if (auto* limbs = GetComponent<LimbsPartManager>()) limbs->passivePose = 0;
  isRagdollPose = false;  // the status record keeps its own flag here
}

bool BasicRagdoll::IsBodyOnGround(Vector3 refPosition) const {
  // Measures the neck's height above the reference point. A neck at 1.2 over a reference at 0.1 is
  // 1.1 above it, so the body is not on the ground; a missing neck joint also gives false.
  return neckJoint && neckJoint->position().y - refPosition.y < 0.9f;
}

void BasicRagdoll::PlayCarryBodyAnim(Vector3 bodyRootPosition, Quaternion bodyRootRotation) {
  if (HasJoints()) RemoveAllRagdollJoints(true);
  else if (auto* rb = GetComponent<Rigidbody>()) Destroy(rb);
  if (auto* limbs = GetComponent<LimbsPartManager>()) limbs->HideCurrentLimbs(0.05f);
  // Measured before the transform is moved below, since moving the body would change the neck
  // height being tested.
  bool onGround = IsBodyOnGround(bodyRootPosition);
  if (Animator* a = animator()) {
    a->setEnabled(true);
    a->Play(onGround ? "BodyPickUp01" : "BodyPickUp02");
    a->SetBool("IsBodyGrounded", onGround);
    a->SetBool("PickUpBody", true);
    a->SetInteger("StartPose", -1);
    // Offsets slow motion: at a time scale of 0.5 the animator runs at 2 and plays at normal pace.
    // A paused game is left out to avoid dividing by zero.
    if (Time::timeScale() > 0) a->speed = 1 / Time::timeScale();
  }
  transform().SetPositionAndRotation(bodyRootPosition, bodyRootRotation);
  EnableBodyPickable(false);
  if (auto* robotAnim = GetComponent<AI_Animations>()) robotAnim->setEnabled(false);
}

// Shared end of both drops. The speed reset follows after 2 seconds because both callers may have
// raised the animator speed.
void BasicRagdoll::putDown(Vector3 position, Quaternion rotation) {
  transform().SetPositionAndRotation(position, rotation);
  EnableBodyPickable(true);
  if (auto* body = GetComponent<HumanoidDamageSys>()) body->SetLimbColliderTags(tag::ObjectTag);
  StartRoutine(routine::ResetAnimatorSpeed, 2.0f);
}

void BasicRagdoll::PlayDropCarryBodyAnim(Vector3 bodyRootPosition, Quaternion bodyRootRotation) {
  if (Animator* a = animator()) {
    a->setEnabled(true);
    a->SetBool("PickUpBody", false);
    a->SetBool("IsBodyGrounded", true);
    if (Time::timeScale() > 0) a->speed = 1 / Time::timeScale();
  }
  putDown(bodyRootPosition, bodyRootRotation);
}

void BasicRagdoll::DropCarryBodyFast(Vector3 bodyRootPosition, Quaternion bodyRootRotation) {
  if (Animator* a = animator()) {
    a->setEnabled(true);
    // At normal time the drop animation is rushed at speed 10. In slow motion the speed offsets
    // the scale, so 0.5 gives 2, and a paused game uses 1.
    a->speed = Time::timeScale() == 1 ? 10 : (Time::timeScale() > 0 ? 1 / Time::timeScale() : 1);
    a->SetBool("PickUpBody", false);
  }
  putDown(bodyRootPosition, bodyRootRotation);
}

Routine BasicRagdoll::ResetAnimatorSpeed(float seconds) {
  // Waits in real time, so slow motion does not stretch the period of raised speed.
  co_await WaitRealtime(seconds);
  if (Animator* a = animator()) a->speed = 1;
}

// ---- pose sync ----

void BasicRagdoll::SyncLimbsPosition() {
  // Captures the facing and the torso rotation at this moment. Without a HumanoidDamageSys both
  // keep their earlier values, yet the sync trigger is still set.
  if (auto* body = GetComponent<HumanoidDamageSys>()) {
    isFacingDown = body->CheckIfFacingDown();
    if (body->colliderTorso) torsoRotation = body->colliderTorso->transform().rotation();
  }
  syncTrigger = true;
}

void BasicRagdoll::DisableAnimationSync(float delay) { StartRoutine(routine::DisableAnimationSync, delay); }

Routine BasicRagdoll::DisableAnimationSyncRoutine(float seconds) {
  co_await Wait(seconds);
  syncTrigger = false;
}

void BasicRagdoll::Fields(FieldVisitor& v) {
  // The joint slots, the sync data and the pending force are run-time state and are not visited.
  v("mainBody", mainBody);
  v("neckJoint", neckJoint);
  v("leftArmJoint", leftArmJoint);
  v("rightArmJoint", rightArmJoint);
  v("leftLegJoint", leftLegJoint);
  v("rightLegJoint", rightLegJoint);
  v("torsoSpineJoint", torsoSpineJoint);
  v("aimJointBypass", aimJointBypass);
  v("pickBodyCollider", pickBodyCollider);
  v("hipJoint", hipJoint);
  v("isInAPod", isInAPod);
  v("isRagdollState", isRagdollState);
  v("isRagdollPose", isRagdollPose);
}

}  // namespace game
