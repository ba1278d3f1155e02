// What game code needs of the running engine: create, find and destroy objects,
// start routines that belong to no component, and reach an engine module.
// Templates and clones are instantiated through platform/data/SceneData.h.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace platform {

class EngineModule;
class Transform;

// A new empty object in the active scene (or under `parent`).
GameObject& CreateObject(const std::string& name, Transform* parent = nullptr);

// Deferred destruction of objects and components (end of frame, or after a delay).
void Destroy(Object* target, float delaySeconds = 0);
inline void Destroy(Object& target, float delaySeconds = 0) { Destroy(&target, delaySeconds); }

// Whether an engine is running (none before the program or a test makes one).
bool HasEngine();

// A routine no component owns: it lives until it ends or the engine goes.
RoutineHandle StartOwnerlessRoutine(Routine routine);

// Every live object of the current engine, in creation order.
const std::vector<std::unique_ptr<GameObject>>& AllObjects();

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (auto& go : AllObjects()) {
    if (go->destroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (auto& go : AllObjects()) {
    if (go->destroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace platform
