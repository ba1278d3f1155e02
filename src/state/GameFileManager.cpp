// The file side of the file and cloud manager: paths, the corruption test,
// the restore from backups, loading, saving with rotation, deleting.
#include "state/GameFileManager.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Crypto.h"
#include "platform/base/StringUtil.h"
#include "platform/base/Utf.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/services/Files.h"
#include "state/DESEncryption.h"
#include "state/GameDataScript.h"
#include "state/PlatformCloudGate.h"
#include "state/SaveDataInit.h"
#include "terminal/PauseGameTerminal.h"
#include "terminal/PlayGameTerminal.h"
#include "terminal/PlayerStatsManager.h"

namespace game {

using platform::Log;
using platform::base::DateTime;
using Display = GameDataScript::ConsoleDisplayType;

namespace {
std::unique_ptr<GameFileManager>& instanceSlot() {
  static std::unique_ptr<GameFileManager> instance;
  return instance;
}

std::string dataFolderPath(const std::string& name) { return platform::Application::persistentDataPath() + "/" + name; }

std::string fileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Marks a copy of an unreadable save set aside: "<file name>.corrupt-<time>".
constexpr const char* kKeptMark = ".corrupt-";
constexpr std::size_t kStampLength = 15;  // yyyyMMdd-HHmmss

void tell(const std::string& boot, const std::string& title, const std::string& log, bool error) {
  SaveDataInit::ConsoleText(boot);
  PlayGameTerminal::ConsoleText(title, Display::SYSTEM);
  if (error) Log::Error(log);
  else Log::Info(log);
}
}  // namespace

GameFileManager::GameFileManager()
    : keyWord(platform::ProjectSettings::current().getString("keyWord", "")),
      cloud_(std::make_unique<PlatformCloudGate>()) {
  if (keyWord.empty()) Log::Error("No pass phrase is configured (setting keyWord): the game cannot be saved");
}

GameFileManager& GameFileManager::Instance() {
  auto& slot = instanceSlot();
  if (!slot) slot.reset(new GameFileManager());
  return *slot;
}

void GameFileManager::ResetInstance() { instanceSlot().reset(); }

void GameFileManager::SetCloud(std::unique_ptr<CloudGate> cloud) { cloud_ = std::move(cloud); }

std::string GameFileManager::GetMainSaveFile() const { return dataFolderPath(GameDataScript::playerDataFileName); }

std::string GameFileManager::GetBackUpFile(int index) const {
  const std::string& name = GameDataScript::playerDataFileName;
  return dataFolderPath(name.substr(0, name.find('_')) + "_" + std::to_string(index) + ".bkp");
}

std::optional<std::string> GameFileManager::DecryptSave(const std::string& file, const std::string& content) const {
  // Damage that still decrypts cleanly shows in the digest written beside the
  // file; a file without one (made elsewhere or by an older build) is only decrypted.
  if (platform::File::Exists(DigestFile(file)) && !DigestAccepts(file, platform::base::Sha256Hex(content))) {
    Log::Error(">>> Save file does not match its digest: " + file);
    return std::nullopt;
  }
  std::string text;
  if (!DESEncryption().TryDecrypt(content, keyWord, text)) return std::nullopt;
  if (platform::base::ContainsReplacementChar(text)) return std::nullopt;
  return text;
}

// The digest file holds one digest a line; while a file is being replaced it
// holds the new and the old one.
bool GameFileManager::DigestAccepts(const std::string& file, const std::string& digest) const {
  std::optional<std::string> lines = platform::File::ReadAllText(DigestFile(file));
  if (!lines || digest.empty()) return false;
  for (const std::string& line : platform::base::Split(*lines, '\n'))
    if (line == digest) return true;
  return false;
}

std::optional<std::string> GameFileManager::ReadGoodSave(const std::string& file) const {
  std::optional<std::string> content = platform::File::ReadAllText(file);
  if (!content) return std::nullopt;
  return DecryptSave(file, *content);
}

bool GameFileManager::CheckFileNotCorrupt(const std::string& file) const { return ReadGoodSave(file).has_value(); }

// The digest file first accepts the new content beside the one in place, then
// the file is replaced, then only the new digest is left: a crash at any point
// leaves a file its digest file accepts, and a damaged file is never accepted.
bool GameFileManager::WriteSave(const std::string& file, const std::string& content) {
  const std::string digestFile = DigestFile(file);
  const std::string digest = platform::base::Sha256Hex(content);
  std::string accepted = digest + "\n";
  if (platform::File::Exists(file)) {
    std::optional<std::string> current = platform::File::ReadAllText(file);
    std::string currentDigest = current ? platform::base::Sha256Hex(*current) : "";
    if (currentDigest != digest && platform::File::Exists(digestFile) && DigestAccepts(file, currentDigest))
      accepted += currentDigest + "\n";
  }
  if (digest.empty() || !platform::File::WriteAllText(digestFile, accepted)) {
    // A stale digest would make the new file look damaged; without one it loads as it is.
    if (!platform::File::Delete(digestFile)) {
      Log::Error(">>> Save digest could not be written: " + digestFile);
      return false;
    }
  }
  if (!platform::File::WriteAllText(file, content)) return false;
  if (accepted.size() > digest.size() + 1) platform::File::WriteAllText(digestFile, digest + "\n");
  return true;
}

std::vector<std::string> GameFileManager::KeptUnreadableFiles() const {
  struct Kept {
    std::string stamp;  // "yyyyMMdd-HHmmss"
    int repeat;         // 2, 3, ... for later copies within the same second
    int rank;           // save file first, then backups 0 to 2
    std::string path;
  };
  const std::string folder = platform::Application::persistentDataPath();
  std::vector<std::string> origins = {GetMainSaveFile(), GetBackUpFile(0), GetBackUpFile(1), GetBackUpFile(2)};
  std::vector<Kept> kept;
  for (const std::string& name : platform::File::ListFiles(folder)) {
    for (int rank = 0; rank < 4; ++rank) {
      std::string prefix = fileName(origins[static_cast<std::size_t>(rank)]) + kKeptMark;
      if (name.rfind(prefix, 0) != 0) continue;
      std::string stamp = name.substr(prefix.size());
      std::string repeat = stamp.size() > kStampLength + 1 ? stamp.substr(kStampLength + 1) : "1";
      if (stamp.size() < kStampLength || repeat.size() > 6 || repeat.find_first_not_of("0123456789") != std::string::npos)
        continue;
      kept.push_back({stamp.substr(0, kStampLength), std::stoi(repeat), rank, folder + "/" + name});
    }
  }
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    if (a.repeat != b.repeat) return a.repeat > b.repeat;
    return a.rank < b.rank;
  });
  std::vector<std::string> paths;
  for (const Kept& k : kept) paths.push_back(k.path);
  return paths;
}

void GameFileManager::KeepUnreadable(const std::string& file, const std::string& content) {
  if (content.empty()) return;  // nothing in it to keep
  std::vector<std::string> kept = KeptUnreadableFiles();
  for (const std::string& copy : kept)
    if (platform::File::ReadAllText(copy) == content) return;  // set aside before
  const DateTime now = DateTime::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                now.Minute(), now.Second());
  std::string target = file + kKeptMark + stamp;
  for (int n = 2; platform::File::Exists(target) || platform::File::IsBlocked(target); ++n)
    target = file + kKeptMark + stamp + "-" + std::to_string(n);
  if (!platform::File::WriteAllText(target, content)) {
    Log::Error(">>> Unreadable save could not be kept: " + file);
    return;
  }
  const std::string line = "Unreadable Save Kept: " + fileName(target);
  SaveDataInit::ConsoleText("\n>>> " + line);
  PlayGameTerminal::ConsoleText(line, Display::SYSTEM);
  PauseGameTerminal::ConsoleText(line, Display::SYSTEM);
  Log::Warning(">>> Unreadable save " + file + " kept as " + target);
  kept = KeptUnreadableFiles();
  for (std::size_t i = kKeptUnreadableFiles; i < kept.size(); ++i) platform::File::Delete(kept[i]);
}

// Puts a good backup in the save file's place; with something other than a
// file in the way, the next load reads the backup where it is.
bool GameFileManager::RestoreFrom(const std::string& backup) {
  std::optional<std::string> content = platform::File::ReadAllText(backup);
  if (!content) return false;
  const std::string save = GetMainSaveFile();
  if (platform::File::IsBlocked(save)) {
    loadFile_ = backup;
    return true;
  }
  if (std::optional<std::string> old = platform::File::Exists(save) ? platform::File::ReadAllText(save) : std::nullopt)
    KeepUnreadable(save, *old);
  if (WriteSave(save, *content)) return true;
  Log::Error(">>> Backup could not be restored: " + backup);
  return false;
}

bool GameFileManager::UseBackupIfExist(const std::string& b0, const std::string& b1, const std::string& b2) {
  std::vector<std::string> candidates = {b0, b1, b2};
  // Unreadable saves set aside earlier come last: under the pass phrase they
  // were written with, they are the player's game.
  for (const std::string& kept : KeptUnreadableFiles()) candidates.push_back(kept);
  for (const std::string& backup : candidates) {
    if (!platform::File::Exists(backup) || !CheckFileNotCorrupt(backup)) continue;
    if (RestoreFrom(backup)) {
      if (backup != b0 && backup != b1 && backup != b2) Log::Info(">>> Restored from " + backup);
      return true;
    }
  }
  return false;
}

bool GameFileManager::CheckSaveFileExist() {
  const std::string save = GetMainSaveFile();
  loadFile_ = save;
  if (platform::File::IsBlocked(save)) {
    const std::string line = "Save File Blocked, Not A File...";
    tell("\n>>> " + line, line, ">>> Save file blocked: " + save + " is not a file", true);
  }
  bool exists = platform::File::Exists(save);
  if (exists && CheckFileNotCorrupt(save)) return true;
  if (exists)
    tell("\n>>> Corrupt Local Save File...", "Corrupt Local Save File...", ">>> Corrupt Local Save File...", true);
  if (UseBackupIfExist(GetBackUpFile(0), GetBackUpFile(1), GetBackUpFile(2))) {
    tell("\n>>> Backup Loaded...", "Backup Loaded...", ">>> Backup Loaded...", false);
    return true;
  }
  return false;
}

void GameFileManager::LoadGameFromFile() {
  if (isFileLoaded) return;
  std::string file = loadFile_.empty() ? GetMainSaveFile() : loadFile_;
  if (!platform::File::Exists(file)) {
    Log::Error(">>> Game File not found: " + file);
    PlayerStatsManager::ConsoleText("Game File not found.");
    return;
  }
  std::optional<std::string> text = ReadGoodSave(file);
  if (!text) {
    PlayerStatsManager::ConsoleText("LoadGameFromFile Fail, Corrupted");
    return;
  }
  GameDataScript::LoadSavedData(*text);
  storeLoaded_ = true;
  PlayerStatsManager::ConsoleText("LoadGameFromFile Success");
  isFileLoaded = true;
}

bool GameFileManager::LoadGameFromData(const std::vector<std::uint8_t>& byteData) {
  if (isFileLoaded) return false;
  std::string text;
  if (!DESEncryption().TryDecrypt(GameDataScript::GetString(byteData), keyWord, text)) return false;
  if (platform::base::ContainsReplacementChar(text)) return false;
  GameDataScript::LoadSavedData(text);
  storeLoaded_ = true;
  isFileLoaded = true;
  return true;
}

std::optional<std::string> GameFileManager::GetEncryptedSaveData() const {
  return DESEncryption().Encrypt(GameDataScript::GetAllPlayerDataString(), keyWord);
}

// The save file is written first and the backups only after it succeeded, so
// a failed write leaves every file as it was. The backups then hold the good
// saves before it, newest first; an unreadable file is set aside, never rotated.
bool GameFileManager::SaveGameToLocalFile() {
  const std::string save = GetMainSaveFile();
  lastSaveWritten_ = false;
  std::optional<std::string> content = GetEncryptedSaveData();
  auto failed = [&save] {
    Log::Error(">>> Game Save Failed: " + save);
    PauseGameTerminal::ConsoleText("Game Save Failed", Display::SYSTEM);
    return false;
  };
  if (!content) return failed();
  const bool blocked = platform::File::IsBlocked(save);
  std::vector<std::string> older;  // good saves, newest first, each once
  for (const std::string& file : {save, GetBackUpFile(0), GetBackUpFile(1), GetBackUpFile(2)}) {
    if (!platform::File::Exists(file)) continue;
    std::optional<std::string> bytes = platform::File::ReadAllText(file);
    if (!bytes) continue;
    if (!DecryptSave(file, *bytes)) KeepUnreadable(file, *bytes);
    else if (std::find(older.begin(), older.end(), *bytes) == older.end()) older.push_back(*bytes);
  }
  if (blocked) {
    // Nothing can be written at the save path; backup 0 carries the save.
    Log::Error(">>> Save file blocked: " + save + " is not a file; saving to " + GetBackUpFile(0));
  } else if (!WriteSave(save, *content)) {
    return failed();
  }
  bool rotated = true;
  if (older.size() > 1) rotated = WriteSave(GetBackUpFile(2), older[1]) && rotated;
  if (!older.empty()) rotated = WriteSave(GetBackUpFile(1), older[0]) && rotated;
  if (!WriteSave(GetBackUpFile(0), *content)) {
    if (blocked) return failed();
    rotated = false;
  }
  if (!rotated) Log::Error(">>> Backups not all written after saving " + save);
  Log::Info(">>> Game Saved: " + (blocked ? GetBackUpFile(0) : save));
  PauseGameTerminal::ConsoleText("Game Saved", Display::SYSTEM);
  lastSaveWritten_ = true;
  if (platform::Application::isEditor()) SaveGameToLocalFileNoEncryption();
  return true;
}

bool GameFileManager::SaveGameToLocalFileNoEncryption() {
  return platform::File::WriteAllText(GetMainSaveFile() + ".NOENC.txt", GameDataScript::GetAllPlayerDataString());
}

bool GameFileManager::CreateBlankSaveFile() { return WriteSave(GetMainSaveFile(), ""); }

// Copies with the digest, so the copy checks out where it lands.
bool GameFileManager::CreateLocalSaveBackup(const std::string& sourceFile, const std::string& destinationFile) {
  if (!platform::File::Exists(sourceFile)) return false;
  std::optional<std::string> content = platform::File::ReadAllText(sourceFile);
  return content && WriteSave(destinationFile, *content);
}

void GameFileManager::DeleteLocalSaveFile() {
  std::string save = GetMainSaveFile();
  platform::File::Delete(save);
  platform::File::Delete(DigestFile(save));
  if (!platform::File::Exists(save)) PlayerStatsManager::ConsoleText("Local Save Deleted!", 0.5f);
}

void GameFileManager::DeleteAllBackup() {
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    std::string backup = GetBackUpFile(i);
    if (platform::File::Exists(backup) && platform::File::Delete(backup)) ++count;
    platform::File::Delete(DigestFile(backup));
  }
  PlayerStatsManager::ConsoleText(std::to_string(count) + " Backup Deleted!", 0.5f);
}

}  // namespace game
