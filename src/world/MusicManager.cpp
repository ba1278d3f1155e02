// The music manager's arrangement side: song starts, ends and stops, the
// per-frame step, and the switch to the combat song.
#include "world/MusicManager.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "state/GameDataScript.h"
#include "world/OtherSoundEffects.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(MusicManager)

void MusicManager::Register(TypeBuilder<MusicManager>& t) {
  // A handler can be called by its name as well as from C++, so the strings here must keep
  // matching the names that callers use.
  t.handler("EndSequence", &MusicManager::EndSequence);
  t.handler("StopSequence", &MusicManager::StopSequence);
  t.handler("NextSequence", &MusicManager::NextSequence);
}

void MusicManager::Fields(FieldVisitor& v) {
  v("musicSequence", musicSequence);
  v("track01AudSrc", track01AudSrc);
  v("track02AudSrc", track02AudSrc);
  v("track03AudSrc", track03AudSrc);
  v("audioMixer", audioMixer);
  v("musicMasterLPFLerp", musicMasterLPFLerp);
}

// The values are copied into locals and the visitor gets the copies, so nothing it does to them
// can reach the manager from this const method.
void MusicManager::RuntimeState(FieldVisitor& v) const {
  int current = currentArrangement, wanted = playArrangement;
  bool playing = isMusicPlaying, paused = isMusicPaused, combat = isInCombat;
  bool headless = isHeadless, vehicle = isInVehicle, ducked = isIndoorVolumeChanged;
  v("currentArrangement", current);
  v("playArrangement", wanted);
  v("isMusicPlaying", playing);
  v("isMusicPaused", paused);
  v("isInCombat", combat);
  v("isHeadless", headless);
  v("isInVehicle", vehicle);
  v("isIndoorVolumeChanged", ducked);
  // The range test is repeated here because arrangement() is not const and cannot be called from
  // this method. Without a valid song the three song values are left out.
  if (currentArrangement >= 0 && currentArrangement < static_cast<int>(musicSequence.size())) {
    const MusicArranger& a = musicSequence[static_cast<size_t>(currentArrangement)];
    int step = a.currentSeqIndex, play = a.seqLoopCount;
    bool ending = a.isEnding;
    v("currentSeqIndex", step);
    v("seqLoopCount", play);
    v("isEnding", ending);
  }
}

AudioMixerGroup* MusicManager::WeaponsGroup() {
  if (AudioMixerGroup* g = weaponsMixer.get()) return g;
  return AudioSystem::current().FindGroup("Weapons");
}

// kNoArrangement needs no case of its own: with 4 songs, 99 fails the upper bound and gives null,
// as -1 fails the lower one. Callers test for null instead of checking the index themselves.
MusicArranger* MusicManager::arrangement(int index) {
  if (index < 0 || index >= static_cast<int>(musicSequence.size())) return nullptr;
  return &musicSequence[static_cast<size_t>(index)];
}

// Indices 0 and 1 pick the first two sources and whatever else is passed falls through to the
// third, so callers keep to 0 to 2.
AudioSource* MusicManager::stem(int i) const {
  return i == 0 ? track01AudSrc.get() : i == 1 ? track02AudSrc.get() : track03AudSrc.get();
}

void MusicManager::Awake() {
  instance = this;
  internalSounds = GetComponent<AudioSource>();
  otherSounds = GetComponent<OtherSoundEffects>();
  AudioSystem& audio = AudioSystem::current();
  // The mixer has to be found before the last two calls of this method: clearOwnedParameters()
  // writes through it and handOver() gives it to the songs. A missing mixer is logged and the
  // songs can still be started.
  mixer = audioMixer.empty() ? audio.firstMixer() : audio.FindMixer(audioMixer);
  if (!mixer) Log::Warning("MusicManager on " + transform().path() + ": no mixer \"" + audioMixer + "\"");
  if (mixer) {
    std::vector<AudioMixerGroup*> weapons = mixer->FindMatchingGroups("Weapons");
    weaponsMixer = weapons.empty() ? nullptr : weapons.front();
    musicLPOnSnapshot = mixer->FindSnapshot("SS_MusicLPOn");
    musicLPOffSnapshot = mixer->FindSnapshot("SS_MusicLPOff");
  }
  clearOwnedParameters();
  handOver();
}

void MusicManager::OnDestroy() {
  // A manager that woke later has already put itself in `instance`, so the old one clears the
  // reference just when it is still its own.
  if (instance.get() == this) instance = nullptr;
}

// Gives the songs the same three sources, the mixer and a pointer back to this manager. A song
// with a problem is logged but stays in the list, because removing it would shift the indices that
// callers use, such as kCombatArrangement.
void MusicManager::handOver() {
  for (size_t i = 0; i < musicSequence.size(); ++i) {
    MusicArranger& a = musicSequence[i];
    a._track01 = track01AudSrc;
    a._track02 = track02AudSrc;
    a._track03 = track03AudSrc;
    a._audioMixer = mixer;
    a._manager = this;
    if (std::string why = a.Problem(); !why.empty())
      Log::Warning("MusicManager on " + transform().path() + ": arrangement " + std::to_string(i) + " \"" +
                   a.name + "\" " + why);
  }
}

bool MusicManager::PlayArrangement(int arrangementIndex, float fadeInSec, float trackTime) {
  MusicArranger* song = arrangement(arrangementIndex);
  // A bad index returns before anything has changed, so the song playing now goes on. combatRule()
  // relies on this false to know that no fight song began.
  if (!song) return false;
  // A new song outlives whatever an earlier stop or fade-out still had pending.
  ++startGeneration_;
  // A fade left running would go on writing MusicMasterVol or MusicMasterLPF against the values
  // set for the new song.
  for (uint64_t id : musicFades_) Tween::Cancel(id);
  musicFades_.clear();
  isMusicPlaying = true;
  playArrangement = arrangementIndex;
  // The two indices agree here and part later: ending or stopping a song resets playArrangement,
  // while currentArrangement still names the song that Update() steps.
  currentArrangement = arrangementIndex;
  song->BeginSong(trackTime);
  if (fadeInSec > 0) {
    // The starting values are written at once instead of waiting for the tweens' first update.
    // With a 4 s fade, InOutSine is at half its range after 2 s, so the level is then -40 and the
    // cutoff 11050.
    setParam("MusicMasterVol", -80);
    setParam("MusicMasterLPF", 100);
    musicFades_.push_back(tweenParam("MusicMasterVol", -80, 0, fadeInSec, 0).setEase(Ease::InOutSine).id());
    musicFades_.push_back(tweenParam("MusicMasterLPF", 100, 22000, fadeInSec, 0).setEase(Ease::InOutSine).id());
  } else {
    setParam("MusicMasterVol", 0);
    setParam("MusicMasterLPF", 22000);
  }
  if (AudioMixerSnapshot* s = musicLPOnSnapshot.get()) s->TransitionTo(0);
  return true;
}

// The song is asked to move to its ending, not cut. currentArrangement and isMusicPlaying stay as
// they are so that Update() steps the ending to its finish, while IsArrangementPlaying() already
// answers false.
void MusicManager::EndSequence() {
  if (MusicArranger* song = arrangement(currentArrangement)) song->PlayEndNext();
  playArrangement = kNoArrangement;
}

void MusicManager::StopSequence() {
  if (MusicArranger* song = arrangement(currentArrangement)) song->StopSequence();
  playArrangement = kNoArrangement;
}

void MusicManager::StopSequenceDelay(float delay) { StartRoutine(StopDelayRoutine(delay)); }

Routine MusicManager::StopDelayRoutine(float delay) {
  co_await WaitRealtime(delay);
  StopSequence();
}

// The level is put at 0 now and fades after the delay. With fadeTime 2 and delayTime 1 it is at
// -40 after 2 s and at -80 after 3 s, when the completion callback stops the song.
void MusicManager::StopSequenceFade(float fadeTime, float delayTime) {
  setParam("MusicMasterVol", 0);
  // The fade belongs to the song playing now; a song started meanwhile cancels it.
  const uint64_t generation = startGeneration_;
  const int song = currentArrangement;
  Ref<MusicManager> self(this);
  TweenDescriptor fade = tweenParam("MusicMasterVol", 0, -80, fadeTime, delayTime);
  fade.setOnComplete([self, generation, song] {
    // The callback holds a Ref and not a bare `this`, since the manager may be gone by the time
    // the fade completes.
    MusicManager* m = self.get();
    if (!m || m->startGeneration_ != generation) return;
    if (MusicArranger* a = m->arrangement(song)) a->StopSequence();
  });
  musicFades_.push_back(fade.id());
}

void MusicManager::PlayArrangementDelay(int arrangementIndex, float delay, float fadeInSec) {
  // The index is checked when the start is due; the song playing now stays the one stepped.
  fadeInRoutine = fadeInSec;
  StartRoutine(PlayDelayRoutine(delay, arrangementIndex));
}

Routine MusicManager::PlayDelayRoutine(float delay, int arrangementIndex) {
  co_await WaitRealtime(delay);
  PlayArrangement(arrangementIndex, fadeInRoutine, 0);
}

void MusicManager::JumpSequence(int seqIndex) {
  if (MusicArranger* song = arrangement(currentArrangement)) song->JumpSequence(seqIndex);
}

void MusicManager::NextSequence() {
  if (MusicArranger* song = arrangement(currentArrangement)) song->PlayNext();
}

void MusicManager::MuteTrack(int trackIndex, bool mute) {
  if (MusicArranger* song = arrangement(currentArrangement)) song->MuteTrack(trackIndex, mute);
}

// Both tests are needed: isMusicPlaying stays true while an ending plays out, and playArrangement
// keeps its value when a song finishes by itself.
bool MusicManager::IsArrangementPlaying(int arrangementIndex) const {
  return isMusicPlaying && arrangementIndex == playArrangement;
}

void MusicManager::ScheduleMixerReset(MusicArranger& song, float delay) {
  int index = -1;
  for (size_t i = 0; i < musicSequence.size(); ++i)
    if (&musicSequence[i] == &song) index = static_cast<int>(i);
  // A song outside the list has no index to hand to the routine, and an inactive object is no
  // place to start one, so in both cases the reset happens immediately.
  if (index < 0 || !gameObject().activeInHierarchy()) {
    song.ResetMixerNow();
    return;
  }
  // The routine gets the generation of this moment and compares it after the wait. It takes an
  // index and not a pointer, so the song is looked up again when the reset is due.
  StartRoutine(MixerResetRoutine(delay, startGeneration_, index));
}

Routine MusicManager::MixerResetRoutine(float delay, uint64_t generation, int song) {
  co_await WaitRealtime(delay);
  // A song started since the stop owns the sources and stem parameters now.
  if (generation != startGeneration_) co_return;
  if (MusicArranger* a = arrangement(song)) a->ResetMixerNow();
}

void MusicManager::Update() {
  // This stands before the pause test below, so a waiting headless request is applied once the
  // game resumes even if the music itself is still paused.
  if (deferredHeadless_ && !GameDataScript::isGamePaused) {
    const bool play = *deferredHeadless_;
    deferredHeadless_.reset();
    PlayHeadlessNoise(play);
  }
  // While paused the song is not stepped, and changes in the combat count or in being indoors go
  // unnoticed until the first update after the pause, which then acts on their current values.
  if (AudioListener::pause() || isMusicPaused) return;
  if (isMusicPlaying) {
    MusicArranger* song = arrangement(currentArrangement);
    if (song) song->MusicSequenceUpdate(Time::deltaTime());
    // Read after the step, so a song that finishes in this frame already counts as silence for
    // combatRule() below.
    isMusicPlaying = song && song->isPlaying;
  }
  combatRule();
  indoorDucking();
}

// Acts on the change between no fight and some fight, not on the count itself: going from 0 to 2
// starts the combat song, 2 to 1 does nothing, and 1 to 0 ends it. The song starts without a fade
// if music is playing, and over 4 s out of silence.
void MusicManager::combatRule() {
  const int count = GameDataScript::inCombatCount;
  if (count > 0 && !isInCombat) {
    // Without a combat song the start fails; the rule tries again rather than
    // claiming a fight song that never started.
    if (playArrangement == kCombatArrangement ||
        PlayArrangement(kCombatArrangement, isMusicPlaying ? 0.0f : 4.0f, 0))
      isInCombat = true;
  } else if (count <= 0 && isInCombat) {
    EndSequence();
    isInCombat = false;
  }
}

}  // namespace game
