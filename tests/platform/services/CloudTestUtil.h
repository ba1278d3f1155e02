// Fixture of the cloud stand-in tests: an engine, an account folder, and helpers
// that make a request, run frames until its answer and note the frame it came in.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "ServicesTestUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/CloudServices.h"
#include "support/EngineTest.h"

namespace platform::testing {

template <class T>
struct Answer {
  bool arrived = false;
  int askedIn = 0;  // last frame run before the request
  int frame = 0;    // frame the answer came in
  T value{};
};

struct SavedGameAnswer {
  CloudStatus status = CloudStatus::Failed;
  SavedGame game;
};

class CloudTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    guard.set("cloudDir", cloud.path());
    Log::Clear();
  }

  Engine& engine() { return *session_; }
  // A new engine: a new run of the program, signed out, against the same account.
  void newSession() {
    session_.reset();
    session_ = std::make_unique<Engine>();
  }
  CloudServices& services() { return CloudServices::Instance(); }
  int frame() { return engine().time().frameCount; }

  // Runs frames until the answer arrives, at most `limit`.
  template <class T>
  Answer<T>& await(Answer<T>& a, int limit = 30) {
    for (int i = 0; i < limit && !a.arrived; ++i) engine().Frame();
    return a;
  }
  template <class T>
  auto recorder(Answer<T>& a) {
    a.askedIn = frame();
    return [this, &a](T v) {
      EXPECT_FALSE(a.arrived) << "answered twice";
      a.arrived = true;
      a.frame = frame();
      a.value = std::move(v);
    };
  }

  Answer<bool> signIn() {
    services().Activate();
    Answer<bool> a;
    services().Authenticate(recorder(a));
    return await(a);
  }

  SavedGameAnswer open(const std::string& name, ConflictPolicy policy = ConflictPolicy::LongestPlayTime) {
    Answer<SavedGameAnswer> a;
    auto rec = recorder(a);
    services().OpenSavedGame(name, policy, [rec](CloudStatus s, const SavedGame& g) mutable { rec({s, g}); });
    return await(a).value;
  }

  SavedGameAnswer commit(const SavedGame& game, const std::string& data, std::optional<std::string> description,
                         std::optional<double> playedSeconds) {
    SavedGameUpdate update;
    update.description = std::move(description);
    if (playedSeconds) update.playedTime = std::chrono::duration<double>(*playedSeconds);
    Answer<SavedGameAnswer> a;
    auto rec = recorder(a);
    services().CommitSavedGame(game, update, CloudServices::Bytes(data.begin(), data.end()),
                               [rec](CloudStatus s, const SavedGame& g) mutable { rec({s, g}); });
    return await(a).value;
  }

  std::pair<CloudStatus, std::string> read(const SavedGame& game) {
    Answer<std::pair<CloudStatus, std::string>> a;
    auto rec = recorder(a);
    services().ReadSavedGame(game, [rec](CloudStatus s, const CloudServices::Bytes& b) mutable {
      rec({s, std::string(b.begin(), b.end())});
    });
    return await(a).value;
  }

  CloudStatus remove(const SavedGame& game) {
    Answer<CloudStatus> a;
    services().DeleteSavedGame(game, recorder(a));
    return await(a).value;
  }

  // Opens `name` and commits `data` to it; the saved game as committed.
  SavedGame store(const std::string& name, const std::string& data, const std::string& description,
                  double playedSeconds) {
    auto opened = open(name);
    EXPECT_EQ(opened.status, CloudStatus::Success);
    auto done = commit(opened.game, data, description, playedSeconds);
    EXPECT_EQ(done.status, CloudStatus::Success);
    return done.game;
  }

  std::string recordDir(const std::string& name) const { return cloud.path() + "/saves/" + name; }

  std::unique_ptr<Engine> session_ = std::make_unique<Engine>();
  ScratchDir cloud;
  SettingsGuard guard;
};

}  // namespace platform::testing
