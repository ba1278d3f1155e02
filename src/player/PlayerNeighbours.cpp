#include "player/PlayerNeighbours.h"

#include <cstring>
#include <string>

#include "body/AbilityManager.h"
#include "body/HumanoidDamageSys.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"

namespace game::neighbour {

using namespace platform;

namespace {

// Visits a component's fields and touches the one named, when its type matches.
template <class T>
class OneField : public FieldVisitor {
 public:
  OneField(const char* name, T* read, const T* write) : name_(name), read_(read), write_(write) {}
  bool found = false;

  void visit(const char* n, bool& v) override { touch(n, v); }
  void visit(const char* n, int& v) override { touch(n, v); }
  void visit(const char* n, float& v) override { touch(n, v); }
  void visit(const char* n, std::string& v) override { touch(n, v); }
  void visit(const char*, Vector2&) override {}
  void visit(const char*, Vector3&) override {}
  void visit(const char*, Quaternion&) override {}
  void visit(const char*, Color&) override {}
  void visitRef(const char*, RefSlot&) override {}
  void visitList(const char*, ListSlot&) override {}
  void visitStruct(const char*, const std::function<void(FieldVisitor&)>&) override {}

 private:
  template <class U>
  void touch(const char* n, U& v) {
    if constexpr (std::is_same_v<U, T>) {
      if (found || std::strcmp(n, name_) != 0) return;
      found = true;
      if (read_) *read_ = v;
      if (write_) v = *write_;
    }
  }
  const char* name_;
  T* read_;
  const T* write_;
};

template <class T>
T read(const GameObject& go, const char* typeName, const char* field, T fallback) {
  Component* c = Find(go, typeName);
  if (!c) return fallback;
  T value = fallback;
  OneField<T> v(field, &value, nullptr);
  c->Fields(v);
  return v.found ? value : fallback;
}

}  // namespace

Component* Find(const GameObject& go, const char* typeName) {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  return type ? go.GetComponent(*type) : nullptr;
}

bool GetBool(const GameObject& go, const char* typeName, const char* field, bool fallback) {
  return read<bool>(go, typeName, field, fallback);
}

float GetFloat(const GameObject& go, const char* typeName, const char* field, float fallback) {
  return read<float>(go, typeName, field, fallback);
}

std::string GetString(const GameObject& go, const char* typeName, const char* field, const std::string& fallback) {
  return read<std::string>(go, typeName, field, fallback);
}

bool SetBool(const GameObject& go, const char* typeName, const char* field, bool value) {
  Component* c = Find(go, typeName);
  if (!c) return false;
  OneField<bool> v(field, nullptr, &value);
  c->Fields(v);
  return v.found;
}

int Call(GameObject& go, const char* handler, const Value& arg) {
  return go.SendMessage(handler, arg, SendMessageOptions::DontRequireReceiver);
}

}  // namespace game::neighbour


namespace game {
const ComboAbilities* PlayerCombos(const platform::GameObject& player) {
  auto* body = player.GetComponent<HumanoidDamageSys>();
  AbilityManager* abilities = body ? body->abilityManager() : nullptr;
  return abilities ? &abilities->comboAbilities : nullptr;
}
}  // namespace game
