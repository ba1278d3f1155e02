// A_PlayerAnimations: the one writer of the player animator's parameters. Each
// frame it mirrors the controller's flags, turns the capsule's speed into the
// locomotion blend and footstep cadence, and drives the aim layer and the
// stick blends. Other parts start player animations through its setters; the
// one-shot ones are pulses: a parameter set and put back after a fixed delay of
// real time, so they run their course paused or slowed.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector.h"

namespace platform {
class Animator;
class CharacterMover;
}  // namespace platform

namespace game {

class ZK_PlayerControls;

class A_PlayerAnimations : public platform::Component {
  HC_COMPONENT(A_PlayerAnimations, platform::Component)

  int startAnimation = 0;  // above 0 the robot starts prone
  float lerpForwardMove = 0;
  platform::Vector2 lerpMoveXY;
  float shootLayerWeightLerp = 0;
  platform::Vector3 oldCharDirection;
  float motorcycleMoveZ = 0;
  bool footIkPBPass = false;
  int blendTreeAnimationMatch = 0;  // 0 idle, 1 walk, 2 run, 3 sprint
  bool forwardMoveBypass = false;
  bool throwAnimWait = false;
  bool isPushedBack = false;
  platform::Vector3 pushMoveToLerp;

  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::CharacterMover> charController;
  platform::Ref<ZK_PlayerControls> playerControls;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<A_PlayerAnimations>& t);

  // The measured capsule speed to the nearest tenth (halves to even), scaled by
  // the time scale; and the band it falls in for the controller's speeds.
  static float MeasuredSpeed(platform::Vector3 velocity, float timeScale);
  static int SpeedBand(float speed, float walkSpeed, float runSpeed);

  // ---- plain setters and getters ----
  void SetWeaponType(int type);
  void SetForwardMoveMultiplier(float value);
  void SetMovementAnimSpeed(float value);
  float GetMovementAnimSpeed() const;
  void SetGrounded(bool grounded);
  void SetFallType(int type);
  void SetFallHeight(float height);
  void SetIsFalling(bool falling);
  void SetBoostJumping(bool on);
  void SetBoostLanding(bool on);
  void SetJumpObstacle(bool ready);
  void SetStealthKillType(int type);
  void SetObjectToPick(bool on);
  void SetObjectToPickGrounded(bool on);
  bool GetObjectToPickGrounded() const;
  void SetPickUpType(int type);
  void SetSwappableWeapons(bool on);
  void SetHasExtraWeapon(bool on);
  void SetAsFemale(bool on);
  void SetObjectToInteract(bool on);
  void SetInteractType(int type);
  int GetInteractType() const;
  void SetCarryObject(bool on);
  void SetCarryObjectType(int type);
  void SetVehicleTypeToEnter(int type);
  void SetDoorClose(bool on);
  void SetVehicleMoving(bool on);
  void SetVehicleImmobile(bool on);
  void IsKnifeOnHand(bool on);
  void IsPistolOnHand(bool on);
  void IsRifleOnHand(bool on);
  bool IsKnifeOnHand() const;
  bool IsPistolOnHand() const;
  bool IsRifleOnHand() const;
  void SetGunShotType(int type);
  void AttackAnimation(bool on);
  void ShootAnimSpeed(float speed);
  void ReloadAnimation(bool on);
  void SPMeleeAnimation(bool on);
  void SPMeleeType(int type);
  void SetHeadDetached(bool on);
  void SetArmLdetached(bool on);
  void SetArmRdetached(bool on);
  void SetLegLdetached(bool on);
  void SetLegRdetached(bool on);
  void SetThrowWeaponReady(bool ready);
  bool IsThrowWeaponReady() const;
  float GetLayerWeight() const;
  float GetForwardSpeed() const { return lerpForwardMove; }
  bool GetFootIKPBPass() const { return footIkPBPass; }
  void SetFootIKPBPass(bool on) { footIkPBPass = on; }
  // Frames counted since start per second since start, over 60; 1 before any
  // time has passed, so callers never divide by nothing.
  float GetFPSMultiplier() const;

  // ---- pulses and operations with more behaviour ----
  void SetStartAnimation(int type);
  void SetForwardMoveBypass(float moveValue, float duration);
  void PressPButtonDelay(int buttonNum);
  void PressPButton(int buttonNum);
  void StartFalling();
  void StartSliding(bool isSliding);
  void SprintEndSlide();
  void BreakAnimation();
  void ClearAnimation();
  void SetLimbReplaceTrigger();
  void SetCoreTransferResumeAnim(int newAnimState, int oldAnimState);
  void SetCoreTransferResumeAnim(int newAnimState);
  void SetMirrorAnimations(float duration);
  void ThrowWeaponTrigger();
  void DropAllWeaponsAnim();
  void HitFallBackToProneAnim();
  void HitFallBackfromJumpAnim();
  void HitFallBackDisable();
  void SetProneStateNoAnim(bool state);
  void GetUpAnim();
  void LegStateCheck();
  void GetUpAnimDelay(float delay);
  void HitPushBackAnimDelay(float delay);
  void PausePlayerAnim(float duration);
  void PushBackSelf(float duration);
  void PlayTerePodBodySwap(int animType);
  // Speed for `duration` seconds of real time, then back to the speed before.
  void SetAnimationSpeed(float speed, float duration);
  void GetUpFlatBack();
  void GetUpFlatFront();
  void SetAimLayerWeight(float weight);

  // ---- hit reactions (messages to the player's root) ----
  void HitBodyPartsAnimRoutine(int hitType);
  void BodyGroundHitAnimRoutine(int hitType);
  void HitPushBackAnim();
  void PushedBackSequenceUpdate(float e);

  platform::Routine HitAnimFallBackRoutine(float delay);
  platform::Routine HitFallBackfromJumpAnimDelay(float delay);

 private:
  void setBool(const std::string& name, bool v);
  void setInt(const std::string& name, int v);
  void setFloat(const std::string& name, float v);
  bool getBool(const std::string& name) const;
  int getInt(const std::string& name) const;
  float getFloat(const std::string& name) const;
  void pulseBool(const std::string& name, float seconds);
  void pulseInt(const std::string& name, int value, int restore, float seconds);
  platform::Routine RestoreBool(std::string name, bool value, float seconds);
  platform::Routine RestoreInt(std::string name, int value, float seconds);
  platform::Routine BreakAnimEnd(float seconds);
  platform::Routine ForwardBypassEnd(float seconds);
  platform::Routine PressPButtonRoutine(int buttonNum, float seconds);
  platform::Routine ReleasePButtonBypass(float seconds);
  platform::Routine ThrowWeaponHold(float seconds);
  platform::Routine ProneClearDelay(float seconds);
  platform::Routine PushBackAnimDelay(float seconds);
  platform::Routine FallBackToProneDelay(float seconds);
  platform::Routine PushBackReaction(float seconds);
  platform::Routine AnimatorResume(float seconds);
  void setProne(bool prone);
  void frameMirror();
  void speedStep(float speed);
  void aimStep();
  void driveStep();
  void sound(const char* handler, const platform::Value& arg = {});
  uint64_t speedTween_ = 0;
  float speedBeforeTween_ = 1;
};

}  // namespace game
