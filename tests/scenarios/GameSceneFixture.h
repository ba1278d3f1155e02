// The bundled project and scenes on a fresh engine, with the game state reset
// and the data and cloud folders in a temporary folder of their own.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/data/SceneData.h"
#include "support/GameTest.h"
#include "support/ScratchFolder.h"

namespace testing_scenarios {

class GameSceneTest : public testsupport::GameTest {
 protected:
  explicit GameSceneTest(const std::string& folder) : scratch(folder), dir(scratch.path()) {}
  void SetUp() override {
    platform::Application::setPersistentDataPath(dir.string());
    std::string error;
    ASSERT_TRUE(platform::LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error)) << error;
    platform::ProjectSettings::current().settings["cloudDir"] = (dir / "cloud").string();
    engine = std::make_unique<platform::Engine>();
    platform::InstallSceneBuilder(*engine);
    platform::Log::Clear();
  }
  void TearDown() override { engine.reset(); }

  testsupport::ScratchFolder scratch;
  std::filesystem::path dir;
  std::unique_ptr<platform::Engine> engine;
};

}  // namespace testing_scenarios
