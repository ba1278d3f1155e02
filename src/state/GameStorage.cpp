#include "state/GameStorage.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace game {

namespace fs = std::filesystem;

bool GameStorage::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> GameStorage::ReadAllText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

bool GameStorage::WriteAllText(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      platform::Log::Error("Cannot write " + path);
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    platform::Log::Error("Cannot write " + path + ": " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool GameStorage::Copy(const std::string& from, const std::string& to) {
  std::optional<std::string> text = ReadAllText(from);
  return text && WriteAllText(to, *text);
}

bool GameStorage::Delete(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  return !Exists(path);
}

namespace {
std::map<std::string, std::string>& prefs() {
  static std::map<std::string, std::string> p;
  return p;
}
}  // namespace

std::string GameStorage::GetPreference(const std::string& key, const std::string& fallback) {
  auto it = prefs().find(key);
  return it == prefs().end() ? fallback : it->second;
}

void GameStorage::SetPreference(const std::string& key, const std::string& value) { prefs()[key] = value; }

bool GameStorage::SavePreferences() { return true; }

}  // namespace game
