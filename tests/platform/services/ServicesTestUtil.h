// Shared fixtures of the services tests: a scratch folder and restored settings.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include "platform/core/ProjectSettings.h"
#include "platform/services/Files.h"

namespace platform::testing {

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hc-services-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Names in the folder, for spotting left-over temporary files.
  std::set<std::string> entries() const {
    std::set<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(path_)) out.insert(e.path().filename().string());
    return out;
  }

 private:
  std::string path_;
};

// Puts the project settings and the file fault hook back as they were.
class SettingsGuard {
 public:
  SettingsGuard() : saved_(ProjectSettings::current().settings) {}
  ~SettingsGuard() {
    ProjectSettings::current().settings = saved_;
    File::SetFaultHook({});
  }
  SettingsGuard(const SettingsGuard&) = delete;
  SettingsGuard& operator=(const SettingsGuard&) = delete;
  void set(const std::string& key, const std::string& value) { ProjectSettings::current().settings[key] = value; }

 private:
  std::map<std::string, std::string> saved_;
};

}  // namespace platform::testing
