/*
 * Loads and unloads scenes by build index, mostly at the end of a frame. Game code calls the
 * static methods, which only record a request: one slot for LoadScene, a queue for async work.
 * endOfFrame later carries the requests out, the slot first, and build does the actual replacing
 * or adding. Modules hear of an unload before its objects go, and of a load once the builder has
 * succeeded.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include "platform/core/Engine.h"
#include "platform/core/internal/EngineInternal.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
SceneManager& mgr() { return Engine::current().scenes(); }

// Strips the folders and the last extension: "levels/Cave.v2.scene" gives "Cave.v2".
std::string sceneName(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}
}  // namespace

void SceneManager::LoadScene(int buildIndex) { mgr().requestLoad(buildIndex); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  mgr().async_.push_back({buildIndex, false, mode, 1, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  mgr().async_.push_back({buildIndex, true, LoadSceneMode::Single, 1, op});
  return op;
}

int SceneManager::GetActiveSceneIndex() { return mgr().active_; }

std::string SceneManager::GetActiveSceneName() {
  auto& m = mgr();
  if (m.active_ < 0 || m.active_ >= m.sceneCountInBuildSettings()) return "";
  return sceneName(m.buildList_[static_cast<size_t>(m.active_)]);
}

bool SceneManager::LoadNow(int buildIndex) { return build(buildIndex, true); }

bool SceneManager::build(int buildIndex, bool single) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::Error("Scene " + std::to_string(buildIndex) + " is not in the build list");
    lastLoadFailed_ = true;
    return false;
  }
  Engine& engine = Engine::current();
  if (single) {
    // Every module hears about every scene before any object is removed, so its handler can still
    // reach them.
    for (int s : loaded_)
      for (auto& m : engine.modules()) m->onSceneUnloading(s);
    for (int s : loaded_) EngineInternal::unloadSceneObjects(engine, s);
    EngineInternal::unloadSceneObjects(engine, -1);  // objects made at run time in no loaded scene
    loaded_.clear();
    engine.time().levelLoadTime = engine.time().time;
    for (auto& m : engine.modules()) m->onSceneReplacing();
  }
  // The new index is set before the builder runs, so code run by the builder already sees it as
  // active. An additive load also takes over as the active scene.
  int previous = active_;
  active_ = buildIndex;
  if (std::find(loaded_.begin(), loaded_.end(), buildIndex) == loaded_.end())
    loaded_.push_back(buildIndex);
  bool ok = builder_ ? builder_(buildIndex) : true;
  lastLoadFailed_ = !ok;
  if (!ok) {  // the builder has logged why
    if (!single) active_ = previous;
    return false;
  }
  for (auto& m : engine.modules()) m->onSceneLoaded(buildIndex);
  return true;
}

void SceneManager::endOfFrame() {
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    // Cleared before building, so a LoadScene call made during the build is kept for the next
    // frame.
    pendingLoad_ = -1;
    build(index, true);
  }
  if (async_.empty()) return;
  std::vector<AsyncRequest> now;
  for (auto it = async_.begin(); it != async_.end();) {
    // A request starts with framesLeft 1: the first pass lowers it to 0 and the second runs it.
    // Due entries move to a separate list because builders and callbacks may add to async_ while
    // they run.
    if (it->framesLeft-- <= 0) {
      now.push_back(*it);
      it = async_.erase(it);
    } else {
      ++it;
    }
  }
  Engine& engine = Engine::current();
  for (auto& req : now) {
    if (req.unload) {
      for (auto& m : engine.modules()) m->onSceneUnloading(req.index);
      EngineInternal::unloadSceneObjects(engine, req.index);
      loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), req.index), loaded_.end());
      // With scenes 2 and 5 loaded, unloading active scene 2 makes 5 active; with none left it is
      // -1.
      if (active_ == req.index) active_ = loaded_.empty() ? -1 : loaded_.front();
    } else {
      build(req.index, req.mode == LoadSceneMode::Single);
    }
    req.op->progress = 1;
    req.op->isDone = true;
    if (req.op->completed) req.op->completed(*req.op);
  }
}

}  // namespace platform
