// Song step sequencing on the three shared stem sources.
#include "world/MusicArranger.h"

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "world/MusicManager.h"

namespace game {

using namespace platform;

namespace {
// Both name tables are indexed by stem, 0 to 2, in the same order as GetMasterLoopTrack, so one
// loop index serves sources, levels and filters.
const char* const kStemVolume[3] = {"MusicT01Volume", "MusicT02Volume", "MusicT03Volume"};
const char* const kStemLPF[3] = {"MusicT01LPF", "MusicT02LPF", "MusicT03LPF"};
constexpr float kOpenLPF = 22000;
constexpr float kClosedLPF = 100;
constexpr float kLPFFadeRate = 0.35f;  // per second, during a step's last play
}  // namespace

void VolumeDB::Fields(FieldVisitor& v) {
  v("Track01", Track01);
  v("Track02", Track02);
  v("Track03", Track03);
}

void MusicArranger::LPFFadeOut::Fields(FieldVisitor& v) {
  v("Track01", Track01);
  v("Track02", Track02);
  v("Track03", Track03);
}

void MusicArranger::TrackSequence::Fields(FieldVisitor& v) {
  v("name", name);
  v("track01Audio", track01Audio);
  v("track02Audio", track02Audio);
  v("track03Audio", track03Audio);
  v("seqLoop", seqLoop);
  v("lpfFadeOut", lpfFadeOut);
}

AudioClip* MusicArranger::TrackSequence::clip(int stem) const {
  const std::string& n = stem == 0 ? track01Audio : stem == 1 ? track02Audio : track03Audio;
  // An empty name means the step has no such stem, so no lookup is made.
  return n.empty() ? nullptr : AudioSystem::current().FindClip(n);
}

float MusicArranger::TrackSequence::GetTrackTime(int trackIndex) const {
  if (trackIndex < 0 || trackIndex > 2) return 0;
  AudioClip* c = clip(trackIndex);
  return c ? c->length() : 0;
}

int MusicArranger::TrackSequence::GetLongestTrack(float& trackTime) const {
  int longest = 0;
  trackTime = GetTrackTime(0);
  for (int i = 1; i < 3; ++i) {
    const float t = GetTrackTime(i);
    // The strict comparison keeps the earlier stem on a tie: lengths 8, 12 and 12 give stem 1 and
    // a trackTime of 12.
    if (t > trackTime) {
      trackTime = t;
      longest = i;
    }
  }
  return longest;
}

void MusicArranger::Fields(FieldVisitor& v) {
  v("name", name);
  v("autoSequence", autoSequence);
  v("autoEnd", autoEnd);
  v("loopBackIndex", loopBackIndex);
  v("volumeDb", volumeDb);
  v("trackSequence", trackSequence);
}

std::string MusicArranger::Problem() const {
  if (trackSequence.size() < 2) return "needs at least two steps (the last is its ending)";
  // The last step is reserved as the ending, so it is no valid loop target. With two steps only 0
  // passes; the default of 1 needs at least three.
  if (loopBackIndex < 0 || loopBackIndex >= lastStep()) return "loops back outside the steps before its ending";
  return {};
}

AudioSource* MusicArranger::GetMasterLoopTrack(int index) const {
  return index == 0 ? _track01.get() : index == 1 ? _track02.get() : index == 2 ? _track03.get() : nullptr;
}

void MusicArranger::BeginSong(float trackTime) {
  // A song stopped part-way keeps its count and flags; a new start must not
  // inherit them (a stale count above the step's plays would repeat it forever).
  seqLoopCount = 1;
  isEnding = false;
  forceSequence = false;
  PlaySequence(0, trackTime);
}

// Loads and starts one play of a step. Callers set seqLoopCount first, because CheckLPFfades
// compares it with the step's seqLoop to decide whether this is the last play. An index out of
// range changes nothing.
void MusicArranger::PlaySequence(int index, float trackTime) {
  if (index < 0 || index > lastStep()) return;
  const TrackSequence& step = trackSequence[static_cast<size_t>(index)];
  for (int i = 0; i < 3; ++i) {
    AudioSource* src = GetMasterLoopTrack(i);
    if (!src) continue;
    AudioClip* c = step.clip(i);
    // A stem missing from this step sets a null clip, which keeps the previous step's stem from
    // sounding on.
    if (src->clip() != c) src->setClip(c);
    src->mute = muted(i);
    src->setTime(trackTime);
  }
  currentSeqIndex = index;
  float longest = 0;
  loopMainTrackIndex = step.GetLongestTrack(longest);
  // Reopens the filters and resets their targets, so it must run before CheckLPFfades below, whose
  // closing targets it would otherwise wipe out.
  ClearLPFvalues();
  SetTrackVolumes(volumeDb);
  // Starting is a second pass, so that every source has its clip and time, and the mixer its
  // levels, before the first stem sounds.
  for (int i = 0; i < 3; ++i) {
    AudioSource* src = GetMasterLoopTrack(i);
    if (src && src->clip() && !muted(i)) src->Play();
  }
  isSequencePlaying = true;
  CheckLPFfades();
  isPlaying = true;
}

void MusicArranger::CheckLPFfades() {
  if (currentSeqIndex < 0 || currentSeqIndex > lastStep()) return;
  const TrackSequence& step = trackSequence[static_cast<size_t>(currentSeqIndex)];
  if (seqLoopCount != step.seqLoop) return;
  // Only the target closes here; MusicSequenceUpdate moves the audible value toward it frame by
  // frame.
  for (int i = 0; i < 3; ++i)
    if (step.lpfFadeOut.flagged(i)) lpfValue(i) = kClosedLPF;
}

void MusicArranger::playStepAgain(int index, bool ending) {
  PlaySequence(index, 0);
  // Set after PlaySequence, which leaves isEnding alone. On the last step, true makes the next end
  // of the master stem stop the song.
  isEnding = ending;
}

// Called repeatedly to drive the song: while the master stem plays it only fades filters and
// restarts shorter stems, and once the master stops it picks the next play.
void MusicArranger::MusicSequenceUpdate(float deltaTime) {
  if (!isSequencePlaying) return;
  const int c = currentSeqIndex;
  const int last = lastStep();
  // This also catches a song without steps, where last is -1 and index 0 is already past it.
  if (c < 0 || c > last) {
    StopSequence();
    return;
  }
  const TrackSequence& step = trackSequence[static_cast<size_t>(c)];
  AudioSource* master = GetMasterLoopTrack(loopMainTrackIndex);
  if (master && master->isPlaying()) {
    if (step.seqLoop == seqLoopCount) {
      // The fade covers a share of the remaining distance, so it slows as it nears the target.
      // With a deltaTime of 0.02, k is 0.007 and the first move is from 22000 to about 21847.
      const float k = Mathf::Clamp01(kLPFFadeRate * deltaTime);
      for (int i = 0; i < 3; ++i) {
        if (!step.lpfFadeOut.flagged(i)) continue;
        lpfLerp(i) = Mathf::Lerp(lpfLerp(i), lpfValue(i), k);
        if (_audioMixer) _audioMixer->SetFloat(kStemLPF[i], lpfLerp(i));
      }
    }
  } else {
    if (c == last && isEnding) {
      StopSequence();
      Log::Info(name + " Sequence End");
      return;
    }
    // With seqLoop 2, the first play ends at count 1 and repeats as count 2; when that ends the
    // song moves on. Without autoSequence the step repeats whatever the count.
    if (!autoSequence || seqLoopCount < step.seqLoop) {
      ++seqLoopCount;
      PlaySequence(c, 0);
      if (c == last) isEnding = true;
    } else {
      if (forceSequence) {
        seqLoopCount = 1;
        playStepAgain(c, c == last);
      } else if (c + 1 < last) {
        seqLoopCount = 1;
        playStepAgain(c + 1, false);
      } else if (autoEnd || loopBackIndex < 0 || loopBackIndex >= last) {
        // A loop back outside the steps before the ending cannot loop: the song ends.
        Log::Info(name + " Sequence Ending");
        seqLoopCount = 1;
        playStepAgain(last, true);
      } else {
        Log::Info(name + " Sequence Restart");
        seqLoopCount = 1;
        playStepAgain(loopBackIndex, false);
      }
      forceSequence = false;
    }
  }
  // Shorter stems repeat under the master stem.
  for (int i = 0; i < 3; ++i) {
    // The master is left out because its end is what advances the step.
    if (i == loopMainTrackIndex) continue;
    AudioSource* src = GetMasterLoopTrack(i);
    if (src && src->clip() && !src->isPlaying() && !muted(i)) src->Play();
  }
}

// Starts no sound itself. The index changes at once while the old clips play on, and
// MusicSequenceUpdate starts the new step after the master stem has stopped.
void MusicArranger::forceStep(int index, const char* what) {
  seqLoopCount = 1;
  currentSeqIndex = index;
  forceSequence = true;
  Log::Info(name + " Music " + what + " >> [" + std::to_string(index) + "]");
}

void MusicArranger::JumpSequence(int seqIndex) {
  if (seqIndex == currentSeqIndex || seqIndex < 0 || seqIndex > lastStep()) return;
  forceStep(seqIndex, "JUMP");
}

void MusicArranger::PlayNext() {
  if (currentSeqIndex < lastStep()) forceStep(currentSeqIndex + 1, "NEXT");
}

void MusicArranger::PlayEndNext() {
  // The second test guards an empty song, whose lastStep is -1.
  if (currentSeqIndex != lastStep() && lastStep() >= 0) forceStep(lastStep(), "END");
}

void MusicArranger::StopSequence() {
  isPlaying = false;
  // Without sources there is nothing to step either.
  isSequencePlaying = false;
  if (!_track01) return;
  // Muting silences the stems at once, while stopping them and dropping their clips is left to the
  // mixer reset.
  for (int i = 0; i < 3; ++i)
    if (AudioSource* src = GetMasterLoopTrack(i)) src->mute = true;
  isEnding = false;
  ResetMusicMixerSettings(0.2f);
}

void MusicArranger::MuteTrack(int trackIndex, bool mute) {
  // Only the flag changes here; PlaySequence copies it to the source at the next play. Other
  // indices are ignored.
  if (trackIndex == 0) muteTrack01 = mute;
  else if (trackIndex == 1) muteTrack02 = mute;
  else if (trackIndex == 2) muteTrack03 = mute;
}

void MusicArranger::SetTrackVolumes(const VolumeDB& volume) {
  if (!_audioMixer) return;
  _audioMixer->SetFloat(kStemVolume[0], volume.Track01);
  _audioMixer->SetFloat(kStemVolume[1], volume.Track02);
  _audioMixer->SetFloat(kStemVolume[2], volume.Track03);
}

void MusicArranger::ClearVolumeValues() {
  if (!_audioMixer) return;
  for (const char* p : kStemVolume) _audioMixer->ClearFloat(p);
}

void MusicArranger::ClearLPFvalues() {
  if (_audioMixer)
    for (const char* p : kStemLPF) _audioMixer->ClearFloat(p);
  // Target and current value reset together, or the next fade would start from a half-closed
  // filter.
  for (int i = 0; i < 3; ++i) lpfValue(i) = lpfLerp(i) = kOpenLPF;
}

void MusicArranger::ResetMusicMixerSettings(float delay) {
  // Without a manager there is nothing to run the wait, so the delay is ignored.
  if (MusicManager* m = _manager.get()) m->ScheduleMixerReset(*this, delay);
  else ResetMixerNow();
}

void MusicArranger::ResetMixerNow() {
  for (int i = 0; i < 3; ++i) {
    if (AudioSource* src = GetMasterLoopTrack(i)) {
      src->Stop();
      src->setClip(static_cast<AudioClip*>(nullptr));
    }
  }
  ClearVolumeValues();
  ClearLPFvalues();
}

float MusicArranger::RoundPlayTime(float time) {
  // Halves go to the even hundredth.
  return static_cast<float>(std::nearbyint(static_cast<double>(time) * 100.0) / 100.0);
}

}  // namespace game
