/*
 * Turns the controller's speed and flags into named clips on an Animation component. Each Update
 * rounds the flat velocity, lets LocomotionStep choose a clip, then lets FollowUps chain clips by
 * playback position. Clip starts pass through one helper that refuses a clip already playing, so
 * the choice can be repeated every frame without restarting it. The jumping flag links the two
 * steps: LocomotionStep sets it off the ground, and FollowUps clears it late in a landing clip,
 * which lets ground movement resume. DemoAnimations runs on its own timer, apart from this path.
 */
#include "player/animscripts/ZK_AnimationScripts.h"

#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterMover.h"
#include "player/ZK_PlayerControls.h"
#include "player/particles/PlayerParticleEffects.h"
#include "player/sound/ZK_PlayerSounds.h"

namespace game {

using namespace platform;
using Action = ZK_AnimationScripts::ActionType;

HC_REGISTER_COMPONENT(ZK_AnimationScripts)

void ZK_AnimationScripts::Fields(FieldVisitor& v) {
  v("handKatana", handKatana);
  v("sheathKatana", sheathKatana);
  v("playDemoAnimations", playDemoAnimations);
  v("dashSprintSlide", dashSprintSlide);
  v("attacking", attacking);
}

void ZK_AnimationScripts::RuntimeState(FieldVisitor& v) const {
  // The visitor receives a local copy, so nothing it writes can reach the component.
  auto copy = [&v](const char* n, auto value) { v(n, value); };
  copy("characterAction", static_cast<int>(characterAction));
  copy("stanceType", static_cast<int>(stanceType));
  copy("jumping", jumping);
  copy("m_timer", m_timer);
}

// Vertical velocity is left out, so a fall does not raise the speed. Components 3 and 1 give
// 3.162, times ten 31.62, rounded 32, so the result is 3.2.
float ZK_AnimationScripts::MeasuredSpeed(float vx, float vz) {
  return std::nearbyint(std::sqrt(vx * vx + vz * vz) * 10.f) / 10.f;
}

float ZK_AnimationScripts::TwoDecimals(float t) { return std::nearbyint(t * 100.f) / 100.f; }

void ZK_AnimationScripts::OnEnable() {
  if (enabledOnce_) return;
  enabledOnce_ = true;
  anim = GetComponent<Animation>();
  playerControl = GetComponent<ZK_PlayerControls>();
  charController = GetComponent<CharacterMover>();
  sounds = GetComponent<ZK_PlayerSounds>();
  particles = GetComponent<ZK_PlayerParticles>();
  if (handKatana) handKatana->SetActive(false);
  if (sheathKatana) sheathKatana->SetActive(true);
  stanceType = StanceType::SHEATH;
  IdleStand(false);
  // The field starts at 1; from the first enable the demonstration counts from 0.
  m_timer = 0;
}

bool ZK_AnimationScripts::playing(const char* name) const { return anim && anim->IsPlaying(name); }

// Returns true only when a start was requested, and callers use that to record the action or queue
// a follow-up once. A queued clip gets its speed on the state PlayQueued hands back, the other
// starts on the named state before playing. The fade length matters only for StartHow::Fade.
bool ZK_AnimationScripts::clip(const char* name, float speed, StartHow how, float fade, const char* skip1,
                               const char* skip2) {
  if (!anim || playing(name) || (skip1 && playing(skip1)) || (skip2 && playing(skip2))) return false;
  if (how == StartHow::Queued) {
    if (AnimationState* q = anim->PlayQueued(name)) q->speed = speed;
    return true;
  }
  if (AnimationState* s = anim->state(name)) s->speed = speed;
  if (how == StartHow::Fade) anim->CrossFade(name, fade);
  else anim->Play(name);
  return true;
}

// ---- clip operations ----

void ZK_AnimationScripts::IdleStand(bool IsCued) {
  if (clip("IdleStand", 0.3f, IsCued ? StartHow::Queued : StartHow::Now, 0, "IdleRelaxStart", "IdleRelaxed")) act(Action::IDLE);
}
// A player standing still asks for this each frame. Naming both relax clips as skips keeps that
// request from fading them back to IdleStand.
void ZK_AnimationScripts::IdleStandFade(float fadeTime) {
  if (clip("IdleStand", 0.3f, StartHow::Fade, fadeTime, "IdleRelaxStart", "IdleRelaxed")) act(Action::IDLE);
}
void ZK_AnimationScripts::IdleStandRelaxed() {
  if (clip("IdleRelaxed", 0.2f, StartHow::Fade, 0.5f)) act(Action::IDLE);
}
void ZK_AnimationScripts::IdleStandRelaxStart() {
  // Leaving here on a refused start also keeps repeated calls from queueing IdleRelaxed again.
  if (!clip("IdleRelaxStart", 0.2f, StartHow::Fade, 0.1f, "IdleRelaxed")) return;
  if (AnimationState* q = anim->PlayQueued("IdleRelaxed")) q->speed = 0.25f;
  act(Action::IDLE);
}
void ZK_AnimationScripts::AnimWalk() {
  if (clip("Walk1", 1.2f, StartHow::Fade, 0.5f)) act(Action::WALK);
}
void ZK_AnimationScripts::AnimRun() {
  if (clip(stanceType == StanceType::UNSHEATH_REAR ? "Run2" : "Run1", 0.9f, StartHow::Fade, 0.5f)) act(Action::RUN);
}
void ZK_AnimationScripts::AnimSprint() {
  if (clip(stanceType == StanceType::UNSHEATH_REAR ? "Sprint2" : "Sprint1", 1.5f, StartHow::Fade, 0.5f))
    act(Action::SPRINT);
}
void ZK_AnimationScripts::AnimRunSlide() {
  // ActionType has no slide value, so the slide is recorded as SPRINT.
  if (clip("RunSlide", 0.9f, StartHow::Fade, 0.2f)) act(Action::SPRINT);
}
void ZK_AnimationScripts::AnimCrouchWalk() {
  if (clip("CrouchWalk", 1.2f, StartHow::Fade, 0.3f)) act(Action::CROUCH);
}
void ZK_AnimationScripts::AnimCrouchDown() {
  if (clip("CrouchDown", 0.6f, StartHow::Fade, 0.2f, "CrouchIdle")) act(Action::CROUCH);
}
void ZK_AnimationScripts::AnimCrouchIdle(bool crossfade) {
  if (!clip("CrouchIdle", 0.2f, crossfade ? StartHow::Fade : StartHow::Now, 0.3f)) return;
  // Playback starts 2.25 into the clip. The guard above matters, because a still crouch asks again
  // each frame and would otherwise hold the clip at this point.
  if (AnimationState* s = anim->state("CrouchIdle")) s->time = 2.25f;
  act(Action::CROUCH);
}
void ZK_AnimationScripts::AnimCrouchUp() {
  if (clip("CrouchUp", 0.6f, StartHow::Fade, 0.2f)) act(Action::CROUCH);
}
void ZK_AnimationScripts::AnimJumpStart() {
  // JumpIdle blocks all three launch clips, so a request made while it plays leaves it running.
  if (clip("JumpStart", 1, StartHow::Fade, 0.1f, "JumpIdle")) act(Action::JUMP);
}
void ZK_AnimationScripts::AnimJumpRunStart() {
  if (clip("JumpRunStart", 1.1f, StartHow::Fade, 0.1f, "JumpIdle")) act(Action::JUMP);
}
void ZK_AnimationScripts::AnimJumpSprintStart() {
  if (clip("JumpSprintStart", 1, StartHow::Fade, 0.1f, "JumpIdle")) act(Action::JUMP);
}
void ZK_AnimationScripts::AnimJumpIdle() {
  if (clip("JumpIdle", 0.5f, StartHow::Fade, 0.3f)) act(Action::JUMP);
}
void ZK_AnimationScripts::AnimJumpEnd() {
  // If the speed drops below run speed while JumpSprintEnd plays, this skip lets that landing
  // finish instead of replacing it.
  if (clip("JumpEnd", 1.3f, StartHow::Fade, 0.1f, "JumpSprintEnd")) act(Action::JUMP);
}
void ZK_AnimationScripts::AnimJumpRunEnd() {
  if (clip("JumpRunEnd", 1.3f, StartHow::Fade, 0.1f)) act(Action::JUMP);
}
void ZK_AnimationScripts::AnimJumpSprintEnd() {
  if (clip("JumpSprintEnd", 0.9f, StartHow::Fade, 0.1f)) act(Action::JUMP);
}
void ZK_AnimationScripts::AnimReadyStance() { clip("ReadyStance1", 0.5f, StartHow::Now); }
void ZK_AnimationScripts::AnimDrawAttack1() { clip("DrawAttackReadyStance", 1, StartHow::Fade, 0.2f); }
void ZK_AnimationScripts::Anim2HitAttack() {
  // The stance is queued behind the attack, and only when the attack really started. The sword
  // clips leave characterAction unchanged.
  if (clip("Attack2hit", 0.55f, StartHow::Now)) AnimAttackStance2(true);
}
void ZK_AnimationScripts::AnimAttackParryLeft() {
  if (clip("AttackParryLeft", 0.7f, StartHow::Now)) AnimAttackStance2(true);
}
void ZK_AnimationScripts::AnimAttackParryRight() {
  if (clip("AttackParryRight", 0.7f, StartHow::Now)) AnimAttackStance1(true);
}
void ZK_AnimationScripts::AnimAttackStance1(bool IsCued) {
  clip("AttackStance1", 0.3f, IsCued ? StartHow::Queued : StartHow::Now);
}
void ZK_AnimationScripts::AnimAttackStance2(bool IsCued) {
  clip("AttackStance2", 0.7f, IsCued ? StartHow::Queued : StartHow::Now);
}
void ZK_AnimationScripts::AnimSheathStance1() {
  // The stand is queued behind the sheathing clip, but characterAction becomes IDLE at once, not
  // when the stand begins.
  if (clip("SheathStance1", 0.5f, StartHow::Now)) IdleStand(true);
}
void ZK_AnimationScripts::AnimIdleRelaxed1() {
  if (clip("IdleRelaxed", 0.3f, StartHow::Now)) IdleStand(true);
}

// The relax clips do not count as idle here.
bool ZK_AnimationScripts::IsPlayerIdle() const { return playing("IdleStand"); }

// ---- the frame ----

void ZK_AnimationScripts::Update() {
  if (!playerControl) return;
  // A missing mover reads as standing still; a missing controller ends the frame, since the speed
  // limits and ground state come from it.
  Vector3 v = charController ? charController->velocity() : Vector3{};
  LocomotionStep(MeasuredSpeed(v.x, v.z), playerControl->isPlayerGrounded);
  // Set after the locomotion choice, and not reset here when attacking clears, so Run2 and Sprint2
  // go on being chosen.
  if (attacking) stanceType = StanceType::UNSHEATH_REAR;
  FollowUps();
}

void ZK_AnimationScripts::LocomotionStep(float s, bool grounded) {
  const ZK_PlayerControls& pc = *playerControl;
  if (grounded) {
    if (attacking) return;
    // Until FollowUps clears jumping, a grounded body gets only landing clips. These use ranges,
    // unlike the exact matches below, so any landing speed finds one.
    if (jumping) {
      if (s >= pc.sprintSpeed) {
        AnimJumpSprintEnd();
        if (sounds) sounds->playSlideSound(0, true, 0.7f);
      } else if (s >= pc.runSpeed) {
        AnimJumpRunEnd();
      } else {
        AnimJumpEnd();
      }
      return;
    }
    // A speed between the set values starts nothing and leaves the current clip running: with
    // walkSpeed 2 and runSpeed 5, a measured 3.4 matches no branch.
    if (s == pc.sprintSpeed) {
      if (dashSprintSlide) {
        AnimRunSlide();
        if (sounds) sounds->playSlideSound(0, true, 0.7f);
      } else {
        AnimSprint();
        if (sounds) sounds->playStepSounds(0.12f, true, 3, 1);
      }
    } else if (s == pc.runSpeed) {
      if (pc.isCrouching) {
        AnimCrouchWalk();
      } else {
        AnimRun();
        if (sounds) sounds->playStepSounds(0.3f, false, 2, 0.7f);
      }
    } else if (s == pc.walkSpeed) {
      if (pc.isCrouching) {
        AnimCrouchWalk();
        if (sounds) sounds->playStepSounds(0.4f, false, 2, 0.3f);
      } else {
        AnimWalk();
        if (sounds) sounds->playStepSounds(0.4f, false, 2, 0.4f);
      }
    } else if (s < 0.01f) {
      if (pc.isCrouching) {
        // The crouch-down clip is used only out of IdleStand; from other clips the body fades
        // straight to CrouchIdle.
        if (playing("IdleStand")) AnimCrouchDown();
        else AnimCrouchIdle(true);
      } else if (playing("CrouchIdle")) {
        AnimCrouchUp();
      } else {
        IdleStandFade(0.3f);
      }
    }
    return;
  }
  if (attacking) return;
  // The first airborne frame starts JumpIdle and marks the jump. Launch clips are requested on
  // later frames and take effect only if JumpIdle is not playing.
  if (!jumping) {
    AnimJumpIdle();
    jumping = true;
  } else if (s < 0.01f) {
    AnimJumpStart();
  } else if (s >= pc.sprintSpeed) {
    AnimJumpSprintStart();
  } else if (s >= pc.runSpeed) {
    AnimJumpRunStart();
  }
}

void ZK_AnimationScripts::FollowUps() {
  if (!anim) return;
  // A mark matches when the playing clip's time rounds to it: 0.697 becomes 69.7, then 70, then
  // 0.7, while 0.69 does not match.
  auto at = [this](const char* name, float t) {
    if (!playing(name)) return false;
    AnimationState* s = anim->state(name);
    return s && TwoDecimals(s->normalizedTime()) == t;
  };
  if (at("CrouchDown", 0.5f)) AnimCrouchIdle(true);
  if (at("CrouchUp", 0.5f)) IdleStandFade(0.1f);
  if (at("JumpStart", 0.7f)) AnimJumpIdle();
  // Reaching a landing mark ends the jump, so the next grounded frame can choose walking, running
  // or idling again.
  if (at("JumpEnd", 0.7f)) jumping = false;
  if (at("JumpSprintStart", 0.6f)) AnimJumpIdle();
  if (at("JumpSprintEnd", 0.7f)) jumping = false;
  if (at("JumpRunStart", 0.8f)) AnimJumpIdle();
  if (at("JumpRunEnd", 0.96f)) jumping = false;
  if (at("IdleStand", 0.91f)) IdleStandRelaxed();
}

void ZK_AnimationScripts::DemoAnimations() {
  if (!playDemoAnimations) return;
  m_timer += Time::deltaTime();
  // Rounding to a tenth widens each mark to about 0.1 seconds. At 60 frames a second a step is
  // called on about six frames, and the helper refuses the repeats because the clip already plays.
  float t = std::nearbyint(m_timer * 10.f) / 10.f;
  struct Step {
    float at;
    void (ZK_AnimationScripts::*run)();
  };
  static constexpr Step kSteps[] = {
      {5, &ZK_AnimationScripts::AnimWalk},           {10, &ZK_AnimationScripts::AnimRun},
      {15, &ZK_AnimationScripts::AnimRunSlide},      {17, &ZK_AnimationScripts::AnimReadyStance},
      {19, &ZK_AnimationScripts::AnimDrawAttack1},   {23, &ZK_AnimationScripts::Anim2HitAttack},
      {27, &ZK_AnimationScripts::AnimAttackParryLeft}, {30, &ZK_AnimationScripts::AnimAttackParryRight},
      {34, &ZK_AnimationScripts::AnimSheathStance1}, {37, &ZK_AnimationScripts::AnimIdleRelaxed1},
  };
  for (const Step& s : kSteps)
    if (t == s.at) (this->*s.run)();
  // From about 59.95 the time rounds to 60 and the sequence starts over.
  if (t == 60) m_timer = 0;
}

}  // namespace game
