// The base of engine-layer tests: what the engine keeps for the whole process
// put back to program start before and after each test, so no test depends on
// the ones that ran before it in the same process.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/base/DateTime.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"

namespace testsupport {

// The seed every test starts from, so random draws repeat run to run.
inline constexpr unsigned kTestSeed = 1;

// The bundled assets, the default data folder and project settings, an empty
// log, the test seed, the real clock, no file faults and the application flags
// of a fresh start.
inline void ResetEngineState() {
  platform::Application::setAssetsPath(HC_SOURCE_ASSETS);
  platform::Application::setPersistentDataPath("");
  platform::Application::setIsEditor(false);
  platform::Application::setInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  platform::Application::setTargetFrameRate(-1);
  platform::Application::setVSyncCount(1);
  platform::Application::resetQuit();
  platform::ProjectSettings::current().reset();
  platform::base::DateTime::SetNowOverride(std::nullopt);
  platform::File::SetFaultHook({});
  platform::Log::Clear();
  platform::Random::InitState(kTestSeed);
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { ResetEngineState(); }
  ~EngineTest() override { ResetEngineState(); }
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
