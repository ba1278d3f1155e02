// MusicArranger: one song of the music manager, a list of steps each made of up
// to three synchronised stems played on the manager's three shared sources. A
// step repeats its plays, then moves on, loops back or ends; the longest stem of
// a step is its master and shorter stems repeat under it.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {
class AudioClip;
class AudioMixer;
class AudioSource;
class FieldVisitor;
}  // namespace platform

namespace game {

class MusicManager;

// The three stem levels of a song, in dB.
struct VolumeDB {
  float Track01 = 0;
  float Track02 = 0;
  float Track03 = 0;
  void Fields(platform::FieldVisitor& v);
};

class MusicArranger {
 public:
  // Stems whose low-pass closes during a step's last play.
  struct LPFFadeOut {
    bool Track01 = false;
    bool Track02 = false;
    bool Track03 = false;
    void Fields(platform::FieldVisitor& v);
    bool flagged(int stem) const { return stem == 0 ? Track01 : stem == 1 ? Track02 : Track03; }
  };

  struct TrackSequence {
    std::string name = "Intro";
    std::string track01Audio, track02Audio, track03Audio;  // clip names; empty: no stem
    int seqLoop = 1;
    LPFFadeOut lpfFadeOut;
    void Fields(platform::FieldVisitor& v);

    platform::AudioClip* clip(int stem) const;  // null when absent or unknown
    // The longest stem (an absent one counts 0; the first wins ties; 0 when none).
    int GetLongestTrack(float& trackTime) const;
    float GetTrackTime(int trackIndex) const;
  };

  // Authored.
  std::string name = "Song";
  bool autoSequence = true;
  bool autoEnd = false;
  int loopBackIndex = 1;
  VolumeDB volumeDb;
  std::vector<TrackSequence> trackSequence;
  void Fields(platform::FieldVisitor& v);

  // Handed over by the manager when it is created.
  platform::Ref<platform::AudioSource> _track01, _track02, _track03;
  platform::Ref<platform::AudioMixer> _audioMixer;
  platform::Ref<MusicManager> _manager;  // runs the delayed mixer reset; without it the reset is at once

  // Run time.
  bool isSequencePlaying = false;
  bool isPlaying = false;
  int currentSeqIndex = 0;
  int loopMainTrackIndex = 0;
  int seqLoopCount = 1;
  bool isEnding = false;
  bool forceSequence = false;
  bool muteTrack01 = false, muteTrack02 = false, muteTrack03 = false;
  float t1_LPF_value = 22000, t2_LPF_value = 22000, t3_LPF_value = 22000;
  float t1_LPF_Lerp = 22000, t2_LPF_Lerp = 22000, t3_LPF_Lerp = 22000;

  // A fresh start of the song: first play of step 0, no ending or jump pending.
  void BeginSong(float trackTime);
  void PlaySequence(int index, float trackTime);
  void MusicSequenceUpdate(float deltaTime);
  void JumpSequence(int seqIndex);
  void PlayNext();
  void PlayEndNext();
  void StopSequence();
  void MuteTrack(int trackIndex, bool mute);
  bool IsPlaying() const { return isPlaying; }
  platform::AudioSource* GetMasterLoopTrack(int index) const;
  void SetTrackVolumes(const VolumeDB& volume);
  void ClearVolumeValues();
  void ClearLPFvalues();
  void CheckLPFfades();
  void ResetMusicMixerSettings(float delay);
  // What the delayed reset does: the sources stop and lose their clips, the stem
  // levels and low-passes return to the snapshot.
  void ResetMixerNow();
  static float RoundPlayTime(float time);

  int lastStep() const { return static_cast<int>(trackSequence.size()) - 1; }
  // Why this song cannot sequence as authored; empty when it can.
  std::string Problem() const;

 private:
  bool muted(int stem) const { return stem == 0 ? muteTrack01 : stem == 1 ? muteTrack02 : muteTrack03; }
  float& lpfValue(int stem) { return stem == 0 ? t1_LPF_value : stem == 1 ? t2_LPF_value : t3_LPF_value; }
  float& lpfLerp(int stem) { return stem == 0 ? t1_LPF_Lerp : stem == 1 ? t2_LPF_Lerp : t3_LPF_Lerp; }
  void forceStep(int index, const char* what);
  void playStepAgain(int index, bool ending);
};

}  // namespace game
