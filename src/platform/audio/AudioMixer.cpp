/*
 * Keeps exposed parameters that follow the current snapshot, and builds a whole mixer from JSON.
 * SetStartSnapshot jumps the parameters to a snapshot, while TransitionToSnapshot notes their
 * present values and lets Advance move them to the new targets frame by frame. Overrides sit
 * beside the blended values and do not stop the blend. Groups and snapshots are separate heap
 * objects that point back to their mixer, so growing the lists leaves their addresses valid, but
 * the mixer must outlive them.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/data/internal/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

namespace platform {

void AudioMixerSnapshot::TransitionTo(float seconds) { mixer_->TransitionToSnapshot(*this, seconds); }

bool AudioMixer::SetFloat(const std::string& param, float value) {
  auto it = params_.find(param);
  if (it == params_.end()) return false;
  it->second.override = value;
  return true;
}

bool AudioMixer::GetFloat(const std::string& param, float& value) const {
  auto it = params_.find(param);
  if (it == params_.end()) return false;
  // The snapshot value keeps blending underneath an override, so clearing the override
  // mid-transition shows the blend's present value, not the one from when it was set.
  value = it->second.override ? *it->second.override : it->second.snapshotValue;
  return true;
}

bool AudioMixer::ClearFloat(const std::string& param) {
  auto it = params_.find(param);
  if (it == params_.end()) return false;
  it->second.override.reset();
  return true;
}

bool AudioMixer::IsOverridden(const std::string& param) const {
  auto it = params_.find(param);
  return it != params_.end() && it->second.override.has_value();
}

std::vector<std::string> AudioMixer::ParameterNames() const {
  std::vector<std::string> names;
  for (const auto& [name, p] : params_) names.push_back(name);
  return names;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& name) const {
  for (auto& s : snapshots_)
    if (s->name() == name) return s.get();
  return nullptr;
}

// A snapshot may leave parameters out: those go to their defaults, as happens to all of them while
// no snapshot is current.
float AudioMixer::targetOf(const std::string& name, const Param& p) const {
  if (!current_) return p.defaultValue;
  auto it = current_->values.find(name);
  return it == current_->values.end() ? p.defaultValue : it->second;
}

void AudioMixer::TransitionToSnapshot(AudioMixerSnapshot& target, float seconds) {
  if (&target.audioMixer() != this) return;
  current_ = &target;
  // Starting from the present blended values lets a new transition interrupt a running one without
  // a jump.
  for (auto& [name, p] : params_) p.from = p.snapshotValue;
  transitionLength_ = std::max(0.0f, seconds);
  transitionElapsed_ = 0;
  transitioning_ = true;
  // With zero length this applies the target at once; otherwise k is 0 and the values stay put
  // until time passes.
  Advance(0);
}

void AudioMixer::Advance(float unscaledDelta) {
  if (!transitioning_) return;
  transitionElapsed_ += unscaledDelta;
  // Going from 0 to -20 over 2 seconds, 0.5 seconds in gives k = 0.25 and a value of -5. Zero
  // length is split off to avoid dividing by zero.
  const float k = transitionLength_ > 0 ? std::min(1.0f, transitionElapsed_ / transitionLength_) : 1.0f;
  for (auto& [name, p] : params_) {
    const float to = targetOf(name, p);
    p.snapshotValue = p.from + (to - p.from) * k;
  }
  if (k >= 1) transitioning_ = false;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
  std::vector<AudioMixerGroup*> out;
  for (auto& g : groups_)
    if (g->path().find(subPath) != std::string::npos) out.push_back(g.get());
  return out;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& nameOrPath) const {
  // Paths are tried over the whole list first, so a full path wins over an earlier group that
  // merely has that name.
  for (auto& g : groups_)
    if (g->path() == nameOrPath) return g.get();
  for (auto& g : groups_)
    if (g->name() == nameOrPath) return g.get();
  return nullptr;
}

AudioMixerGroup& AudioMixer::AddGroup(const std::string& name, const std::string& parentPath) {
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  // Children follow their parent so the list stays in tree order.
  auto pos = groups_.end();
  if (!parentPath.empty()) {
    for (auto it = groups_.begin(); it != groups_.end(); ++it) {
      const std::string& p = (*it)->path();
      // The last match counts, which puts the new group behind the parent's whole subtree: with
      // Master, Master/Game and Master/UI, a child of Master/Game lands before Master/UI. The
      // added slash keeps Master/Game2 from passing as a child of Master/Game. An unknown parent
      // leaves the position at the end.
      if (p == parentPath || p.rfind(parentPath + "/", 0) == 0) pos = it + 1;
    }
  }
  auto it = groups_.insert(pos, std::make_unique<AudioMixerGroup>(*this, name, path));
  return **it;
}

void AudioMixer::AddParameter(const std::string& name, float defaultValue) {
  Param& p = params_[name];
  // Adding a name again drops its override and old values. The default must be set before targetOf
  // runs, since that may return it.
  p = Param{};
  p.defaultValue = defaultValue;
  p.from = p.snapshotValue = targetOf(name, p);
}

AudioMixerSnapshot& AudioMixer::AddSnapshot(const std::string& name,
                                            const std::map<std::string, float>& values) {
  snapshots_.push_back(std::make_unique<AudioMixerSnapshot>(*this, name));
  snapshots_.back()->values = values;
  return *snapshots_.back();
}

void AudioMixer::SetStartSnapshot(AudioMixerSnapshot& s) {
  current_ = &s;
  transitioning_ = false;
  for (auto& [name, p] : params_) p.from = p.snapshotValue = targetOf(name, p);
}

std::unique_ptr<AudioMixer> AudioMixer::FromJsonText(const std::string& text, const std::string& source,
                                                     LoadStatus& status) {
  // An empty error means success. The cut below drops the source plus two characters for the colon
  // and space, so "a.json: not a JSON object" loses eight; min keeps substr from throwing on a
  // shorter message.
  std::string error;
  auto mixer = parse(text, source, error);
  // Every message starts with the file; the status keeps the parts apart.
  status = error.empty() ? LoadStatus{} : LoadStatus::Failed(source, "", error.substr(std::min(error.size(), source.size() + 2)));
  return error.empty() ? std::move(mixer) : nullptr;
}

std::unique_ptr<AudioMixer> AudioMixer::parse(const std::string& text, const std::string& source, std::string& error) {
  using nlohmann::json;
  json j;
  try {
    j = data::ParseJson(text, source);
  } catch (const LoadError& e) {
    error = e.what();
    return nullptr;
  }
  if (!j.is_object()) {
    error = source + ": not a JSON object";
    return nullptr;
  }
  auto mixer = std::make_unique<AudioMixer>();
  if (!j.contains("name") || !j["name"].is_string()) {
    error = source + ": needs a \"name\"";
    return nullptr;
  }
  mixer->setName(j["name"].get<std::string>());

  // The lambda calls itself for children, which needs a named std::function. The parent path stays
  // valid during the recursion, because an insert moves only the owning pointers and not the
  // groups.
  std::function<bool(const json&, const std::string&, const std::string&)> addGroups =
      [&](const json& list, const std::string& parent, const std::string& where) {
        if (!list.is_array()) {
          error = source + ": " + where + " must be an array";
          return false;
        }
        for (size_t i = 0; i < list.size(); ++i) {
          const auto& g = list[i];
          const std::string at = where + "[" + std::to_string(i) + "]";
          if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
            error = source + ": " + at + " needs a \"name\"";
            return false;
          }
          auto& added = mixer->AddGroup(g["name"].get<std::string>(), parent);
          if (g.contains("children") && !addGroups(g["children"], added.path(), at + ".children")) return false;
        }
        return true;
      };
  if (j.contains("groups") && !addGroups(j["groups"], "", "groups")) return nullptr;

  if (j.contains("parameters")) {
    if (!j["parameters"].is_object()) {
      error = source + ": \"parameters\" must map names to default values";
      return nullptr;
    }
    for (auto& [k, v] : j["parameters"].items()) {
      if (!v.is_number()) {
        error = source + ": parameter \"" + k + "\" needs a numeric default";
        return nullptr;
      }
      mixer->AddParameter(k, v.get<float>());
    }
  }
  if (j.contains("snapshots")) {
    const auto& list = j["snapshots"];
    if (!list.is_array()) {
      error = source + ": \"snapshots\" must be an array";
      return nullptr;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& s = list[i];
      const std::string at = source + ": snapshots[" + std::to_string(i) + "]";
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
        error = at + " needs a \"name\"";
        return nullptr;
      }
      std::map<std::string, float> values;
      if (s.contains("values")) {
        if (!s["values"].is_object()) {
          error = at + ": \"values\" must be an object";
          return nullptr;
        }
        for (auto& [k, v] : s["values"].items()) {
          // This check is why parameters are read before snapshots, whatever the key order in the
          // file. A misspelt name fails the load instead of being ignored.
          if (!mixer->HasParameter(k) || !v.is_number()) {
            error = at + ": \"" + k + "\" is not an exposed parameter with a number";
            return nullptr;
          }
          values[k] = v.get<float>();
        }
      }
      mixer->AddSnapshot(s["name"].get<std::string>(), values);
    }
  }
  // Without "startSnapshot" the first one listed is used. A mixer with no snapshots keeps the
  // defaults AddParameter gave it.
  if (!mixer->snapshots_.empty()) {
    AudioMixerSnapshot* start = mixer->snapshots_.front().get();
    if (j.contains("startSnapshot")) {
      start = j["startSnapshot"].is_string() ? mixer->FindSnapshot(j["startSnapshot"].get<std::string>()) : nullptr;
      if (!start) {
        error = source + ": \"startSnapshot\" names no snapshot";
        return nullptr;
      }
    }
    mixer->SetStartSnapshot(*start);
  }
  return mixer;
}

}  // namespace platform
