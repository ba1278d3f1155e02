#include "platform/audio/AudioClip.h"
#include "platform/data/TextFile.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform {

std::string AudioClipCatalogue::LoadFile(const std::string& path) {
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) return path + ": cannot open the clip catalogue";
  return LoadText(*text, path);
}

std::string AudioClipCatalogue::LoadText(const std::string& text, const std::string& source) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return source + ": not valid JSON";
  if (!j.is_object() || !j.contains("clips") || !j["clips"].is_array())
    return source + ": expected an object with a \"clips\" array";
  std::vector<std::pair<std::string, float>> parsed;
  const auto& list = j["clips"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    const std::string where = source + ": clip " + std::to_string(i) + ": ";
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
      return where + "needs a non-empty \"name\"";
    if (!e.contains("length") || !e["length"].is_number())
      return where + "needs a numeric \"length\"";
    const float len = e["length"].get<float>();
    if (!std::isfinite(len) || len < 0) return where + "\"length\" must be zero or more";
    parsed.emplace_back(e["name"].get<std::string>(), len);
  }
  for (auto& [name, len] : parsed) Add(name, len);
  return "";
}

AudioClip* AudioClipCatalogue::Find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

AudioClip& AudioClipCatalogue::Add(const std::string& name, float length) {
  auto& slot = clips_[name];
  slot = std::make_unique<AudioClip>(name, length);
  return *slot;
}

}  // namespace platform
