/*
 * Holds the application-wide settings and flags in one static object that the accessors read and
 * write. Most setters just store a value; a focus change is also broadcast to the current engine,
 * and asking for the data path creates its folder. Quit only raises a flag, which stays up until
 * resetQuit, so stopping is left to whoever polls quitRequested.
 */
#include "platform/core/Application.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
struct AppState {
  bool editor = false;
  std::string version = HC_VERSION;
  int targetFrameRate = -1;
  int vSyncCount = 1;
  bool focused = true;
  NetworkReachability reach = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string dataPath;
  bool dataPathReady = false;
  std::string assetsPath = HC_SOURCE_ASSETS;
  bool quit = false;
};
AppState& app() {
  // Built on the first call, so the state is ready even for callers that run during static
  // initialisation.
  static AppState s;
  return s;
}

std::string defaultDataPath() {
  // An empty variable counts as unset. The last fallback is relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/hollow-circuit";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/hollow-circuit";
  return "hollow-circuit-data";
}
}  // namespace

bool Application::isEditor() { return app().editor; }
void Application::setIsEditor(bool v) { app().editor = v; }
const std::string& Application::version() { return app().version; }
void Application::setVersion(std::string v) { app().version = std::move(v); }
int Application::targetFrameRate() { return app().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { app().targetFrameRate = fps; }
int Application::vSyncCount() { return app().vSyncCount; }
void Application::setVSyncCount(int count) { app().vSyncCount = count < 0 ? 0 : count; }
bool Application::isFocused() { return app().focused; }

void Application::setFocused(bool focused) {
  // Repeated reports of the same state are dropped, so the engine hears only of changes. The new
  // value is stored before the broadcast, so handlers that query it see the current state.
  if (app().focused == focused) return;
  app().focused = focused;
  if (Engine::hasCurrent()) Engine::current().broadcastFocus(focused);
}

NetworkReachability Application::internetReachability() { return app().reach; }
void Application::setInternetReachability(NetworkReachability r) { app().reach = r; }

const std::string& Application::persistentDataPath() {
  auto& s = app();
  // The default is worked out on first use; setting an empty path brings it back.
  if (s.dataPath.empty()) s.dataPath = defaultDataPath();
  if (!s.dataPathReady) {
    std::error_code ec;
    std::filesystem::create_directories(s.dataPath, ec);
    if (ec) Log::Error("Cannot create the data folder " + s.dataPath + ": " + ec.message());
    // Set even after a failure, so creation is tried and an error logged once per path set, and
    // the path is returned either way.
    s.dataPathReady = true;
  }
  return s.dataPath;
}

void Application::setPersistentDataPath(std::string path) {
  app().dataPath = std::move(path);
  app().dataPathReady = false;
}

const std::string& Application::assetsPath() { return app().assetsPath; }
void Application::setAssetsPath(std::string path) { app().assetsPath = std::move(path); }
void Application::Quit() { app().quit = true; }
bool Application::quitRequested() { return app().quit; }
void Application::resetQuit() { app().quit = false; }

}  // namespace platform
