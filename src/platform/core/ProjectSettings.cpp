#include "platform/core/ProjectSettings.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace platform {

ProjectSettings& ProjectSettings::current() {
  static ProjectSettings s = [] {
    ProjectSettings p;
    p.reset();
    return p;
  }();
  return s;
}

std::array<uint32_t, 32> ProjectSettings::defaultMatrix() {
  std::array<uint32_t, 32> m{};
  m.fill(0xFFFFFFFFu);
  return m;
}

void ProjectSettings::reset() {
  layerNames = {};
  layerNames[0] = "Default";
  layerNames[1] = "TransparentFX";
  layerNames[2] = "Ignore Raycast";
  layerNames[4] = "Water";
  layerNames[5] = "UI";
  tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
  buildScenes.clear();
  settings.clear();
  collide_ = defaultMatrix();
}

bool ProjectSettings::layersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (collide_[static_cast<size_t>(a)] >> b) & 1u;
}

void ProjectSettings::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int x, int y) {
    if (collide)
      collide_[static_cast<size_t>(x)] |= (1u << y);
    else
      collide_[static_cast<size_t>(x)] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
}

uint32_t ProjectSettings::collisionMask(int layer) const {
  if (layer < 0 || layer > 31) return 0;
  return collide_[static_cast<size_t>(layer)];
}

int ProjectSettings::layerByName(const std::string& name) const {
  for (int i = 0; i < 32; ++i)
    if (!layerNames[static_cast<size_t>(i)].empty() && layerNames[static_cast<size_t>(i)] == name)
      return i;
  return -1;
}

uint32_t ProjectSettings::maskOf(const std::vector<std::string>& names) const {
  uint32_t mask = 0;
  for (const auto& n : names) {
    int l = layerByName(n);
    if (l < 0 && !n.empty() && std::all_of(n.begin(), n.end(), ::isdigit)) l = std::atoi(n.c_str());
    if (l >= 0 && l < 32) mask |= 1u << l;
  }
  return mask;
}

bool ProjectSettings::hasTag(const std::string& tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::optional<std::string> ProjectSettings::get(const std::string& key) const {
  auto it = settings.find(key);
  if (it == settings.end()) return std::nullopt;
  return it->second;
}

std::string ProjectSettings::getString(const std::string& key, const std::string& fallback) const {
  auto v = get(key);
  return v ? *v : fallback;
}

float ProjectSettings::getFloat(const std::string& key, float fallback) const {
  auto v = get(key);
  if (!v) return fallback;
  char* end = nullptr;
  float f = std::strtof(v->c_str(), &end);
  return end && *end == '\0' && !v->empty() ? f : fallback;
}

int ProjectSettings::getInt(const std::string& key, int fallback) const {
  auto v = get(key);
  if (!v) return fallback;
  char* end = nullptr;
  long long i = std::strtoll(v->c_str(), &end, 10);
  // A value beyond int would wrap round to some unrelated number.
  bool fits = i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
  return end && *end == '\0' && !v->empty() && fits ? static_cast<int>(i) : fallback;
}

bool ProjectSettings::getBool(const std::string& key, bool fallback) const {
  auto v = get(key);
  if (!v) return fallback;
  if (*v == "true" || *v == "1") return true;
  if (*v == "false" || *v == "0") return false;
  return fallback;
}

}  // namespace platform
