// The files and preferences the save code needs, in one narrow place so the
// rest of the state code does not care how they are stored. Every failure
// comes back as a value; nothing throws.
#pragma once
#include <optional>
#include <string>

namespace game {

class GameStorage {
 public:
  static bool Exists(const std::string& path);
  static std::optional<std::string> ReadAllText(const std::string& path);
  // Replaces the whole file; a failed write leaves the old content in place.
  static bool WriteAllText(const std::string& path, const std::string& text);
  static bool Copy(const std::string& from, const std::string& to);  // overwrites
  static bool Delete(const std::string& path);

  static std::string GetPreference(const std::string& key, const std::string& fallback);
  static void SetPreference(const std::string& key, const std::string& value);
  static bool SavePreferences();
};

}  // namespace game
