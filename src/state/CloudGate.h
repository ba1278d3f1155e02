// What the save code asks of the cloud game services: sign-in, one saved game
// by name (open, read, commit, delete), achievements, leaderboards and their
// views. Answers arrive on the game thread on a later frame.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/DateTime.h"

namespace game {

enum class CloudStatus { Success, Failure };

// A saved game as the services describe it.
struct CloudSavedGame {
  std::string name;
  std::string description;
  platform::base::TimeSpan playedTime;
};

class CloudGate {
 public:
  virtual ~CloudGate() = default;
  virtual void Activate() = 0;
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual std::string UserName() const = 0;

  // Network-only reading, longest-play-time conflict resolution.
  virtual void Open(const std::string& name, std::function<void(CloudStatus, CloudSavedGame)> done) = 0;
  virtual void Read(const CloudSavedGame& game, std::function<void(CloudStatus, std::vector<std::uint8_t>)> done) = 0;
  virtual void Commit(const CloudSavedGame& game, const std::string& description, platform::base::TimeSpan playedTime,
                      std::vector<std::uint8_t> data, std::function<void(CloudStatus, CloudSavedGame)> done) = 0;
  virtual void Delete(const CloudSavedGame& game) = 0;

  virtual void ReportProgress(const std::string& achievementId, double progress) = 0;
  virtual void IncrementAchievement(const std::string& achievementId, int steps) = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId) = 0;
  virtual void ShowAllLeaderboards() = 0;
  virtual void ShowLeaderboard() = 0;
  virtual void ShowAchievements() = 0;
};

}  // namespace game
