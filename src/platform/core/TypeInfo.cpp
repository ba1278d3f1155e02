#include "platform/core/TypeInfo.h"

#include "platform/core/Log.h"

namespace platform {

namespace {
std::map<std::string, TypeInfo*>& registry() {
  static std::map<std::string, TypeInfo*> r;
  return r;
}
}  // namespace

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

void TypeRegistry::Add(TypeInfo& t) { registry()[t.name] = &t; }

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
