// The music manager's mixer side: the exposed parameters it owns, pause and
// focus, level and pitch fades, headless and cabin filters, the game-over
// music and the indoor ducking of the large robots.
#include "world/MusicManager.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "state/GameDataScript.h"
#include "world/DayNightCycle.h"
#include "world/OtherSoundEffects.h"

namespace game {

using namespace platform;

namespace {
// Every parameter this component writes. The mixer outlives scene loads, so a
// new scene's manager starts them from the snapshot again.
const char* const kOwnedParameters[] = {
    "MasterVol",      "GameMasterVol",  "MusicMasterVol", "MasterPitch",    "GameMasterLPF",
    "MusicMasterLPF", "LargeRobotsVolume", "MusicT01Volume", "MusicT02Volume", "MusicT03Volume",
    "MusicT01LPF",    "MusicT02LPF",    "MusicT03LPF"};
}  // namespace

// Without a mixer the write is dropped, so callers need no check of their own.
void MusicManager::setParam(const char* name, float value) {
  if (AudioMixer* m = mixer.get()) m->SetFloat(name, value);
}

void MusicManager::clearParam(const char* name) {
  if (AudioMixer* m = mixer.get()) m->ClearFloat(name);
}

void MusicManager::clearOwnedParameters() {
  for (const char* p : kOwnedParameters) clearParam(p);
}

// Time scale is ignored so that fades also run while game time stands still. The callback keeps
// its own copy of the name and a Ref to the mixer, because it runs long after this call has
// returned. The descriptor is returned so that a caller can add easing or a completion step, or
// keep the id to cancel it.
TweenDescriptor MusicManager::tweenParam(const char* name, float from, float to, float time, float delay) {
  Ref<AudioMixer> target = mixer;
  const std::string param = name;
  return Tween::Value(gameObject(), from, to, time)
      .setDelay(delay)
      .setIgnoreTimeScale(true)
      .setOnUpdate([target, param](float v) {
        if (AudioMixer* m = target.get()) m->SetFloat(param, v);
      });
}

void MusicManager::PauseAll(bool pause) {
  setParam("MasterVol", pause ? -80.0f : 0.0f);
  PauseAllTracks(pause);
}

void MusicManager::PauseAllTracks(bool pause) {
  // The flag matters as much as the sources: Update() returns early on it, so the song's sequence
  // does not run ahead of stems that are standing still.
  isMusicPaused = pause;
  for (int i = 0; i < 3; ++i) {
    AudioSource* s = stem(i);
    if (!s) continue;
    if (pause) s->Pause();
    else s->Play();
  }
}

// Losing focus pauses the stems and leaves MasterVol alone, unlike PauseAll().
void MusicManager::OnApplicationFocus(bool focused) { PauseAllTracks(!focused); }

void MusicManager::SetMasterVolume(float value) { setParam("MasterVol", value); }
void MusicManager::SetGameMasterVolume(float value) { setParam("GameMasterVol", value); }

void MusicManager::FadeInGameMasterVolume(float fadeTime, float delayTime) {
  // Silencing first keeps the delay silent too. With fadeTime 2 and delayTime 1 the level stays at
  // -80 for 1 s, is at -40 after 2 s and reaches 0 after 3 s.
  setParam("GameMasterVol", -80);
  tweenParam("GameMasterVol", -80, 0, fadeTime, delayTime);
}

void MusicManager::FadeOutGameMasterVolume(float fadeTime, float delayTime) {
  tweenParam("GameMasterVol", 0, -80, fadeTime, delayTime);
}

void MusicManager::FadeInMasterVolume(float fadeTime, float delayTime) {
  setParam("MasterVol", -80);
  tweenParam("MasterVol", -80, 0, fadeTime, delayTime);
}

void MusicManager::SetMasterPitch(float value) { setParam("MasterPitch", value); }

void MusicManager::SetMasterPitchFrom(float fromValue, float toValue, float time) {
  tweenParam("MasterPitch", fromValue, toValue, time, 0);
}

// This sets the sources' own volume and not a mixer parameter, so it works alongside a running
// fade of MusicMasterVol instead of fighting it.
void MusicManager::SetMusicPlaybackVolume(float value) {
  for (int i = 0; i < 3; ++i)
    if (AudioSource* s = stem(i)) s->volume = value;
}

float MusicManager::GetMusicPlaybackVolume() const {
  // The first stem stands for the three, since SetMusicPlaybackVolume() gives them one value.
  // Without that source the answer is full volume.
  AudioSource* s = stem(0);
  return s ? s->volume : 1.0f;
}

// The parameters are cleared and not set to a high cutoff, which hands them back to the mixer's
// snapshot.
void MusicManager::ClearAllLPF() {
  clearParam("GameMasterLPF");
  clearParam("MusicMasterLPF");
}

void MusicManager::PlayHeadlessNoise(bool play) {
  if (GameDataScript::isGamePaused) {
    // The title holds the pause while a headless save loads: apply it when play starts.
    deferredHeadless_ = play;
    return;
  }
  if (play) {
    // A repeated request must not restart the noise from its beginning.
    if (isHeadless) return;
    if (AudioSource* s = internalSounds.get()) {
      s->loop = true;
      s->volume = 0.3f;
      s->pitch = 0.7f;
      if (OtherSoundEffects* fx = otherSounds.get()) s->setClip(fx->subEffectsHeadlessNoise);
      s->Play();
    }
    setParam("GameMasterLPF", 400);
    setParam("MusicMasterLPF", 200);
    isHeadless = true;
  } else {
    if (!isHeadless) return;
    if (AudioSource* s = internalSounds.get()) {
      s->loop = false;
      s->Stop();
      // Volume and pitch go back to 1 because the game-over music is played through the same
      // source.
      s->volume = 1;
      s->pitch = 1;
    }
    ClearAllLPF();
    isHeadless = false;
  }
}

void MusicManager::VehicleAudioEffects(bool enable, float cutoffFreq) {
  // Headless filters win: the cabin cannot change them.
  if (!isHeadless) {
    if (enable) {
      // The game's cutoff comes from the caller while the music's is fixed: a cutoffFreq of 5000
      // gives 5000 for the game and 3000 for the music.
      setParam("GameMasterLPF", cutoffFreq);
      setParam("MusicMasterLPF", 3000);
      isInVehicle = true;
      return;
    }
    ClearAllLPF();
  }
  // Reached on leaving the cabin and also on a call made while headless, so the flag is set just
  // when the cabin filters were really written.
  isInVehicle = false;
}

void MusicManager::MusicDynamicLPF(float lpfValue) {
  if (isHeadless || isInVehicle) return;
  // Moves part of the way to the target on each call and keeps the result for the next one. At
  // 0.02 s a frame the share is 0.01, so from 5500 towards 22000 the first step gives 5665. The
  // clamp stops a frame longer than 2 s from overshooting.
  musicMasterLPFLerp = Mathf::Lerp(musicMasterLPFLerp, lpfValue, Mathf::Clamp01(0.5f * Time::deltaTime()));
  setParam("MusicMasterLPF", musicMasterLPFLerp);
}

void MusicManager::PlayGameOverMusic(float delayTime) { StartRoutine(GameOverMusicRoutine(delayTime)); }

Routine MusicManager::GameOverMusicRoutine(float delay) {
  co_await WaitRealtime(delay);
  StopSequence();
  AudioSource* s = internalSounds.get();
  if (!s) co_return;
  // The headless noise may still hold this source, looping at low volume and pitch, so it is
  // stopped and its settings are undone before the clip plays.
  s->Stop();
  s->loop = false;
  s->volume = 1;
  s->pitch = 1;
  OtherSoundEffects* fx = otherSounds.get();
  if (fx && !fx->gameOverMusic.empty()) s->PlayOneShot(fx->gameOverMusic, GetMusicPlaybackVolume());
}

void MusicManager::indoorDucking() {
  DayNightCycle* cycle = DayNightCycle::instance.get();
  if (!cycle || cycle->isIndoors == isIndoorVolumeChanged) return;
  isIndoorVolumeChanged = cycle->isIndoors;
  // The end value mirrors the start: going indoors runs from 0 to -60, and coming out runs from
  // -60 to -60 + 60 = 0.
  const float from = isIndoorVolumeChanged ? 0.0f : -60.0f;
  // Two ducking tweens at once would both write LargeRobotsVolume, so one begun by the previous
  // change is cancelled first.
  if (duckTween_) Tween::Cancel(duckTween_);
  duckTween_ = tweenParam("LargeRobotsVolume", from, -60.0f - from, 2, 0).setEase(Ease::OutQuad).id();
}

}  // namespace game
