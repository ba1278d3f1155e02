// One engine for a fuzz target's whole run, on the bundled project, with the
// persistent data in a folder of its own.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneData.h"
#include "state/GameStateReset.h"

namespace fuzz {

inline platform::Engine& SharedEngine() {
  static std::unique_ptr<platform::Engine> engine = [] {
    namespace fs = std::filesystem;
    fs::path data = fs::temp_directory_path() / ("hc-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(data);
    platform::Application::setPersistentDataPath(data.string());
    platform::Application::setAssetsPath(HC_SOURCE_ASSETS);
    if (!platform::LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json")) std::abort();
    game::ResetGameState();
    auto e = std::make_unique<platform::Engine>();
    platform::InstallSceneBuilder(*e);
    return e;
  }();
  return *engine;
}

}  // namespace fuzz
