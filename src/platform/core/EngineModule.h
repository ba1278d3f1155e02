// Engine modules: engine-layer systems (physics, animation, tweens, input, ...)
// that run at fixed points of the frame. Each registers a factory for its slot
// below; every Engine creates one instance of each, in slot order, and every
// hook runs over the modules in that order.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class Engine;

// The one list of module order: creation order and the order of every hook.
// One module per slot, so no two modules tie.
enum class ModuleSlot : uint8_t {
  Input,            // frame begin: the frame's input is sampled before anything reads it
  Vehicles,         // fixed step: wheel forces go in before the physics step
  Physics,          // fixed step: the step, then its trigger and collision callbacks
  VehicleReadback,  // fixed step: wheel contacts are read after the step
  Particles,        // animate: particles, then animators, then agents (see docs/architecture.md)
  Tweens,
  Animation,
  Navigation,
  Audio,
  Render,
  CameraRigs,       // late update: rigs follow targets after the vehicles' late update
  CloudServices,
  MobileAds,
  Count
};

const char* ModuleSlotName(ModuleSlot slot);

// The frame's steps, in the order Engine::Frame runs them. Module hooks run
// at the steps marked (hook); the rest are the engine's own.
enum class FrameStep : uint8_t {
  FrameBegin,          // (hook) onFrameBegin
  Start,               // Start of components not started yet
  FixedUpdate,         // per fixed step
  FixedStep,           // (hook) onFixedStep, per fixed step
  FixedRoutines,       // routines waiting for the fixed step
  Update,
  Routines,            // routines whose waits are due
  Tweens,              // (hook) onTweens
  Animate,             // (hook) onAnimate
  LateUpdate,
  ModuleLateUpdate,    // (hook) onLateUpdate
  EndOfFrameRoutines,
  EndOfFrame,          // (hook) onEndOfFrame
  Destroy,             // deferred destruction
  SceneChange,         // a requested scene load
};

const char* FrameStepName(FrameStep step);

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void onFrameBegin() {}            // input sampling
  virtual void onFixedStep(float) {}        // after FixedUpdate: physics step and its callbacks
  virtual void onTweens() {}                // after routines
  virtual void onAnimate() {}               // particles, animators, navigation agents
  virtual void onLateUpdate() {}            // after every LateUpdate
  virtual void onEndOfFrame() {}            // after end-of-frame routines, before destruction
  virtual void onSceneUnloading(int) {}     // before a scene's objects are destroyed
  virtual void onSceneReplacing() {}        // a single load, after the old scenes went, before the new one is built
  virtual void onSceneLoaded(int) {}        // after a scene's objects are created and awoken

  ModuleSlot slot() const { return slot_; }

 private:
  friend class Engine;
  ModuleSlot slot_ = ModuleSlot::Count;
};

using ModuleFactory = std::function<std::unique_ptr<EngineModule>()>;
// Registers the factory of one slot; a second registration for a slot is a
// programming error and stops the program.
void RegisterEngineModule(ModuleSlot slot, ModuleFactory factory);

}  // namespace platform

// In one .cpp: HC_REGISTER_MODULE(PhysicsWorld, Physics)
#define HC_REGISTER_MODULE(Type, slot)                                                    \
  [[maybe_unused]] static const bool hcModule_##Type = (::platform::RegisterEngineModule( \
      ::platform::ModuleSlot::slot, [] { return std::unique_ptr<::platform::EngineModule>(new Type()); }), true);
