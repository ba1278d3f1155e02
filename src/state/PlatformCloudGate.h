// The save code's view of the platform's cloud game services.
#pragma once
#include <map>

#include "platform/services/CloudServices.h"
#include "state/CloudGate.h"

namespace game {

// Handles belong to the gate object, so use the same gate to open a game and then to read, commit
// or delete it; another gate would not find the handle.
class PlatformCloudGate : public CloudGate {
 public:
  void Activate() override;
  void Authenticate(std::function<void(bool)> done) override;
  bool IsAuthenticated() const override;
  std::string UserName() const override;

  // Opening a name again with success replaces its stored handle, which later calls then use.
  void Open(const std::string& name, std::function<void(CloudStatus, CloudSavedGame)> done) override;
  void Read(const CloudSavedGame& game, std::function<void(CloudStatus, std::vector<std::uint8_t>)> done) override;
  // The data is passed by value, so the caller may reuse its own buffer afterwards.
  void Commit(const CloudSavedGame& game, const std::string& description, platform::base::TimeSpan playedTime,
              std::vector<std::uint8_t> data, std::function<void(CloudStatus, CloudSavedGame)> done) override;
  // Has no callback, so the caller is not told whether anything was deleted.
  void Delete(const CloudSavedGame& game) override;

  void ReportProgress(const std::string& achievementId, double progress) override;
  void IncrementAchievement(const std::string& achievementId, int steps) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId) override;
  void ShowAllLeaderboards() override;
  void ShowLeaderboard() override;
  void ShowAchievements() override;

 private:
  // The services' handle of each saved game last opened, by name.
  std::map<std::string, platform::SavedGame> opened_;
};

}  // namespace game
