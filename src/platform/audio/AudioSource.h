// AudioSource: one voice with a playhead along its clip, plus one-shot voices.
// The playhead advances by unscaled time x pitch, wraps when looping and
// otherwise stops at the clip's end; the global listener pause halts it.
#pragma once
#include <string>
#include <vector>
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class AudioSource : public Component {
  HC_COMPONENT(AudioSource, Component)

  // Scene data.
  std::string clipName;   // resolved through the catalogue
  std::string outputGroup;  // mixer group (see AudioSystem::FindGroup)
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  float spatialBlend = 0;  // 0 flat, 1 fully positional
  float dopplerLevel = 1;
  float spread = 0;
  float minDistance = 1;
  float maxDistance = 500;
  bool ignoreListenerPause = false;
  void Fields(FieldVisitor& v) override;
  void RuntimeState(FieldVisitor& v) const override;  // playing, scheduled, paused, playhead

  AudioClip* clip() const { return clip_.get(); }
  void setClip(AudioClip* c);
  void setClip(const std::string& name);
  AudioMixerGroup* outputAudioMixerGroup() const { return group_.get(); }
  void setOutputAudioMixerGroup(AudioMixerGroup* g) { group_ = g; }

  float time() const { return time_; }
  // Clamped to the clip. A time set on a playing source moves its playhead; the
  // next Play starts from it rather than from 0.
  void setTime(float t);
  bool isPlaying() const;  // also while a delayed play waits
  bool isScheduled() const { return delay_ >= 0; }  // a delayed play waits to start
  bool isPaused() const { return paused_; }

  // From a stop: starts where the playhead was set. Playing: restarts at 0 unless
  // a time was set since it started. Paused: resumes where it paused.
  void Play();
  void PlayDelayed(float seconds);
  void PlayOneShot(AudioClip* clip, float volumeScale = 1);
  void PlayOneShot(const std::string& clipName, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Called by the audio module once per frame.
  void advance(float unscaledDelta);

 private:
  void start(PlayKind kind);
  bool canPlay() const;  // a disabled source or one on an inactive object stays silent
  Ref<AudioClip> clip_;
  Ref<AudioMixerGroup> group_;
  float time_ = 0;
  bool timeSet_ = false;  // setTime since the last start: Play keeps the playhead
  bool playing_ = false;
  bool paused_ = false;
  float delay_ = -1;  // seconds until a delayed play starts; negative when none
  std::vector<float> oneShots_;  // clip time left per one-shot voice
};

// The listener of a camera; the static pause halts every source.
class AudioListener : public Component {
  HC_COMPONENT(AudioListener, Component)
  static bool pause();
  static void setPause(bool p);
};

// A low-pass filter's state on a source's object.
class AudioLowPassFilter : public Component {
  HC_COMPONENT(AudioLowPassFilter, Component)
  float cutoffFrequency = 5000;
  float lowpassResonanceQ = 1;
  void Fields(FieldVisitor& v) override {
    v("cutoffFrequency", cutoffFrequency);
    v("lowpassResonanceQ", lowpassResonanceQ);
  }
};

}  // namespace platform
