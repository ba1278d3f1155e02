// The animation assets of one engine: clips and controllers by name, read on
// first use from assets/anim/clips/<name>.json and assets/anim/controllers/<name>.json
// (or added from text by tests and tools). Assets never change once loaded, so
// animators keep plain pointers to them for the engine's lifetime.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace platform {

class AnimationLibrary {
 public:
  // Null (after one error line per name) when the asset is missing or bad.
  const AnimationClip* clip(const std::string& name);
  const AnimatorController* controller(const std::string& name);

  // Adds an asset from the text of `file`; a failure when it is bad or its name
  // is taken (a loaded asset is never replaced under its users).
  LoadStatus addClip(const std::string& text, const std::string& file);
  LoadStatus addController(const std::string& text, const std::string& file);

  // Asset names become file names: letters, digits, spaces, '_', '-' and '.'
  // only, not starting with '.'.
  static bool validName(const std::string& name);

 private:
  bool bindClips(AnimatorController& c, std::string& error);
  bool load(const std::string& folder, const std::string& name, std::string& text);
  template <class T, class Finish>
  const T* loadAsset(std::unordered_map<std::string, std::unique_ptr<T>>& cache, const char* kind,
                     const char* label, const char* folder, const std::string& name, Finish&& finish);

  std::unordered_map<std::string, std::unique_ptr<AnimationClip>> clips_;
  std::unordered_map<std::string, std::unique_ptr<AnimatorController>> controllers_;
  std::set<std::string> failed_;  // "clip:Name" / "controller:Name", reported once
};

}  // namespace platform
