// PlayerIKMechanics: foot placement, head and aim look, and the hands.
#include "player/ik/PlayerIKMechanics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "player/A_PlayerAnimations.h"
#include "player/ground/GroundSlopeDetection.h"
#include "player/ZK_PlayerControls.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(PlayerIKMechanics)

namespace ik {

// Turns a rate per second and a time step into a blend factor from 0 to 1. Rate 8 at 0.02 seconds
// gives 0.16; a long frame of 0.5 seconds gives 1 instead of 4. An infinite or NaN product gives
// 0, so the blend stands still.
float Rate(float k, float dt) {
  float f = k * dt;
  return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

// Moves w by a share of the distance left: from 0.5 toward 1 with factor 0.2 gives 0.6. The clamp
// prevents overshooting the goal, and a factor that is not finite leaves w as it is.
float Approach(float w, float goal, float factor) {
  float f = std::isfinite(factor) ? std::clamp(factor, 0.0f, 1.0f) : 0.0f;
  return w + (goal - w) * f;
}

// Divides the time scale out again, so the head turns at real speed in slow motion: 0.01 scaled
// seconds at scale 0.5 are 0.02 real ones, a factor of 0.08.
float HeadRate(float scaledDt, float timeScale) {
  // The negated test catches a NaN scale as well as 0, which would otherwise be a divisor.
  if (!(timeScale > 0)) return 0;
  return Rate(4, scaledDt / timeScale);
}

// Takes off the 0.5 by which GetFloorDistance lifts its cast, adds the sphere's radius of 0.03 and
// subtracts 0.05. A hit at 0.6 gives 0.08. A miss gives 0, which leaves the foot at its idle
// height.
float FloorDistanceFromHit(bool hit, float hitDistance) {
  float d = hit ? hitDistance - 0.5f + 0.03f - 0.05f : 0.0f;
  // Only the upper side is limited. Floor above the idle origin gives a negative distance: a hit
  // at 0.3 gives -0.22, and the foot is raised.
  return std::min(d, 0.4f);
}

float CapsuleShiftGoal(float leftDistance, float rightDistance) {
  if (std::fabs(leftDistance - rightDistance) < 0.05f) return 0;
  return leftDistance > rightDistance ? -0.2f : 0.2f;
}

bool FeetMayPlant(const FootStance& s) {
  if (s.moveSpeed >= 0.1f || s.torsoGrounded) return false;
  // footPass lifts only the action lock; the stance checks before and after this line still apply.
  if (s.actionLock && !s.footPass) return false;
  return !(s.aiming || !s.grounded || s.proning || s.driving || s.sliding || s.jumping || s.crouching);
}

}  // namespace ik

namespace {

template <class C>
float weightOf(const Ref<C>& c) {
  // A constraint or rig that is not set counts as weight 0.
  return c ? c->weight() : 0.0f;
}
template <class C>
void setWeight(const Ref<C>& c, float w) {
  if (c) c->setWeight(w);
}
// Raises a weight toward 1 while it is below 0.99.
template <class C>
void raise(C* c, float factor) {
  // Each step covers only a share of the way left, so the weight would creep toward 1 with ever
  // smaller writes; 0.99 is taken as done.
  if (c && c->weight() < 0.99f) c->setWeight(ik::Approach(c->weight(), 1, factor));
}

}  // namespace

void PlayerIKMechanics::Register(TypeBuilder<PlayerIKMechanics>& t) {
  t.handler("HeadLookReset", &PlayerIKMechanics::HeadLookReset);
  t.handler("HeadLookHardReset", &PlayerIKMechanics::HeadLookHardReset);
  t.handler("AimLookReset", &PlayerIKMechanics::AimLookReset);
  t.handler("ResetHandLeftPos", &PlayerIKMechanics::ResetHandLeftPos);
  t.handler("ResetHandRightPos", &PlayerIKMechanics::ResetHandRightPos);
  t.handler("PauseLeftHandIK", &PlayerIKMechanics::PauseLeftHandIK);
  t.handler("PauseRightHandIK", &PlayerIKMechanics::PauseRightHandIK);
  t.handler("PauseHandIK", &PlayerIKMechanics::PauseHandIK);
  t.handler("PauseFootIK", &PlayerIKMechanics::PauseFootIK);
  t.handler("EnableFootIK", &PlayerIKMechanics::EnableFootIK);
  t.handler("ResetRootTargetYPos", &PlayerIKMechanics::ResetRootTargetYPos);
  t.handler("SetRootTargetYPos", &PlayerIKMechanics::SetRootTargetYPos);
}

void PlayerIKMechanics::Start() {
  // Only an empty reference is filled, so one that was set beforehand stays.
  if (!playerControls) playerControls = GetComponent<ZK_PlayerControls>();
  if (!playerAnim) playerAnim = GetComponent<A_PlayerAnimations>();
  GroundSlopeDetection* ground = GetComponent<GroundSlopeDetection>();
  // Written on each Start, so it replaces a groundLayers value that came in through Fields.
  groundLayers = ground ? ground->groundLayers : GroundSlopeDetection::kDefaultGroundLayers;
}

// Only the feet are driven from here; the head, aim and hand methods act when they are called.
void PlayerIKMechanics::Update() { FootPlacement(); }

// ---- feet ----

float PlayerIKMechanics::GetFloorDistance(Vector3 origin) const {
  RaycastHit hit;
  // The cast starts 0.5 above the foot's origin and travels 0.9 down, so it finds floor from about
  // 0.5 above to about 0.4 below.
  bool got = Physics::SphereCast(origin + Vector3{0, 0.5f, 0}, 0.03f, Vector3::down(), hit, 0.9f, groundLayers,
                                 QueryTriggerInteraction::Ignore);
  return ik::FloorDistanceFromHit(got, hit.distance);
}

void PlayerIKMechanics::FootPlacement() {
  ZK_PlayerControls* pc = playerControls.get();
  // The switch works at once and without a blend: the leg weights and the capsule shift go to 0,
  // and no casts are made.
  if (!enableFootIk) {
    if (pc) pc->ccPosXIkAdjust = 0;
    setWeight(rigLegs, 0);
    setWeight(constraintLeftLeg, 0);
    setWeight(constraintRightLeg, 0);
    return;
  }
  // Stays false without playerControls, so the feet are then released.
  bool plant = false;
  if (pc) {
    ik::FootStance s;
    s.moveSpeed = pc->GetCharMoveSpeed();
    s.torsoGrounded = pc->IsTorsoGrounded();
    s.actionLock = pc->isPButtonActive;
    s.footPass = playerAnim && playerAnim->footIkPBPass;
    s.aiming = pc->isAiming;
    s.grounded = pc->isPlayerGrounded;
    s.proning = pc->isProning;
    s.driving = pc->isDriving;
    s.sliding = pc->isSliding;
    s.jumping = pc->isJumping;
    s.crouching = pc->isCrouching;
    plant = ik::FeetMayPlant(s);
  }
  // These goals stand for released feet; the planting branch replaces them, and the blends at the
  // end run in both cases.
  float rigGoal = 0, shiftGoal = 0;
  if (plant) {
    // The constraints go to full weight in one step; the gradual change comes from the weight of
    // rigLegs below.
    setWeight(constraintLeftLeg, 1);
    setWeight(constraintRightLeg, 1);
    float d[2] = {0, 0};
    Transform* origins[2] = {leftLegIdleOrigin.get(), rightLegIdleOrigin.get()};
    Transform* targets[2] = {leftLegTarget.get(), rightLegTarget.get()};
    for (int i = 0; i < 2; ++i) {
      // A leg without an origin keeps distance 0 in the comparison of the two feet.
      if (!origins[i]) continue;
      d[i] = GetFloorDistance(origins[i]->position());
      // The distance counts downward: 0.08 puts the target 0.08 below the origin, a negative one
      // above it.
      if (targets[i]) targets[i]->setPosition(origins[i]->position() - Vector3{0, d[i], 0});
    }
    rigGoal = 1;
    shiftGoal = ik::CapsuleShiftGoal(d[0], d[1]);
  } else {
    setWeight(constraintLeftLeg, 0);
    setWeight(constraintRightLeg, 0);
  }
  // Real time keeps these blends at the same speed in slow motion. Approach limits the factor, so
  // a frame of 0.3 seconds gives 1 instead of 1.2.
  float realDt = Time::unscaledDeltaTime();
  charControllerXAdjustLerp = ik::Approach(charControllerXAdjustLerp, shiftGoal, realDt * 4);
  // The controls get the smoothed shift, not the goal, which jumps between -0.2, 0 and 0.2.
  if (pc) pc->ccPosXIkAdjust = charControllerXAdjustLerp;
  if (rigLegs) rigLegs->setWeight(ik::Approach(rigLegs->weight(), rigGoal, realDt * 8));
}

void PlayerIKMechanics::setFeet(TwoBoneIKConstraint* c, Transform* target, Vector3 at) {
  // The frame time alone is the factor, a rate of 1 against the 8 used for the hands.
  raise(c, Time::deltaTime());
  if (target) target->setPosition(at);
}

void PlayerIKMechanics::SetFeetLeftPos(Vector3 feetPos) {
  setFeet(constraintLeftLeg.get(), leftLegTarget.get(), feetPos);
}
void PlayerIKMechanics::SetFeetRightPos(Vector3 feetPos) {
  setFeet(constraintRightLeg.get(), rightLegTarget.get(), feetPos);
}
void PlayerIKMechanics::ResetFeetLeftPos() { setWeight(constraintLeftLeg, 0); }
void PlayerIKMechanics::ResetFeetRightPos() { setWeight(constraintRightLeg, 0); }

// ---- head and spine ----

void PlayerIKMechanics::HeadLook(Vector3 lookPoint) {
  // One factor moves both the rig weight and the target, so at a time scale of 0 the head holds
  // still.
  float f = ik::HeadRate(Time::deltaTime(), Time::timeScale());
  raise(rigHead.get(), f);
  if (Transform* t = headTarget.get()) t->setPosition(Vector3::Lerp(t->position(), lookPoint, f));
}

void PlayerIKMechanics::HeadLookReset() {
  Rig* r = rigHead.get();
  // One call is one step of the fade, so it has to be repeated until the weight is down to 0.01.
  // HeadLookHardReset gets to 0 in a single call.
  if (r && r->weight() > 0.01f)
    r->setWeight(ik::Approach(r->weight(), 0, ik::HeadRate(Time::deltaTime(), Time::timeScale())));
}

void PlayerIKMechanics::HeadLookHardReset() { setWeight(rigHead, 0); }

void PlayerIKMechanics::AimLook(Vector3 aimPoint) {
  // Leaves the weight, offset and target as they are, so the aim pose stays frozen.
  if (debugPause) return;
  float dt = Time::deltaTime();
  if (Rig* r = spine2Aim.get(); r && r->weight() < 0.99f)
    r->setWeight(ik::Approach(r->weight(), 0.99f, ik::Rate(10, dt)));
  if (MultiAimConstraint* c = contraintSpineAim.get()) {
    ZK_PlayerControls* pc = playerControls.get();
    // The prone goal leans with the slope that RootAngleTargetUpdate stored last: at 10 degrees it
    // is (-31, 8, -20). Out of prone the goal is fixed.
    Vector3 goal = pc && pc->isProning ? Vector3{-31, 0.8f * rootSlopeAngle, -2 * rootSlopeAngle} : Vector3{-50, -3, 3};
    c->offset = Vector3::Lerp(c->offset, goal, ik::Rate(20, dt));
  }
  if (Transform* t = aimingTarget.get()) t->setPosition(Vector3::Lerp(t->position(), aimPoint, ik::Rate(20, dt)));
}

// The aim lets go in one step, while AimLook brings its weight in at rate 10.
void PlayerIKMechanics::AimLookReset() { setWeight(spine2Aim, 0); }

// ---- hands ----

void PlayerIKMechanics::setHand(TwoBoneIKConstraint* c, Transform* target, bool paused, Transform* to) {
  // A paused hand lets go at once and its target stays where it was. After the pause the weight
  // climbs again from 0.
  if (paused) {
    if (c) c->setWeight(0);
    return;
  }
  raise(c, ik::Rate(8, Time::deltaTime()));
  // The target takes the grip's place and rotation in full; only the weight above is gradual.
  if (target && to) target->SetPositionAndRotation(to->position(), to->rotation());
}

void PlayerIKMechanics::SetHandLeftPos(Transform* ikTransform) {
  setHand(constraintLeftHand.get(), leftHandTarget.get(), pauseLeftHandIK, ikTransform);
}
void PlayerIKMechanics::SetHandRightPos(Transform* ikTransform) {
  setHand(constraintRightHand.get(), rightHandTarget.get(), pauseRightHandIK, ikTransform);
}
// Goes through SetHandLeftPos, so the left hand's pause holds for the heavy gun's grip too.
void PlayerIKMechanics::SetHandLeftToHVgunPos() { SetHandLeftPos(heavyGunLeftHandPos.get()); }
void PlayerIKMechanics::SetHandRightToHVgunPos() { SetHandRightPos(heavyGunRightHandPos.get()); }
void PlayerIKMechanics::ResetHandLeftPos() { setWeight(constraintLeftHand, 0); }
void PlayerIKMechanics::ResetHandRightPos() { setWeight(constraintRightHand, 0); }

// ---- data ----

void PlayerIKMechanics::Fields(FieldVisitor& v) {
  v("debugPause", debugPause);
  v("enableFootIk", enableFootIk);
  v("rigHead", rigHead);
  v("rigHands", rigHands);
  v("rigLegs", rigLegs);
  v("spine2Aim", spine2Aim);
  v("constraintLeftHand", constraintLeftHand);
  v("constraintRightHand", constraintRightHand);
  v("constraintLeftLeg", constraintLeftLeg);
  v("constraintRightLeg", constraintRightLeg);
  v("contraintSpineAim", contraintSpineAim);
  v("constraintRootAngle", constraintRootAngle);
  v("headTarget", headTarget);
  v("leftHandTarget", leftHandTarget);
  v("rightHandTarget", rightHandTarget);
  v("leftLegTarget", leftLegTarget);
  v("rightLegTarget", rightLegTarget);
  v("aimingTarget", aimingTarget);
  v("rootAngleTarget", rootAngleTarget);
  v("heavyGunLeftHandParent", heavyGunLeftHandParent);
  v("heavyGunRightHandParent", heavyGunRightHandParent);
  v("heavyGunLeftHandPos", heavyGunLeftHandPos);
  v("heavyGunRightHandPos", heavyGunRightHandPos);
  v("leftLegIdleOrigin", leftLegIdleOrigin);
  v("rightLegIdleOrigin", rightLegIdleOrigin);
  v("playerControls", playerControls);
  v("playerAnim", playerAnim);
  v("pauseLeftHandIK", pauseLeftHandIK);
  v("pauseRightHandIK", pauseRightHandIK);
  v("groundLayers", groundLayers);
  v("charControllerXAdjustLerp", charControllerXAdjustLerp);
  v("heavyGunPosLerp", heavyGunPosLerp);
  v("heavyGunRotLerp", heavyGunRotLerp);
  v("rootSlopeAngle", rootSlopeAngle);
}

// The weights and target points the rigs were given, for dumps.
void PlayerIKMechanics::RuntimeState(FieldVisitor& v) const {
  auto point = [&v](const char* name, const Ref<Transform>& t) {
    // A target that is not set is reported as the origin, so zeros in a dump can also mean a
    // missing reference.
    Vector3 p = t ? t->position() : Vector3{};
    v(name, p);
  };
  // The names below are matched to this array by index, so a weight added or moved here needs the
  // calls changed with it.
  float w[] = {weightOf(rigHead),
               weightOf(spine2Aim),
               weightOf(rigLegs),
               weightOf(constraintLeftHand),
               weightOf(constraintRightHand),
               weightOf(constraintLeftLeg),
               weightOf(constraintRightLeg),
               weightOf(constraintRootAngle)};
  v("headWeight", w[0]);
  v("spineAimWeight", w[1]);
  v("legsWeight", w[2]);
  v("leftHandWeight", w[3]);
  v("rightHandWeight", w[4]);
  v("leftLegWeight", w[5]);
  v("rightLegWeight", w[6]);
  v("rootAngleWeight", w[7]);
  point("headTargetPosition", headTarget);
  point("aimingTargetPosition", aimingTarget);
  point("leftHandTargetPosition", leftHandTarget);
  point("rightHandTargetPosition", rightHandTarget);
  point("leftLegTargetPosition", leftLegTarget);
  point("rightLegTargetPosition", rightLegTarget);
}

}  // namespace game
