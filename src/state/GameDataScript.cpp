// The hub's store-level operations, play-time clock and lifecycle.
#include "state/GameDataScript.h"

#include "platform/base/StringUtil.h"
#include "platform/base/Utf.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "state/GameFileManager.h"

namespace game {

using platform::Log;
using platform::base::DateTime;
using platform::base::TimeSpan;

namespace {
// Both restart paths load this scene index, so it has to follow the build's scene order.
constexpr int kGameScene = 1;

platform::Routine LoadGameSceneAfter(float seconds) {
  co_await platform::Wait(seconds);
  platform::SceneManager::LoadScene(kGameScene);
}
}  // namespace

int GameDataScript::GetDataLength() {
  int n = playerData.GetLength();
  Log::Info("GetDataLength " + std::to_string(n));
  return n;
}

// The time stamp and play time go into the store first, because the local file is written from the
// store and would otherwise carry the values of the previous commit. The push comes last, since
// its messages depend on the local result.
void GameDataScript::SavePlayerDataCommit(std::function<void(bool pushed)> pushed) {
  SetSavedTimeStamp(DateTime::Now());
  SetTotalPlaytime(GetTotalPlayTime());
  GameFileManager& files = GameFileManager::Instance();
  files.SaveGameToLocalFile();  // its result shapes the push's messages
  files.OpenSavedGameForWritting(playerDataFileName, std::move(pushed));
}

// With no save file the store keeps what it holds. The loading state is reset before the read so
// that a repeated load starts afresh.
void GameDataScript::LoadGameData() {
  GameFileManager& files = GameFileManager::Instance();
  if (!files.CheckSaveFileExist()) return;
  files.ResetFileLoading();
  files.LoadGameFromFile();
}

void GameDataScript::DeleteLocalData() { GameFileManager::Instance().DeleteLocalSaveFile(); }
void GameDataScript::DeleteBackupData() { GameFileManager::Instance().DeleteAllBackup(); }

void GameDataScript::DeleteCloudData() {
  if (platform::Application::isEditor()) return;
  GameFileManager::Instance().DeleteGameData(playerDataFileName);
}

// The store is replaced by an empty one at once rather than dropped: nothing
// that runs before the new game starts may find the hub without a store.
void GameDataScript::DeletePlayerCache() { playerData = PlayerData(); }

// The raised isReloading flag makes A_CloudSystem::Awake call LoadGameData in the new scene. The
// store therefore stays empty only if no save file is found there, so a true new game needs the
// local save deleted beforehand.
void GameDataScript::ResetToNewGame() {
  playerData = PlayerData();
  isGamePaused = isSaving = isDeletingAllData = false;
  isReloading = true;
  inCombatCount = 0;
  platform::SceneManager::LoadScene(kGameScene);
}

// The store is not emptied here; the save is read over it once the scene comes up with isReloading
// set. The time scale is static engine state, so a pause would otherwise outlast the reload.
void GameDataScript::ReloadLastSavePoint() {
  platform::Time::setTimeScale(1);
  isReloading = true;
  isGamePaused = isSaving = false;
  inCombatCount = 0;
  platform::StartOwnerlessRoutine(LoadGameSceneAfter(0.3f));
}

void GameDataScript::ResetAllState() {
  isGamePaused = isSaving = isReloading = isDeletingAllData = disableSPbulletImmunities = false;
  bossCombatMode = inCombatCount = 0;
  activeCollisionType = platform::CollisionDetectionMode::ContinuousDynamic;
  sudoUser = "user.willow";
  saveTime = DateTime();
  savedTotalSessionTime = TimeSpan();
  // Without a start time GetTotalPlayTime falls back to the stored total instead of counting from
  // a stale session.
  gameSessionStartTime.reset();
  playerData = PlayerData();
}

// Has to run after the save is loaded, because the base comes from the store. A_CloudSystem keeps
// that order by loading in Awake and calling this in Start.
void GameDataScript::InitialilzeGameSession() {
  gameSessionStartTime = DateTime::Now();
  savedTotalSessionTime = GetSavedTotalPlaytime();
}

// The base stays fixed for the whole session, so repeated commits do not count time twice: with a
// base of 01:00:00, commits after 10 and 20 minutes store 01:10:00 and 01:20:00.
TimeSpan GameDataScript::GetTotalPlayTime() {
  if (!gameSessionStartTime) return GetSavedTotalPlaytime();
  return savedTotalSessionTime + (DateTime::Now() - *gameSessionStartTime);
}

void GameDataScript::SetSavedTimeStamp(DateTime time) {
  saveTime = time;
  playerData.SaveString("TimeSaved", DateTimeToString(time));
}

void GameDataScript::SetTotalPlaytime(TimeSpan span) { playerData.SaveString("TotalPlaytime", TimeSpanToString(span)); }

DateTime GameDataScript::GetSavedTimeStamp() { return StringToDateTime(playerData.GetString("TimeSaved", zeroDateTime)); }

TimeSpan GameDataScript::GetSavedTotalPlaytime() {
  std::string text = playerData.GetString("TotalPlaytime", zeroPlayTime);
  Log::Info("GetSavedTotalPlaytime: " + text);
  return StringToTimeSpan(text);
}

DateTime GameDataScript::StringToDateTime(std::string_view text) { return DateTime::Parse(text).value_or(DateTime()); }

TimeSpan GameDataScript::StringToTimeSpan(std::string_view text) { return TimeSpan::Parse(text).value_or(TimeSpan()); }

// Trailing separators are stripped after joining, so empty texts at the end are lost: {"a", "b",
// ""} with a comma gives "a,b". Empty texts in the middle survive.
std::vector<std::uint8_t> GameDataScript::GetByteArray(const std::vector<std::string>& texts, char separator) {
  std::string joined;
  for (const std::string& t : texts) {
    joined += t;
    joined += separator;
  }
  while (!joined.empty() && joined.back() == separator) joined.pop_back();
  return GetByteArray(joined);
}

std::vector<std::uint8_t> GameDataScript::GetByteArray(std::string_view text) { return {text.begin(), text.end()}; }

// Splitting and joining with the same separator leaves the line as it was, except that separators
// at its end are dropped.
std::vector<std::uint8_t> GameDataScript::GetByteArray(std::string_view line, char separator) {
  return GetByteArray(platform::base::Split(line, separator), separator);
}

std::vector<std::string> GameDataScript::GetStringArray(const std::vector<std::uint8_t>& bytes, char separator) {
  return platform::base::Split(GetString(bytes), separator);
}

std::string GameDataScript::GetString(const std::vector<std::uint8_t>& bytes) {
  return platform::base::DecodeUtf8(platform::base::ByteView(bytes));
}

}  // namespace game
