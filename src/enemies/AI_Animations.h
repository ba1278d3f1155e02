// AI_Animations: a robot's animation driver. Each frame it turns the brain's
// movement and aiming into animator parameters; it offers the setters the brain
// and weapon holder start animations with, plays the hit reactions sent to the
// robot's root and counts the hits the senses read.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Animator;
}

namespace game {

class AI_MainControl;
class AI_SensingAbility;
class AI_SoundEffects;
class GlowEyesAnimations;

class AI_Animations : public platform::Component {
  HC_COMPONENT(AI_Animations, platform::Component)
  bool isShooting = false;
  bool isReadyToFire = false;
  bool enableAimForwardMove = false;
  bool switchToActiveWhenHit = true;
  bool isMeleeAnimating = false;
  int attackHitCounter = 0;
  int lastHitPart = 0;  // code of the last body-part hit
  float lerpVelocity = 0;
  bool isHit = false;
  bool animationLock = false;
  bool isGroundPickUp = true;
  platform::Ref<platform::Animator> anim;
  platform::Ref<AI_MainControl> navAgent;
  platform::Ref<GlowEyesAnimations> glowEyes;
  platform::Ref<AI_SoundEffects> soundEffects;
  platform::Ref<AI_SensingAbility> sensingAbility;

  void Awake() override;
  void Update() override;

  void SetIdleWork(int workType);
  void SetAimingMoveXZ(float xMove, float zMove);
  void SetAimingAngle(float yAngle);
  void SetWeaponType(int type);
  void SetGunShotType(int type);
  void AttackAnimation(bool state);
  void ReloadAnimation(bool state);
  void PickUpAnimation(bool isOnGround);
  void SetKickMeleeAttack();
  // Get-up states after a knock-down; each counts as ten hits for the senses.
  void GetUpFlatBack();
  void GetUpFlatFront();
  void SetStealthHit(int type);
  void ClearAnimations();
  void SetMovementAnimSpeed(float speed);
  float GetMovementAnimSpeed() const;
  void EnableSensingAbility(bool enable);

  void HitBodyPartsAnimRoutine(int hitType);
  void BodyGroundHitAnimRoutine(int hitType);
  void HitPushBackAnim();
  void FlatBackIdle();
  void HitFlatDown();
  void HitAnimToRagdoll();
  void BreakAnim(float duration);
  void StartTpose(float duration);

  // The "ForwardMove" target for an agent speed: 0, 0.5 walk, 1 run, 1.5 sprint.
  static float MoveTarget(float speed, float walkSpeed, float runSpeed);

  bool IsPickingUp() const;
  bool IsMeleeAnimating() const { return isMeleeAnimating; }
  bool IsHit() const { return isHit; }
  bool GetAnimationLock() const { return animationLock; }

  static void Register(platform::TypeBuilder<AI_Animations>& t);
  void Fields(platform::FieldVisitor& v) override;

 private:
  void MovementUpdate();
  void SwitchToActiveEnemy();
  void setBool(const std::string& name, bool value);
  void setInt(const std::string& name, int value);
  void setFloat(const std::string& name, float value);
  // Sets a bool parameter now and clears it when the wait ends (scaled time).
  platform::Routine PulseBool(std::string name, float seconds);
  platform::Routine PulseField(bool* field, float seconds);
  platform::Routine StealthHitRoutine(int type);
  platform::Routine ToRagdollRoutine();
};

}  // namespace game
