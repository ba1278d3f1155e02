/*
 * Forwards file calls to platform::File and preference calls to platform::PlayerPrefs, keeping no
 * state of its own.
 */
#include "state/GameStorage.h"

#include "platform/services/Files.h"
#include "platform/services/PlayerPrefs.h"

namespace game {

bool GameStorage::Exists(const std::string& path) { return platform::File::Exists(path); }
// An empty optional is distinct from an optional holding empty text, so test the optional before
// using the string.
std::optional<std::string> GameStorage::ReadAllText(const std::string& path) { return platform::File::ReadAllText(path); }
bool GameStorage::WriteAllText(const std::string& path, const std::string& text) {
  return platform::File::WriteAllText(path, text);
}
bool GameStorage::Copy(const std::string& from, const std::string& to) { return platform::File::Copy(from, to, true); }
bool GameStorage::Delete(const std::string& path) { return platform::File::Delete(path); }

std::string GameStorage::GetPreference(const std::string& key, const std::string& fallback) {
  return platform::PlayerPrefs::GetString(key, fallback);
}
// Gives no result and does not call SavePreferences; that separate call is the one that reports
// success.
void GameStorage::SetPreference(const std::string& key, const std::string& value) {
  platform::PlayerPrefs::SetString(key, value);
}
bool GameStorage::SavePreferences() { return platform::PlayerPrefs::Save(); }

}  // namespace game
