// PlayerSoundEffects: the player robot's sound hub. It times footsteps by gait
// in step with real time, picks the footstep clip by the surface underfoot,
// bends the pitch on steps up or down, places the noise tags robots hear, and
// plays the sounds clips and other parts ask for. One-shot sounds go to the
// object's own source; loops and swooshes share the body source, where they
// replace each other.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class AudioSource;
class CharacterMover;
}  // namespace platform

namespace game {

class A_PlayerAnimations;
class LifeSys;
class PlayerParticleEffects;
class SoundSensingFlags;
class ZK_PlayerControls;

namespace sound {

enum class Gait { Walk, Run, Sprint };

// Seconds of scaled time between timed steps, so steps come at a fixed rhythm
// of real time; 0 or below means no step (a sprint whose animation stands).
float StepInterval(Gait gait, float timeScale, bool carryOrHeavy, float movementAnimSpeed);

// What the body is doing when a timed step comes due.
struct StepState {
  bool dead = false, crouching = false, grounded = true, jumping = false, sliding = false;
  bool terminalOpen = false;
};
bool StepAllowed(Gait gait, const StepState& s);

// +1 for a rise of more than 0.3, -1 for a drop of more than 0.3, else 0; and
// the pitch a step of that change plays at.
int HeightChange(float previousY, float currentY);
float StepPitch(int heightChange);

}  // namespace sound

class PlayerSoundEffects : public platform::Component {
  HC_COMPONENT(PlayerSoundEffects, platform::Component)

  platform::Ref<platform::AudioSource> audioSource;
  platform::Ref<platform::AudioSource> bodyAudioSource;

  std::string footstepSoftSurface, footstepMediumSurface, footstepHardSurface;
  std::string slideSound, bodyDrag;
  std::string armKnifeSound, armPistolSound, armRifleSound;
  std::string disArmKnifeSound, disArmPistolSound, disArmRifleSound;
  std::string startAimingSound, scopeOnSound, scopeOffSound;
  std::string pickItemSound, pickUpBuzz, vehiclePullSound, pickLimbSound;
  std::string meleeHit01, meleeHit02, meleeSpinePull01, bulletHit01, knifeHit01;
  std::string bladeSlash01, bladeSlash02, bladeSlash03, bladeSlash04, bladeSlashSP01;
  std::string energyAbsorb01, torsoRevive01, boosters, timeDilationTo, timeDilationFrom;

  float moveTimer = 0;
  float previousGroundYPosition = 0;
  bool changePitchBypass = false;
  bool isBoostersPlaying = false;
  bool aimingHasPlayed = false;

  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<PlayerSoundEffects>& t);

  // ---- timed footsteps (the animation driver, once per frame) ----
  void PlayWalkSoundUpdate();
  void PlayRunSoundUpdate();
  void PlaySprintSoundUpdate();
  void ResetMoveTimer() { moveTimer = 0; }
  void ResetMoveTimers() { moveTimer = 0; }

  // ---- handlers called from clips ----
  void AnimSoundJumpStart(float delay);
  void AnimSoundJumpLanding(float delay);
  void AnimSoundSideJumpLanding(float delay);
  void PlaySprintSound();
  void PlayFootstepHardSound();

  // ---- operations of other parts ----
  void PlayFootstepGroundSound(float volumeScale);
  void PlaySlidingSound();
  void StopSlidingSound();
  void PlayBoosters(float duration, float pitch, float volume);
  void PlayMeleeHitSound(int soundIndx, float volume);
  void PlayBulletHitSound();
  void PlayPauseMeleeHitFeedback(bool play);
  void PlayPunchSwoosh();
  void PlayPlayBladeSlash();
  void PlayPlayBladeSlashSP();
  void PlayKnifeHit1();
  void PlayPullSpineSound();
  void PlayEnergyAbsorb01();
  void PlayTorsoRevive();
  void PlayThrowWeapon(int weaponType);
  void PlayArmWeapon(int weaponType);
  void PlayDisArmWeapon(int weaponType);
  bool PlayStartAimingSound();
  bool AimingSoundTriggerReset();
  void PlayScopeOnSound();
  void PlayScopeOffSound();
  void PlayTimeDilationTo();
  void PlayTimeDilationFrom();
  void PlayPickUpItem(float pitch);
  void PlayPickUpBuzz();
  void PlayLimbPickupSound();
  void PlayVehiclePullSound(float pitch);
  void StopVehiclePullSound();
  void ChangePitch(float pitch, float duration);
  float GetPitchBasedOnGroundSlope();
  // Message forms of the calls above that answer a value.
  void StartAimingSoundOnce() { PlayStartAimingSound(); }
  void AimingSoundReset() { AimingSoundTriggerReset(); }

  // ---- pieces ----
  const std::string& GetFloorSurfaceSound() const;
  bool PlaySilentStepsAbility();
  int CheckForHeightChange();
  void PlayFootParticlesMoving(float rate);
  void PlayFootParticlesStationary(float rate);
  void PlayFootParticlesPushBack(float rate);

  platform::Routine PlayCrawlDragDelay(float delay);
  platform::Routine AnimSoundJumpLandingDelay(float delay);

 private:
  void timedStep(sound::Gait gait);
  void playOnce(const std::string& clip, float volume, bool resetPitch = true);
  void playOnBody(const std::string& clip, float pitch);
  void placeTag(sound::Gait gait);
  bool grounded() const;
  bool terminalOpen() const;
  bool carryOrHeavy() const;

  platform::Ref<ZK_PlayerControls> playerCtrl;
  platform::Ref<platform::CharacterMover> charCtrl;
  platform::Ref<A_PlayerAnimations> playerAnim;
  platform::Ref<PlayerParticleEffects> particleEffects;
  platform::Ref<SoundSensingFlags> soundTags;
  platform::Ref<LifeSys> life;
  uint64_t boosterTween_ = 0;
};

}  // namespace game
