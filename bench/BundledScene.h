// The bundled project and game scene on a fresh engine, with the data and
// cloud folders in a temporary folder of their own.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/data/SceneData.h"
#include "state/GameStateReset.h"

namespace benchsupport {

// Construction order matters here: folder, paths, clean game state, project file, settings, and
// only then the engine and its scene.
struct BundledScene {
  std::filesystem::path dir;
  std::unique_ptr<platform::Engine> engine;

  explicit BundledScene(const std::string& label) {
    using namespace platform;
    // The label and process id give runs of different processes separate folders, and the removal
    // below clears leftovers under the same name.
    dir = std::filesystem::temp_directory_path() / ("hc-bench-" + label + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::setPersistentDataPath(dir.string());
    Application::setAssetsPath(HC_SOURCE_ASSETS);
    game::ResetGameState();
    std::string error;
    LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error);
    // Set after the project file is loaded, so this value stands over whatever that file supplied.
    ProjectSettings::current().settings["cloudDir"] = (dir / "cloud").string();
    engine = std::make_unique<Engine>();
    InstallSceneBuilder(*engine);
    engine->scenes().LoadNow(1);
  }
  ~BundledScene() {
    // Members are destroyed only after this body, so the engine is released by hand before the
    // state and folder go.
    engine.reset();
    game::ResetGameState();
    std::filesystem::remove_all(dir);
  }
  BundledScene(const BundledScene&) = delete;
  BundledScene& operator=(const BundledScene&) = delete;
};

}  // namespace benchsupport
