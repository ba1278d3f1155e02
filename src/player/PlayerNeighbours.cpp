/*
 * Reaches components through names alone: a component is looked up by its registered type name,
 * then a visitor walks the fields it publishes until name and type match. Reads try the scene
 * fields first and the run-time state second, while writes go to the scene fields only. Handlers
 * are run through the object's message call. A missing type, component or field ends in the
 * fallback, false, null or zero, so callers need no checks of their own.
 */
#include "player/PlayerNeighbours.h"

#include <type_traits>

#include "body/AbilityManager.h"
#include "body/HumanoidDamageSys.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"

namespace game::neighbour {

using namespace platform;

namespace {

// Visits a component's fields and touches the first one of that name whose
// type matches: reads it, writes it, or both. T = Object* reads a reference.
template <class T>
class OneField : public FieldVisitor {
 public:
  OneField(const std::string& name, T* read, const T* write) : name_(name), read_(read), write_(write) {}
  bool found = false;

  void visit(const char* n, bool& v) override { touch(n, v); }
  void visit(const char* n, int& v) override { touch(n, v); }
  void visit(const char* n, float& v) override { touch(n, v); }
  void visit(const char* n, std::string& v) override { touch(n, v); }
  void visit(const char*, Vector2&) override {}
  void visit(const char*, Vector3&) override {}
  void visit(const char*, Quaternion&) override {}
  void visit(const char*, Color&) override {}
  void visitRef(const char* n, RefSlot& slot) override {
    if constexpr (std::is_same_v<T, Object*>) {
      // A slot without a getter is passed over and not marked found, so a later slot of the same
      // name can still match.
      if (found || name_ != n || !slot.get) return;
      found = true;
      if (read_) *read_ = slot.get();
      if (write_ && slot.set) slot.set(*write_);
    }
  }
  void visitList(const char*, ListSlot&) override {}
  void visitStruct(const char*, const std::function<void(FieldVisitor&)>&) override {}

 private:
  template <class U>
  void touch(const char* n, U& v) {
    // The type must match exactly, with no conversion: asking for a float where the component
    // publishes an int finds nothing and gives the fallback.
    if constexpr (std::is_same_v<U, T>) {
      if (found || name_ != n) return;
      found = true;
      if (read_) *read_ = v;
      if (write_) v = *write_;
    }
  }
  const std::string name_;
  T* read_;
  const T* write_;
};

// Runs one visitor over up to two passes. RuntimeState is visited only when Fields had no match,
// so a scene field hides a run-time value of the same name and type.
template <class T>
T read(Component* c, const std::string& field, T fallback) {
  if (!c) return fallback;
  T value = fallback;
  OneField<T> v(field, &value, nullptr);
  c->Fields(v);
  if (!v.found) c->RuntimeState(v);
  return v.found ? value : fallback;
}

}  // namespace

Component* Find(const GameObject& go, const std::string& typeName) {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  return type ? go.GetComponent(*type) : nullptr;
}

Component* Find(const GameObject* go, const std::string& typeName) { return go ? Find(*go, typeName) : nullptr; }

bool GetBool(const GameObject& go, const char* typeName, const char* field, bool fallback) {
  return read<bool>(Find(go, typeName), field, fallback);
}

float GetFloat(const GameObject& go, const char* typeName, const char* field, float fallback) {
  return read<float>(Find(go, typeName), field, fallback);
}

std::string GetString(const GameObject& go, const char* typeName, const char* field, const std::string& fallback) {
  return read<std::string>(Find(go, typeName), field, fallback);
}

bool SetBool(const GameObject& go, const char* typeName, const char* field, bool value) {
  Component* c = Find(go, typeName);
  if (!c) return false;
  // RuntimeState is left out on purpose: it may hand the visitor copies, as ZK_PlayerControls
  // does, and a write to a copy would be lost. A field published only there answers false.
  OneField<bool> v(field, nullptr, &value);
  c->Fields(v);
  return v.found;
}

bool GetBool(Component* component, const std::string& field, bool fallback) {
  return read<bool>(component, field, fallback);
}

// Tries the reference as an object first, then as a component, whose owner is returned. A
// reference to any other kind of Object gives null, the same as an absent field.
GameObject* GetObject(Component* component, const std::string& field) {
  Object* object = read<Object*>(component, field, nullptr);
  if (auto* go = dynamic_cast<GameObject*>(object)) return go;
  auto* c = dynamic_cast<Component*>(object);
  return c ? &c->gameObject() : nullptr;
}

int Call(GameObject& go, const std::string& handler, const Value& arg) {
  return go.SendMessage(handler, arg, SendMessageOptions::DontRequireReceiver);
}

int Call(GameObject* go, const std::string& handler, const Value& arg) { return go ? Call(*go, handler, arg) : 0; }

int Call(Component* component, const std::string& handler, const Value& arg) {
  return component ? Call(component->gameObject(), handler, arg) : 0;
}

bool SetRef(Component* component, const std::string& field, Object* value) {
  if (!component) return false;
  OneField<Object*> v(field, nullptr, &value);
  component->Fields(v);
  return v.found;
}

void SetActive(GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace game::neighbour

namespace game {
// The result points into the body's AbilityManager, so fetch it anew for each use, as StickSpeed
// does, and don't store it.
const ComboAbilities* PlayerCombos(const platform::GameObject& player) {
  auto* body = player.GetComponent<HumanoidDamageSys>();
  AbilityManager* abilities = body ? body->abilityManager() : nullptr;
  return abilities ? &abilities->comboAbilities : nullptr;
}
}  // namespace game
