// The bundled project and scenes on a fresh engine, with the game state reset
// and the data and cloud folders in a temporary folder of their own.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/data/SceneData.h"
#include "state/GameStateReset.h"

namespace testing_scenarios {

class GameSceneTest : public ::testing::Test {
 protected:
  explicit GameSceneTest(std::string folder) : folder_(std::move(folder)) {}
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / (folder_ + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    savedData = platform::Application::persistentDataPath();
    platform::Application::setPersistentDataPath(dir.string());
    platform::Application::setAssetsPath(HC_SOURCE_ASSETS);
    game::ResetGameState();
    std::string error;
    ASSERT_TRUE(platform::LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error)) << error;
    platform::ProjectSettings::current().settings["cloudDir"] = (dir / "cloud").string();
    engine = std::make_unique<platform::Engine>();
    platform::InstallSceneBuilder(*engine);
    platform::Log::Clear();
  }
  void TearDown() override {
    engine.reset();
    game::ResetGameState();
    platform::Application::setPersistentDataPath(savedData);
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::string savedData;
  std::unique_ptr<platform::Engine> engine;

 private:
  std::string folder_;
};

}  // namespace testing_scenarios
