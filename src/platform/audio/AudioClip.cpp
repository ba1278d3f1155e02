/*
 * Turns a JSON clip catalogue into AudioClip objects keyed by name and hands out raw pointers to
 * them. LoadFile reads the text and passes it to LoadText, which checks the entries and then
 * stores them through Add. The map owns the clips, so a pointer from Find lasts only until that
 * name is added again or the catalogue is destroyed.
 */
#include "platform/audio/AudioClip.h"
#include "platform/data/internal/JsonFields.h"
#include "platform/data/TextFile.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform {

LoadStatus AudioClipCatalogue::LoadFile(const std::string& path) {
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) return LoadStatus::Failed(path, "", "cannot open the clip catalogue");
  return LoadText(*text, path);
}

LoadStatus AudioClipCatalogue::LoadText(const std::string& text, const std::string& source) {
  nlohmann::json j;
  try {
    j = data::ParseJson(text, source);
  } catch (const LoadError& e) {
    return LoadStatus::Failed(e);
  }
  if (!j.is_object() || !j.contains("clips") || !j["clips"].is_array())
    return LoadStatus::Failed(source, "", "expected an object with a \"clips\" array");
  // Entries wait here until the whole list has passed; adding them inside the loop would leave
  // half a catalogue behind when a later entry fails.
  std::vector<std::pair<std::string, float>> parsed;
  const auto& list = j["clips"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    auto fail = [&](const std::string& what) {
      std::string entry = "clip " + std::to_string(i);
      if (e.is_object() && e.contains("name") && e["name"].is_string()) entry += " '" + e["name"].get<std::string>() + "'";
      return LoadStatus::Failed(source, "", entry + ": " + what);
    };
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
      return fail("needs a non-empty \"name\"");
    if (!e.contains("length") || !e["length"].is_number()) return fail("needs a numeric \"length\"");
    const double len = e["length"].get<double>();
    // Zero passes, so code that wraps a playhead by the length must handle it.
    if (!std::isfinite(len) || len < 0 || len > 1e9) return fail("\"length\" must be from 0 to 1e9 seconds");
    parsed.emplace_back(e["name"].get<std::string>(), static_cast<float>(len));
  }
  // A name listed twice ends up with the length of its last entry, because Add replaces.
  for (auto& [name, len] : parsed) Add(name, len);
  return {};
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
