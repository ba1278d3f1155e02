// Field reflection: each component type lists its fields once in Fields(v), and
// visitors use that list to load scene data, clone objects and dump state.
#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace platform {

class GameObject;
class Component;
class FieldVisitor;

// A reference field seen without its static type: to a GameObject (componentType
// null) or to a component of the given type.
struct RefSlot {
  const TypeInfo* componentType = nullptr;
  std::function<Object*()> get;
  std::function<void(Object*)> set;
};

// A list field: its elements are visited one by one under the list's name.
struct ListSlot {
  std::function<size_t()> size;
  std::function<void(size_t)> resize;
  std::function<void(size_t, FieldVisitor&)> element;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void visit(const char* name, bool& v) = 0;
  virtual void visit(const char* name, int& v) = 0;
  virtual void visit(const char* name, float& v) = 0;
  virtual void visit(const char* name, std::string& v) = 0;
  virtual void visit(const char* name, Vector2& v) = 0;
  virtual void visit(const char* name, Vector3& v) = 0;
  virtual void visit(const char* name, Quaternion& v) = 0;
  virtual void visit(const char* name, Color& v) = 0;
  virtual void visitRef(const char* name, RefSlot& slot) = 0;
  virtual void visitList(const char* name, ListSlot& slot) = 0;
  // A nested plain struct; `fields` visits its members with the given visitor.
  virtual void visitStruct(const char* name, const std::function<void(FieldVisitor&)>& fields) = 0;

  template <class T>
  void operator()(const char* name, T& value);
};

namespace detail {
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };
template <class>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {
  using Element = X;
};
}  // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
  if constexpr (std::is_enum_v<T>) {
    int i = static_cast<int>(value);
    visit(name, i);
    value = static_cast<T>(i);
  } else if constexpr (detail::IsRef<T>::value) {
    using X = typename detail::IsRef<T>::Target;
    RefSlot slot;
    if constexpr (!std::is_same_v<X, GameObject>) slot.componentType = &X::StaticType();
    slot.get = [&value]() -> Object* { return value.get(); };
    slot.set = [&value](Object* o) { value = Ref<X>(o ? dynamic_cast<X*>(o) : nullptr); };
    visitRef(name, slot);
  } else if constexpr (detail::IsVector<T>::value) {
    using E = typename detail::IsVector<T>::Element;
    ListSlot slot;
    slot.size = [&value] { return value.size(); };
    slot.resize = [&value](size_t n) { value.resize(n); };
    slot.element = [&value, name](size_t i, FieldVisitor& v) {
      if constexpr (std::is_same_v<E, bool>) {
        bool b = value[i];
        v(name, b);
        value[i] = b;
      } else {
        v(name, value[i]);
      }
    };
    visitList(name, slot);
  } else if constexpr (detail::HasFields<T>) {
    visitStruct(name, [&value](FieldVisitor& v) { value.Fields(v); });
  } else {
    visit(name, value);
  }
}

}  // namespace platform
