// AI_SoundEffects: a robot's own sounds. Here: the death sound.
#pragma once
#include <string>
#include "platform/core/Component.h"

namespace game {

class AI_SoundEffects : public platform::Component {
  HC_COMPONENT(AI_SoundEffects, platform::Component)
  std::string deathSound;  // clip name

  // Plays the death sound on the robot's audio source after `delay` seconds.
  void PlayDeathSoundEffect(float delay);
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
