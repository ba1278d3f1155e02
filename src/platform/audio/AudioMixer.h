// The mixer asset: a tree of groups, exposed float parameters and snapshots.
// A parameter's value is its override when one is set, else the value the
// snapshots give it (blended while a timed transition runs); clearing an
// override returns it to the snapshot's value.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/core/Object.h"
#include "platform/data/LoadResult.h"

namespace platform {

class AudioMixer;

class AudioMixerGroup : public Object {
 public:
  AudioMixerGroup(AudioMixer& mixer, std::string name, std::string path)
      : mixer_(&mixer), path_(std::move(path)) { setName(std::move(name)); }
  AudioMixer& audioMixer() const { return *mixer_; }
  const std::string& path() const { return path_; }  // "Master/Game/Weapons"

 private:
  AudioMixer* mixer_;
  std::string path_;
};

class AudioMixerSnapshot : public Object {
 public:
  AudioMixerSnapshot(AudioMixer& mixer, std::string name) : mixer_(&mixer) { setName(std::move(name)); }
  AudioMixer& audioMixer() const { return *mixer_; }
  void TransitionTo(float seconds);
  std::map<std::string, float> values;  // every exposed parameter

 private:
  AudioMixer* mixer_;
};

class AudioMixer : public Object {
 public:
  // Reads a mixer file (see assets/audio/mixers/); null with a failure naming the file.
  static std::unique_ptr<AudioMixer> FromJsonText(const std::string& text, const std::string& source,
                                                  LoadStatus& status);

  bool SetFloat(const std::string& param, float value);  // false for an unknown parameter
  bool GetFloat(const std::string& param, float& value) const;
  bool ClearFloat(const std::string& param);
  bool HasParameter(const std::string& param) const { return params_.count(param) != 0; }
  bool IsOverridden(const std::string& param) const;
  std::vector<std::string> ParameterNames() const;  // sorted

  AudioMixerSnapshot* FindSnapshot(const std::string& name) const;
  // Blends every parameter's snapshot value towards `target` over `seconds` of real time.
  void TransitionToSnapshot(AudioMixerSnapshot& target, float seconds);
  AudioMixerSnapshot* currentSnapshot() const { return current_; }

  // Groups whose path contains `subPath`, in tree order.
  std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& subPath) const;
  AudioMixerGroup* FindGroup(const std::string& nameOrPath) const;
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // Advances a running transition (the audio module calls this each frame).
  void Advance(float unscaledDelta);

  // Building in code (tests and the loader).
  AudioMixerGroup& AddGroup(const std::string& name, const std::string& parentPath = "");
  void AddParameter(const std::string& name, float defaultValue);
  AudioMixerSnapshot& AddSnapshot(const std::string& name, const std::map<std::string, float>& values);
  void SetStartSnapshot(AudioMixerSnapshot& s);

 private:
  static std::unique_ptr<AudioMixer> parse(const std::string& text, const std::string& source, std::string& error);
  struct Param {
    float defaultValue = 0;
    float from = 0;  // snapshot value when the transition began
    float snapshotValue = 0;
    std::optional<float> override;
  };
  float targetOf(const std::string& name, const Param& p) const;

  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
  std::map<std::string, Param> params_;
  AudioMixerSnapshot* current_ = nullptr;
  float transitionLength_ = 0;
  float transitionElapsed_ = 0;
  bool transitioning_ = false;
};

}  // namespace platform
