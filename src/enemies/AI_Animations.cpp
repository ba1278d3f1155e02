// A robot's animation driver: per-frame movement and aim parameters, the
// animation setters, hit reactions and the hostile switch.
#include "enemies/AI_Animations.h"

#include <algorithm>
#include <cmath>

#include "enemies/AI_MainControl.h"
#include "enemies/AI_SensingAbility.h"
#include "enemies/AI_SoundEffects.h"
#include "enemies/GlowEyesAnimations.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

// Feeds a robot's Animator from three sides. Update polls AI_MainControl for aiming and speed and
// blends them into movement parameters; the brain calls the setters directly; hit messages arrive
// through the handlers bound in Register. Short reactions are routines that raise a parameter or
// flag, wait and lower it again. Hits also add to attackHitCounter, which decides when a robot
// with its senses switched off turns hostile. Awake must have collected the component references
// first, though missing ones are tolerated.
HC_REGISTER_COMPONENT(AI_Animations)

void AI_Animations::Register(TypeBuilder<AI_Animations>& t) {
  // Messages reach these methods by name, so a changed string here must be changed at its senders
  // too.
  t.handler(message::HitBodyPartsAnim, &AI_Animations::HitBodyPartsAnimRoutine);
  t.handler(message::HitPushBackAnim, &AI_Animations::HitPushBackAnim);
  t.handler(message::BodyGroundHitAnim, &AI_Animations::BodyGroundHitAnimRoutine);
  t.handler("FlatBackIdle", &AI_Animations::FlatBackIdle);
  t.handler("HitFlatDown", &AI_Animations::HitFlatDown);
  t.handler("HitAnimToRagdoll", &AI_Animations::HitAnimToRagdoll);
  t.handler("BreakAnim", &AI_Animations::BreakAnim);
  t.handler("StartTpose", &AI_Animations::StartTpose);
  t.handler("EnableSensingAbility", &AI_Animations::EnableSensingAbility);
}

void AI_Animations::Awake() {
  anim = GetComponent<Animator>();
  navAgent = GetComponent<AI_MainControl>();
  glowEyes = GetComponent<GlowEyesAnimations>();
  soundEffects = GetComponent<AI_SoundEffects>();
  sensingAbility = GetComponentInChildren<AI_SensingAbility>(true);
  if (anim) anim->keepStateOnDisable = true;
  setBool("IsMelee", false);
  // Robots start their gait at staggered moments so they do not step in unison.
  float delay = static_cast<float>(Random::Range(0, 5));
  // The callback runs up to several seconds later, when the robot may be gone, so it holds a Ref
  // and tests it instead of keeping a bare this.
  Tween::Value(gameObject(), 0, 1, delay).setOnComplete([self = Ref<AI_Animations>(this)] {
    if (self) self->SetMovementAnimSpeed(1);
  });
}

// The three private setters do nothing without an animator, so callers need no null check of their
// own.
void AI_Animations::setBool(const std::string& name, bool value) {
  if (anim) anim->TrySetBool(name, value);
}
void AI_Animations::setInt(const std::string& name, int value) {
  if (anim) anim->TrySetInteger(name, value);
}
void AI_Animations::setFloat(const std::string& name, float value) {
  if (anim) anim->TrySetFloat(name, value);
}

void AI_Animations::Update() {
  // With the brain missing or switched off, its last isAiming value must not linger: aiming is
  // cleared and layer 1 fades out of the pose.
  if (!navAgent || !navAgent->enabled()) {
    setBool("IsAiming", false);
    if (anim && anim->layerCount() > 1) anim->SetLayerWeight(1, 0);
    return;
  }
  setBool("IsAiming", navAgent->isAiming);
  if (!navAgent->isAiming) {
    MovementUpdate();
    return;
  }
  // A melee move takes layer 1 out, so the aiming pose does not cover it.
  if (anim && anim->layerCount() > 1) anim->SetLayerWeight(1, isMeleeAnimating ? 0.f : 1.f);
  if (enableAimForwardMove) setFloat("MoveZ", navAgent->GetAgentVelocity());
}

float AI_Animations::MoveTarget(float speed, float walkSpeed, float runSpeed) {
  // Rounding to tenths keeps small overshoot from changing gait. With walk 1 and run 4, a speed of
  // 1.04 becomes 1.0 and stays a walk (0.5), 4.04 becomes 4.0 and stays a run (1), and 4.2 gives a
  // sprint (1.5). The standstill test below uses the unrounded speed, so 0.03 still counts as
  // walking.
  float r = std::nearbyint(speed * 10.f) * 0.1f;  // ties to even under the default rounding mode
  if (r > runSpeed) return 1.5f;
  if (r > walkSpeed) return 1;
  return speed > 0.01f ? 0.5f : 0.f;
}

void AI_Animations::MovementUpdate() {
  if (anim && anim->layerCount() > 1) anim->SetLayerWeight(1, 0);
  float target = MoveTarget(navAgent->GetAgentVelocity(), navAgent->walkSpeed, navAgent->runSpeed);
  if (soundEffects) {
    if (target == 1.5f) soundEffects->PlaySprintSoundUpdate();
    else if (target == 1) soundEffects->PlayRunSoundUpdate();
    else if (target == 0.5f) soundEffects->PlayWalkSoundUpdate();
  }
  setFloat("MoveX", 0);
  setFloat("MoveZ", 0);
  // Moves a share of the remaining gap each frame. At 0.02 s the share is 0.16, so from 0 towards
  // 1 the value goes to 0.16, then about 0.29. The clamp stops a frame longer than 0.125 s from
  // overshooting the target.
  lerpVelocity += (target - lerpVelocity) * std::clamp(Time::deltaTime() * 8.f, 0.f, 1.f);
  setFloat("ForwardMove", lerpVelocity);
}

// ---- setters ----

void AI_Animations::SetIdleWork(int workType) { setInt("IdleWorkType", workType); }
void AI_Animations::SetAimingMoveXZ(float xMove, float zMove) {
  // Explicit strafe values take over; with the flag left on, Update would overwrite MoveZ with the
  // agent's speed on the next aiming frame.
  enableAimForwardMove = false;
  setFloat("MoveX", xMove);
  setFloat("MoveZ", zMove);
}
void AI_Animations::SetAimingAngle(float yAngle) { setFloat("AimingY", yAngle); }
void AI_Animations::SetWeaponType(int type) { setInt("WeaponType", type); }
void AI_Animations::SetGunShotType(int type) { setInt("GunShotType", type); }
void AI_Animations::AttackAnimation(bool state) { setBool("ShootGun", state); }
void AI_Animations::ReloadAnimation(bool state) { setBool("IsReload", state); }

void AI_Animations::PickUpAnimation(bool isOnGround) {
  isGroundPickUp = isOnGround;
  setBool("IsPickUpGrounded", isGroundPickUp);
  StartRoutine(PulseBool("IsPickUp", 0.1f));
}

void AI_Animations::SetKickMeleeAttack() {
  isMeleeAnimating = true;
  StartRoutine(PulseBool("IsMelee", 0.2f));
}

void AI_Animations::GetUpFlatBack() {
  if (anim) anim->Play("Hit_Flat_Back_GetUp");
  // Adding ten puts the counter past the threshold in SwitchToActiveEnemy, so the next hit after a
  // knock-down is enough to turn the robot.
  attackHitCounter += 10;
}

void AI_Animations::GetUpFlatFront() {
  if (anim) anim->Play("Hit_Flat_Front_GetUp");
  attackHitCounter += 10;
}

void AI_Animations::SetStealthHit(int type) { StartRoutine(StealthHitRoutine(type)); }

void AI_Animations::ClearAnimations() {
  SetIdleWork(0);
  if (anim && navAgent && navAgent->isAiming) anim->Rebind();
}

void AI_Animations::SetMovementAnimSpeed(float speed) { setFloat("ForwardAnimMultp", speed); }

float AI_Animations::GetMovementAnimSpeed() const {
  // Falls back to normal speed, 1, when there is no animator or its controller lacks the
  // parameter.
  return anim && anim->HasParameter("ForwardAnimMultp") ? anim->GetFloat("ForwardAnimMultp") : 1.f;
}

void AI_Animations::EnableSensingAbility(bool enable) {
  if (!sensingAbility) sensingAbility = GetComponentInChildren<AI_SensingAbility>(true);
  if (sensingAbility) sensingAbility->setEnabled(enable);
}

bool AI_Animations::IsPickingUp() const { return anim && anim->HasParameter("IsPickUp") && anim->GetBool("IsPickUp"); }

// ---- hit reactions ----

void AI_Animations::HitBodyPartsAnimRoutine(int hitType) {
  static const char* kPartBools[] = {"isHitHead", "isHitTorso", "isHitArmL", "isHitArmR", "isHitLegL", "isHitLegR"};
  lastHitPart = hitType;
  // Codes 1 to 6 map to the array's entries 0 to 5. Another code pulses no part, but the sound,
  // the stop and the hit count below still happen.
  if (hitType >= 1 && hitType <= 6) StartRoutine(PulseBool(kPartBools[hitType - 1], 0.2f));
  if (soundEffects) soundEffects->PlayBulletHit();
  StartRoutine(PulseField(&isHit, 0.5f));
  if (navAgent) navAgent->StopAgent();
  ++attackHitCounter;
  if (glowEyes) glowEyes->SetHits();
  // A hit breaks off an idle work pose, which would otherwise go on playing.
  if (anim && anim->HasParameter("IdleWorkType") && anim->GetInteger("IdleWorkType") != 0) SetIdleWork(0);
  SwitchToActiveEnemy();
}

void AI_Animations::BodyGroundHitAnimRoutine(int) {
  if (soundEffects) soundEffects->PlayBulletHit();
}

void AI_Animations::HitPushBackAnim() {
  setBool("ShootGun", false);
  StartRoutine(PulseBool("isHitPushBack", 0.2f));
  StartRoutine(PulseField(&animationLock, 0.5f));
  ++attackHitCounter;
  SwitchToActiveEnemy();
}

// A neutral or sleeping robot turns hostile on its third hit.
void AI_Animations::SwitchToActiveEnemy() {
  // Enabled senses mean the robot is active already, so nothing changes. The callers raise the
  // counter first: after two hits it is 2 and this returns, the third makes it 3 and passes.
  if (!switchToActiveWhenHit || !sensingAbility || sensingAbility->enabled() || attackHitCounter <= 2) return;
  gameObject().setTag(tag::EnemyBot);
  sensingAbility->setEnabled(true);
}

void AI_Animations::FlatBackIdle() { setBool("FlatBackIdle", true); }
void AI_Animations::HitFlatDown() { StartRoutine(PulseBool("iHitFlatDown", 0.2f)); }
void AI_Animations::HitAnimToRagdoll() { StartRoutine(ToRagdollRoutine()); }
void AI_Animations::BreakAnim(float duration) { StartRoutine(PulseBool("BreakAnim", duration)); }
void AI_Animations::StartTpose(float duration) { StartRoutine(PulseBool("TPose", duration)); }

// ---- pulses ----

Routine AI_Animations::PulseBool(std::string name, float seconds) {
  // The name is taken by value because the routine needs it again after the wait, when a caller's
  // temporary string would be gone.
  setBool(name, true);
  co_await Wait(seconds);
  setBool(name, false);
}

// Writes through the pointer again after the wait, so the target must outlive the routine; the
// callers pass fields of this same component.
Routine AI_Animations::PulseField(bool* field, float seconds) {
  *field = true;
  co_await Wait(seconds);
  *field = false;
}

Routine AI_Animations::StealthHitRoutine(int type) {
  setInt("HitStealthType", type);
  co_await Wait(0.3f);
  setInt("HitStealthType", 0);
}

Routine AI_Animations::ToRagdollRoutine() {
  setBool("isHitFlatDown", true);
  co_await Wait(0.3f);
  // The parameter is lowered while the animator is still on. After that both the animator and this
  // driver go off, so neither works against the ragdoll.
  setBool("isHitFlatDown", false);
  if (anim) anim->setEnabled(false);
  setEnabled(false);
}

void AI_Animations::Fields(FieldVisitor& v) {
  v("switchToActiveWhenHit", switchToActiveWhenHit);
  v("attackHitCounter", attackHitCounter);
}

}  // namespace game
