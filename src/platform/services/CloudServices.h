// Stand-in for the cloud game services: sign-in, saved games, achievements and
// leaderboards, backed by a folder standing for the remote account (see
// CloudStore.h). Every answer arrives on the game thread at the start of a later
// frame, never inside the call. Requests are carried out when their answer is
// due, in the order they were made; the settings are read at that moment.
//
// Settings (ProjectSettings, overridable with --set key=value):
//   cloudDir             the account folder (the program's --cloud-dir)
//   cloud.offline        true: sign-in answers false, every other request Offline
//                        (the program's --offline); nothing is cached for later
//   cloud.latencyFrames  frames until an answer arrives (default 1, at least 1)
//   cloud.signIn         ok | refuse (answers false) | never (never answers)
//   cloud.fail           comma list of requests that fail with Failed:
//                        open, read, commit, delete, unlock, increment, score
//   cloud.displayName    the signed-in player's name (default "Player")
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "platform/core/EngineModule.h"
#include "platform/services/FrameQueue.h"

namespace platform {

enum class CloudStatus {
  Success,
  Offline,      // cloud.offline
  NotSignedIn,
  BadInput,     // bad name, unopened saved game, negative played time, ...
  Failed,       // cloud.fail, or the account folder could not be written
  CorruptData,  // the account folder holds bad or truncated data
};
const char* CloudStatusName(CloudStatus status);

// Which copy an open keeps when the account holds an unmerged commit of another device.
enum class ConflictPolicy { LongestPlayTime, MostRecentlySaved, KeepCurrent };

struct SavedGame {
  std::string name;
  std::string description;
  std::chrono::duration<double> playedTime{0};
  std::chrono::system_clock::time_point modifiedTime{};
  bool isOpen = false;  // came from a successful open; read, commit and delete need it
};

// Fields left empty keep their current values.
struct SavedGameUpdate {
  std::optional<std::string> description;
  std::optional<std::chrono::duration<double>> playedTime;
};

class CloudServices : public EngineModule {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using SignInCallback = std::function<void(bool signedIn)>;
  using SavedGameCallback = std::function<void(CloudStatus, const SavedGame&)>;
  using ReadCallback = std::function<void(CloudStatus, const Bytes&)>;
  using StatusCallback = std::function<void(CloudStatus)>;
  using DoneCallback = std::function<void(bool ok)>;

  // The current engine's instance.
  static CloudServices& Instance();

  // Makes the services the active social platform; sign-in needs it.
  void Activate();
  bool IsActivated() const { return activated_; }
  void Authenticate(SignInCallback callback);
  bool IsSignedIn() const { return signedIn_; }
  std::string DisplayName() const;  // empty while signed out

  // Opens (or, when the account has none, starts) the saved game `name`.
  void OpenSavedGame(const std::string& name, ConflictPolicy policy, SavedGameCallback callback);
  void ReadSavedGame(const SavedGame& game, ReadCallback callback);
  void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, const Bytes& data,
                       SavedGameCallback callback);
  void DeleteSavedGame(const SavedGame& game, StatusCallback callback = {});

  void UnlockAchievement(const std::string& id, DoneCallback callback = {});
  void IncrementAchievement(const std::string& id, int steps, DoneCallback callback = {});
  void PostScore(const std::string& board, std::int64_t score, DoneCallback callback = {});

  // The views, as log lines; they need a signed-in player.
  void ShowAchievements();
  void ShowLeaderboard(const std::string& board);
  void ShowAllLeaderboards();

  void onFrameBegin() override { queue_.BeginFrame(); }
  std::size_t pendingAnswers() const { return queue_.pending(); }

 private:
  // The checks every account request passes before it runs: online, signed in,
  // a cloud folder set, and not listed in cloud.fail.
  std::optional<CloudStatus> refuse(const char* op) const;
  void post(std::function<void()> answer);
  void changeAchievement(const char* op, const std::string& id, int steps, DoneCallback callback);
  bool viewAvailable(const char* view) const;

  FrameQueue queue_;
  bool activated_ = false;
  bool signedIn_ = false;
};

}  // namespace platform
