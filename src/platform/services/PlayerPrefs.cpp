// Preferences file: {"key": "text" or integer, ...}.
#include "platform/services/PlayerPrefs.h"

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace platform {

namespace {

using Value = std::variant<std::string, int>;

// The single cache that the getters, setters and Save reach through loaded(), which first checks
// loadedFrom against the current path, so entries read from one data folder are not written into
// another.
struct PrefsState {
  std::string loadedFrom;  // the file the entries belong to; empty before the first load
  std::map<std::string, Value> entries;
  // Set by the setters even when the value stays the same; cleared by a load, a Reload or a
  // successful Save.
  bool dirty = false;
};

PrefsState& state() {
  static PrefsState s;
  return s;
}

std::string prefsPath() { return Application::persistentDataPath() + "/preferences.json"; }

// Keeps the unreadable original so a bad file never costs the player anything.
void setAside(const std::string& path, const std::string& why) {
  const std::string aside = path + ".corrupt";
  if (File::Copy(path, aside, true))
    Log::Warning("Preferences file " + path + " " + why + "; a copy is kept in " + aside);
  else
    Log::Warning("Preferences file " + path + " " + why);
}

std::map<std::string, Value> parse(const std::string& path, const std::string& text) {
  std::map<std::string, Value> out;
  // With exceptions switched off, malformed text, an empty file included, gives a discarded value
  // for the test below instead of a throw.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    setAside(path, "is not a JSON object; starting with empty preferences");
    return out;
  }
  bool skipped = false;
  for (auto& [key, v] : doc.items()) {
    if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else if (v.is_number_integer() && v >= std::numeric_limits<int>::min() &&
               v <= std::numeric_limits<int>::max()) {
      // The range is tested first, so nothing is cut to fit: 3000000000 is skipped, and so are
      // 2.0, true and null.
      out[key] = v.get<int>();
    } else {
      skipped = true;
    }
  }
  // One copy covers however many entries were skipped. It is needed because a later Save writes
  // the cached entries alone, without the skipped ones.
  if (skipped) setAside(path, "has entries that are neither text nor int; they were skipped");
  return out;
}

// The entries of the current data folder, loading them when it changed.
PrefsState& loaded() {
  auto& s = state();
  const std::string path = prefsPath();
  if (s.loadedFrom == path) return s;
  if (s.dirty && !s.loadedFrom.empty())
    Log::Warning("Unsaved preferences of " + s.loadedFrom + " dropped: the data folder changed");
  // Recorded before the read, so a missing or unreadable file counts as loaded with no entries and
  // is not tried again on each call.
  s.loadedFrom = path;
  s.entries.clear();
  s.dirty = false;
  if (File::Exists(path)) {
    if (auto text = File::ReadAllText(path)) s.entries = parse(path, *text);
  }
  return s;
}

}  // namespace

std::string PlayerPrefs::FilePath() { return prefsPath(); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
  auto& s = loaded();
  auto it = s.entries.find(key);
  if (it == s.entries.end()) return fallback;
  const auto* text = std::get_if<std::string>(&it->second);
  return text ? *text : fallback;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  auto& s = loaded();
  s.entries[key] = value;
  s.dirty = true;
}

int PlayerPrefs::GetInt(const std::string& key, int fallback) {
  auto& s = loaded();
  auto it = s.entries.find(key);
  if (it == s.entries.end()) return fallback;
  const int* number = std::get_if<int>(&it->second);
  return number ? *number : fallback;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  auto& s = loaded();
  s.entries[key] = value;
  s.dirty = true;
}

bool PlayerPrefs::HasKey(const std::string& key) { return loaded().entries.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
  auto& s = loaded();
  if (s.entries.erase(key) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  auto& s = loaded();
  s.entries.clear();
  s.dirty = true;
}

bool PlayerPrefs::Save() {
  // Going through loaded() means that after a folder change the old changes are dropped here and
  // Save returns true without writing.
  auto& s = loaded();
  if (!s.dirty) return true;
  nlohmann::json doc = nlohmann::json::object();
  // The visitor stores the held type, so text stays a JSON string and an int a number. The key is
  // renamed because C++17 lambdas cannot capture a structured binding directly.
  for (const auto& [key, v] : s.entries) std::visit([&, &k = key](const auto& x) { doc[k] = x; }, v);
  // Invalid UTF-8 would make the writer throw; it is stored as U+FFFD instead.
  const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!File::WriteAllText(s.loadedFrom, text)) return false;
  s.dirty = false;
  return true;
}

void PlayerPrefs::Reload() {
  // An empty name never equals a real path, so the next call through loaded() reads the file;
  // until then the old entries stay in memory unused.
  state().loadedFrom.clear();
  state().dirty = false;
}

}  // namespace platform
