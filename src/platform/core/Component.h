// Component: a behaviour attached to a GameObject, called by the engine at fixed
// points of each frame. Override the hooks you need (publicly).
#pragma once
#include <cstddef>
#include <new>
#include <string>
#include <vector>
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/Value.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
class FieldVisitor;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Component : public Object {
 public:
  using Super = Component;
  using HcSelf = Component;
  static TypeInfo& StaticType();
  virtual const TypeInfo& type() const { return StaticType(); }

  Component();
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  // Kept here: game code asks for it in every hook, and going through the
  // object costs one more memory read (often a cache miss) per call.
  Transform& transform() const { return *transform_; }
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  bool enabled() const { return phase_.enabled; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics and engine callbacks.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnParticleCollision(GameObject&) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  // Field reflection for scene data, cloning and dumps.
  virtual void Fields(FieldVisitor&) {}
  // Read-only run-time state for dumps (never loaded): values the component
  // keeps apart from its scene fields. The visitor gets copies.
  virtual void RuntimeState(FieldVisitor&) const {}

  // Finding siblings, children and parents (forwarded to the object).
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  void SendMessage(const std::string& name, const Value& arg = {},
                   SendMessageOptions opt = SendMessageOptions::RequireReceiver) const;
  void SendMessageUpwards(const std::string& name, const Value& arg = {},
                          SendMessageOptions opt = SendMessageOptions::RequireReceiver) const;
  void BroadcastMessage(const std::string& name, const Value& arg = {},
                        SendMessageOptions opt = SendMessageOptions::RequireReceiver) const;

  // Routines. A routine started on an inactive object does not run.
  RoutineHandle StartRoutine(Routine routine);
  // Starts a registered routine by name; its one argument is usually seconds.
  RoutineHandle StartRoutine(const std::string& name, float arg = 0);
  void StopRoutine(RoutineHandle h);
  void StopAllRoutines();

  // Engine bookkeeping.
  const std::vector<uint64_t>& routineIds() const { return routineIds_; }
  void rememberRoutine(uint64_t id) { routineIds_.push_back(id); }
  void forgetRoutine(uint64_t id);
  uint64_t creationSeq() const { return creationSeq_; }
  bool awoken() const { return awoken_; }
  bool started() const { return phase_.started; }

  // Components come from pools by size: those of one kind made one after
  // another lie side by side, so a phase walks memory in order.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept {
    (void)size;  // the aligned form has no sized overload everywhere (clang without sized deallocation)
    ::operator delete(p, a);
  }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;  // owner; outlives the component
  Transform* transform_ = nullptr;    // the owner's, which never changes
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  uint64_t creationSeq_ = 0;
  static constexpr size_t kUntracked = ~size_t{0};
  size_t kindSlot_ = kUntracked;  // place in the engine's list of its type
  std::vector<uint64_t> routineIds_;
};

template <class T>
uint32_t detectHooks() {
  uint32_t h = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
    h |= HookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>)
    h |= HookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
    h |= HookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Start), decltype(&Component::Start)>)
    h |= HookStart;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>)
    h |= HookTrigger;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Component::OnCollisionEnter)> ||
                !std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)> ||
                !std::is_same_v<decltype(&T::OnCollisionExit), decltype(&Component::OnCollisionExit)>)
    h |= HookCollision;
  return h;
}

}  // namespace platform

#include "platform/core/GameObject.h"
