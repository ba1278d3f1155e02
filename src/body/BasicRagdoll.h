// BasicRagdoll: a robot body's ragdoll, built on demand from five character
// joints on the limb joints and removed again when the body rests; impulses on
// the fallen body, damping, and the carried-body and standing poses.
#pragma once
#include <array>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace platform {
class Rigidbody;
class Collider;
class Animator;
class CharacterJoint;
}  // namespace platform

namespace game {

// Two flags describe the body: isRagdollState follows the full build and its removal, and
// isRagdollPose marks the pose and may outlast the joints. HasJoints reports what is physically
// attached, so the methods here test it before removing anything.
class BasicRagdoll : public platform::Component {
  HC_COMPONENT(BasicRagdoll, platform::Component)
  static constexpr float kRagdollMass = 33;
  // Applied to each jointed limb: five limbs at 20 and the main body at 33 make 133 in total.
  static constexpr float kLimbMass = 20;
  static constexpr float kLimbAngularDrag = 10;

  platform::Ref<platform::Rigidbody> mainBody;
  // A joint left unset is skipped when the ragdoll is built.
  platform::Ref<platform::Transform> neckJoint, leftArmJoint, rightArmJoint, leftLegJoint, rightLegJoint;
  platform::Ref<platform::Transform> torsoSpineJoint;
  platform::Ref<platform::Transform> aimJointBypass;
  platform::Ref<platform::Collider> pickBodyCollider;
  // Set by EnableRagdollAll and cleared shortly after the joints are removed; building the legs
  // alone does not set it.
  bool isRagdollState = false;
  // Usually mirrored into LifeSys, but PlayStandBodyPoseAnimation clears this copy alone.
  bool isRagdollPose = false;
  // Raised by SyncLimbsPosition together with the facing and torso rotation, and lowered by
  // DisableAnimationSync after its delay.
  bool syncTrigger = false;
  bool isFacingDown = false;
  platform::Ref<platform::Transform> hipJoint;
  platform::Quaternion torsoRotation = platform::Quaternion::identity();
  // Read by EnableRootRigidBody alone; the ragdoll build methods do not test it.
  bool isInAPod = false;
  // Shared by the delayed impulse and the delayed torque.
  platform::Vector3 forceValue;
  platform::Vector3 forcePosittion;

  void EnableRagdollAll();
  void EnabelRagdoll();
  void EnableRagdollLegs();
  // The argument decides whether the main body ends up kinematic, held against forces, or still
  // dynamic.
  void RemoveAllRagdollJoints(bool setAsKinematic);
  void DisableRagdollPose();
  // Returns the handle of the waiting routine, so the caller can refer to it before the pose is
  // cleared.
  platform::RoutineHandle DisableRagdollPoseDelay(float delay);
  void EnableRootRigidBody();
  void EnableTorsoBypass();
  void EnableBodyPickable(bool enable);
  bool IsRagdollState() const { return isRagdollState; }
  bool IsRagdollPose() const { return isRagdollPose; }
  // The position is the point where the impulse acts, so a push away from the centre of mass also
  // turns the body.
  void ApplyImpulseForce(platform::Vector3 force, platform::Vector3 position, float delay);
  void ApplyTorqueForce(platform::Vector3 force, float delay);
  void ResetForces(float delay, float duration);
  void PlayStandBodyPoseAnimation();
  void PlayCarryBodyAnim(platform::Vector3 bodyRootPosition, platform::Quaternion bodyRootRotation);
  bool IsBodyOnGround(platform::Vector3 refPosition) const;
  void PlayDropCarryBodyAnim(platform::Vector3 bodyRootPosition, platform::Quaternion bodyRootRotation);
  void DropCarryBodyFast(platform::Vector3 bodyRootPosition, platform::Quaternion bodyRootRotation);
  void SyncLimbsPosition();
  void DisableAnimationSync(float delay);
  // True while a limb joint still carries its character joint.
  bool HasJoints() const;

  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<BasicRagdoll>& t);

  // These routines read their force from the fields when they wake, which is why they take nothing
  // but the wait.
  platform::Routine AddImpulseForce(float seconds);
  platform::Routine AddTorqueForce(float seconds);
  platform::Routine DisableRagdollPoseRoutine(float seconds);
  platform::Routine ResetAnimatorSpeed(float seconds);
  platform::Routine EnableRagdollDelay(float seconds);
  platform::Routine DisableAnimationSyncRoutine(float seconds);

 private:
  void setPose(bool pose, bool mirror);
  void addJoint(platform::Transform* at, bool collide);
  void prepareMainBody();
  // Expects the caller to have set up the animator for the drop already.
  void putDown(platform::Vector3 position, platform::Quaternion rotation);
  platform::Animator* animator() const;
  platform::Transform* limbJoints(int i) const;
  // One slot for each limb joint, filled by addJoint and emptied on removal. An empty slot means
  // that it is free, not that a particular limb has no joint.
  std::array<platform::Ref<platform::CharacterJoint>, 5> joints_;
};

}  // namespace game
