// AudioTools: one-shot sounds at a world point, surface pitches and the
// speed-of-sound delay of distant sounds relative to the listener.
#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {
class AudioClip;
class AudioMixerGroup;
}

namespace game {

class AudioTools {
 public:
  static inline platform::Ref<platform::Transform> listenerPosition;

  static void SetListenerPosition(platform::Transform* t) { listenerPosition = t; }
  // Returns the temporary object playing the clip, or null without a clip.
  static platform::GameObject* PlayClipAtPoint(platform::AudioClip* clip, platform::Vector3 position, float volume,
                                               platform::AudioMixerGroup* group, float pitch);
  static platform::GameObject* PlayClipAtPointWide(platform::AudioClip* clip, platform::Vector3 position,
                                                   float volume, platform::AudioMixerGroup* group, float pitch);
  static float GetSoundPitchBasedOnSurfaceType(int surfaceType);
  static float GetSoundPitchBasedOnSurfaceType(const platform::Transform& objSurface);
  // Without a listener: an error line, delay 0 and pitch 1.
  static float GetSpeedOfSoundDelay(platform::Vector3 soundPosition, float& soundPitch);
  static float GetSoundPitchByDistance(platform::Vector3 soundPosition);
};

}  // namespace game
