// GroundSlopeDetection: the player robot's ground sensor. Once per frame it
// decides whether the player stands on the ground, slides down a steep slope
// or falls, times the fall in real time, charges the landing to the legs and
// torso, names the surface underfoot, stops the body against loose rigid
// bodies ahead and wakes the loose bodies around the player when asked.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector.h"
#include "state/GameVocabulary.h"

namespace platform {
class CharacterMover;
class Rigidbody;
}  // namespace platform

namespace game {

class A_PlayerAnimations;
class FallHitCollider;
class HumanoidDamageSys;
class LifeSys;
class VehicleHitAndRunCollissions;
class ZK_PlayerControls;

namespace ground {

// How far the ground may lie below before a fall starts, by posture.
float FallThreshold(bool jumping, bool proning, bool carrying);

// What a landing costs, by the time spent in the air.
enum class FallBand { None, Hard, Heavy, Fatal };
FallBand FallBandFor(float airTime);

// The slope under the player: the slope cast's angle and distance, and the
// longest and shortest of the four fan rays that hit.
struct SlopeProbe {
  float angle = 0;
  float castDistance = 0;
  float fanLongest = 0;
  float fanShortest = 0;
};
bool ShouldSlide(const SlopeProbe& probe);

// The surface type number of ground with this tag: 0 soft, 1 medium, 2 hard.
int SurfaceTypeForTag(const std::string& tag);

// What one frame on the ground ends in, once past the slide test.
enum class Landing { BoostLanding, Landed, Airborne };
Landing LandingFor(float groundDistance, float airTime, bool hasBoostLanding);

}  // namespace ground

class GroundSlopeDetection : public platform::Component {
  HC_COMPONENT(GroundSlopeDetection, platform::Component)

  static constexpr int kDefaultGroundLayers =
      layer::Bit(layer::Default) | layer::Bit(layer::Buildings) | layer::Bit(layer::Vehicles) |
      layer::Bit(layer::LooseObject) | layer::Bit(layer::IgnoreRobots) | layer::Bit(layer::Walker);

  int groundLayers = kDefaultGroundLayers;
  int slopeLayers = kDefaultGroundLayers;
  platform::Ref<FallHitCollider> fallHitCol;
  platform::Ref<VehicleHitAndRunCollissions> areaRigidBodyEnabler;

  bool startUpHold = true;
  float initalFallDistance = 0;
  float airTime = 0;
  bool startfallingAnim = false;
  float slidingInitTime = 0;
  bool isRagdollInitiated = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<GroundSlopeDetection>& t);

  // ---- operations others call ----
  void HoldChecks(float duration);
  void ResetAirTime(float airtimeAdj);
  void PauseDetections(float duration);
  void ActivateRigidBodiesAround(float duration, const std::string& exemptName);
  void ActivateRigidBodiesAroundAll(float duration) { ActivateRigidBodiesAround(duration, "None"); }
  bool CheckActiveRigidBodyBellow(platform::Vector3& hitPosition) const;
  void ResetOtherStates();
  void ChangeRigidBodyDrag(platform::Rigidbody* rBody, bool reset);
  void FallDamageEffects(float currentAirtime);

  // ---- the frame's steps ----
  void CheckPlayerGroundedUpdate();
  bool CheckGroundToSlide(platform::Vector3& hitNormal, ground::SlopeProbe* probeOut = nullptr) const;
  void StopForwardMoveOnActiveRigidBody();
  bool RaycastDetectRigidBodyObject(platform::Vector3 origin, platform::Vector3 direction,
                                    platform::Rigidbody*& rBodyDetected, platform::Vector3& hitPoint,
                                    float sphereSize) const;

  // ---- delayed routines, also started by name from clips ----
  platform::Routine RagdollOnLanding(float delay);
  platform::Routine FallHitColliderDisable(float delay);
  platform::Routine TemporaryDisableControls(float durations);

 private:
  void slideFrame(platform::Vector3 normal);
  void endSlide();
  void fallFrame(float groundDistance);
  bool hasBoostLanding() const;

  platform::Ref<platform::CharacterMover> charCtrl;
  platform::Ref<ZK_PlayerControls> playerControl;
  platform::Ref<A_PlayerAnimations> playerAnim;
  platform::Ref<LifeSys> lifeSys;
  platform::Ref<HumanoidDamageSys> damageSys;
  platform::RoutineHandle slideLock_;
  uint64_t holdTween_ = 0;
  uint64_t pauseTween_ = 0;
};

}  // namespace game
