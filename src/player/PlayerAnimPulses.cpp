// The player's animation driver: plain setters, pulses, prone entry and exit,
// the core-transfer resume, and the hit and push-back reactions. Every delay
// here counts real time.
#include <algorithm>

#include "body/AbilityManager.h"
#include "body/HumanoidDamageSys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterMover.h"
#include "platform/tween/Tween.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"

namespace game {

using namespace platform;

// ---- plain setters ----

void A_PlayerAnimations::SetWeaponType(int type) { setInt("WeaponType", type); }
// This and SetMovementAnimSpeed write the same parameter, so the later call wins and
// GetMovementAnimSpeed reads back whichever value came last.
void A_PlayerAnimations::SetForwardMoveMultiplier(float value) { setFloat("ForwardAnimMultp", value); }
void A_PlayerAnimations::SetMovementAnimSpeed(float value) { setFloat("ForwardAnimMultp", value); }
float A_PlayerAnimations::GetMovementAnimSpeed() const { return getFloat("ForwardAnimMultp"); }
void A_PlayerAnimations::SetGrounded(bool grounded) { setBool("IsGrounded", grounded); }
void A_PlayerAnimations::SetFallType(int type) { setInt("FallType", type); }
void A_PlayerAnimations::SetFallHeight(float height) { setFloat("FallHeight", height); }
void A_PlayerAnimations::SetIsFalling(bool falling) { setBool("IsFalling", falling); }
void A_PlayerAnimations::SetBoostJumping(bool on) { setBool("BoostJump", on); }
void A_PlayerAnimations::SetBoostLanding(bool on) { setBool("BoostLanding", on); }
void A_PlayerAnimations::SetJumpObstacle(bool ready) { setBool("JumpObstacleReady", ready); }
void A_PlayerAnimations::SetStealthKillType(int type) { setInt("StealthKill", type); }
void A_PlayerAnimations::SetObjectToPick(bool on) { setBool("IsObjectPickUp", on); }
void A_PlayerAnimations::SetObjectToPickGrounded(bool on) { setBool("IsObjectPickUpGrounded", on); }
bool A_PlayerAnimations::GetObjectToPickGrounded() const { return getBool("IsObjectPickUpGrounded"); }
void A_PlayerAnimations::SetPickUpType(int type) { setInt("PickUpType", type); }
void A_PlayerAnimations::SetSwappableWeapons(bool on) { setBool("IsSwappWeapons", on); }
void A_PlayerAnimations::SetHasExtraWeapon(bool on) { setBool("HasExtraWeapon", on); }
void A_PlayerAnimations::SetAsFemale(bool on) { setBool("IsFemaleBody", on); }
void A_PlayerAnimations::SetObjectToInteract(bool on) { setBool("IsObjectInteract", on); }
void A_PlayerAnimations::SetInteractType(int type) { setInt("InteractType", type); }
int A_PlayerAnimations::GetInteractType() const { return getInt("InteractType"); }
void A_PlayerAnimations::SetCarryObject(bool on) { setBool("IsCarryObject", on); }
void A_PlayerAnimations::SetCarryObjectType(int type) { setInt("CarryObjectType", type); }
void A_PlayerAnimations::SetVehicleTypeToEnter(int type) { setInt("VehicleType", type); }
void A_PlayerAnimations::SetDoorClose(bool on) { setBool("IsDoorClose", on); }
void A_PlayerAnimations::SetVehicleMoving(bool on) { setBool("IsVehicleMoving", on); }
void A_PlayerAnimations::SetVehicleImmobile(bool on) { setBool("IsVehicleImmobile", on); }
// The overload with an argument writes the flag and the one without reads it. The three weapon
// flags are independent: raising one leaves the other two as they are, so a caller that changes
// weapons has to lower the old flag itself.
void A_PlayerAnimations::IsKnifeOnHand(bool on) { setBool("IsKnifeOnHand", on); }
void A_PlayerAnimations::IsPistolOnHand(bool on) { setBool("IsPistolOnHand", on); }
void A_PlayerAnimations::IsRifleOnHand(bool on) { setBool("IsRifleOnHand", on); }
bool A_PlayerAnimations::IsKnifeOnHand() const { return getBool("IsKnifeOnHand"); }
bool A_PlayerAnimations::IsPistolOnHand() const { return getBool("IsPistolOnHand"); }
bool A_PlayerAnimations::IsRifleOnHand() const { return getBool("IsRifleOnHand"); }
void A_PlayerAnimations::SetGunShotType(int type) { setInt("GunShotType", type); }
// A held flag despite its parameter's name: no restore is scheduled, so it stays up until a caller
// passes false. SPMeleeAnimation works the same way.
void A_PlayerAnimations::AttackAnimation(bool on) { setBool("AttackTrigger", on); }
void A_PlayerAnimations::ShootAnimSpeed(float speed) { setFloat("ShootAnimSpeed", speed); }
void A_PlayerAnimations::ReloadAnimation(bool on) { setBool("IsGunReload", on); }
void A_PlayerAnimations::SPMeleeAnimation(bool on) { setBool("SPMeleeTrigger", on); }
void A_PlayerAnimations::SPMeleeType(int type) { setInt("SPMeleeType", type); }
void A_PlayerAnimations::SetHeadDetached(bool on) { setBool("isHeadDetached", on); }
void A_PlayerAnimations::SetArmLdetached(bool on) { setBool("isArmLdetached", on); }
void A_PlayerAnimations::SetArmRdetached(bool on) { setBool("isArmRdetached", on); }
void A_PlayerAnimations::SetLegLdetached(bool on) { setBool("isLegLdetached", on); }
void A_PlayerAnimations::SetLegRdetached(bool on) { setBool("isLegRdetached", on); }
bool A_PlayerAnimations::IsThrowWeaponReady() const { return getBool("IsThrowWeaponReady"); }

void A_PlayerAnimations::SetThrowWeaponReady(bool ready) {
  setBool("IsThrowWeaponReady", ready);
  // throwAnimWait follows readiness in both directions, so lowering readiness here also ends a
  // wait that ThrowWeaponHold has raised.
  throwAnimWait = ready;
}

// ---- pulses ----

// Each pulse runs on its own and nothing cancels it: a second pulse of the
// same parameter may be ended early by the first one's restore.
void A_PlayerAnimations::pulseBool(const std::string& name, float seconds) {
  setBool(name, true);
  // Each restore is timed from its own call. With SetMirrorAnimations(1) at 0 s and again at 0.6
  // s, the parameter drops at 1 s, when the first restore runs, and not at 1.6 s.
  StartRoutine(RestoreBool(name, false, seconds));
}

// The caller names the resting value; the parameter's earlier value is neither read nor kept. Pick
// one that is not a real state: StartAnim rests at 0, but CoreTransferResumeAnim rests at -1
// because 0 is a state there.
void A_PlayerAnimations::pulseInt(const std::string& name, int value, int restore, float seconds) {
  setInt(name, value);
  StartRoutine(RestoreInt(name, restore, seconds));
}

// The name is taken by value because the routine outlives the call that started it. A reference
// would still point at the caller's temporary string, which is gone by the time the wait ends.
Routine A_PlayerAnimations::RestoreBool(std::string name, bool value, float seconds) {
  co_await WaitRealtime(seconds);
  setBool(name, value);
}

Routine A_PlayerAnimations::RestoreInt(std::string name, int value, float seconds) {
  co_await WaitRealtime(seconds);
  setInt(name, value);
}

void A_PlayerAnimations::StartFalling() {
  // The pulse needs IsGrounded to be still true, so StartFalling must be called before
  // SetGrounded(false); in the other order nothing happens.
  if (!getBool("IsGrounded")) return;
  // A fall that begins during a push-back releases the button lock at once.
  if (getBool("isHitPushBack") && playerControls) playerControls->isPButtonActive = false;
  pulseBool("StartFalling", 0.23f);
}

void A_PlayerAnimations::StartSliding(bool isSliding) {
  // Only the change from not sliding to sliding fires the start pulse, so the old value must be
  // read before the line below overwrites it. Repeated calls with true leave the pulse alone.
  if (!getBool("IsSliding") && isSliding) pulseBool("StartSliding", 0.7f);
  setBool("IsSliding", isSliding);
}

void A_PlayerAnimations::SprintEndSlide() {
  // The parameter doubles as the busy flag: a call within the 0.5 s of a running pulse is ignored,
  // so these pulses cannot overlap and cut each other short.
  if (!getBool("IsSprintSlide")) pulseBool("IsSprintSlide", 0.5f);
}

void A_PlayerAnimations::BreakAnimation() {
  // The animator's speed is reset only when time runs at exactly 1; in slow motion or a pause the
  // current speed is kept.
  if (anim && Time::timeScale() == 1) anim->speed = 1;
  setBool("BreakAnim", true);
  // A routine of its own replaces pulseBool here because the end must also release the button
  // lock, together with the parameter.
  StartRoutine(BreakAnimEnd(0.3f));
  Log::Info("BreakAnimation");
}

Routine A_PlayerAnimations::BreakAnimEnd(float seconds) {
  co_await WaitRealtime(seconds);
  setBool("BreakAnim", false);
  if (playerControls) playerControls->isPButtonActive = false;
}

void A_PlayerAnimations::SetLimbReplaceTrigger() { pulseBool("LimbReplaceTrigger", 0.2f); }
void A_PlayerAnimations::DropAllWeaponsAnim() { pulseBool("DropAllWeaponTrigger", 0.1f); }
void A_PlayerAnimations::SetMirrorAnimations(float duration) { pulseBool("MirrorAnim", duration); }
void A_PlayerAnimations::PlayTerePodBodySwap(int animType) { pulseInt("TerePodBodySwap", animType, 0, 0.1f); }

void A_PlayerAnimations::ThrowWeaponTrigger() {
  setBool("IsThrowWeaponEnd", true);
  // The parameter is lowered directly and not through SetThrowWeaponReady, which would also clear
  // throwAnimWait. Counted from this call, IsThrowWeaponEnd is up from 0 to 0.2 s, and
  // ThrowWeaponHold then keeps throwAnimWait up from 0.2 to 0.7 s.
  setBool("IsThrowWeaponReady", false);
  StartRoutine(ThrowWeaponHold(0.2f));
}

Routine A_PlayerAnimations::ThrowWeaponHold(float seconds) {
  co_await WaitRealtime(seconds);
  setBool("IsThrowWeaponEnd", false);
  // The aim layer stays where it is while the throw settles.
  throwAnimWait = true;
  co_await WaitRealtime(0.5f);
  throwAnimWait = false;
}

void A_PlayerAnimations::SetForwardMoveBypass(float moveValue, float duration) {
  // The field and the animator parameter get the same value, so they agree when the bypass begins.
  // When the duration ends only the flag drops; both values stay as written here.
  lerpForwardMove = moveValue;
  setFloat("ForwardMove", moveValue);
  forwardMoveBypass = true;
  StartRoutine(ForwardBypassEnd(duration));
}

Routine A_PlayerAnimations::ForwardBypassEnd(float seconds) {
  co_await WaitRealtime(seconds);
  forwardMoveBypass = false;
}

// The press comes 0.1 s after the call and PressPButton holds the bypass for 0.2 s more, so
// pButtonBypass is up from 0.1 to 0.3 s.
void A_PlayerAnimations::PressPButtonDelay(int buttonNum) { StartRoutine(PressPButtonRoutine(buttonNum, 0.1f)); }

Routine A_PlayerAnimations::PressPButtonRoutine(int buttonNum, float seconds) {
  co_await WaitRealtime(seconds);
  PressPButton(buttonNum);
}

void A_PlayerAnimations::PressPButton(int buttonNum) {
  if (!playerControls) return;
  ZK_PlayerControls& pc = *playerControls;
  // The bypass goes up for any number, but only 1, 2 and 3 set a button flag. ReleasePButtonBypass
  // lowers the bypass alone and leaves the pressed flag as it is.
  pc.pButtonBypass = true;
  if (buttonNum == 1) pc.P1_Pressed = true;
  else if (buttonNum == 2) pc.P2_Pressed = true;
  else if (buttonNum == 3) pc.P3_Pressed = true;
  StartRoutine(ReleasePButtonBypass(0.2f));
}

Routine A_PlayerAnimations::ReleasePButtonBypass(float seconds) {
  co_await WaitRealtime(seconds);
  if (playerControls) playerControls->pButtonBypass = false;
}

// ---- prone posture ----

void A_PlayerAnimations::setProne(bool prone) {
  // Keeps the controller's flag and the animator's parameter in step. Going prone also switches
  // crouching off, while leaving prone does not bring it back. Without a controller the animator
  // still changes posture.
  if (playerControls) {
    playerControls->isProning = prone;
    if (prone) playerControls->DisableCrouching();
  }
  setBool("IsProneState", prone);
}

void A_PlayerAnimations::SetStartAnimation(int type) {
  startAnimation = type;
  // A type above 0 puts the player prone before the pulse goes out. Type 2, for example, sets
  // prone and holds StartAnim at 2 for 0.3 s, then at 0. Type 0 leaves the posture as it was, and
  // startAnimation keeps the last type after the pulse.
  if (type > 0) setProne(true);
  pulseInt("StartAnim", startAnimation, 0, 0.3f);
}

void A_PlayerAnimations::SetProneStateNoAnim(bool state) { setProne(state); }

void A_PlayerAnimations::HitFallBackToProneAnim() {
  // No restore is scheduled for this flag: it stays up until HitFallBackDisable, the end of
  // HitAnimFallBackRoutine or a core-transfer resume lowers it.
  setBool("isHitFallBack", true);
  setProne(true);
  Log::Info("HitFallBackAnim");
}

// The variant for a hit in the air raises the same flag and drops crouching but leaves the posture
// alone. HitFallBackfromJumpAnimDelay can put the player prone later.
void A_PlayerAnimations::HitFallBackfromJumpAnim() {
  setBool("isHitFallBack", true);
  if (playerControls) playerControls->DisableCrouching();
  Log::Info("HitFallBackfromJumpAnim");
}

void A_PlayerAnimations::HitFallBackDisable() { setBool("isHitFallBack", false); }

Routine A_PlayerAnimations::HitAnimFallBackRoutine(float delay) {
  setBool("isHitFallBack", true);
  co_await WaitRealtime(delay);
  setBool("isHitFallBack", false);
}

Routine A_PlayerAnimations::HitFallBackfromJumpAnimDelay(float delay) {
  co_await WaitRealtime(delay);
  HitFallBackToProneAnim();
}

void A_PlayerAnimations::GetUpAnim() {
  if (playerControls) playerControls->isProning = false;
  setBool("IsProneState", false);
}

void A_PlayerAnimations::LegStateCheck() {
  auto* body = GetComponent<HumanoidDamageSys>();
  // With a leg detached the player stays down. A missing damage component counts as both legs
  // attached, so the player gets up.
  if (body && (body->isLegLDetached || body->isLegRDetached)) return;
  GetUpAnim();
}

void A_PlayerAnimations::GetUpAnimDelay(float delay) {
  // The animator leaves prone at once, but the controller goes on counting as prone until the
  // delay has passed, which covers the time the getting-up clip needs.
  setBool("IsProneState", false);
  StartRoutine(ProneClearDelay(delay));
}

Routine A_PlayerAnimations::ProneClearDelay(float seconds) {
  co_await WaitRealtime(seconds);
  if (playerControls) playerControls->isProning = false;
}

// Plays the state directly and touches neither prone flag, so the posture has to be cleared by a
// separate call. GetUpFlatFront does the same.
void A_PlayerAnimations::GetUpFlatBack() {
  if (anim) anim->Play("Hit_Flat_Back_GetUp");
}

void A_PlayerAnimations::GetUpFlatFront() {
  if (anim) anim->Play("Hit_Flat_Front_GetUp");
}

// ---- core transfer ----

void A_PlayerAnimations::SetCoreTransferResumeAnim(int newAnimState, int /*oldAnimState*/) {
  // This call must come first because it lowers isHitFallBack. For state 1 the standing clip
  // starts now, and 0.3 s later FallBackToProneDelay raises that flag again and sets prone; the
  // reverse order would wipe the fall. States 2 and 3 go prone at once, 0 stands up, and anything
  // else, 4 included, goes to BreakAnimation.
  SetCoreTransferResumeAnim(newAnimState);
  switch (newAnimState) {
    case 2:
    case 3: setProne(true); break;
    case 1: StartRoutine(FallBackToProneDelay(0.3f)); break;
    case 0: setProne(false); break;
    default: BreakAnimation(); break;
  }
}

Routine A_PlayerAnimations::FallBackToProneDelay(float seconds) {
  co_await WaitRealtime(seconds);
  HitFallBackToProneAnim();
}

void A_PlayerAnimations::SetCoreTransferResumeAnim(int newAnimState) {
  // Everything below 2, negative numbers too, gets the standing clip. Above 4 there is no clip to
  // play, yet the hit flag is still lowered and the pulse still sent.
  const char* state = newAnimState < 2    ? "CoreTransferStand"
                      : newAnimState == 2 ? "CoreTransferLaydown"
                      : newAnimState == 3 ? "CoreTransferSit"
                      : newAnimState == 4 ? "Prone_Move_Blend"
                                          : nullptr;
  if (state && anim) anim->Play(state);
  setBool("isHitFallBack", false);
  pulseInt("CoreTransferResumeAnim", newAnimState, -1, 0.3f);
}

// ---- animator speed and switch ----

void A_PlayerAnimations::ClearAnimation() {
  // The pose is rebound only out of aiming or sliding and never while prone; the forward movement
  // is zeroed in every case.
  if (anim && playerControls && (playerControls->isAiming || playerControls->isSliding) &&
      !playerControls->isProning)
    anim->RebindPose();
  setFloat("ForwardMove", 0);
}

void A_PlayerAnimations::SetAnimationSpeed(float speed, float duration) {
  if (!anim) return;
  // A second call while one runs keeps the speed from before the first.
  if (!speedTween_ || !Tween::IsTweening(speedTween_)) speedBeforeTween_ = anim->speed;
  else Tween::Cancel(speedTween_);
  anim->speed = speed;
  // The tween has no update step and serves as a timer; its completion puts the saved speed back.
  speedTween_ = Tween::Value(gameObject(), 0, 1, duration)
                    .setIgnoreTimeScale(true)
                    .setOnComplete([self = Ref<A_PlayerAnimations>(this)] {
                      if (self && self->anim) self->anim->speed = self->speedBeforeTween_;
                    })
                    .id();
}

void A_PlayerAnimations::PausePlayerAnim(float duration) {
  if (!anim) return;
  // While the animator is disabled HitPushBackAnim returns early, so a push-back in this time
  // shows no reaction.
  anim->setEnabled(false);
  StartRoutine(AnimatorResume(duration));
}

Routine A_PlayerAnimations::AnimatorResume(float seconds) {
  co_await WaitRealtime(seconds);
  if (anim) anim->setEnabled(true);
}

// ---- hit reactions ----

void A_PlayerAnimations::HitBodyPartsAnimRoutine(int hitType) {
  // A reload suppresses the whole reaction, sound and scope change included.
  if (getBool("IsGunReload")) return;
  const ComboAbilities* combos = PlayerCombos(gameObject());
  bool ironStance = combos && combos->sp_IronStance;
  static constexpr const char* kParts[] = {"isHitHead", "isHitTorso", "isHitArmL", "isHitArmR", "isHitLegL",
                                           "isHitLegR"};
  // Iron stance blocks only the flinch; the calls below still run. Hit types count from 1 and the
  // table from 0, so type 4 pulses isHitArmR, and a type outside 1 to 6 pulses nothing.
  if (!ironStance && hitType >= 1 && hitType <= 6) pulseBool(kParts[hitType - 1], 0.3f);
  neighbour::Call(gameObject(), "StopSomeAbilitiesWhenHit");
  if (playerControls) playerControls->ToggleScopeOff();
  sound("PlayBulletHitSound");
}

void A_PlayerAnimations::BodyGroundHitAnimRoutine(int /*hitType*/) { sound("PlayBulletHitSound"); }

void A_PlayerAnimations::HitPushBackAnim() {
  if (!anim || !anim->enabled()) return;
  if (Time::timeScale() == 1) anim->speed = 1;
  StartRoutine(PushBackReaction(0.3f));
}

Routine A_PlayerAnimations::PushBackReaction(float seconds) {
  neighbour::Call(gameObject(), "ResetOtherStates");
  // StartFalling reads this flag, so it marks the 0.3 s in which a fall releases the button lock.
  // The sliding sound runs for the same time.
  setBool("isHitPushBack", true);
  neighbour::Call(gameObject(), "StopSomeAbilitiesWhenHit");
  sound("PlaySlidingSound");
  co_await WaitRealtime(seconds);
  if (playerControls) playerControls->DisableCrouching();
  sound("StopSlidingSound");
  setBool("isHitPushBack", false);
}

void A_PlayerAnimations::HitPushBackAnimDelay(float delay) { StartRoutine(PushBackAnimDelay(delay)); }

Routine A_PlayerAnimations::PushBackAnimDelay(float seconds) {
  co_await WaitRealtime(seconds);
  // The animator is checked here, after the delay, so one disabled in the meantime gets no
  // reaction.
  HitPushBackAnim();
}

void A_PlayerAnimations::PushBackSelf(float duration) {
  // One push at a time, and only from the ground: a call during a running push is dropped and does
  // not extend it.
  if (isPushedBack || !playerControls || !playerControls->isPlayerGrounded) return;
  isPushedBack = true;
  HitPushBackAnim();
  // The strength falls from 1 to 0, quickly at first: with OutQuad it is already down to 0.25 at
  // half the duration.
  Tween::Value(gameObject(), 1, 0, duration)
      .setIgnoreTimeScale(true)
      .setEase(Ease::OutQuad)
      .setOnUpdate([self = Ref<A_PlayerAnimations>(this)](float e) {
        if (self) self->PushedBackSequenceUpdate(e);
      })
      .setOnComplete([self = Ref<A_PlayerAnimations>(this)] {
        if (!self) return;
        self->isPushedBack = false;
        self->pushMoveToLerp = {};
      });
}

void A_PlayerAnimations::PushedBackSequenceUpdate(float e) {
  // Clearing isPushedBack from elsewhere stops the movement at the next update, and the zeroed
  // vector keeps leftover motion out of the next push.
  if (!isPushedBack) {
    pushMoveToLerp = {};
    return;
  }
  Vector3 back = -transform().forward();
  Vector3 target = back * (e / GetFPSMultiplier());
  // The clamp keeps the blend between 0 and 1, so a long frame cannot carry the push beyond its
  // target. At 0.02 s per frame the vector closes 2 percent of the gap each time.
  float f = std::clamp(Time::deltaTime(), 0.f, 1.f);
  pushMoveToLerp = pushMoveToLerp + (target - pushMoveToLerp) * f;
  // The downward pull is added after the blend, so the capsule is also pressed down while it
  // slides back.
  pushMoveToLerp.y -= Time::deltaTime();
  if (charController && charController->enabled()) charController->Move(pushMoveToLerp);
}

}  // namespace game
