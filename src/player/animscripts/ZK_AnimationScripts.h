// ZK_AnimationScripts: the clip-player driver of a sword-carrying body. Where
// a body plays named clips instead of an animator, it picks each frame the
// clip for the movement the controller produces, plays the step and slide
// sounds with dust, chains clips at set points of their playback and offers a
// timed demonstration sequence.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animation;
class CharacterMover;
class GameObject;
}  // namespace platform

namespace game {

class ZK_PlayerControls;
class ZK_PlayerParticles;
class ZK_PlayerSounds;

class ZK_AnimationScripts : public platform::Component {
  HC_COMPONENT(ZK_AnimationScripts, platform::Component)

  enum class ActionType { IDLE = 0, WALK, RUN, SPRINT, CROUCH, JUMP, ATTACK };
  enum class StanceType { SHEATH = 0, UNSHEATH_REAR, UNSHEATH_FRONT };

  platform::Ref<platform::GameObject> handKatana;
  platform::Ref<platform::GameObject> sheathKatana;
  bool playDemoAnimations = false;
  ActionType characterAction = ActionType::IDLE;
  StanceType stanceType = StanceType::SHEATH;
  bool dashSprintSlide = false;
  bool jumping = false;
  bool attacking = false;
  float m_timer = 1;

  void OnEnable() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  // The capsule's flat speed to the nearest tenth (halves to even): only these
  // exact values select a locomotion clip.
  static float MeasuredSpeed(float vx, float vz);
  // A normalised time to two decimals (halves to even).
  static float TwoDecimals(float t);

  // ---- clip operations ----
  void IdleStand(bool IsCued);
  void IdleStandFade(float fadeTime);
  void IdleStandRelaxed();
  void IdleStandRelaxStart();
  void AnimWalk();
  void AnimRun();
  void AnimSprint();
  void AnimRunSlide();
  void AnimCrouchWalk();
  void AnimCrouchDown();
  void AnimCrouchIdle(bool crossfade);
  void AnimCrouchUp();
  void AnimJumpStart();
  void AnimJumpRunStart();
  void AnimJumpSprintStart();
  void AnimJumpIdle();
  void AnimJumpEnd();
  void AnimJumpRunEnd();
  void AnimJumpSprintEnd();
  void AnimReadyStance();
  void AnimDrawAttack1();
  void Anim2HitAttack();
  void AnimAttackParryLeft();
  void AnimAttackParryRight();
  void AnimAttackStance1(bool IsCued);
  void AnimAttackStance2(bool IsCued);
  void AnimSheathStance1();
  void AnimIdleRelaxed1();
  bool IsPlayerIdle() const;
  void DemoAnimations();

  // One frame's choice for a measured speed and grounded state.
  void LocomotionStep(float speed, bool grounded);
  void FollowUps();

 private:
  enum class StartHow { Now, Fade, Queued };
  // Starts `clip` at `speed` unless it (or a skip clip) already plays.
  bool clip(const char* name, float speed, StartHow how, float fade = 0, const char* skip1 = nullptr,
            const char* skip2 = nullptr);
  bool playing(const char* name) const;
  void act(ActionType a) { characterAction = a; }

  platform::Ref<platform::Animation> anim;
  platform::Ref<ZK_PlayerControls> playerControl;
  platform::Ref<platform::CharacterMover> charController;
  platform::Ref<ZK_PlayerSounds> sounds;
  platform::Ref<ZK_PlayerParticles> particles;
  bool enabledOnce_ = false;
};

}  // namespace game
