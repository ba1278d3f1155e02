// VehicleWalkerSounds: the walker's engine loop, boot and booster sounds, its
// footsteps (with a noise tag the robots hear) and mechanical clip sounds, and
// the pull down to the ground after a boost jump.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class CharacterMover;
}

namespace game {

class SoundSensingFlags;

class VehicleWalkerSounds : public platform::Component {
  HC_COMPONENT(VehicleWalkerSounds, platform::Component)

  static constexpr float kFootstepAudible = 0.2f;  // rounded speed a footfall must exceed
  static constexpr float kFootstepTagRadius = 33;
  static constexpr float kTagLifetime = 2;
  static constexpr float kGravityPullSeconds = 0.5f;

  // Scene configuration.
  platform::Ref<platform::AudioSource> engineAudioSource;
  std::string footstepSound, bootUpSound, bootDownSound, boostersSound, boostersEndSound;  // clips
  std::vector<std::string> otherMechanicalSounds;  // 0: the motor gear
  float startMuteTimeSec = 3;

  // Found on the walker.
  platform::Ref<platform::AudioSource> audioSource;
  platform::Ref<platform::CharacterMover> botController;
  platform::Ref<SoundSensingFlags> soundFlags;

  // State.
  float rawVelocity = 0;
  float charVelocity = 0;
  std::string engineSound;  // the engine source's own clip
  bool isMuted = true;
  bool isFootstepPlaying = false;
  bool isBoosting = false;
  bool isGearSoundPlaying = false;

  // A speed to one decimal, halves going to the even digit (0.25 -> 0.2).
  static float ToTenths(float speed);

  // Clip events.
  void PlayFootstepSound();
  void PlayMechanicalSound(int index);
  void ApplyGravityOnJump();

  void PlayBootUpSound();
  void PlayBootDownSound();
  void PlayBoostSound();
  void StopBoostSound();

  platform::Routine PlayMotorGearDelay(float delay);
  platform::Routine PlayFootstepDelay(float delay);
  platform::Routine PlayEngineSoundDelay(float delay);
  platform::Routine StopEngineSoundDelay(float delay);
  platform::Routine PlayBoostersEnd();
  platform::Routine UnmuteDelay(float delay);

  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<VehicleWalkerSounds>& t);

 private:
  void oneShot(platform::AudioSource* source, const std::string& clip, float volume);
  void startGear(float delay);
};

}  // namespace game
