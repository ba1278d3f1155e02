// The bundled game scene exercises the engine layer's systems: animators with
// clip events, the legacy clip player, tweens and sound, visible in the run's log.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include "app/Program.h"

namespace {

namespace fs = std::filesystem;

std::string runBundled(float seconds) {
  fs::path dir = fs::temp_directory_path() / ("hc-demo-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::ostringstream out, err;
  int code = app::RunProgram({"--seconds", std::to_string(seconds), "--seed", "3", "--data-dir",
                              (dir / "data").string(), "--cloud-dir", (dir / "cloud").string()},
                             out, err);
  fs::remove_all(dir);
  EXPECT_EQ(code, 0) << err.str();
  return out.str();
}

TEST(EngineDemoScenario, AnimationEventsAndTweensRunInTheGameScene) {
  std::string log = runBundled(6);
  for (const char* line : {"DemoRobot: footstep 0", "DemoRobot: footstep 1", "DemoProp: anim beat",
                           "DemoRobot: demo tween done", "DemoProp: demo tween done",
                           "Sound \"Demo_Loop\" on Speaker"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

}  // namespace
