// AI_SoundEffects: a walking robot's sounds on its root's audio source:
// footsteps by gait, detection calls, hits, the dragged-body slide, the death
// sound and two clip-called sounds. Allied robots also leave footstep noise.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class AudioSource;
}

namespace game {

class AI_Animations;
class LifeSys;
class LimbsPartManager;
class SoundSensingFlags;

class AI_SoundEffects : public platform::Component {
  HC_COMPONENT(AI_SoundEffects, platform::Component)
  // Clip names.
  std::string walkSound, runSound, slideSound, meleeHit01, meleeHit02, deathSound;
  std::string minorDetectionSound, heavyDetectionSound, majorDetectionSound;
  std::string getUpVocals, bulletHit, plasmaHit;
  float moveTimer = 0;  // shared by the three footstep updates

  void Awake() override;
  void PlayWalkSoundUpdate();
  void PlayRunSoundUpdate();
  void PlaySprintSoundUpdate();
  void ResetMoveTimers() { moveTimer = 0; }
  // 0 minor, 1 heavy, 2 major; other values play nothing.
  void PlayDetectionVocalization(int alertType);
  void PlayMeleeHitSound(int soundIndx, float volume);
  void PlayBulletHit();
  void PlayPlasmaHit();
  void PlaySlideSoundOnce(float duration, float pitch);
  // The death sound plays after `delay` scaled seconds with a random pitch.
  void PlayDeathSoundEffect(float delay);
  void AnimSoundJumpLanding(float delay);
  void AnimPlayGetUpVocalization();

  static void Register(platform::TypeBuilder<AI_SoundEffects>& t);
  void Fields(platform::FieldVisitor& v) override;

 private:
  enum class Gait { Walk, Run, Sprint };
  void stepUpdate(Gait gait);
  void playOnce(const std::string& clip, float volume);
  bool isFemale() const;
  bool isAlly() const;
  platform::Routine DeathSoundDelay(float delay);

  platform::Ref<platform::AudioSource> audioSource;
  platform::Ref<SoundSensingFlags> soundFlags;
  platform::Ref<LifeSys> lifeSystem;
  platform::Ref<LimbsPartManager> limbsParts;
  platform::Ref<AI_Animations> animations;
};

}  // namespace game
