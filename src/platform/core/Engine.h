// Engine: one world of objects, the frame loop, the clock, routines, deferred
// destruction and scene changes. Game code reaches it through the static
// facades (Time, GameObject::Find, SceneManager) and platform/core/World.h;
// the program and tests make their own. How a frame runs and how objects live
// and die: docs/architecture.md.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>
#include "platform/core/EngineModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace platform {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool hasCurrent();

  TimeState& time() { return time_; }
  RoutineScheduler& routines() { return routines_; }
  SceneManager& scenes() { return scenes_; }

  // Frame time of the headless loop (unscaled seconds per frame).
  float frameTime() const { return frameTime_; }
  void setFrameTime(float seconds) { frameTime_ = seconds; }
  // Runs one frame in the documented order.
  void Frame();
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void RunSeconds(float seconds);  // unscaled seconds

  // Objects.
  GameObject& CreateObject(const std::string& name, Transform* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> rootObjects(int sceneIndex = -1) const;
  // While suspended, new components are not awoken; the loader sets fields first
  // and then wakes the objects it made.
  void setAwakeSuspended(bool s) { awakeSuspended_ = s; }
  bool awakeSuspended() const { return awakeSuspended_; }
  // Wakes the object and its subtree, or several subtrees together, by
  // execution order and then creation order.
  void AwakeObject(GameObject& go);
  void AwakeObjects(const std::vector<GameObject*>& roots);
  void Destroy(Object* target, float delaySeconds = 0);
  void DestroyImmediate(Object* target);

  // Modules.
  template <class M>
  M* module() {
    auto it = moduleIndex_.find(std::type_index(typeid(M)));
    if (it != moduleIndex_.end()) return static_cast<M*>(it->second);
    for (auto& m : modules_)
      if (auto* p = dynamic_cast<M*>(m.get())) {
        moduleIndex_[std::type_index(typeid(M))] = p;
        return p;
      }
    return nullptr;
  }
  const std::vector<std::unique_ptr<EngineModule>>& modules() const { return modules_; }

  // Reports every step of the frame as it runs, with the module whose hook
  // runs (null for the engine's own steps). Tests use it to pin the order.
  using FrameTrace = std::function<void(FrameStep, const EngineModule*)>;
  void setFrameTrace(FrameTrace trace) { trace_ = std::move(trace); }

  void broadcastFocus(bool focused);

 private:
  friend class EngineInternal;  // platform/core/internal/EngineInternal.h
  void componentAdded(Component& c);
  void awakeComponent(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  uint64_t nextCreationSeq() { return ++creationSeq_; }
  void unloadSceneObjects(int sceneIndex);

  enum class Phase { FixedUpdate, Update, LateUpdate };
  static constexpr int phaseCount = 3;

  void runStarts();
  void runPhase(Phase phase);
  void mark(FrameStep step) {
    if (trace_) trace_(step, nullptr);
  }
  template <class Call>
  void runHook(FrameStep step, Call call) {
    for (auto& m : modules_) {
      if (trace_) trace_(step, m.get());
      call(*m);
    }
  }
  void mergePending();
  void processDestroys();
  void destroyNow(GameObject& go);
  void destroyComponentNow(Component& c);
  void collect();

  TimeState time_;
  float frameTime_ = 1.0f / 60.0f;
  RoutineScheduler routines_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> phaseLists_[phaseCount];  // by Phase
  std::vector<Component*> pendingPhase_;
  std::vector<Component*> startPending_;
  std::vector<Ref<Object>> destroyQueue_;
  struct Delayed {
    double due;
    Ref<Object> target;
  };
  std::vector<Delayed> delayedDestroys_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::unordered_map<std::type_index, EngineModule*> moduleIndex_;
  FrameTrace trace_;
  Engine* previous_ = nullptr;
  uint64_t creationSeq_ = 0;
  bool awakeSuspended_ = false;
  bool garbage_ = false;
  bool inFrame_ = false;
};

}  // namespace platform
