// Preferences: strings and ints by key, kept in memory and written to one JSON
// file in the data folder ("preferences.json") by Save. The file is read on first
// use and again whenever the data folder changes (unsaved changes are then dropped). A file that cannot be read as
// preferences is copied aside (".corrupt") before anything replaces it.
#pragma once
#include <string>

namespace platform {

class PlayerPrefs {
 public:
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetString(const std::string& key, const std::string& value);
  // A key holding the other kind reads as the fallback.
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the file when anything changed since the last write; false when the
  // write failed (the changes stay in memory for the next try).
  static bool Save();

  static std::string FilePath();
  // Drops unsaved changes and reads the file again.
  static void Reload();
};

}  // namespace platform
