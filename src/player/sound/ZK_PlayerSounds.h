// The footstep sounds and foot triggers of a clip-player body: its step and
// slide sounds play after a delay on its own source, with run dust when asked.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class CharacterMover;
}  // namespace platform

namespace game {

class ZK_PlayerControls;
class ZK_PlayerParticles;

class ZK_PlayerSounds : public platform::Component {
  HC_COMPONENT(ZK_PlayerSounds, platform::Component)

  std::string footstep1, footstep2, footstep3, slide1Sound;
  platform::Ref<platform::AudioSource> audioSource;
  platform::Ref<platform::CharacterMover> charController;
  platform::Ref<ZK_PlayerControls> playerControl;
  platform::Ref<ZK_PlayerParticles> playerParticles;

  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;

  void playStepSounds(float interval, bool playParticleEffects, int soundIndex, float volume);
  void playSlideSound(float interval, bool playParticleEffects, float volume);

 private:
  bool ready() const;
};

// A trigger on a foot; it only finds the run dust of its body.
class ZK_FootstepTrigger : public platform::Component {
  HC_COMPONENT(ZK_FootstepTrigger, platform::Component)

  platform::Ref<ZK_PlayerParticles> playerParticles;

  void Start() override;
};

}  // namespace game
