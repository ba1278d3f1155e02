// A scripted cloud game service for tests: answers arrive a set number of
// frames later (or never), each operation can be made to fail, and the one
// saved game lives in memory.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "state/CloudGate.h"

namespace testing_state {

// Switches, saved game and counters sit outside FakeCloud, which holds a reference to them. A test
// can therefore flip a failure while an answer is pending and read the counts afterwards.
struct CloudAccount {
  bool signInAnswers = true;
  bool signInSucceeds = true;
  bool openFails = false;
  bool readFails = false;
  bool commitFails = false;
  int latencyFrames = 2;
  std::string userName = "player.one";
  // The saved game.
  std::string description;
  platform::base::TimeSpan playedTime;
  std::vector<std::uint8_t> data;
  // What was asked.
  int opens = 0, reads = 0, commits = 0, deletes = 0;
  std::vector<std::string> calls;
};

class FakeCloud : public game::CloudGate {
 public:
  // The account must outlive this object and any answer still waiting, because delivery reads it
  // through the reference.
  explicit FakeCloud(CloudAccount& account) : a_(account) {}

  void Activate() override { a_.calls.push_back("activate"); }
  void Authenticate(std::function<void(bool)> done) override {
    if (!a_.signInAnswers) return;
    // The flag is set before the callback runs, so a callback that asks IsAuthenticated gets the
    // new answer.
    later([this, done] {
      signedIn_ = a_.signInSucceeds;
      done(signedIn_);
    });
  }
  bool IsAuthenticated() const override { return signedIn_; }
  std::string UserName() const override { return a_.userName; }
  void Open(const std::string& name, std::function<void(game::CloudStatus, game::CloudSavedGame)> done) override {
    ++a_.opens;
    // The name and callback are captured by value because the call has returned by the time the
    // answer is due. The request is counted at once, but openFails is read at delivery.
    later([this, name, done] {
      if (a_.openFails) return done(game::CloudStatus::Failure, {});
      done(game::CloudStatus::Success, game::CloudSavedGame{name, a_.description, a_.playedTime});
    });
  }
  void Read(const game::CloudSavedGame&,
            std::function<void(game::CloudStatus, std::vector<std::uint8_t>)> done) override {
    ++a_.reads;
    later([this, done] {
      if (a_.readFails) return done(game::CloudStatus::Failure, {});
      done(game::CloudStatus::Success, a_.data);
    });
  }
  void Commit(const game::CloudSavedGame& game, const std::string& description, platform::base::TimeSpan playedTime,
              std::vector<std::uint8_t> data,
              std::function<void(game::CloudStatus, game::CloudSavedGame)> done) override {
    ++a_.commits;
    // The account keeps its old saved game until delivery, and a failed commit leaves it
    // unchanged. The bytes are those passed at the call, not later ones.
    later([this, game, description, playedTime, data, done] {
      if (a_.commitFails) return done(game::CloudStatus::Failure, game);
      a_.description = description;
      a_.playedTime = playedTime;
      a_.data = data;
      done(game::CloudStatus::Success, game::CloudSavedGame{game.name, description, playedTime});
    });
  }
  // Takes effect at once, without the frame delay. The played time stays as it was.
  void Delete(const game::CloudSavedGame&) override {
    ++a_.deletes;
    a_.description.clear();
    a_.data.clear();
  }
  void ReportProgress(const std::string& id, double) override { a_.calls.push_back("progress " + id); }
  void IncrementAchievement(const std::string& id, int steps) override {
    a_.calls.push_back("increment " + id + " " + std::to_string(steps));
  }
  void ReportScore(std::int64_t score, const std::string& board) override {
    a_.calls.push_back("score " + std::to_string(score) + " " + board);
  }
  void ShowAllLeaderboards() override { a_.calls.push_back("show all leaderboards"); }
  void ShowLeaderboard() override { a_.calls.push_back("show leaderboard"); }
  void ShowAchievements() override { a_.calls.push_back("show achievements"); }

 private:
  // The function is taken by value so that it lives in the coroutine across the waits; a reference
  // could dangle after the first one. With 2 frames it waits twice and then calls.
  static platform::Routine deliver(int frames, std::function<void()> fn) {
    for (int i = 0; i < frames; ++i) co_await platform::NextFrame();
    fn();
  }
  // Answers arrive only while the current engine keeps advancing frames, so a test must run it to
  // see them.
  void later(std::function<void()> fn) {
    platform::Engine::current().routines().start(nullptr, deliver(a_.latencyFrames, std::move(fn)));
  }

  CloudAccount& a_;
  bool signedIn_ = false;
};

}  // namespace testing_state
