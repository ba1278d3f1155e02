/*
 * Translates the save code's cloud calls into CloudServices calls, and the platform's statuses,
 * times and game records back into the save code's types. Open keeps the service's handle in
 * opened_ under the game's name; Read, Commit and Delete look it up there, so a successful Open
 * must come first. The services are fetched anew on each call. Without an engine, calls that take
 * a callback report failure through it, and the others do nothing or return an empty answer.
 */
#include "state/PlatformCloudGate.h"

#include "platform/core/World.h"

namespace game {

namespace {
using platform::CloudServices;

// The services of the running engine; none before an engine exists.
CloudServices* services() {
  // HasEngine is asked first so that Instance is not reached without an engine; callers must test
  // the result for null.
  return platform::HasEngine() ? &CloudServices::Instance() : nullptr;
}

// Any platform status other than Success becomes Failure, so the save code cannot tell one cause
// from another.
CloudStatus toStatus(platform::CloudStatus s) {
  return s == platform::CloudStatus::Success ? CloudStatus::Success : CloudStatus::Failure;
}

platform::base::TimeSpan toSpan(std::chrono::duration<double> d) { return platform::base::TimeSpan::FromSeconds(d.count()); }

CloudSavedGame toGame(const platform::SavedGame& g) {
  return CloudSavedGame{g.name, g.description, toSpan(g.playedTime)};
}
}  // namespace

void PlatformCloudGate::Activate() {
  if (CloudServices* s = services()) s->Activate();
}

// Without services, done(false) runs before this function returns, so the caller's state must be
// ready for the callback beforehand.
void PlatformCloudGate::Authenticate(std::function<void(bool)> done) {
  if (CloudServices* s = services()) s->Authenticate(std::move(done));
  else done(false);
}

bool PlatformCloudGate::IsAuthenticated() const {
  CloudServices* s = services();
  return s && s->IsSignedIn();
}

std::string PlatformCloudGate::UserName() const {
  CloudServices* s = services();
  return s ? s->DisplayName() : "";
}

void PlatformCloudGate::Open(const std::string& name, std::function<void(CloudStatus, CloudSavedGame)> done) {
  CloudServices* s = services();
  if (!s) return done(CloudStatus::Failure, {});
  // The callback captures this because it writes opened_, so the gate must still exist when the
  // service answers.
  s->OpenSavedGame(name, platform::ConflictPolicy::LongestPlayTime,
                   [this, done](platform::CloudStatus status, const platform::SavedGame& game) {
                     // The key is the name the service returned. A failed open stores nothing and
                     // leaves a handle from an earlier open in place.
                     if (status == platform::CloudStatus::Success) opened_[game.name] = game;
                     done(toStatus(status), toGame(game));
                   });
}

// Only the name of the passed game matters here; its description and played time play no part in
// finding the handle.
void PlatformCloudGate::Read(const CloudSavedGame& game,
                             std::function<void(CloudStatus, std::vector<std::uint8_t>)> done) {
  CloudServices* s = services();
  auto it = opened_.find(game.name);
  if (!s || it == opened_.end()) return done(CloudStatus::Failure, {});
  s->ReadSavedGame(it->second, [done](platform::CloudStatus status, const CloudServices::Bytes& data) {
    done(toStatus(status), data);
  });
}

void PlatformCloudGate::Commit(const CloudSavedGame& game, const std::string& description,
                               platform::base::TimeSpan playedTime, std::vector<std::uint8_t> data,
                               std::function<void(CloudStatus, CloudSavedGame)> done) {
  CloudServices* s = services();
  auto it = opened_.find(game.name);
  // On failure the caller gets its own game record back unchanged, whereas a failed Open without
  // services passes a default one.
  if (!s || it == opened_.end()) return done(CloudStatus::Failure, game);
  platform::SavedGameUpdate update;
  update.description = description;
  // Both types are bridged through seconds: a span of one and a half minutes becomes a duration of
  // 90.0.
  update.playedTime = std::chrono::duration<double>(playedTime.TotalSeconds());
  s->CommitSavedGame(it->second, update, data,
                     [done](platform::CloudStatus status, const platform::SavedGame& saved) {
                       done(toStatus(status), toGame(saved));
                     });
}

void PlatformCloudGate::Delete(const CloudSavedGame& game) {
  CloudServices* s = services();
  auto it = opened_.find(game.name);
  if (s && it != opened_.end()) s->DeleteSavedGame(it->second);
}

// The progress argument is ignored and each report unlocks the achievement, so call this only once
// it has been earned.
void PlatformCloudGate::ReportProgress(const std::string& achievementId, double) {
  if (CloudServices* s = services()) s->UnlockAchievement(achievementId);
}
void PlatformCloudGate::IncrementAchievement(const std::string& achievementId, int steps) {
  if (CloudServices* s = services()) s->IncrementAchievement(achievementId, steps);
}
// The service takes the leaderboard first and the score second, the reverse of this interface.
void PlatformCloudGate::ReportScore(std::int64_t score, const std::string& leaderboardId) {
  if (CloudServices* s = services()) s->PostScore(leaderboardId, score);
}
void PlatformCloudGate::ShowAllLeaderboards() {
  if (CloudServices* s = services()) s->ShowAllLeaderboards();
}
void PlatformCloudGate::ShowLeaderboard() {
  if (CloudServices* s = services()) s->ShowLeaderboard("");
}
void PlatformCloudGate::ShowAchievements() {
  if (CloudServices* s = services()) s->ShowAchievements();
}

}  // namespace game
