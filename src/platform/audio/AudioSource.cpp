/*
 * Runs playback as a small state machine: stopped, waiting on a delay, playing or paused, with
 * one-shots counted down beside the main voice. The play calls change that state, starts are
 * reported to AudioSystem, and its frame step calls advance to move everything on. Awake has to
 * come first, since it registers the source and resolves the scene's clip and group names.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include "platform/audio/AudioSystem.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace platform {

HC_REGISTER_COMPONENT(AudioSource)
HC_REGISTER_COMPONENT(AudioListener)
HC_REGISTER_COMPONENT(AudioLowPassFilter)

void AudioSource::Fields(FieldVisitor& v) {
  v("clip", clipName);
  v("outputGroup", outputGroup);
  v("volume", volume);
  v("pitch", pitch);
  v("loop", loop);
  v("mute", mute);
  v("playOnAwake", playOnAwake);
  v("spatialBlend", spatialBlend);
  v("dopplerLevel", dopplerLevel);
  v("spread", spread);
  v("minDistance", minDistance);
  v("maxDistance", maxDistance);
  v("ignoreListenerPause", ignoreListenerPause);
}

void AudioSource::RuntimeState(FieldVisitor& v) const {
  bool playing = isPlaying(), scheduled = isScheduled(), paused = paused_;
  float playhead = time_;
  int oneShots = static_cast<int>(oneShots_.size());
  v("playing", playing);
  v("scheduled", scheduled);
  v("paused", paused);
  v("time", playhead);
  v("oneShots", oneShots);
}

void AudioSource::Awake() {
  auto& audio = AudioSystem::current();
  audio.addSource(*this);
  // A clip already set in code wins over the scene's name. An unknown name only logs a warning,
  // and Play then does nothing.
  if (!clipName.empty() && !clip_) {
    clip_ = audio.FindClip(clipName);
    if (!clip_) Log::Warning("AudioSource on " + transform().path() + ": no clip named \"" + clipName + "\"");
  }
  if (!outputGroup.empty() && !group_) {
    group_ = audio.FindGroup(outputGroup);
    if (!group_) Log::Warning("AudioSource on " + transform().path() + ": no mixer group \"" + outputGroup + "\"");
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::setClip(AudioClip* c) {
  clip_ = c;
  clipName = c ? c->name() : std::string();
  // A playing source is not stopped here: it goes on from 0 in the new clip, or is stopped by
  // advance when the clip is null.
  time_ = 0;
  timeSet_ = false;
}

void AudioSource::setClip(const std::string& name) {
  AudioClip* c = name.empty() ? nullptr : AudioSystem::current().FindClip(name);
  if (!name.empty() && !c) Log::Warning("AudioSource on " + transform().path() + ": no clip named \"" + name + "\"");
  setClip(c);
}

void AudioSource::setTime(float t) {
  const float len = clip_ ? clip_->length() : 0;
  // Without a clip the only possible time is 0; NaN and infinity also become 0.
  time_ = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, len);
  timeSet_ = true;
}

// A pending delayed play counts: a caller that plays when its source is silent
// would otherwise restart the delay every frame.
bool AudioSource::isPlaying() const { return (playing_ || isScheduled() || !oneShots_.empty()) && !paused_; }

// Callers must have checked clip_, which is dereferenced here. Resetting delay_ lets an immediate
// Play cancel a waiting one.
void AudioSource::start(PlayKind kind) {
  playing_ = true;
  paused_ = false;
  timeSet_ = false;
  delay_ = -1;
  AudioSystem::current().recordPlay(*this, *clip_, volume, pitch, kind);
}

bool AudioSource::canPlay() const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("AudioSource on " + transform().path() + ": cannot play while disabled");
  return false;
}

void AudioSource::Play() {
  if (!clip_ || !canPlay()) return;
  // A resume keeps the playhead but still goes through start, so it is recorded as another play.
  const bool resume = paused_ && playing_;
  if (playing_ && !resume && !timeSet_) time_ = 0;
  start(PlayKind::Play);
}

void AudioSource::PlayDelayed(float seconds) {
  if (!clip_ || !canPlay()) return;
  // The negated test sends NaN to an immediate Play as well.
  if (!(seconds > 0)) {
    Play();
    return;
  }
  // The main voice is silent during the wait while one-shots carry on. From a stop, a time set
  // beforehand is kept for the delayed start.
  if (playing_) time_ = 0;
  playing_ = false;
  paused_ = false;
  delay_ = seconds;
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
  if (!c || !canPlay()) return;
  oneShots_.push_back(c->length());
  // The main voice and the one-shots share this flag, so a paused main voice runs on too.
  paused_ = false;
  AudioSystem::current().recordPlay(*this, *c, volume * volumeScale, pitch, PlayKind::OneShot);
}

void AudioSource::PlayOneShot(const std::string& name, float volumeScale) {
  AudioClip* c = AudioSystem::current().FindClip(name);
  if (!c) {
    Log::Warning("PlayOneShot on " + transform().path() + ": no clip named \"" + name + "\"");
    return;
  }
  PlayOneShot(c, volumeScale);
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  delay_ = -1;
  time_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (playing_ || !oneShots_.empty() || delay_ >= 0) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::advance(float dt) {
  if (paused_) return;
  // One-shots store time left, so a negative pitch must still shorten it. At pitch 2 a 3 second
  // clip lasts 1.5 seconds.
  const float rate = std::abs(pitch);
  for (auto& left : oneShots_) left -= dt * rate;
  std::erase_if(oneShots_, [](float left) { return left <= 0; });
  if (delay_ >= 0) {
    // The wait ignores pitch. With frames of 0.02 seconds, a delay of 0.05 starts on the third.
    delay_ -= dt;
    if (delay_ <= 0 && clip_) start(PlayKind::Delayed);
    return;  // the playhead moves from the next frame on
  }
  if (!playing_) return;
  AudioClip* c = clip_.get();
  if (!c) {
    Stop();
    return;
  }
  const float len = c->length();
  time_ += dt * pitch;
  if (time_ >= len || time_ < 0) {
    if (loop && len > 0) {
      // fmod keeps the sign: in a 2 second loop 2.2 becomes 0.2, while -0.2 stays and needs the
      // length added to give 1.8. The test above keeps out zero length, where fmod would return
      // NaN.
      time_ = std::fmod(time_, len);
      if (time_ < 0) time_ += len;
    } else {
      playing_ = false;
      time_ = 0;
    }
  }
}

bool AudioListener::pause() { return AudioSystem::current().paused(); }
void AudioListener::setPause(bool p) { AudioSystem::current().setPaused(p); }

}  // namespace platform
