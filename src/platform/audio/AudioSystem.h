// The audio module: the clip catalogue and mixers of this engine, the global
// listener pause, the playheads of every source (advanced at the start of each
// frame by unscaled time x pitch) and the record of every sound played.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {

class AudioSource;

struct PlayRecord {
  std::string clip;
  std::string object;  // path of the source's object
  Vector3 position;
  float time = 0;      // unscaled seconds when the sound started
  int frame = 0;
  float volume = 1;
  float pitch = 1;
  PlayKind kind = PlayKind::Play;
  std::string group;   // mixer group path, "" when none
};

class AudioSystem : public EngineModule {
 public:
  static AudioSystem& current();  // of Engine::current()

  // Loaded from the assets folder on first use.
  AudioClipCatalogue& clips();
  AudioClip* FindClip(const std::string& name);
  AudioMixer* FindMixer(const std::string& name);
  AudioMixer* firstMixer();
  // A group by "Mixer:Path", or by path or name in any mixer (first match).
  AudioMixerGroup* FindGroup(const std::string& groupPath);
  AudioMixer& AddMixer(std::unique_ptr<AudioMixer> mixer);
  std::vector<AudioMixer*> mixers();  // in load order

  bool paused() const { return paused_; }
  void setPaused(bool p) { paused_ = p; }

  // Every sound played while keeping plays (on unless switched off; the program
  // switches it off for its run). The log gets a debug line for each either way.
  const std::vector<PlayRecord>& plays() const { return plays_; }
  void clearPlays() { plays_.clear(); }
  void setKeepPlays(bool keep) { keepPlays_ = keep; }
  bool keepPlays() const { return keepPlays_; }
  void recordPlay(const AudioSource& source, const AudioClip& clip, float volume, float pitch, PlayKind kind);

  void addSource(AudioSource& s);
  void onFrameBegin() override;

  // Loads the clip catalogue and the mixers from the assets folder once (first
  // use does it too, logging a failure); a bad file fails with its entry named.
  LoadStatus Load();

 private:
  void ensureLoaded();
  bool loaded_ = false;
  LoadStatus loadStatus_;
  AudioClipCatalogue clips_;
  std::vector<std::unique_ptr<AudioMixer>> mixers_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<PlayRecord> plays_;
  bool keepPlays_ = true;
  bool paused_ = false;
};

}  // namespace platform
