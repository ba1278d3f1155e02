/*
 * Puts scene objects to work: attaches components, spreads activation down the hierarchy, delivers
 * messages by handler name and searches by name, path or tag. Each object caches whether it and
 * its ancestors are all active, and both delivery and the searches read that cached flag. Parent
 * and child links live in the Transform, so it must be attached before activation, layer changes
 * or tree walks. The current engine supplies the object list, the tag index and the component
 * lifecycle calls.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/internal/EngineInternal.h"
#include "platform/core/Log.h"
#include "platform/core/internal/ObjectPool.h"
#include "platform/core/Transform.h"

namespace platform {

GameObject& GameObject::Create(const std::string& name) {
  return Engine::current().CreateObject(name);
}

GameObject::GameObject(std::string name, int sceneIndex) : sceneIndex_(sceneIndex) {
  setName(std::move(name));
}

void* GameObject::operator new(std::size_t size) { return ObjectPool::Allocate(size); }
void GameObject::operator delete(void* p, std::size_t size) noexcept { ObjectPool::Free(p, size); }

GameObject::~GameObject() {
  // Components go first (children of this object are owned by the engine's list).
  components_.clear();
}

// The index is updated on both sides of the assignment: untag runs while tag_ still holds the old
// tag, retag once it holds the new one.
void GameObject::setTag(std::string t) {
  if (t == tag_) return;
  Engine& engine = Engine::current();
  EngineInternal::untag(engine, *this);
  tag_ = std::move(t);
  EngineInternal::retag(engine, *this);
}

void GameObject::setLayer(int l) {
  if (l < 0 || l > 31) {
    Log::Error("Layer " + std::to_string(l) + " is out of range 0-31 on '" + name() + "'");
    return;
  }
  layer_ = l;
  transform_->touch();  // what sits on the object's transform sees the change
}

// Returns null after logging if the type has no factory or would be a second Transform. An
// object's first Transform passes because transform_ is still null then.
Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.factory) {
    Log::Error("Cannot add component '" + type.name + "': the type cannot be created");
    return nullptr;
  }
  if (type.isA(Transform::StaticType()) && transform_) {
    Log::Error("'" + name() + "' already has a Transform");
    return nullptr;
  }
  std::unique_ptr<Component> c = type.factory();
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->transform_ = transform_;
  hooks_ |= type.hooks;
  // Copies the object's state into the component; updateActiveInHierarchy keeps the copy in step
  // later.
  raw->phase_.objectActive = activeInHierarchy_;
  raw->setName(name());
  Engine& engine = Engine::current();
  raw->creationSeq_ = EngineInternal::nextCreationSeq(engine);
  components_.push_back(std::move(c));
  // Comes last so that the engine receives a component that is already owned, linked and numbered.
  EngineInternal::componentAdded(engine, *raw);
  return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->type().isA(type)) return c.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::childObjects() const {
  std::vector<GameObject*> out;
  out.reserve(transform_->children().size());
  for (Transform* t : transform_->children()) out.push_back(&t->gameObject());
  return out;
}

GameObject* GameObject::parentObject() const {
  return transform_->parent() ? &transform_->parent()->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_->parent();
  updateActiveInHierarchy(p ? p->gameObject().activeInHierarchy_ : true);
}

// Stops where the result doesn't change, which spares the whole subtree. For example, a child with
// activeSelf_ false stays inactive when its parent is switched on, so nothing below it is visited.
void GameObject::updateActiveInHierarchy(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Every component gets the new flag before any hook runs, so a hook that looks at a sibling
  // doesn't see the old state.
  for (auto& c : components_) c->phase_.objectActive = now;
  Engine& engine = Engine::current();
  // Index loops: a hook may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.phase_.destroyPending) continue;
    if (now) {
      // A component that was added while the object was inactive may wake here for the first time.
      // While awakening is suspended it is left for the later wake-up call.
      if (!c.awoken_) {
        if (!engine.awakeSuspended()) EngineInternal::awakeComponent(engine, c);
      } else if (c.phase_.enabled) {
        EngineInternal::enableComponent(engine, c);
      }
    } else {
      EngineInternal::disableComponent(engine, c);
      // Deactivation ends the component's routines, and switching the object on again doesn't
      // restart them here.
      c.StopAllRoutines();
    }
  }
  // Works on a copy, since hooks run below may change the child list during the walk.
  std::vector<Transform*> children = transform_->children();
  for (Transform* child : children) child->gameObject().updateActiveInHierarchy(now);
}

// Counts only handlers that return true. The active flag is tested once, so a handler that
// deactivates the object doesn't stop delivery to its remaining components.
int GameObject::deliver(const std::string& name, const Value& arg) {
  if (!activeInHierarchy_) return 0;
  int n = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->isDestroyed()) continue;
    if (const MessageHandler* h = c->type().findHandler(name)) {
      if ((*h)(*c, arg)) ++n;
    }
  }
  return n;
}

static void reportNoReceiver(const std::string& name, const GameObject& go, SendMessageOptions opt,
                             int delivered) {
  if (delivered == 0 && opt == SendMessageOptions::RequireReceiver)
    Log::Error("SendMessage " + name + " has no receiver! (object '" + go.name() + "')");
}

int GameObject::SendMessage(const std::string& name, const Value& arg, SendMessageOptions opt) {
  int n = deliver(name, arg);
  reportNoReceiver(name, *this, opt, n);
  return n;
}

int GameObject::SendMessageUpwards(const std::string& name, const Value& arg,
                                   SendMessageOptions opt) {
  int n = 0;
  // An inactive object adds 0 but doesn't end the climb, so its active ancestors still get the
  // message.
  for (GameObject* g = this; g; g = g->parentObject()) n += g->deliver(name, arg);
  reportNoReceiver(name, *this, opt, n);
  return n;
}

int GameObject::BroadcastMessage(const std::string& name, const Value& arg,
                                 SendMessageOptions opt) {
  int n = 0;
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    n += g->deliver(name, arg);
    auto children = g->childObjects();
    // Pushed in reverse so that the first child is popped first: with children A and B, A's whole
    // subtree is served before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  reportNoReceiver(name, *this, opt, n);
  return n;
}

// A leading slash restricts the first name to objects without a parent. "/Body/Arm/Hand" looks for
// a root "Body" and then "Arm/Hand" below it, while a plain "Hand" matches at any depth.
GameObject* GameObject::Find(const std::string& nameOrPath) {
  auto& objects = Engine::current().objects();
  std::string path = nameOrPath;
  bool rooted = !path.empty() && path[0] == '/';
  if (rooted) path.erase(0, 1);
  auto slash = path.find('/');
  if (slash == std::string::npos) {
    for (auto& go : objects)
      if (!go->destroyPending_ && go->activeInHierarchy_ && go->name() == path &&
          (!rooted || !go->transform_->parent()))
        return go.get();
    return nullptr;
  }
  std::string first = path.substr(0, slash), rest = path.substr(slash + 1);
  for (auto& go : objects) {
    if (go->destroyPending_ || !go->activeInHierarchy_ || go->name() != first) continue;
    if (rooted && go->transform_->parent()) continue;
    // If this candidate lacks the path or the target is inactive, the search goes on with the next
    // object of the same name.
    if (Transform* t = go->transform_->Find(rest); t && t->gameObject().activeInHierarchy_)
      return &t->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  // Untagged objects aren't in the index, so this case scans the full object list.
  if (tag == kUntagged) {
    for (auto& go : Engine::current().objects())
      if (!go->destroyPending_ && go->activeInHierarchy_ && go->tag_ == tag) return go.get();
    return nullptr;
  }
  // The index of a tag is in creation order: the first live one is the oldest.
  for (GameObject* go : EngineInternal::tagged(Engine::current(), tag))
    if (!go->destroyPending_ && go->activeInHierarchy_) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  if (tag == kUntagged) {
    for (auto& go : Engine::current().objects())
      if (!go->destroyPending_ && go->activeInHierarchy_ && go->tag_ == tag) out.push_back(go.get());
    return out;
  }
  // The index holds only tagged objects, already in creation order.
  for (GameObject* go : EngineInternal::tagged(Engine::current(), tag))
    if (!go->destroyPending_ && go->activeInHierarchy_) out.push_back(go);
  return out;
}

}  // namespace platform
