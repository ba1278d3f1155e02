// The file side of the file and cloud manager: paths, the corruption test,
// the restore from backups, loading, saving with rotation, deleting.
#include "state/GameFileManager.h"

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
using Display = GameDataScript::ConsoleDisplayType;

namespace {
std::unique_ptr<GameFileManager>& instanceSlot() {
  static std::unique_ptr<GameFileManager> instance;
  return instance;
}

std::string dataFolderPath(const std::string& name) { return platform::Application::persistentDataPath() + "/" + name; }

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

std::optional<std::string> GameFileManager::ReadGoodSave(const std::string& file) const {
  std::optional<std::string> content = platform::File::ReadAllText(file);
  if (!content) return std::nullopt;
  std::string text;
  if (!DESEncryption().TryDecrypt(*content, keyWord, text)) return std::nullopt;
  if (platform::base::ContainsReplacementChar(text)) return std::nullopt;
  return text;
}

bool GameFileManager::CheckFileNotCorrupt(const std::string& file) const { return ReadGoodSave(file).has_value(); }

bool GameFileManager::UseBackupIfExist(const std::string& b0, const std::string& b1, const std::string& b2) {
  for (const std::string* backup : {&b0, &b1, &b2}) {
    if (!platform::File::Exists(*backup) || !CheckFileNotCorrupt(*backup)) continue;
    if (platform::File::Copy(*backup, GetMainSaveFile(), true)) return true;
    Log::Error(">>> Backup could not be restored: " + *backup);
  }
  return false;
}

bool GameFileManager::CheckSaveFileExist() {
  std::string save = GetMainSaveFile();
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
  std::string save = GetMainSaveFile();
  if (!platform::File::Exists(save)) {
    Log::Error(">>> Game File not found: " + save);
    PlayerStatsManager::ConsoleText("Game File not found.");
    return;
  }
  std::optional<std::string> text = ReadGoodSave(save);
  if (!text) {
    PlayerStatsManager::ConsoleText("LoadGameFromFile Fail, Corrupted");
    return;
  }
  GameDataScript::LoadSavedData(*text);
  baseSaveTime_ = GameDataScript::GetSavedTimeStamp();
  PlayerStatsManager::ConsoleText("LoadGameFromFile Success");
  isFileLoaded = true;
}

void GameFileManager::LoadGameFromData(const std::vector<std::uint8_t>& byteData) {
  if (isFileLoaded) return;
  std::string text;
  if (!DESEncryption().TryDecrypt(GameDataScript::GetString(byteData), keyWord, text)) return;
  if (platform::base::ContainsReplacementChar(text)) return;
  GameDataScript::LoadSavedData(text);
  baseSaveTime_ = GameDataScript::GetSavedTimeStamp();
  isFileLoaded = true;
}

std::optional<std::string> GameFileManager::GetEncryptedSaveData() const {
  return DESEncryption().Encrypt(GameDataScript::GetAllPlayerDataString(), keyWord);
}

bool GameFileManager::SaveGameToLocalFile() {
  std::string save = GetMainSaveFile();
  std::optional<std::string> content = GetEncryptedSaveData();
  if (!content) {
    Log::Error(">>> Game Save Failed: " + save);
    PauseGameTerminal::ConsoleText("Game Save Failed", Display::SYSTEM);
    return false;
  }
  if (platform::File::Exists(GetBackUpFile(1))) platform::File::Copy(GetBackUpFile(1), GetBackUpFile(2), true);
  if (platform::File::Exists(save)) platform::File::Copy(save, GetBackUpFile(1), true);
  if (!platform::File::WriteAllText(save, *content)) {
    Log::Error(">>> Game Save Failed: " + save);
    PauseGameTerminal::ConsoleText("Game Save Failed", Display::SYSTEM);
    return false;
  }
  Log::Info(">>> Game Saved: " + save);
  PauseGameTerminal::ConsoleText("Game Saved", Display::SYSTEM);
  // Backup 0 is the save file's content; written from memory rather than read back.
  if (!platform::File::WriteAllText(GetBackUpFile(0), *content)) Log::Error(">>> Backup not written: " + GetBackUpFile(0));
  if (platform::Application::isEditor()) SaveGameToLocalFileNoEncryption();
  return true;
}

bool GameFileManager::SaveGameToLocalFileNoEncryption() {
  return platform::File::WriteAllText(GetMainSaveFile() + ".NOENC.txt", GameDataScript::GetAllPlayerDataString());
}

bool GameFileManager::CreateBlankSaveFile() { return platform::File::WriteAllText(GetMainSaveFile(), ""); }

bool GameFileManager::CreateLocalSaveBackup(const std::string& sourceFile, const std::string& destinationFile) {
  return platform::File::Exists(sourceFile) && platform::File::Copy(sourceFile, destinationFile, true);
}

void GameFileManager::DeleteLocalSaveFile() {
  std::string save = GetMainSaveFile();
  platform::File::Delete(save);
  if (!platform::File::Exists(save)) PlayerStatsManager::ConsoleText("Local Save Deleted!", 0.5f);
}

void GameFileManager::DeleteAllBackup() {
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    std::string backup = GetBackUpFile(i);
    if (platform::File::Exists(backup) && platform::File::Delete(backup)) ++count;
  }
  PlayerStatsManager::ConsoleText(std::to_string(count) + " Backup Deleted!", 0.5f);
}

}  // namespace game
