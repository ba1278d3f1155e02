/*
 * Lets HUD code call and read components without including their types, using only registered type
 * names, handler names and field names. Reading works by handing the component a visitor that
 * picks out one field from those it lists. Names are matched at run time, so a renamed field or
 * handler still compiles and then quietly has no effect or yields the fallback.
 */
#include "player/hud/NeighbourLinks.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"

namespace game::hudlink {

using platform::Component;
using platform::FieldVisitor;
using platform::GameObject;

Component* FindByTypeName(GameObject* object, const std::string& typeName) {
  if (!object) return nullptr;
  const platform::TypeInfo* type = platform::TypeRegistry::Find(typeName);
  if (!type) return nullptr;
  return object->GetComponent(*type);
}

void Send(GameObject* object, const std::string& handler, const platform::Value& arg) {
  // DontRequireReceiver makes an object without a matching handler a normal case and not an error.
  if (object)
    object->SendMessage(handler, arg, platform::SendMessageOptions::DontRequireReceiver);
}

void Send(Component* component, const std::string& handler, const platform::Value& arg) {
  if (component) Send(&component->gameObject(), handler, arg);
}

namespace {

// Reads one named field and ignores the rest.
class FieldReader : public FieldVisitor {
 public:
  explicit FieldReader(std::string name) : name_(std::move(name)) {}
  bool found = false;
  bool boolValue = false;
  platform::Object* object = nullptr;

  void visit(const char* n, bool& v) override {
    // The comparison is by content, since name_ is a std::string. A field of another type under
    // the same name goes to a different visit and counts as not found.
    if (name_ == n) found = true, boolValue = v;
  }
  void visit(const char*, int&) override {}
  void visit(const char*, float&) override {}
  void visit(const char*, std::string&) override {}
  void visit(const char*, platform::Vector2&) override {}
  void visit(const char*, platform::Vector3&) override {}
  void visit(const char*, platform::Quaternion&) override {}
  void visit(const char*, platform::Color&) override {}
  void visitRef(const char* n, platform::RefSlot& slot) override {
    // A reference that is listed but unset still sets found, with object left null.
    if (name_ == n && slot.get) found = true, object = slot.get();
  }
  void visitList(const char*, platform::ListSlot&) override {}
  void visitStruct(const char*, const std::function<void(FieldVisitor&)>&) override {}

 private:
  std::string name_;
};

}  // namespace

bool ReadBool(Component* component, const std::string& field, bool fallback) {
  if (!component) return fallback;
  FieldReader reader(field);
  component->Fields(reader);
  // The runtime state is asked only when the scene fields lack the name, so a scene field wins if
  // both have it.
  if (!reader.found) component->RuntimeState(reader);
  return reader.found ? reader.boolValue : fallback;
}

GameObject* ReadObject(Component* component, const std::string& field) {
  if (!component) return nullptr;
  FieldReader reader(field);
  component->Fields(reader);
  // The field may hold an object or a component; a component is answered with the object it sits
  // on. A null reference fails both casts and gives null.
  if (auto* go = dynamic_cast<GameObject*>(reader.object)) return go;
  auto* c = dynamic_cast<Component*>(reader.object);
  return c ? &c->gameObject() : nullptr;
}

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace game::hudlink
