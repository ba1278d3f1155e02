// OtherSoundEffects: the music manager's own clips (the headless noise and the
// game-over music) and the source on its object that plays them.
#pragma once
#include <string>

#include "platform/core/Component.h"

namespace platform {
class AudioSource;
}

namespace game {

class OtherSoundEffects : public platform::Component {
  HC_COMPONENT(OtherSoundEffects, platform::Component)
 public:
  std::string subEffectsHeadlessNoise;  // clip
  std::string gameOverMusic;            // clip
  platform::Ref<platform::AudioSource> internalSounds;

  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
