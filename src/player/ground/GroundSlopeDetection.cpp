// GroundSlopeDetection: the frame step, the ground and slope casts, the slide
// and the fall. The landing's cost and the operations others call are in
// GroundSlopeOperations.cpp.
#include "player/ground/GroundSlopeDetection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/ground/GroundTriggers.h"
#include "state/GameDataScript.h"
#include "vehicles/VehicleHitAndRunCollissions.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(GroundSlopeDetection)

namespace ground {

// Height above ground beyond which fallFrame starts counting a fall. Jumping is tested first, so a
// jump while carrying something gets 1.8, not 1.0.
float FallThreshold(bool jumping, bool proning, bool carrying) {
  if (jumping) return 1.8f;
  if (proning || carrying) return 1.0f;
  return 0.3f;
}

// The bounds are exclusive and tested from the longest down: exactly 1.3 is still Hard, and
// exactly 1.0 is None.
FallBand FallBandFor(float airTime) {
  if (airTime > 2.3f) return FallBand::Fatal;
  if (airTime > 1.3f) return FallBand::Heavy;
  if (airTime > 1.0f) return FallBand::Hard;
  return FallBand::None;
}

// A steep normal alone is not enough; the fan rays must also differ by more than 1. At 50 degrees,
// rays of 2.4 and 1.1 slide, while 1.9 and 1.1 do not.
bool ShouldSlide(const SlopeProbe& p) {
  if (p.castDistance > 3) return false;
  return p.angle >= 45 && p.fanLongest - p.fanShortest > 1;
}

int SurfaceTypeForTag(const std::string& tag) {
  if (tag == tag::SurfaceSoft) return 0;
  if (tag == tag::SurfaceMedium) return 1;
  return 2;
}

// The boost case comes first because the ranges overlap: at distance 0.2 after 1.4 seconds, a body
// with the boost gets BoostLanding, not Landed.
Landing LandingFor(float groundDistance, float airTime, bool hasBoostLanding) {
  if (groundDistance <= 1.5f && airTime > 1 && hasBoostLanding) return Landing::BoostLanding;
  if (groundDistance <= 0.3f) return Landing::Landed;
  return Landing::Airborne;
}

}  // namespace ground

void GroundSlopeDetection::Register(TypeBuilder<GroundSlopeDetection>& t) {
  t.routine(routine::RagdollOnLanding, &GroundSlopeDetection::RagdollOnLanding);
  t.routine(routine::FallHitColliderDisable, &GroundSlopeDetection::FallHitColliderDisable);
  t.routine(routine::TemporaryDisableControls, &GroundSlopeDetection::TemporaryDisableControls);
  t.handler("HoldChecks", &GroundSlopeDetection::HoldChecks);
  t.handler("ResetAirTime", &GroundSlopeDetection::ResetAirTime);
  t.handler("PauseDetections", &GroundSlopeDetection::PauseDetections);
  t.handler("ResetOtherStates", &GroundSlopeDetection::ResetOtherStates);
  // A message carries one value: sent by name, the wake-around exempts vehicles only.
  t.handler("ActivateRigidBodiesAround", &GroundSlopeDetection::ActivateRigidBodiesAroundAll);
}

void GroundSlopeDetection::Fields(FieldVisitor& v) {
  v("groundLayers", groundLayers);
  v("slopeLayers", slopeLayers);
  v("fallHitCol", fallHitCol);
  v("areaRigidBodyEnabler", areaRigidBodyEnabler);
}

void GroundSlopeDetection::RuntimeState(FieldVisitor& v) const {
  auto copy = [&v](const char* n, auto value) { v(n, value); };
  copy("startUpHold", startUpHold);
  copy("initalFallDistance", initalFallDistance);
  copy("airTime", airTime);
  copy("startfallingAnim", startfallingAnim);
  copy("slidingInitTime", slidingInitTime);
}

void GroundSlopeDetection::Awake() {
  charCtrl = GetComponent<CharacterMover>();
  playerControl = GetComponent<ZK_PlayerControls>();
  playerAnim = GetComponent<A_PlayerAnimations>();
  lifeSys = GetComponent<LifeSys>();
  damageSys = GetComponent<HumanoidDamageSys>();
}

void GroundSlopeDetection::Start() { HoldChecks(2); }

void GroundSlopeDetection::Update() {
  if (!playerControl) return;
  ZK_PlayerControls& pc = *playerControl;
  if (pc.isDriving) {
    // Driving clears the fall time, so leaving a vehicle does not start with an old count. The
    // exits below keep it, so a pause in mid-fall resumes with the time already counted.
    airTime = 0;
    return;
  }
  if (lifeSys && (lifeSys->isDead || lifeSys->isRagdollPose)) return;
  if (!charCtrl || !charCtrl->enabled()) return;
  if (neighbour::GetBool(gameObject(), "PlayerPowerUps", "isBoostJumping", false)) return;
  if (startUpHold || GameDataScript::isGamePaused) return;

  StopForwardMoveOnActiveRigidBody();
  // Must come before the animator calls, which read the fall flag, air time, distance and grounded
  // state it updates.
  CheckPlayerGroundedUpdate();
  if (playerAnim) {
    if (startfallingAnim) {
      playerAnim->StartFalling();
      // Past 0.7 seconds the type is 1 whatever the speed. At 0.5 seconds, a moveSpeed of 3 gives
      // 2 and standing still gives 0.
      playerAnim->SetFallType(airTime > 0.7f ? 1 : (pc.moveSpeed >= 1 ? 2 : 0));
    }
    playerAnim->SetFallHeight(initalFallDistance);
    playerAnim->SetGrounded(pc.isPlayerGrounded);
  }
  if (!pc.isPlayerGrounded) pc.jumpValue = pc.gravity;
}

// The sphere travels up to 5, but only a non-kinematic body closer than 0.5 counts. The body is
// looked up on the root of the hit object. A false result can still carry a hit point, and a miss
// reports the player's own position.
bool GroundSlopeDetection::RaycastDetectRigidBodyObject(Vector3 origin, Vector3 direction, Rigidbody*& rBodyDetected,
                                                        Vector3& hitPoint, float sphereSize) const {
  rBodyDetected = nullptr;
  hitPoint = transform().position();
  RaycastHit hit;
  if (!Physics::SphereCast(origin, sphereSize, direction, hit, 5, groundLayers)) return false;
  hitPoint = hit.point;
  if (Transform* t = hit.transform()) rBodyDetected = t->root().GetComponent<Rigidbody>();
  return rBodyDetected && !rBodyDetected->isKinematic() && hit.distance < 0.5f;
}

void GroundSlopeDetection::StopForwardMoveOnActiveRigidBody() {
  if (playerControl->isBodyLiftUp) return;
  Vector3 base = transform().position(), forward = transform().forward();
  bool blocked = false;
  for (float up : {1.8f, 1.2f, 0.5f}) {
    Rigidbody* rb = nullptr;
    Vector3 point;
    if (RaycastDetectRigidBodyObject(base + Vector3{0, up, 0}, forward, rb, point, 0.1f)) blocked = true;
  }
  // Passed on when false too, so an earlier block is lifted once all three heights are clear.
  playerControl->PauseCharacterXZMove(blocked);
}

bool GroundSlopeDetection::CheckActiveRigidBodyBellow(Vector3& hitPosition) const {
  bool prone = playerControl && playerControl->isProning;
  Rigidbody* rb = nullptr;
  // A prone body covers more ground, so its sphere is five times as wide.
  return RaycastDetectRigidBodyObject(transform().position() + Vector3{0, 0.5f, 0}, Vector3::down(), rb, hitPosition,
                                      prone ? 1.0f : 0.2f);
}

bool GroundSlopeDetection::CheckGroundToSlide(Vector3& hitNormal, ground::SlopeProbe* probeOut) const {
  Vector3 origin = transform().position() + Vector3{0, 1, 0};
  Vector3 forward = transform().forward(), right = transform().right();
  if (playerControl && playerControl->isProning) origin = origin + forward * (1.f / 3.f);
  ground::SlopeProbe probe;
  hitNormal = {};
  RaycastHit hit;
  if (Physics::SphereCast(origin, 0.1f, Vector3::down(), hit, INFINITY, slopeLayers)) {
    hitNormal = hit.normal;
    probe.castDistance = hit.distance;
    Vector3 up = Vector3::up();
    // The up vector has length 1, so this tests the normal: one of nearly zero length has no
    // direction, and the probe keeps its initial angle.
    if (up.magnitude() * hitNormal.magnitude() >= 1e-15f) probe.angle = Vector3::Angle(up, hitNormal);
    if (Collider* c = hit.collider.get()) {
      int l = c->gameObject().layer();
      // A zero angle can never pass ShouldSlide, so the player does not slide off a tilted vehicle
      // or walker.
      if (l == layer::Vehicles || l == layer::Walker) probe.angle = 0;
    }
  }
  // These starting values make a fan without hits fail the slide test, as 0 minus infinity is not
  // above 1. A single hit gives a difference of 0 and fails too.
  float longest = 0, shortest = std::numeric_limits<float>::infinity();
  const Vector3 outward[] = {right * -1.f, right, forward * -1.f, forward};
  for (Vector3 axis : outward) {
    RaycastHit fan;
    // Each ray starts 0.3 out and leans further outward. On level ground all four run equally far;
    // on a slope the downhill ray runs longer than the uphill one.
    if (!Physics::Raycast(origin + axis * 0.3f, Vector3::down() + axis * 0.8f, fan, INFINITY, groundLayers)) continue;
    longest = std::max(longest, fan.distance);
    shortest = std::min(shortest, fan.distance);
  }
  probe.fanLongest = longest;
  probe.fanShortest = shortest;
  if (probeOut) *probeOut = probe;
  return ground::ShouldSlide(probe);
}

void GroundSlopeDetection::CheckPlayerGroundedUpdate() {
  ZK_PlayerControls& pc = *playerControl;
  RaycastHit hit;
  Vector3 position = transform().position();
  if (!Physics::SphereCast(position + Vector3{0, 1, 0}, 0.1f, Vector3::down(), hit, INFINITY, groundLayers)) {
    initalFallDistance = 0;
    pc.isPlayerGrounded = false;
    pc.isSliding = false;
    Log::Info("Raycast no detection");
  } else {
    Vector3 normal;
    if (CheckGroundToSlide(normal)) {
      // The slope must last more than 0.31 seconds before the slide begins; with frames of 0.1
      // seconds that is the fourth. Until then neither the slide nor the fall step runs, and
      // endSlide clears the count.
      slidingInitTime += Time::unscaledDeltaTime();
      if (slidingInitTime > 0.31f) slideFrame(normal);
    } else {
      endSlide();
      // Takes off the 1 by which the cast starts above the player: a hit at 1.4 means 0.4, which
      // is already a fall unless jumping, prone or carrying.
      fallFrame(hit.distance - 1);
      Vector3 p = transform().position();
      if (p.y < hit.point.y && !pc.isProning) {
        // Eases a sunken body up to the surface, about 13 percent of the gap per frame at 60
        // frames a second. The clamp stops a frame longer than 0.125 seconds from overshooting.
        float f = std::clamp(Time::deltaTime() * 8.f, 0.f, 1.f);
        transform().setPosition(Vector3::Lerp(p, Vector3{p.x, hit.point.y, p.z}, f));
      }
    }
    Collider* c = hit.collider.get();
    pc.floorSurfaceType = ground::SurfaceTypeForTag(c ? c->gameObject().tag() : std::string());
  }
  if (fallHitCol) {
    // Checked after the fall step, so a landing that has just zeroed airTime switches the collider
    // off in the same frame.
    if (Collider* col = fallHitCol->col.get()) col->setEnabled(airTime > 0.2f);
  }
}

void GroundSlopeDetection::slideFrame(Vector3 n) {
  ZK_PlayerControls& pc = *playerControl;
  // Steeper ground pushes harder. A normal of (0.707, 0.707, 0) gives 0.707 * 0.293 * 0.9, about
  // 0.19; at (0.866, 0.5, 0) it is about 0.39, and level ground gives 0.
  Vector3 slide{n.x * (1 - n.y) * 0.9f, 0, n.z * (1 - n.y) * 0.9f};
  // A per-frame step: the slide assumes the requested frame rate.
  if (charCtrl) charCtrl->Move((slide + Vector3{0, -1, 0}) * 0.5f);
  // A zero slide has no direction to turn towards.
  if (slide.sqrMagnitude() > 0) {
    Quaternion look = Quaternion::LookRotation(slide, Vector3::up());
    transform().setRotation(Quaternion::Slerp(transform().rotation(), look, Time::deltaTime() * 8.f));
  }
  pc.isSliding = true;
  pc.isPlayerGrounded = true;
  if (playerAnim) playerAnim->StartSliding(true);
  neighbour::Call(gameObject(), "PlaySlidingSound");
  // One input lock at a time: a lock left running from an earlier frame would
  // clear the input lock one second in while the slide goes on.
  if (slideLock_) StopRoutine(slideLock_);
  slideLock_ = StartRoutine(routine::TemporaryDisableControls, 1);
  // Time spent sliding does not count as falling.
  airTime = 0;
}

void GroundSlopeDetection::endSlide() {
  ZK_PlayerControls& pc = *playerControl;
  if (pc.isSliding) neighbour::Call(gameObject(), "StopSlidingSound");
  if (playerAnim) playerAnim->StartSliding(false);
  pc.isSliding = false;
  // Released here because the lock routine stopped below no longer reaches its own release.
  pc.disableDirectionalInput = false;
  slidingInitTime = 0;
  if (slideLock_) {
    StopRoutine(slideLock_);
    slideLock_ = {};
  }
}

void GroundSlopeDetection::fallFrame(float groundDistance) {
  ZK_PlayerControls& pc = *playerControl;
  float threshold = ground::FallThreshold(pc.isJumping, pc.isProning, pc.isCarryLargeObject || pc.isCarryObject);
  if (groundDistance > threshold) {
    // Keeps the greatest height of the fall: readings of 0.4, 2.5 and 1.2 leave 2.5.
    if (initalFallDistance == 0 || groundDistance > initalFallDistance) initalFallDistance = groundDistance;
    startfallingAnim = true;
    airTime += Time::unscaledDeltaTime();
    ResetOtherStates();
  }
  switch (ground::LandingFor(groundDistance, airTime, hasBoostLanding())) {
    case ground::Landing::BoostLanding:
      neighbour::Call(gameObject(), "BoostLandingAbility", Value(1.f));
      initalFallDistance = 0;
      // Clearing the time here means the touchdown that follows passes FallDamageEffects only what
      // was counted since, not the whole fall.
      airTime = 0;
      break;
    case ground::Landing::Landed:
      startfallingAnim = false;
      pc.isPlayerGrounded = true;
      // Needs the full air time, so it must run before the reset below.
      FallDamageEffects(airTime);
      initalFallDistance = 0;
      airTime = 0;
      break;
    case ground::Landing::Airborne:
      // Covers heights that add no air time as well: a jumping player 1.0 up is below the 1.8
      // threshold yet still Airborne.
      pc.isPlayerGrounded = pc.isPButtonActive && !pc.isAiming;
      break;
  }
}

Routine GroundSlopeDetection::TemporaryDisableControls(float durations) {
  if (playerControl) playerControl->disableDirectionalInput = true;
  co_await Wait(durations);
  // Checked again because the controls component may have gone during the wait.
  if (playerControl) playerControl->disableDirectionalInput = false;
}

}  // namespace game
