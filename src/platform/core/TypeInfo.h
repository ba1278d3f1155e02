// Per-type facts the engine needs about a component class: its name, base,
// execution order, which per-frame hooks it overrides, its factory, and the
// message handlers and named routines it registers.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>
#include "platform/core/Routine.h"
#include "platform/core/Value.h"

namespace platform {

class Component;
class GameObject;

enum HookBits : uint32_t {
  HookFixedUpdate = 1,
  HookUpdate = 2,
  HookLateUpdate = 4,
  HookStart = 8,
  HookTrigger = 16,    // any of OnTriggerEnter/Stay/Exit
  HookCollision = 32,  // any of OnCollisionEnter/Stay/Exit
};

// Calls the handler with the converted argument; false when it could not convert.
using MessageHandler = std::function<bool(Component&, const Value&)>;
using RoutineStarter = std::function<Routine(Component&, float)>;

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  int executionOrder = 0;
  uint32_t hooks = 0;
  std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
  std::unordered_map<std::string, MessageHandler> handlers;
  std::unordered_map<std::string, RoutineStarter> routines;
  int index = -1;  // dense, in registration order; the engine's per-type lists use it

  bool isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
  const MessageHandler* findHandler(const std::string& n) const;
  const RoutineStarter* findRoutine(const std::string& n) const;
};

class TypeRegistry {
 public:
  static void Add(TypeInfo& t);
  static TypeInfo* Find(const std::string& name);
  static const std::map<std::string, TypeInfo*>& All();
  // Indexes of the type and every registered type deriving from it.
  static const std::vector<int>& KindsOf(const TypeInfo& type);
};

namespace detail {
template <class>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {
  using Target = X;
};

// What a pointer or Ref handler argument points at (only the matching form is instantiated).
template <class D>
struct ObjectArg {
  using Target = typename IsRef<D>::Target;
};
template <class X>
struct ObjectArg<X*> {
  using Target = X;
};

// Converts a message argument to what the handler takes; nothing when it cannot.
template <class A>
std::optional<std::decay_t<A>> convertArg(const Value& v) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int>) return v.asInt();
  else if constexpr (std::is_same_v<D, float>) return v.asFloat();
  else if constexpr (std::is_same_v<D, bool>) return v.asBool();
  else if constexpr (std::is_same_v<D, std::string>) return v.asString();
  else if constexpr (std::is_enum_v<D>) {
    auto i = v.asInt();
    if (!i) return std::nullopt;
    return static_cast<D>(*i);
  } else if constexpr (std::is_pointer_v<D> || IsRef<D>::value) {
    using X = typename ObjectArg<D>::Target;
    if (!std::holds_alternative<Ref<Object>>(v.storage())) return std::nullopt;
    Object* o = v.asObject();
    X* x = o ? dynamic_cast<X*>(o) : nullptr;
    if (o && !x) return std::nullopt;
    return D(x);
  } else {
    static_assert(sizeof(D) == 0, "unsupported message argument type");
  }
}
void reportBadArgument(const std::string& handler, const Value& v);
}  // namespace detail

// Handed to a component class's static Register(TypeBuilder<T>&) to declare handlers.
template <class T>
struct TypeBuilder {
  TypeInfo& info;
  TypeBuilder& order(int executionOrder) {
    info.executionOrder = executionOrder;
    return *this;
  }
  TypeBuilder& handler(const std::string& name, void (T::*fn)()) {
    info.handlers[name] = [fn](Component& c, const Value&) {
      (static_cast<T&>(c).*fn)();
      return true;
    };
    return *this;
  }
  template <class A>
  TypeBuilder& handler(const std::string& name, void (T::*fn)(A)) {
    info.handlers[name] = [fn, name](Component& c, const Value& v) {
      auto a = detail::convertArg<A>(v);
      if (!a) {
        detail::reportBadArgument(name, v);
        return false;
      }
      (static_cast<T&>(c).*fn)(*a);
      return true;
    };
    return *this;
  }
  TypeBuilder& routine(const std::string& name, Routine (T::*fn)(float)) {
    info.routines[name] = [fn](Component& c, float arg) { return (static_cast<T&>(c).*fn)(arg); };
    return *this;
  }
  TypeBuilder& routine(const std::string& name, Routine (T::*fn)()) {
    info.routines[name] = [fn](Component& c, float) { return (static_cast<T&>(c).*fn)(); };
    return *this;
  }
};

template <class T>
uint32_t detectHooks();

// Whether T declared its own TypeInfo (a subclass without HC_COMPONENT reports
// its base's), so finders may match by TypeInfo instead of dynamic_cast.
template <class T>
concept HasOwnTypeInfo = requires { typename T::HcSelf; } && std::is_same_v<typename T::HcSelf, T>;

template <class T>
TypeInfo& MakeTypeInfo(const char* name) {
  static TypeInfo info;
  info.name = name;
  info.base = &T::Super::StaticType();
  info.executionOrder = info.base->executionOrder;
  info.hooks = detectHooks<T>();
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info.factory = [] { return std::unique_ptr<Component>(new T()); };
  // Inherit the base's handlers and routines; the type's own override them.
  if constexpr (requires(TypeBuilder<T>& b) { T::Register(b); }) {
    TypeBuilder<T> b{info};
    T::Register(b);
  }
  TypeRegistry::Add(info);
  return info;
}

}  // namespace platform

// In the class body: HC_COMPONENT(ThisType, BaseType)
#define HC_COMPONENT(Type, Base)                                       \
 public:                                                               \
  using Super = Base;                                                  \
  using HcSelf = Type;                                                 \
  static ::platform::TypeInfo& StaticType();                           \
  const ::platform::TypeInfo& type() const override { return StaticType(); } \
  template <class>                                                     \
  friend uint32_t platform::detectHooks();                             \
                                                                       \
 public:

// In one .cpp, in the type's namespace: HC_REGISTER_COMPONENT(ThisType)
#define HC_REGISTER_COMPONENT(Type)                                    \
  ::platform::TypeInfo& Type::StaticType() {                           \
    static ::platform::TypeInfo& info = ::platform::MakeTypeInfo<Type>(#Type); \
    return info;                                                       \
  }                                                                    \
  [[maybe_unused]] static const bool hcRegistered_##Type = (Type::StaticType(), true);
