// State behaviours: small hook classes that controller states name. Each animator
// creates its own instances from the registry when it takes a controller, and
// calls them when a state is entered, on each animator update while it runs,
// and when it is left (also when a transition, Play or a swap interrupts it).
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Animator;
struct AnimatorStateDef;

// What a hook (and game code) sees of a layer's state.
struct AnimatorStateInfo {
  const AnimatorStateDef* state = nullptr;  // null: no state (no controller)
  float normalizedTime = 0;  // whole part counts completed cycles
  float length = 0;          // seconds of one cycle at speed 1
  float speed = 1;           // state speed x its speed parameter

  const std::string& name() const;
  const std::string& tag() const;
  bool IsName(const std::string& n) const { return state && name() == n; }
  bool IsTag(const std::string& t) const { return state && tag() == t; }
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

class StateBehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
  static void Add(const std::string& name, Factory factory);
  // Null when no behaviour type has that name.
  static std::unique_ptr<StateMachineBehaviour> Create(const std::string& name);
  static bool Has(const std::string& name);
};

}  // namespace platform

// In one .cpp: HC_REGISTER_STATE_BEHAVIOUR(DisablePButtonHold)
#define HC_REGISTER_STATE_BEHAVIOUR(Type)                                                      \
  [[maybe_unused]] static const bool hcBehaviour_##Type = (::platform::StateBehaviourRegistry::Add( \
      #Type, [] { return std::unique_ptr<::platform::StateMachineBehaviour>(new Type()); }), true);
