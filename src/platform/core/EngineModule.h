// Engine modules: engine-layer systems (physics, animation, tweens, input, ...)
// that run at fixed points of the frame. Each registers a factory; every Engine
// creates one instance of each, lowest priority first.
#pragma once
#include <functional>
#include <memory>

namespace platform {

class Engine;

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void onFrameBegin() {}            // input sampling
  virtual void onFixedStep(float) {}        // after FixedUpdate: physics step and its callbacks
  virtual void onTweens() {}                // after routines
  virtual void onAnimate() {}               // animators, particles, navigation agents
  virtual void onLateUpdate() {}            // after every LateUpdate
  virtual void onEndOfFrame() {}            // after end-of-frame routines, before destruction
  virtual void onSceneUnloading(int) {}     // before a scene's objects are destroyed
  virtual void onSceneLoaded(int) {}        // after a scene's objects are created and awoken
};

using ModuleFactory = std::function<std::unique_ptr<EngineModule>()>;
void RegisterEngineModule(int priority, ModuleFactory factory);

}  // namespace platform

// In one .cpp: HC_REGISTER_MODULE(PhysicsWorld, 100)
#define HC_REGISTER_MODULE(Type, priority)                                                \
  [[maybe_unused]] static const bool hcModule_##Type = (::platform::RegisterEngineModule( \
      priority, [] { return std::unique_ptr<::platform::EngineModule>(new Type()); }), true);
