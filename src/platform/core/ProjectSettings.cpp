/*
 * Holds layer names, tags, layer pairs and text settings, with one shared instance that starts
 * from the defaults. Collisions are one 32-bit row per layer, kept symmetric by setLayersCollide.
 * Settings stay as strings: the typed getters parse them on each call and return the fallback when
 * the text doesn't fit, while CheckValue explains what is wrong with a value and stores nothing.
 */
#include "platform/core/ProjectSettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace platform {

ProjectSettings& ProjectSettings::current() {
  // Built on the first call; the lambda runs reset() because a plain ProjectSettings has no layer
  // names or tags yet.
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
  // Wiping the whole array first drops custom names; slots not set below, such as 3, stay empty
  // and count as unnamed.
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
  // Each pair lives in two rows: for layers 4 and 5, bit 5 of row 4 and bit 4 of row 5 change
  // together.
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
  // Empty slots are skipped, so an empty name gives -1 instead of the first unnamed layer; if two
  // layers share a name, the lower index wins.
  for (int i = 0; i < 32; ++i)
    if (!layerNames[static_cast<size_t>(i)].empty() && layerNames[static_cast<size_t>(i)] == name)
      return i;
  return -1;
}

uint32_t ProjectSettings::maskOf(const std::vector<std::string>& names) const {
  uint32_t mask = 0;
  for (const auto& n : names) {
    int l = layerByName(n);
    // Digits count as a layer number only when no layer bears that name. With the defaults,
    // "Water" and "8" set bits 4 and 8, giving 0x110; an unknown name or a number such as 40 adds
    // nothing.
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
  // The whole text must be consumed: "1.5x" stops at the x and yields the fallback. Empty text
  // needs its own test, since there strtof stops at once on the terminator.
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

namespace {

enum class Kind { Number, Whole, Switch, Choice, ChoiceList };
struct Known {
  const char* key;
  Kind kind;
  const char* choices;  // comma-separated, for Choice and ChoiceList
};
// Read with getFloat / getInt / getBool / a fixed set of words by the engine and the program.
constexpr Known kKnown[] = {
    {"frameTime", Kind::Number, ""},          {"fixedDeltaTime", Kind::Number, ""},
    {"cloud.offline", Kind::Switch, ""},      {"cloud.latencyFrames", Kind::Whole, ""},
    {"cloud.signIn", Kind::Choice, "ok,refuse,never"},
    {"cloud.fail", Kind::ChoiceList, "open,read,commit,delete,unlock,increment,score"},
    {"ads.fill", Kind::Number, ""},           {"ads.latencyFrames", Kind::Whole, ""},
    {"ads.showSeconds", Kind::Number, ""},    {"screen.width", Kind::Whole, ""},
    {"screen.height", Kind::Whole, ""},       {"nav.agentRadius", Kind::Number, ""},
    {"nav.agentHeight", Kind::Number, ""},    {"nav.maxSlope", Kind::Number, ""},
    {"nav.stepHeight", Kind::Number, ""},     {"nav.cellSize", Kind::Number, ""},
    {"nav.cellHeight", Kind::Number, ""},     {"nav.tileSize", Kind::Whole, ""},
    {"nav.maxObstacles", Kind::Whole, ""},    {"nav.maxAgents", Kind::Whole, ""},
};

bool listed(const std::string& word, const std::string& choices) {
  std::istringstream in(choices);
  for (std::string c; std::getline(in, c, ',');)
    if (c == word) return true;
  return false;
}

// For " read " the first and last kept positions are 1 and 4, so 4 - 1 + 1 = 4 characters remain.
std::string trimmed(const std::string& s) {
  auto b = s.find_first_not_of(" \t");
  return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

std::string ProjectSettings::CheckValue(const std::string& key, const std::string& value) {
  for (const Known& k : kKnown) {
    if (key != k.key) continue;
    char* end = nullptr;
    switch (k.kind) {
      case Kind::Number: {
        float f = std::strtof(value.c_str(), &end);
        if (value.empty() || *end != '\0' || !std::isfinite(f)) return "expects a number, got '" + value + "'";
        return "";
      }
      case Kind::Whole: {
        // strtoll sets errno only on failure, so an ERANGE left by an earlier call would otherwise
        // reject a good value.
        errno = 0;
        long long i = std::strtoll(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || errno == ERANGE || i < 0 || i > std::numeric_limits<int>::max())
          return "expects a whole number from 0 to " + std::to_string(std::numeric_limits<int>::max()) + ", got '" +
                 value + "'";
        return "";
      }
      // These are the four spellings getBool understands; it would read "True" or "yes" as the
      // fallback.
      case Kind::Switch:
        if (value == "true" || value == "false" || value == "1" || value == "0") return "";
        return "expects true or false, got '" + value + "'";
      case Kind::Choice:
        if (listed(value, k.choices)) return "";
        return "expects one of " + std::string(k.choices) + ", got '" + value + "'";
      // Items are trimmed and blank ones skipped, so "read, commit" and an empty value both pass,
      // while one unknown word rejects the entire list.
      case Kind::ChoiceList: {
        std::istringstream in(value);
        for (std::string item; std::getline(in, item, ',');)
          if (!trimmed(item).empty() && !listed(trimmed(item), k.choices))
            return "expects a comma list of " + std::string(k.choices) + ", got '" + value + "'";
        return "";
      }
    }
  }
  return "";
}

bool ProjectSettings::getBool(const std::string& key, bool fallback) const {
  auto v = get(key);
  if (!v) return fallback;
  if (*v == "true" || *v == "1") return true;
  if (*v == "false" || *v == "0") return false;
  return fallback;
}

}  // namespace platform
