/*
 * Ties a component to its owning object and to the current engine. Tag and message calls go
 * straight to the object, while enabling and routines go through the engine, which runs the hooks
 * and the routines. The component keeps only its switches and the ids of its own routines.
 */
#include "platform/core/Component.h"

#include <algorithm>
#include "platform/core/Engine.h"
#include "platform/core/internal/EngineInternal.h"
#include "platform/core/Log.h"
#include "platform/core/internal/ObjectPool.h"

namespace platform {

TypeInfo& Component::StaticType() {
  // The lambda runs on the first call only, so the type enters the registry once.
  static TypeInfo& info = [] () -> TypeInfo& {
    static TypeInfo t;
    t.name = "Component";
    static_assert(HasOwnTypeInfo<Component>);
    TypeRegistry::Add(t);
    return t;
  }();
  return info;
}

Component::Component() = default;
Component::~Component() = default;

void* Component::operator new(std::size_t size) { return ObjectPool::Allocate(size); }
// The destructor is virtual, so size is that of the most derived class, matching the allocation.
void Component::operator delete(void* p, std::size_t size) noexcept { ObjectPool::Free(p, size); }

const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

void Component::setEnabled(bool e) {
  // The flag changes before any hook runs, so a hook that sets the same value again returns here.
  if (phase_.enabled == e) return;
  phase_.enabled = e;
  if (!gameObject_ || phase_.destroyPending) return;
  Engine& engine = Engine::current();
  // Before Awake only the flag is kept; awakeComponent reads it afterwards and calls OnEnable
  // then.
  if (e && gameObject_->activeInHierarchy() && awoken_)
    EngineInternal::enableComponent(engine, *this);
  else if (!e)
    EngineInternal::disableComponent(engine, *this);
}

// The object's active flag is mirrored beside the component's own switches,
// so this reads no other object.
bool Component::isActiveAndEnabled() const {
  return phase_.enabled && phase_.objectActive && gameObject_ != nullptr;
}

void Component::SendMessage(const std::string& name, const Value& arg,
                            SendMessageOptions opt) const {
  gameObject_->SendMessage(name, arg, opt);
}
void Component::SendMessageUpwards(const std::string& name, const Value& arg,
                                   SendMessageOptions opt) const {
  gameObject_->SendMessageUpwards(name, arg, opt);
}
void Component::BroadcastMessage(const std::string& name, const Value& arg,
                                 SendMessageOptions opt) const {
  gameObject_->BroadcastMessage(name, arg, opt);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The component's own enabled switch is not tested: a disabled one on an active object can still
  // start routines.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || phase_.destroyPending) {
    Log::Warning("Routine not started: object '" + (gameObject_ ? gameObject_->name() : name()) +
                 "' is inactive");
    return {};
  }
  return Engine::current().routines().start(this, std::move(routine));
}

RoutineHandle Component::StartRoutine(const std::string& name, float arg) {
  const RoutineStarter* starter = type().findRoutine(name);
  if (!starter) {
    Log::Error("Routine '" + name + "' is not registered on " + type().name);
    return {};
  }
  // The starter builds the routine before the overload tests whether the object is active.
  return StartRoutine((*starter)(*this, arg));
}

void Component::StopRoutine(RoutineHandle h) {
  // Ids this component does not hold are ignored, so it cannot stop another's routine.
  if (std::find(routineIds_.begin(), routineIds_.end(), h.id) == routineIds_.end()) return;
  Engine::current().routines().stop(h);
}

void Component::StopAllRoutines() {
  if (!routineIds_.empty()) Engine::current().routines().stopAll(*this);
}

void Component::forgetRoutine(uint64_t id) {
  auto it = std::find(routineIds_.begin(), routineIds_.end(), id);
  if (it != routineIds_.end()) routineIds_.erase(it);
}

}  // namespace platform
