// MusicManager: the scene's music and mixer controller. The arrangement side
// starts, steps, ends and stops the songs on three shared stem sources and
// switches to the combat song while robots fight; the mixer side owns the game
// mixer's exposed parameters: pause and focus, level and pitch fades, the
// headless noise and the cabin filters, the game-over music and the indoor
// ducking of the large robots. It also publishes the weapons' mixer group.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"
#include "world/MusicArranger.h"

namespace platform {
class AudioMixer;
class AudioMixerGroup;
class AudioMixerSnapshot;
class AudioSource;
}  // namespace platform

namespace game {

class OtherSoundEffects;

class MusicManager : public platform::Component {
  HC_COMPONENT(MusicManager, platform::Component)
 public:
  static constexpr int kNoArrangement = 99;
  static constexpr int kTitleArrangement = 0;
  static constexpr int kCombatArrangement = 3;

  static inline platform::Ref<MusicManager> instance;
  static inline platform::Ref<platform::AudioMixerGroup> weaponsMixer;
  // The group weapon sounds go through: the published one, else the group named "Weapons".
  static platform::AudioMixerGroup* WeaponsGroup();

  // Arrangement side.
  std::vector<MusicArranger> musicSequence;
  platform::Ref<platform::AudioSource> track01AudSrc, track02AudSrc, track03AudSrc;
  int currentArrangement = 0;
  int playArrangement = kNoArrangement;
  bool isMusicPlaying = false;
  bool isMusicPaused = false;
  bool isInCombat = false;
  float fadeInRoutine = 0;

  bool PlayArrangement(int arrangementIndex, float fadeInSec, float trackTime);
  void EndSequence();
  void StopSequence();
  void StopSequenceDelay(float delay);
  void StopSequenceFade(float fadeTime, float delayTime);
  void PlayArrangementDelay(int arrangementIndex, float delay, float fadeInSec);
  void JumpSequence(int seqIndex);
  void NextSequence();
  void MuteTrack(int trackIndex, bool mute);
  bool IsArrangementPlaying(int arrangementIndex) const;
  MusicArranger* arrangement(int index);  // null when the index names none

  // Mixer side.
  std::string audioMixer;  // the game mixer by name; empty: the first mixer
  platform::Ref<platform::AudioMixer> mixer;
  platform::Ref<platform::AudioSource> internalSounds;
  platform::Ref<OtherSoundEffects> otherSounds;
  platform::Ref<platform::AudioMixerSnapshot> musicLPOnSnapshot, musicLPOffSnapshot;
  bool isIndoorVolumeChanged = false;
  bool isHeadless = false;
  bool isInVehicle = false;
  float musicMasterLPFLerp = 5500;

  void PauseAll(bool pause);
  void PauseAllTracks(bool pause);
  void SetMasterVolume(float value);
  void SetGameMasterVolume(float value);
  void FadeInGameMasterVolume(float fadeTime, float delayTime);
  void FadeOutGameMasterVolume(float fadeTime, float delayTime);
  void FadeInMasterVolume(float fadeTime, float delayTime);
  void SetMasterPitch(float value);
  void SetMasterPitchFrom(float fromValue, float toValue, float time);
  void SetMusicPlaybackVolume(float value);
  float GetMusicPlaybackVolume() const;
  void ClearAllLPF();
  // While the game is paused the request waits and applies when play resumes.
  void PlayHeadlessNoise(bool play);
  void VehicleAudioEffects(bool enable, float cutoffFreq);
  void MusicDynamicLPF(float lpfValue);
  void PlayGameOverMusic(float delayTime);

  // Runs a song's mixer reset after `delay` s of real time unless a song starts first.
  void ScheduleMixerReset(MusicArranger& song, float delay);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<MusicManager>& t);

 private:
  void handOver();
  void clearOwnedParameters();
  void combatRule();
  void indoorDucking();
  void setParam(const char* name, float value);
  void clearParam(const char* name);
  platform::AudioSource* stem(int i) const;
  // A real-time linear tween of one parameter, owned by this object.
  platform::TweenDescriptor tweenParam(const char* name, float from, float to, float time, float delay);
  platform::Routine MixerResetRoutine(float delay, uint64_t generation, int song);
  platform::Routine StopDelayRoutine(float delay);
  platform::Routine PlayDelayRoutine(float delay, int arrangementIndex);
  platform::Routine GameOverMusicRoutine(float delay);

  uint64_t startGeneration_ = 0;  // counts song starts: pending stops and resets of older songs lapse
  std::vector<uint64_t> musicFades_;  // fade-in and fade-out tweens of the music level
  uint64_t duckTween_ = 0;
  std::optional<bool> deferredHeadless_;
};

}  // namespace game
