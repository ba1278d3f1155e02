// Audio clips: named lengths from the clip catalogue (assets/audio/clips.json).
// There is no sample data; a clip is what a playhead runs along.
#pragma once
#include "platform/data/LoadResult.h"
#include <map>
#include <memory>
#include <string>
#include "platform/core/Object.h"

namespace platform {

// How a recorded sound was started.
enum class PlayKind { Play, Delayed, OneShot };

class AudioClip : public Object {
 public:
  AudioClip(std::string name, float length) : length_(length) { setName(std::move(name)); }
  float length() const { return length_; }

 private:
  float length_;
};

// Clips by name. Loaded once per engine from the catalogue file; tests add their own.
class AudioClipCatalogue {
 public:
  // Reads {"clips": [{"name": "...", "length": 1.5}, ...]}; a failure names the
  // file and the entry. On failure nothing of that file is added.
  LoadStatus LoadFile(const std::string& path);
  LoadStatus LoadText(const std::string& text, const std::string& source);
  AudioClip* Find(const std::string& name) const;
  AudioClip& Add(const std::string& name, float length);  // replaces a clip of that name
  size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, std::unique_ptr<AudioClip>> clips_;
};

}  // namespace platform
