// PlayerIKMechanics: drives the player robot's IK rigs on top of the
// animation. It plants the feet on uneven ground while the player stands
// still, turns the head toward the selected object, bends the spine toward the
// aim point, tilts the root along the slope while prone and puts the hands on
// a vehicle's grips or a heavy gun. It only sets weights, targets and offsets;
// the rig layer does the rest. Foot placement, head and aim look and the hands
// are here; the heavy-gun grips, the prone tilt and the pauses in
// PlayerIKGrips.cpp.
#pragma once
#include <cstdint>

#include "platform/anim/Rig.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace game {

class A_PlayerAnimations;
class ZK_PlayerControls;

namespace ik {

// One step of a weight (or any value) toward a goal: w + (g - w) * clamp(factor, 0, 1).
float Approach(float w, float goal, float factor);
// The clamped factor k * dt (0 for a non-number).
float Rate(float k, float dt);
// The head's rate: four per second of real time at any positive time scale;
// a frozen world (time scale 0) holds the head where it is.
float HeadRate(float scaledDt, float timeScale);

// The floor distance below a foot's idle origin from the probe's answer (hit
// distance of a 0.03 sphere cast from 0.5 above the origin): capped at 0.4,
// 0 without a hit, and negative for a floor above the origin.
float FloorDistanceFromHit(bool hit, float hitDistance);
// Sideways capsule shift for the two feet's floor distances.
float CapsuleShiftGoal(float leftDistance, float rightDistance);

// What the feet's stance test reads of the player.
struct FootStance {
  float moveSpeed = 0;
  bool torsoGrounded = false;
  bool actionLock = false, footPass = false;
  bool aiming = false, grounded = true, proning = false, driving = false;
  bool sliding = false, jumping = false, crouching = false;
};
// True when the feet may be planted this frame.
bool FeetMayPlant(const FootStance& s);

// What the heavy-gun grips' stance test reads of the player.
struct GripStance {
  bool crouching = false, aiming = false, proning = false, firing = false;
  bool crawling = false, grounded = true;
  float moveSpeed = 0;
};
struct GripPose {
  platform::Vector3 position;
  platform::Vector3 euler;  // degrees
  float rate = 8;
};
GripPose HeavyGunGripPose(const GripStance& s);

}  // namespace ik

class PlayerIKMechanics : public platform::Component {
  HC_COMPONENT(PlayerIKMechanics, platform::Component)

  bool debugPause = false;
  bool enableFootIk = false;

  platform::Ref<platform::Rig> rigHead, rigHands, rigLegs, spine2Aim;
  platform::Ref<platform::TwoBoneIKConstraint> constraintLeftHand, constraintRightHand;
  platform::Ref<platform::TwoBoneIKConstraint> constraintLeftLeg, constraintRightLeg;
  platform::Ref<platform::MultiAimConstraint> contraintSpineAim;
  platform::Ref<platform::AimConstraint> constraintRootAngle;

  platform::Ref<platform::Transform> headTarget, leftHandTarget, rightHandTarget;
  platform::Ref<platform::Transform> leftLegTarget, rightLegTarget, aimingTarget, rootAngleTarget;
  platform::Ref<platform::Transform> heavyGunLeftHandParent, heavyGunRightHandParent;
  platform::Ref<platform::Transform> heavyGunLeftHandPos, heavyGunRightHandPos;
  platform::Ref<platform::Transform> leftLegIdleOrigin, rightLegIdleOrigin;

  platform::Ref<ZK_PlayerControls> playerControls;
  platform::Ref<A_PlayerAnimations> playerAnim;

  bool pauseLeftHandIK = false, pauseRightHandIK = false;
  int groundLayers = 0;  // the ground sensor's, taken at start
  float charControllerXAdjustLerp = 0;
  platform::Vector3 heavyGunPosLerp, heavyGunRotLerp;
  float rootSlopeAngle = 0;

  static void Register(platform::TypeBuilder<PlayerIKMechanics>& t);
  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  // The frame's foot placement.
  void FootPlacement();
  float GetFloorDistance(platform::Vector3 origin) const;

  void HeadLook(platform::Vector3 lookPoint);
  void HeadLookReset();
  void HeadLookHardReset();
  void AimLook(platform::Vector3 aimPoint);
  void AimLookReset();

  void SetHandLeftPos(platform::Transform* ikTransform);
  void SetHandRightPos(platform::Transform* ikTransform);
  void ResetHandLeftPos();
  void ResetHandRightPos();
  void SetHandLeftToHVgunPos();
  void SetHandRightToHVgunPos();
  void HeavyGunPositionUpdates(platform::Transform* weapon);

  void PauseLeftHandIK(bool pauseIK);
  void PauseRightHandIK(bool pauseIK) { pauseRightHandIK = pauseIK; }
  void PauseHandIK(float duration);
  void PauseFootIK(float duration);
  void EnableFootIK(bool enable) { enableFootIk = enable; }

  void SetFeetLeftPos(platform::Vector3 feetPos);
  void SetFeetRightPos(platform::Vector3 feetPos);
  void ResetFeetLeftPos();
  void ResetFeetRightPos();
  void ResetRig() {}

  float RootAngleTargetUpdate();
  void SetRootTargetYPos(float yLocalPosition);
  void ResetRootTargetYPos();

 private:
  void setHand(platform::TwoBoneIKConstraint* c, platform::Transform* target, bool paused, platform::Transform* to);
  void setFeet(platform::TwoBoneIKConstraint* c, platform::Transform* target, platform::Vector3 at);
  bool controlsEnabled() const;

  uint64_t footPauseTween_ = 0;
};

}  // namespace game
