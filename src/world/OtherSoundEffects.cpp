/*
 * Exposes the two clip names as fields and, on waking, finds the audio source on its own object.
 */
#include "world/OtherSoundEffects.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"

namespace game {

HC_REGISTER_COMPONENT(OtherSoundEffects)

void OtherSoundEffects::Fields(platform::FieldVisitor& v) {
  v("subEffectsHeadlessNoise", subEffectsHeadlessNoise);
  v("gameOverMusic", gameOverMusic);
}

void OtherSoundEffects::Awake() { internalSounds = GetComponent<platform::AudioSource>(); }

}  // namespace game
