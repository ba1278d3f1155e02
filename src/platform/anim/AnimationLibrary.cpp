// Loading and binding of clip and controller assets.
#include "platform/anim/AnimationLibrary.h"

#include <optional>
#include <utility>
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/data/TextFile.h"

namespace platform {

// Turns asset names into parsed clips and controllers, keeping each loaded asset once in a map by
// name and each failed name in a set. A lookup tries the map, then the failed set, then checks the
// name, reads and parses the file and compares the name inside it with the one asked for.
// Controllers take one more step that fetches their states' clips through the same lookup, so
// asking for a controller can load clips too. The add calls take text instead of a file and store
// into the same maps. Because the maps hold unique_ptr, the plain pointers handed out stay valid
// while the maps grow.
bool AnimationLibrary::validName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                    ch == ' ' || ch == '_' || ch == '-' || ch == '.';
    if (!ok) return false;
  }
  return name.find("..") == std::string::npos;
}

bool AnimationLibrary::load(const std::string& folder, const std::string& name, std::string& text) {
  std::optional<std::string> read = ReadTextFile(Application::assetsPath() + "/anim/" + folder + "/" + name + ".json");
  if (!read) return false;
  text = std::move(*read);
  return true;
}

// Reads `folder`/<name>.json once; failures are reported once and remembered.
template <class T, class Finish>
const T* AnimationLibrary::loadAsset(std::unordered_map<std::string, std::unique_ptr<T>>& cache,
                                     const char* kind, const char* label, const char* folder,
                                     const std::string& name, Finish&& finish) {
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  const std::string key = std::string(kind) + ":" + name;
  // A name that failed before is not read again, so a lookup repeated every frame costs neither
  // disk access nor a log line.
  if (failed_.count(key)) return nullptr;
  std::string text, error;
  const std::string file = std::string("anim/") + folder + "/" + name + ".json";
  // The name is checked before it becomes part of a path, so a name with a slash or ".." does not
  // reach the file system.
  if (!validName(name)) {
    error = "not a valid asset name";
  } else if (!load(folder, name, text)) {
    error = "no file " + file;
  } else {
    auto asset = std::make_unique<T>();
    if (LoadStatus parsed = T::Parse(text, file, *asset); !parsed) {
      error = parsed.message;
    } else {
      // The map key and the asset's own name must agree: run.json holding a clip named "walk" is
      // refused.
      if (asset->name != name)
        error = std::string("the file names ") + kind + " '" + asset->name + "'";
      else if (finish(*asset, error))
        return (cache[name] = std::move(asset)).get();
    }
  }
  failed_.insert(key);
  Log::Error(std::string(label) + " '" + name + "': " + error);
  return nullptr;
}

const AnimationClip* AnimationLibrary::clip(const std::string& name) {
  return loadAsset(clips_, "clip", "Animation clip", "clips", name, [](AnimationClip&, std::string&) { return true; });
}

const AnimatorController* AnimationLibrary::controller(const std::string& name) {
  return loadAsset(controllers_, "controller", "Animator controller", "controllers", name,
                   [this](AnimatorController& c, std::string& error) { return bindClips(c, error); });
}

// Resolves clip names to pointers once, so stepping needs no lookups. The first clip that can't be
// loaded fails the whole controller; clips loaded before it stay cached.
bool AnimationLibrary::bindClips(AnimatorController& c, std::string& error) {
  for (auto& layer : c.layers)
    for (auto& s : layer.states) {
      if (s.clipName.empty()) continue;
      s.clip = clip(s.clipName);
      if (!s.clip) {
        error = "state '" + s.name + "' uses clip '" + s.clipName + "', which could not be loaded";
        return false;
      }
    }
  return true;
}

LoadStatus AnimationLibrary::addClip(const std::string& text, const std::string& file) {
  auto c = std::make_unique<AnimationClip>();
  if (LoadStatus parsed = AnimationClip::Parse(text, file, *c); !parsed) return parsed;
  if (!validName(c->name)) return LoadStatus::Failed(file, "", "clip '" + c->name + "': not a valid asset name");
  if (clips_.count(c->name)) return LoadStatus::Failed(file, "", "clip '" + c->name + "' is already loaded");
  // Forgets an earlier failed lookup of this name, so a name is not both loaded and marked as
  // failed.
  failed_.erase("clip:" + c->name);
  clips_[c->name] = std::move(c);
  return {};
}

LoadStatus AnimationLibrary::addController(const std::string& text, const std::string& file) {
  auto c = std::make_unique<AnimatorController>();
  if (LoadStatus parsed = AnimatorController::Parse(text, file, *c); !parsed) return parsed;
  const std::string label = "controller '" + c->name + "'";
  if (!validName(c->name)) return LoadStatus::Failed(file, "", label + ": not a valid asset name");
  if (controllers_.count(c->name)) return LoadStatus::Failed(file, "", label + " is already loaded");
  std::string error;
  // Binding comes before storing, so a controller with a missing clip is dropped and its name
  // stays free.
  if (!bindClips(*c, error)) return LoadStatus::Failed(file, "", label + ": " + error);
  failed_.erase("controller:" + c->name);
  controllers_[c->name] = std::move(c);
  return {};
}

}  // namespace platform
