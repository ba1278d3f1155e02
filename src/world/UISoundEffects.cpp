/*
 * Plays one-shot button clicks on the AudioSource that Awake looks up once on the same object. The
 * two public handlers each pass their clip name to play, which stays silent when there is no
 * source or the clip name is empty.
 */
#include "world/UISoundEffects.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"

namespace game {

HC_REGISTER_COMPONENT(UISoundEffects)

void UISoundEffects::Register(platform::TypeBuilder<UISoundEffects>& t) {
  t.handler("PlayBasicButton", &UISoundEffects::PlayBasicButton);
  t.handler("PlayMapButton", &UISoundEffects::PlayMapButton);
}

void UISoundEffects::Fields(platform::FieldVisitor& v) {
  v("basicButtonSound", basicButtonSound);
  v("mapClickSound", mapClickSound);
}

void UISoundEffects::Awake() { audioSource = GetComponent<platform::AudioSource>(); }

void UISoundEffects::PlayBasicButton() { play(basicButtonSound); }
void UISoundEffects::PlayMapButton() { play(mapClickSound); }

void UISoundEffects::play(const std::string& clip) {
  platform::AudioSource* s = audioSource.get();
  if (s && !clip.empty()) s->PlayOneShot(clip);
}

}  // namespace game
