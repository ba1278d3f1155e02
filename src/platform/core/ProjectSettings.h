// Project-wide settings from assets/project.json: layer names, tags, the 32x32
// layer collision matrix, the scene build list and free-form settings (strings
// by key, overridable from the command line with --set key=value).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ProjectSettings {
 public:
  static ProjectSettings& current();

  std::array<std::string, 32> layerNames{};
  std::vector<std::string> tags;
  std::vector<std::string> buildScenes;  // paths relative to the assets folder
  std::map<std::string, std::string> settings;

  // Layer collision matrix: every pair collides unless switched off.
  bool layersCollide(int a, int b) const;
  void setLayersCollide(int a, int b, bool collide);
  // Layer mask of the layers that `layer` collides with.
  uint32_t collisionMask(int layer) const;
  int layerByName(const std::string& name) const;  // -1 when unknown
  uint32_t maskOf(const std::vector<std::string>& layerNamesOrNumbers) const;
  bool hasTag(const std::string& tag) const;

  std::optional<std::string> get(const std::string& key) const;
  std::string getString(const std::string& key, const std::string& fallback) const;
  float getFloat(const std::string& key, float fallback) const;
  int getInt(const std::string& key, int fallback) const;
  bool getBool(const std::string& key, bool fallback) const;

  // "" when `value` suits the setting `key`, else what is wrong with it. The
  // engine's own numeric, switch and choice settings are checked; other keys
  // are free text.
  static std::string CheckValue(const std::string& key, const std::string& value);

  void reset();  // defaults: "Default", "TransparentFX", "Ignore Raycast", "Water", "UI"; all collide

 private:
  std::array<uint32_t, 32> collide_ = defaultMatrix();
  static std::array<uint32_t, 32> defaultMatrix();
};

}  // namespace platform
