// The registry of state behaviour types by name.
#include "platform/anim/StateMachineBehaviour.h"

#include <unordered_map>
#include "platform/anim/AnimatorController.h"

namespace platform {

namespace {
// The map is built on first use, so registrations run by static initialisers in other source files
// work in whatever order those files start.
std::unordered_map<std::string, StateBehaviourRegistry::Factory>& factories() {
  static std::unordered_map<std::string, StateBehaviourRegistry::Factory> m;
  return m;
}
// The accessors return references, so the fallback text must outlive the call.
const std::string& emptyText() {
  static const std::string s;
  return s;
}
}  // namespace

const std::string& AnimatorStateInfo::name() const { return state ? state->name : emptyText(); }
const std::string& AnimatorStateInfo::tag() const { return state ? state->tag : emptyText(); }

void StateBehaviourRegistry::Add(const std::string& name, Factory factory) {
  // Adding a name again replaces the earlier factory.
  factories()[name] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> StateBehaviourRegistry::Create(const std::string& name) {
  auto it = factories().find(name);
  if (it == factories().end()) return nullptr;
  // Runs the factory on each call, so each caller owns a separate instance.
  return it->second();
}

bool StateBehaviourRegistry::Has(const std::string& name) { return factories().count(name) > 0; }

}  // namespace platform
