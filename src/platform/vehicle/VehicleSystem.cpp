// Vehicle module registration and the per-step and per-frame loops.
#include "platform/vehicle/VehicleSystem.h"

#include <algorithm>
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFollowCamera.h"

namespace platform {

// The physics module steps at priority 100.
HC_REGISTER_MODULE(VehicleSystem, Vehicles)
HC_REGISTER_MODULE(VehicleReadback, VehicleReadback)

namespace {
// Keeps an object listed once however often it is added, so it is not stepped or placed twice in
// one pass.
template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}
template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}
// Drops empty references, so the loops that follow can dereference each entry without testing it.
template <class T>
void prune(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}
}  // namespace

// Null when there is no current engine, so callers test the result before they register,
// unregister or read the lists.
VehicleSystem* VehicleSystem::current() {
  return Engine::hasCurrent() ? Engine::current().module<VehicleSystem>() : nullptr;
}

void VehicleSystem::add(VehicleController& c) { addOnce(controllers_, c); }
void VehicleSystem::remove(VehicleController& c) { removeFrom(controllers_, c); }
void VehicleSystem::add(VehicleFollowCamera& c) { addOnce(cameras_, c); }
void VehicleSystem::remove(VehicleFollowCamera& c) { removeFrom(cameras_, c); }

// BeforePhysicsStep must not add or remove controllers, since that would change the vector while
// it is being walked.
void VehicleSystem::onFixedStep(float) {
  prune(controllers_);
  for (auto& c : controllers_) c->BeforePhysicsStep();
}

void VehicleSystem::onLateUpdate() {
  prune(cameras_);
  const float dt = Time::deltaTime();
  for (auto& c : cameras_) c->Place(dt);
}

// The list arrives here as const and is not pruned, so each entry is tested: a controller can have
// gone since the loop before physics.
void VehicleReadback::onFixedStep(float dt) {
  if (VehicleSystem* s = VehicleSystem::current())
    for (auto& c : s->controllers())
      if (c) c->AfterPhysicsStep(dt);
}

}  // namespace platform
