// GameObject: a named node of the scene with a tag, a layer, an active flag, one
// Transform and an ordered list of components.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/core/Component.h"

namespace platform {

class Transform;

class GameObject : public Object {
 public:
  // Creates an empty active object in the active scene (use the engine's helpers).
  static GameObject& Create(const std::string& name = "GameObject");

  ~GameObject() override;

  Transform& transform() const { return *transform_; }
  static constexpr const char* kUntagged = "Untagged";
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  int sceneIndex() const { return sceneIndex_; }
  uint64_t creationSeq() const { return creationSeq_; }
  bool destroyPending() const { return destroyPending_; }
  // Whether any component ever added here overrides one of the hooks (HookBits):
  // physics skips objects that cannot receive a trigger or collision call.
  bool mayReceive(uint32_t hooks) const { return (hooks_ & hooks) != 0; }

  // Objects come from the same pools as components (see Component).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  // Components in order; the Transform is always first.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* AddComponent(const TypeInfo& type);
  template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(T::StaticType())); }
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  Component* GetComponent(const TypeInfo& type) const;
  std::vector<GameObject*> childObjects() const;
  GameObject* parentObject() const;

  // Messages by handler name, delivered to every component that registered one.
  // Returns how many handlers ran. Inactive objects receive nothing.
  int SendMessage(const std::string& name, const Value& arg = {},
                  SendMessageOptions opt = SendMessageOptions::RequireReceiver);
  int SendMessageUpwards(const std::string& name, const Value& arg = {},
                         SendMessageOptions opt = SendMessageOptions::RequireReceiver);
  int BroadcastMessage(const std::string& name, const Value& arg = {},
                       SendMessageOptions opt = SendMessageOptions::RequireReceiver);

  // Finding objects in the loaded scenes.
  static GameObject* Find(const std::string& nameOrPath);  // active objects only
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class Engine;
  friend class Transform;
  GameObject(std::string name, int sceneIndex);
  int deliver(const std::string& name, const Value& arg);
  void updateActiveInHierarchy(bool parentActive);

  Transform* transform_ = nullptr;  // owned in components_[0]
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  uint32_t hooks_ = 0;  // union of the components' type hooks; never shrinks
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  int sceneIndex_ = 0;
  uint64_t creationSeq_ = 0;
};

template <class T>
T* GameObject::GetComponent() const {
  if constexpr (HasOwnTypeInfo<T>) {
    const TypeInfo& want = T::StaticType();
    for (auto& c : components_)
      if (c->type().isA(want)) return static_cast<T*>(c.get());
  } else {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  if constexpr (HasOwnTypeInfo<T>) {
    const TypeInfo& want = T::StaticType();
    for (auto& c : components_)
      if (c->type().isA(want)) out.push_back(static_cast<T*>(c.get()));
  } else {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (GameObject* child : childObjects())
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (GameObject* child : childObjects())
    for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parentObject())
    if (T* c = g->GetComponent<T>()) return c;
  return nullptr;
}

// Component's finders forward to its object.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool inc) const {
  return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return gameObject_->GetComponentsInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace platform
