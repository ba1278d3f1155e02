// The base of game tests: everything the process shares put back to program
// start before and after each test, and scoped overrides that undo themselves.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "body/DamagedFillColor.h"
#include "body/LimbsCollection.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "state/GameStateReset.h"
#include "weapons/WeaponsCollection.h"
#include "world/AudioTools.h"
#include "world/DayNightCycle.h"

namespace testsupport {

// The seed every test starts from, so random draws repeat run to run.
inline constexpr unsigned kTestSeed = 1;

// The bundled assets, an empty log, the test seed, the game's static state
// and the catalogue handles back to program start.
inline void ResetProcessState() {
  platform::Application::setAssetsPath(HC_SOURCE_ASSETS);
  platform::Log::Clear();
  platform::Random::InitState(kTestSeed);
  game::ResetGameState();
  game::LimbsCollection::collection = nullptr;
  game::WeaponsCollection::collection = nullptr;
  game::DayNightCycle::instance = nullptr;
  game::DamagedFillColor::materialCollection = nullptr;
  game::AudioTools::listenerPosition = nullptr;
}

class GameTest : public ::testing::Test {
 protected:
  GameTest() { ResetProcessState(); }
  ~GameTest() override { ResetProcessState(); }
};

// Another assets folder for one scope.
class ScopedAssetsPath {
 public:
  explicit ScopedAssetsPath(std::string path) : previous_(platform::Application::assetsPath()) {
    platform::Application::setAssetsPath(std::move(path));
  }
  ~ScopedAssetsPath() { platform::Application::setAssetsPath(previous_); }
  ScopedAssetsPath(const ScopedAssetsPath&) = delete;
  ScopedAssetsPath& operator=(const ScopedAssetsPath&) = delete;

 private:
  std::string previous_;
};

// Another time scale of the current engine for one scope.
class ScopedTimeScale {
 public:
  explicit ScopedTimeScale(float scale) : previous_(platform::Time::timeScale()) {
    platform::Time::setTimeScale(scale);
  }
  ~ScopedTimeScale() {
    if (platform::HasEngine()) platform::Time::setTimeScale(previous_);
  }
  ScopedTimeScale(const ScopedTimeScale&) = delete;
  ScopedTimeScale& operator=(const ScopedTimeScale&) = delete;

 private:
  float previous_;
};

}  // namespace testsupport
