// A robot's death sound, played on its own audio source.
#include "enemies/AI_SoundEffects.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"

namespace game {

HC_REGISTER_COMPONENT(AI_SoundEffects)

void AI_SoundEffects::PlayDeathSoundEffect(float delay) {
  auto* src = GetComponent<platform::AudioSource>();
  if (!src || deathSound.empty()) return;
  src->setClip(deathSound);
  src->PlayDelayed(delay);
}

void AI_SoundEffects::Fields(platform::FieldVisitor& v) { v("deathSound", deathSound); }

}  // namespace game
