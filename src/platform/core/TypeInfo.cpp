/*
 * Keeps the registry of component types, by name and by dense index, and answers lookups on it.
 * Types add themselves through MakeTypeInfo during static start-up; handler and routine lookups
 * then climb from a type to its bases.
 */
#include "platform/core/TypeInfo.h"

#include "platform/core/Log.h"

namespace platform {

namespace {
// A function-local static is built on first use, so types can register from other files' static
// initializers, whatever their order.
std::map<std::string, TypeInfo*>& registry() {
  static std::map<std::string, TypeInfo*> r;
  return r;
}
std::vector<TypeInfo*>& byIndex() {
  static std::vector<TypeInfo*> v;
  return v;
}
}  // namespace

// The nearest class wins, so a type's own handler hides one of the same name in its base.
const MessageHandler* TypeInfo::findHandler(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    auto it = t->handlers.find(n);
    if (it != t->handlers.end()) return &it->second;
  }
  return nullptr;
}

const RoutineStarter* TypeInfo::findRoutine(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    auto it = t->routines.find(n);
    if (it != t->routines.end()) return &it->second;
  }
  return nullptr;
}

void TypeRegistry::Add(TypeInfo& t) {
  registry()[t.name] = &t;
  // An index is given once and equals the type's position in byIndex, so adding the same type
  // again does not shift it.
  if (t.index < 0) {
    t.index = static_cast<int>(byIndex().size());
    byIndex().push_back(&t);
  }
}

const std::vector<int>& TypeRegistry::KindsOf(const TypeInfo& type) {
  // Types register during static start-up; recompute if any came later.
  struct Kinds {
    std::vector<int> indexes;
    size_t registered = 0;
  };
  static std::unordered_map<const TypeInfo*, Kinds> cache;
  Kinds& k = cache[&type];
  // The list of types only grows, so a changed size is enough to show that the cached answer is
  // stale.
  if (k.registered != byIndex().size()) {
    k.indexes.clear();
    for (TypeInfo* t : byIndex())
      if (t->isA(type)) k.indexes.push_back(t->index);
    k.registered = byIndex().size();
  }
  return k.indexes;
}

TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

const std::map<std::string, TypeInfo*>& TypeRegistry::All() { return registry(); }

void detail::reportBadArgument(const std::string& handler, const Value& v) {
  Log::Error("Message " + handler + ": cannot pass the argument " + v.describe() +
             " to its handler");
}

}  // namespace platform
