// The engine's hooks for its own core classes: GameObject and Component report
// added, enabled and disabled components; the scene manager unloads scenes.
// Game code never needs these.
#pragma once
#include <cstdint>
#include "platform/core/Engine.h"

namespace platform {

class EngineInternal {
 public:
  static void componentAdded(Engine& e, Component& c) { e.componentAdded(c); }
  static void awakeComponent(Engine& e, Component& c) { e.awakeComponent(c); }
  static void enableComponent(Engine& e, Component& c) { e.enableComponent(c); }
  static void disableComponent(Engine& e, Component& c) { e.disableComponent(c); }
  static uint64_t nextCreationSeq(Engine& e) { return e.nextCreationSeq(); }
  // Destroys the scene's objects now (end of frame only).
  static void unloadSceneObjects(Engine& e, int sceneIndex) { e.unloadSceneObjects(sceneIndex); }
};

}  // namespace platform
