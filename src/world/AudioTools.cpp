// Positional sound helpers shared by weapons, bullets, bodies and the player.
#include "world/AudioTools.h"

#include <algorithm>
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

namespace {
GameObject* playAt(AudioClip* clip, Vector3 position, float volume, AudioMixerGroup* group, float pitch,
                   bool wide) {
  // Without a clip nothing is created, so callers must be ready for null.
  if (!clip) return nullptr;
  // Each call gets its own object and source, so overlapping sounds do not cut each other off.
  GameObject& go = CreateObject("AudioTools PlayClipAtPoint " + clip->name());
  go.transform().setPosition(position);
  auto* src = go.AddComponent<AudioSource>();
  src->playOnAwake = false;
  if (group) src->setOutputAudioMixerGroup(group);
  src->pitch = pitch;
  src->setClip(clip);
  src->spatialBlend = 1;
  src->dopplerLevel = 1;
  if (wide) {
    src->spread = 180;
    src->minDistance = 10;
    src->maxDistance = 1000;
  }
  src->volume = volume;
  src->Play();
  // Lives the clip's real playing time whatever the time scale (down to 0.01).
  float life = (clip->length() / std::max(pitch, 0.0001f)) * std::max(Time::timeScale(), 0.01f);
  // A 2 s clip at pitch 0.5 plays for 4 real seconds; at time scale 0.5 life is 2 scaled seconds,
  // which is the same span. The floor on pitch keeps the division from meeting zero.
  Destroy(go, life);
  return &go;
}

// On failure d is left untouched, so callers must test the result before using it.
bool listenerDistance(Vector3 p, float& d) {
  Transform* l = AudioTools::listenerPosition.get();
  if (!l) {
    Log::Error("AUDIO TOOLS: No Listener Position");
    return false;
  }
  d = Vector3::Distance(l->position(), p);
  return true;
}
}  // namespace

GameObject* AudioTools::PlayClipAtPoint(AudioClip* clip, Vector3 position, float volume, AudioMixerGroup* group,
                                        float pitch) {
  return playAt(clip, position, volume, group, pitch, false);
}

GameObject* AudioTools::PlayClipAtPointWide(AudioClip* clip, Vector3 position, float volume,
                                            AudioMixerGroup* group, float pitch) {
  return playAt(clip, position, volume, group, pitch, true);
}

float AudioTools::GetSoundPitchBasedOnSurfaceType(int surfaceType) {
  if (surfaceType == 0) return 0.4f;
  if (surfaceType == 1) return 0.6f;
  return 1;
}

float AudioTools::GetSoundPitchBasedOnSurfaceType(const Transform& objSurface) {
  // The soft and medium tags give the same pitches as types 0 and 1 of the int overload; keep the
  // two in step.
  if (objSurface.CompareTag(tag::SurfaceSoft)) return 0.4f;
  if (objSurface.CompareTag(tag::SurfaceMedium)) return 0.6f;
  return 1;
}

float AudioTools::GetSpeedOfSoundDelay(Vector3 soundPosition, float& soundPitch) {
  float d = 0;
  if (!listenerDistance(soundPosition, d)) {
    soundPitch = 1;
    return 0;
  }
  // The pitch falls as the delay grows: at distance 70 the delay is 0.2 and the pitch 0.8. From
  // 315 on the pitch stays at 0.1, while the delay still rises until it reaches 7 at distance
  // 2450.
  float delay = std::min(d / 350.0f, 7.0f);
  soundPitch = std::clamp(1 - delay, 0.1f, 1.0f);
  return delay;
}

float AudioTools::GetSoundPitchByDistance(Vector3 soundPosition) {
  float d = 0;
  // This falloff is separate from the delay's: distance 150 gives 0.5, and 270 or more gives 0.1.
  if (!listenerDistance(soundPosition, d)) return 1;
  return std::clamp(1 - d / 300.0f, 0.1f, 1.0f);
}

}  // namespace game
