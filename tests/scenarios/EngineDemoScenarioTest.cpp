// The bundled game scene keeps two small engine showcases beside the game:
// physics (a crate that falls and rests, a bullet that ends its emitter) and
// navigation (an agent walking round a wall), visible in the run's log and
// final dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include "app/Program.h"
#include "support/GameTest.h"
#include "support/Json.h"

namespace {

namespace fs = std::filesystem;

class EngineDemoScenario : public testsupport::GameTest {
 protected:
  static void SetUpTestSuite() {
    fs::path dir = fs::temp_directory_path() / ("hc-demo-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::ostringstream out, err;
    // Debug level: the sounds played are engine traces.
    int code = app::RunProgram({"--seconds", "15", "--seed", "3", "--log-level", "debug", "--data-dir",
                                (dir / "data").string(),
                                "--cloud-dir", (dir / "cloud").string(), "--dump",
                                (dir / "dump.json").string()},
                               out, err);
    ASSERT_EQ(code, 0) << err.str();
    log_ = out.str();
    std::ifstream in(dir / "dump.json");
    testsupport::Json dump = testsupport::Json::parse(in);
    for (auto& o : dump["objects"]) objects_[o["path"].get<std::string>()] = o;
    fs::remove_all(dir);
  }
  static bool logged(const std::string& line) { return log_.find(line) != std::string::npos; }
  static std::string log_;
  static std::map<std::string, testsupport::Json> objects_;
};
std::string EngineDemoScenario::log_;
std::map<std::string, testsupport::Json> EngineDemoScenario::objects_;

TEST_F(EngineDemoScenario, TheCrateComesToRestOnTheFloorAndTheBulletEndsItsGun) {
  ASSERT_TRUE(objects_.count("PhysicsDemo/DemoCrate"));
  const auto& p = objects_["PhysicsDemo/DemoCrate"]["position"];
  EXPECT_NEAR(p[1].get<float>(), 0.5f, 0.05f);
  EXPECT_FALSE(objects_.count("PhysicsDemo/DemoGun")) << "its stop action destroys it after the hit";
}

TEST_F(EngineDemoScenario, TheWalkerGoesRoundTheWallToItsTarget) {
  EXPECT_TRUE(logged("Walker: walking"));
  EXPECT_TRUE(logged("Walker: arrived at"));
  const auto& p = objects_["NavDemo/Walker"]["position"];
  EXPECT_NEAR(p[0].get<float>(), 5.0f, 0.6f);
  EXPECT_NEAR(p[2].get<float>(), 60.0f, 0.6f);
}

}  // namespace
