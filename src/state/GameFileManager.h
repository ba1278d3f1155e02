// The one file and cloud manager: the save file and its three backups (the
// corruption test, the restore, load, save with rotation, delete) and the
// cloud side (sign-in, opening and reconciling the cloud save, the first cloud
// save, the push after each commit, delete, achievements and leaderboards).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/DateTime.h"
#include "platform/core/Routine.h"
#include "state/CloudGate.h"

namespace game {

class GameFileManager {
 public:
  static GameFileManager& Instance();
  // A fresh manager (tests, a new run): the pass phrase is read again from the settings.
  static void ResetInstance();

  std::string keyWord;  // pass phrase, from the "keyWord" setting
  bool isFileLoaded = false;
  bool hasSaveGame = false;
  bool mAuthenticating = false;
  std::map<std::string, bool> mUnlockedAchievements;
  std::map<std::string, int> mPendingIncrements;
  int mHighestPostedScore = 0;

  // The services this manager talks to; none means signed out for good.
  void SetCloud(std::unique_ptr<CloudGate> cloud);

  // File side.
  std::string GetMainSaveFile() const;
  std::string GetBackUpFile(int index) const;
  bool CheckFileNotCorrupt(const std::string& file) const;
  bool UseBackupIfExist(const std::string& backupFile0, const std::string& backupFile1,
                        const std::string& backupFile2);
  bool CheckSaveFileExist();
  void ResetFileLoading() { isFileLoaded = false; }
  void LoadGameFromFile();
  // True when the data decrypted cleanly and replaced the store.
  bool LoadGameFromData(const std::vector<std::uint8_t>& byteData);
  // False when the save could not be written; the backups then stay as they were.
  bool SaveGameToLocalFile();
  // Whether the last write of the save file went through.
  bool lastSaveWritten() const { return lastSaveWritten_; }
  // The digest file written beside each save file and backup.
  static std::string DigestFile(const std::string& file) { return file + ".sha256"; }
  // Unreadable saves set aside before anything overwrites them, newest first.
  std::vector<std::string> KeptUnreadableFiles() const;
  static constexpr int kKeptUnreadableFiles = 8;
  bool SaveGameToLocalFileNoEncryption();
  void DeleteLocalSaveFile();
  void DeleteAllBackup();
  std::optional<std::string> GetEncryptedSaveData() const;
  bool CreateBlankSaveFile();
  bool CreateLocalSaveBackup(const std::string& sourceFile, const std::string& destinationFile);

  // Cloud side.
  bool Authenticated() const;
  bool Authenticating() const { return mAuthenticating; }
  // Signs in when needed, then opens and reconciles the cloud save; runs over
  // later frames and calls `finished` when done (at once when already signed in).
  void Authenticate(std::function<void()> finished = {});
  void SetPlayerName();
  void StartNewGame();
  void LoadGameCloudData(const CloudSavedGame& game, std::function<void(bool read)> read = {});
  // `pushed` hears whether the cloud took the commit.
  void OpenSavedGameForWritting(const std::string& filename, std::function<void(bool pushed)> pushed = {});
  void SaveGameToCLoud(const CloudSavedGame& game, std::vector<std::uint8_t> savedData,
                       std::function<void(bool)> written = {});
  std::vector<std::uint8_t> GetEncryptedSaveDataBye() const;
  void DeleteGameData(const std::string& filename);
  bool IsConnectedToNet() const;
  void SignOut() {}

  // Leaderboards and achievements.
  void ShowAllLeaderboardUI();
  void ShowLeaderboardUI();
  void ShowLeaderboardUI(const std::string&) {}
  void ShowAchievementsUI();
  void UnlockAchievement(const std::string& achId);
  void IncrementAchievement(const std::string& achId, int steps);
  void FlushAchievements();
  void PostToLeaderboardHighJump(const std::string& leaderboardID, float jumpHeight);
  void PostToLeaderboard(const std::string& leaderboardID, int scoreTime);
  void PostToLeaderboard(const std::string& chapterString, double totalTime);

  // The description's save time, or nothing when it is not a valid description.
  static std::optional<platform::base::DateTime> DescriptionTime(const std::string& description);
  static std::string MakeDescription(platform::base::DateTime saveTime);
  // True once the cloud copy has been compared with the local one in this run.
  bool cloudReconciled() const { return reconciled_; }

 private:
  GameFileManager();
  platform::Routine AuthenticateRoutine();
  void OnCloudSaveOpened(CloudStatus status, const CloudSavedGame& game);
  void Push(const CloudSavedGame& game, std::function<void(bool)> pushed);
  std::optional<std::string> ReadGoodSave(const std::string& file) const;
  // The store text of a save file's content when it is good: it decrypts cleanly
  // and matches the digest beside it, if there is one.
  std::optional<std::string> DecryptSave(const std::string& file, const std::string& content) const;
  bool DigestAccepts(const std::string& file, const std::string& digest) const;
  bool RestoreFrom(const std::string& backup);
  bool WriteSave(const std::string& file, const std::string& content);
  void KeepUnreadable(const std::string& file, const std::string& content);

  std::unique_ptr<CloudGate> cloud_;
  bool authRunning_ = false;
  std::vector<std::function<void()>> pendingFinished_;
  bool reconciled_ = false;
  // The file the next load reads: the save file, or a good backup when
  // something that is not a file stands at the save path.
  std::string loadFile_;
  bool lastSaveWritten_ = true;
  // A cloud copy was found this run that does not open with this pass phrase;
  // it holds a game this run never saw, so pushes leave it alone.
  bool cloudUnreadable_ = false;
  // A save or a cloud copy was loaded into the store in this run; a store
  // that never was must not push over a cloud copy it has not seen.
  bool storeLoaded_ = false;
};

}  // namespace game
