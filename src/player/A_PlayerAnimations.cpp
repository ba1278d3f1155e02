// The player's animation driver: the frame mirror, speed bands, aim layer and
// stick blends. Setters, pulses and reactions are in PlayerAnimPulses.cpp.
#include "player/A_PlayerAnimations.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

// Feeds the player's animator from the controller's state every frame. Update mirrors the flags
// first, then turns the measured speed into a band that picks the locomotion blend and the step
// sound, then sets the aim layer and stick blends, and last the driving values. The eased values
// live in fields between frames, so each step continues from the one before. Parameter access goes
// through small helpers that skip what the animator lacks.
HC_REGISTER_COMPONENT(A_PlayerAnimations)

void A_PlayerAnimations::Register(TypeBuilder<A_PlayerAnimations>& t) {
  t.handler(message::HitBodyPartsAnim, &A_PlayerAnimations::HitBodyPartsAnimRoutine);
  t.handler(message::BodyGroundHitAnim, &A_PlayerAnimations::BodyGroundHitAnimRoutine);
  t.handler(message::HitPushBackAnim, &A_PlayerAnimations::HitPushBackAnim);
  // Called from the player's clips.
  t.handler("SprintEndSlide", &A_PlayerAnimations::SprintEndSlide);
  t.handler("SetIsFalling", &A_PlayerAnimations::SetIsFalling);
  t.handler("SetForwardMoveMultiplier", &A_PlayerAnimations::SetForwardMoveMultiplier);
  t.handler("GetUpAnim", &A_PlayerAnimations::GetUpAnim);
  t.handler("LegStateCheck", &A_PlayerAnimations::LegStateCheck);
  t.handler("HitFallBackDisable", &A_PlayerAnimations::HitFallBackDisable);
  t.handler("SetWeaponType", &A_PlayerAnimations::SetWeaponType);
  t.handler("SPMeleeType", &A_PlayerAnimations::SPMeleeType);
  t.routine(routine::HitAnimFallBackRoutine, &A_PlayerAnimations::HitAnimFallBackRoutine);
  t.routine(routine::HitFallBackfromJumpAnimDelay, &A_PlayerAnimations::HitFallBackfromJumpAnimDelay);
}

void A_PlayerAnimations::Fields(FieldVisitor& v) { v("startAnimation", startAnimation); }

void A_PlayerAnimations::RuntimeState(FieldVisitor& v) const {
  // The visitor receives a local copy, so nothing it does to the value can reach the fields of
  // this const object.
  auto copy = [&v](const char* n, auto value) { v(n, value); };
  copy("lerpForwardMove", lerpForwardMove);
  copy("shootLayerWeightLerp", shootLayerWeightLerp);
  copy("blendTreeAnimationMatch", blendTreeAnimationMatch);
  copy("forwardMoveBypass", forwardMoveBypass);
  copy("throwAnimWait", throwAnimWait);
  copy("isPushedBack", isPushedBack);
}

void A_PlayerAnimations::Awake() {
  anim = GetComponent<Animator>();
  charController = GetComponent<CharacterMover>();
  playerControls = GetComponent<ZK_PlayerControls>();
  if (anim) anim->keepStateOnDisable = true;
}

// First enabled: the scene's start animation (prone when above 0).
void A_PlayerAnimations::Start() { SetStartAnimation(startAnimation); }

// Vertical speed is ignored, so falling does not count as running. A horizontal 4.04 becomes 40.4,
// then 40, then 4.0; at a time scale of 0.5 the result is 2.0.
float A_PlayerAnimations::MeasuredSpeed(Vector3 velocity, float timeScale) {
  float horizontal = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
  // Tenths as a whole number (halves to even) then divided, so 4.0 stays 4.0
  // and is never a hair above a run speed of 4.
  float tenths = std::nearbyint(horizontal * 10.f);
  return tenths / 10.f * timeScale;
}

// The comparisons are strict, so a speed equal to runSpeed is still band 2 and 0.1 is still idle.
// The result indexes the four-entry tables in speedStep and must stay within 0 to 3. walkSpeed is
// expected not to exceed runSpeed.
int A_PlayerAnimations::SpeedBand(float speed, float walkSpeed, float runSpeed) {
  if (speed > runSpeed) return 3;
  if (speed > walkSpeed) return 2;
  if (speed > 0.1f) return 1;
  return 0;
}

void A_PlayerAnimations::sound(const char* handler, const Value& arg) { neighbour::Call(gameObject(), handler, arg); }

void A_PlayerAnimations::frameMirror() {
  // Dereferenced without a test: Update has already returned if the controller is missing.
  const ZK_PlayerControls& pc = *playerControls;
  setBool("IsDriving", pc.isDriving);
  setBool("ButtonP1", pc.P1_Pressed);
  setBool("ButtonP2", pc.P2_Pressed);
  setBool("ButtonP3", pc.P3_Pressed);
  setBool("IsCrouching", pc.isCrouching);
  setBool("IsAiming", pc.isAiming);
  setInt("WeaponType", pc.weaponType);
  setFloat("CameraY", pc.cineCamYvalue);
}

void A_PlayerAnimations::Update() {
  if (!playerControls) return;
  ZK_PlayerControls& pc = *playerControls;
  frameMirror();
  // A slide or special melee only fades the aim layer out; the movement parameters keep their last
  // values until it ends.
  if (pc.isSliding || pc.isSPMelee) {
    SetAimLayerWeight(0);
    return;
  }
  float speed = 0;
  // Driving needs no capsule, so the speed stays 0 and speedStep sees the idle band. On foot, a
  // missing or disabled mover ends the step here.
  if (!pc.isDriving) {
    if (!charController || !charController->enabled()) return;
    speed = MeasuredSpeed(charController->velocity(), Time::timeScale());
  }
  speedStep(speed);
  aimStep();
  // Runs after speedStep so that, when both write ForwardMove, the vehicle's speed replaces the
  // idle blend.
  if (pc.isDriving) driveStep();
}

void A_PlayerAnimations::speedStep(float speed) {
  ZK_PlayerControls& pc = *playerControls;
  int band = SpeedBand(speed, pc.walkSpeed, pc.runSpeed);
  static constexpr float kBlend[] = {0, 0.5f, 1, 1.5f};
  static constexpr const char* kCadence[] = {"ResetMoveTimers", "PlayWalkSoundUpdate", "PlayRunSoundUpdate",
                                             "PlaySprintSoundUpdate"};
  float blend = kBlend[band];
  // An active P button silences the walk, run and sprint sounds, but the reset for standing still
  // is still sent.
  if (band == 0 || !pc.isPButtonActive) sound(kCadence[band]);
  blendTreeAnimationMatch = band;
  bool heavy = neighbour::GetBool(gameObject(), "PlayerWeapons", "isHeavyWeapon", false);
  setBool("IsHeavyGun", heavy);
  // The band, step sound and heavy-gun flag are already up to date here. In the air or during a
  // bypass, only the blend and the turn check are held.
  if (forwardMoveBypass || !pc.isPlayerGrounded) return;
  // The carry multiplier applies from the run band upwards. Otherwise the rate returns to 1,
  // except while sprinting, when it is left as it was.
  if (blend >= 1 && (heavy || pc.isCarryObject)) setFloat("ForwardAnimMultp", pc.carryObjectMultiplier);
  else if (!pc.isSprinting) setFloat("ForwardAnimMultp", 1);
  // Closes eight times the frame time of the gap: at 0.025 s, going from 0 to 1 gives 0.2, then
  // 0.36. From 0.125 s upwards the clamp lands on the target instead of overshooting.
  lerpForwardMove += (blend - lerpForwardMove) * std::clamp(Time::deltaTime() * 8.f, 0.f, 1.f);
  setFloat("ForwardMove", lerpForwardMove);
  Vector3 velocity = charController ? charController->velocity() : Vector3{};
  Vector3 flat{velocity.x, 0, velocity.z};
  // Only the run and sprint bands are checked, and both directions must be non-zero to be
  // normalised. A dot product below -0.8 means a turn of more than about 143 degrees since the
  // last stored direction.
  if (blend >= 0.9f && flat.sqrMagnitude() > 0 && oldCharDirection.sqrMagnitude() > 0) {
    float dot = Vector3::Dot(flat.normalized(), oldCharDirection.normalized());
    if (dot < -0.8f) {
      Log::Info(">>> Sudden Direction change: " + std::to_string(dot));
      sound("ResetMoveTimer");
      sound("PlayFootstepGroundSound", Value(1));
    }
  }
  oldCharDirection = flat;
}

void A_PlayerAnimations::aimStep() {
  ZK_PlayerControls& pc = *playerControls;
  // Aiming in the air matches neither branch, nor does driving without aiming, so the layer weight
  // and stick blend hold their values.
  if (pc.isAiming && pc.isPlayerGrounded) {
    // The factor of 4 reaches full deflection at a quarter of the stick's travel: 0.1 gives 0.4,
    // and 0.25 or more gives 1.
    Vector2 target{std::clamp(4 * pc.moveStickX, -1.f, 1.f), std::clamp(4 * pc.moveStickY, -1.f, 1.f)};
    if (pc.isPButtonActive) {
      // With a P button active the stick goes straight through without easing. lerpMoveXY is not
      // touched, so easing later resumes from its older value.
      SetAimLayerWeight(0);
      setFloat("MoveX", target.x);
      setFloat("MoveZ", target.y);
    } else {
      SetAimLayerWeight(pc.isProning ? 0 : 1);
      float f = std::clamp(Time::deltaTime() * 4.f, 0.f, 1.f);
      lerpMoveXY = lerpMoveXY + (target - lerpMoveXY) * f;
      setFloat("MoveX", lerpMoveXY.x);
      setFloat("MoveZ", lerpMoveXY.y);
    }
  } else if (!pc.isAiming && !pc.isDriving) {
    SetAimLayerWeight(0);
  }
}

void A_PlayerAnimations::driveStep() {
  setFloat("MoveX", Input::GetAxis("Horizontal"));
  // Later tests override earlier ones: W beats S, either key beats the buttons, and P2 beats P3.
  // With nothing held, the lean eases back to 0.
  float wanted = Input::GetButton("P2") ? 1.f : (Input::GetButton("P3") ? -1.f : 0.f);
  if (Input::GetKey(KeyCode::W)) wanted = 1;
  else if (Input::GetKey(KeyCode::S)) wanted = -1;
  motorcycleMoveZ += (wanted - motorcycleMoveZ) * std::clamp(Time::deltaTime() * 10.f, 0.f, 1.f);
  setFloat("MoveZ", motorcycleMoveZ);
  // Seated in a vehicle: the vehicle's own forward speed drives the blend.
  if (!transform().parent()) return;
  // The root body's velocity is turned into its own axes, so z is forward speed whichever way the
  // vehicle faces, and negative in reverse.
  Transform& root = transform().root();
  if (auto* body = root.GetComponent<Rigidbody>())
    setFloat("ForwardMove", root.InverseTransformDirection(body->velocity()).z);
}

// Eases one step per call, so it belongs once in a frame; a second call would move the weight
// further. During a throw, both the eased value and the layer are frozen.
void A_PlayerAnimations::SetAimLayerWeight(float weight) {
  if (throwAnimWait) return;
  shootLayerWeightLerp += (weight - shootLayerWeightLerp) * std::clamp(Time::deltaTime() * 10.f, 0.f, 1.f);
  if (anim && anim->layerCount() > 1) anim->SetLayerWeight(1, shootLayerWeightLerp);
}

float A_PlayerAnimations::GetLayerWeight() const {
  return anim && anim->layerCount() > 1 ? anim->GetLayerWeight(1) : 0;
}

// This is an average over the whole run, not the current rate: 1800 frames in 60 seconds is 30 per
// second, which gives 0.5.
float A_PlayerAnimations::GetFPSMultiplier() const {
  float seconds = Time::time();
  int frames = Time::frameCount();
  if (!(seconds > 0) || frames <= 0) return 1;
  float f = static_cast<float>(frames) / seconds / 60.f;
  return std::isfinite(f) && f > 0 ? f : 1;
}

// ---- parameter access: a controller without the parameter is left alone ----

void A_PlayerAnimations::setBool(const std::string& name, bool v) {
  if (anim && anim->HasParameter(name)) anim->SetBool(name, v);
}
void A_PlayerAnimations::setInt(const std::string& name, int v) {
  if (anim && anim->HasParameter(name)) anim->SetInteger(name, v);
}
void A_PlayerAnimations::setFloat(const std::string& name, float v) {
  if (anim && anim->HasParameter(name)) anim->SetFloat(name, v);
}
// A missing animator or parameter reads as false, which callers cannot tell from a parameter that
// is really false.
bool A_PlayerAnimations::getBool(const std::string& name) const {
  return anim && anim->HasParameter(name) && anim->GetBool(name);
}
int A_PlayerAnimations::getInt(const std::string& name) const {
  return anim && anim->HasParameter(name) ? anim->GetInteger(name) : 0;
}
float A_PlayerAnimations::getFloat(const std::string& name) const {
  return anim && anim->HasParameter(name) ? anim->GetFloat(name) : 0;
}

}  // namespace game
