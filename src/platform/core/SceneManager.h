// Scenes by build index. LoadScene takes effect at the end of the frame: every
// object is destroyed, then the new scene is created and awoken. Async loads and
// unloads complete on a later frame. Static state of the game is untouched.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AsyncOperation {
  bool isDone = false;
  float progress = 0;
  std::function<void(AsyncOperation&)> completed;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  // Builds a scene's objects into the engine; returns false (after logging) on failure.
  using SceneBuilder = std::function<bool(int buildIndex)>;

  void setBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  void setBuilder(SceneBuilder b) { builder_ = std::move(b); }
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }

  // Static facade for game code (the current engine's manager).
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
  static int GetActiveSceneIndex();
  static std::string GetActiveSceneName();

  // Immediate load used at start-up and by tests; false on a bad index or build failure.
  bool LoadNow(int buildIndex);
  void requestLoad(int buildIndex) { pendingLoad_ = buildIndex; }
  bool hasPendingLoad() const { return pendingLoad_ >= 0; }
  int activeSceneIndex() const { return active_; }
  const std::vector<int>& loadedScenes() const { return loaded_; }
  bool lastLoadFailed() const { return lastLoadFailed_; }

  // Called by the engine at the end of each frame.
  void endOfFrame();

 private:
  struct AsyncRequest {
    int index;
    bool unload;
    LoadSceneMode mode;
    int framesLeft;
    std::shared_ptr<AsyncOperation> op;
  };
  bool build(int buildIndex, bool single);

  std::vector<std::string> buildList_;
  SceneBuilder builder_;
  int pendingLoad_ = -1;
  int active_ = -1;
  std::vector<int> loaded_;
  std::vector<AsyncRequest> async_;
  bool lastLoadFailed_ = false;
};

}  // namespace platform
