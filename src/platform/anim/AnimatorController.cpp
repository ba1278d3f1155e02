// Controller files: parsing and name resolution. Names of states and sub-state
// machines are unique within a layer, so transitions and Play address them
// without paths.
#include "platform/anim/AnimatorController.h"

#include <set>
#include "platform/anim/AnimationClip.h"
#include "platform/anim/internal/JsonRead.h"

namespace platform {

// A loop value of 0 or 1 set in the controller file wins over the clip's own flag. With -1 and no
// clip bound, the state counts as not looping.
bool AnimatorStateDef::loops() const {
  if (loop >= 0) return loop == 1;
  return clip && clip->loop;
}

// A state that names a clip also reports one second until the clip pointer is bound.
float AnimatorStateDef::length() const { return clip ? clip->length : 1.0f; }

// A machine entry already holds the index of the state it finally enters, so one lookup is enough
// and no chain of defaults is walked here.
int ControllerLayer::find(const std::string& n) const {
  if (auto it = stateIndex.find(n); it != stateIndex.end()) return it->second;
  if (auto it = machines.find(n); it != machines.end()) return it->second;
  return -1;
}

std::vector<std::string> AnimatorController::clipNames() const {
  // The set drops duplicates and sorts, so a clip shared by several states or layers is listed
  // once.
  std::set<std::string> names;
  for (const auto& layer : layers)
    for (const auto& s : layer.states)
      if (!s.clipName.empty()) names.insert(s.clipName);
  return {names.begin(), names.end()};
}

namespace {
using animjson::Json;
using animjson::Reader;

// A default may name a state or machine that comes later in the file, so it is kept as text until
// the whole layer is collected. The draft with an empty name stands for the layer itself.
struct MachineDraft {
  std::string name;
  std::string defaultName;
};

// Fills the controller in place and stops at the first failure, leaving it half filled, so the
// caller must discard it when run returns false. The draft, name and JSON lists are scratch data
// for one layer at a time.
class ControllerParser {
 public:
  ControllerParser(AnimatorController& c, std::string& error) : c_(c), r_(error) {}

  bool run(const std::string& text) {
    // Must outlive the layer calls below, because stateJson_ keeps pointers to nodes inside it
    // between the two passes.
    Json root;
    if (!r_.parse(text, root) || !r_.object(root, "controller") ||
        !r_.onlyKeys(root, "controller", {"name", "parameters", "layers"}) ||
        !r_.name(root, "name", "controller", c_.name) || !r_.list(root, "parameters", "controller") ||
        !r_.list(root, "layers", "controller"))
      return false;
    // Parameters come before layers, because states and conditions turn parameter names into
    // indices while they are read.
    if (root.contains("parameters"))
      for (const Json& p : root["parameters"])
        if (!parameter(p)) return false;
    if (!root.contains("layers") || root["layers"].empty())
      return r_.fail("controller '" + c_.name + "': needs at least one layer");
    for (const Json& l : root["layers"])
      if (!layer(l)) return false;
    return true;
  }

 private:
  bool parameter(const Json& p) {
    const std::string where = "controller '" + c_.name + "' parameter";
    AnimatorParameter a;
    std::string type;
    if (!r_.object(p, where) || !r_.onlyKeys(p, where, {"name", "type", "default"}) ||
        !r_.name(p, "name", where, a.name) || !r_.name(p, "type", where + " '" + a.name + "'", type))
      return false;
    const std::string at = where + " '" + a.name + "'";
    if (type == "float") {
      a.type = AnimatorParameterType::Float;
      if (!r_.number(p, "default", at, a.defaultFloat)) return false;
    } else if (type == "int") {
      a.type = AnimatorParameterType::Int;
      if (!r_.integer(p, "default", at, a.defaultInt)) return false;
    } else if (type == "bool" || type == "trigger") {
      a.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
      if (!r_.boolean(p, "default", at, a.defaultBool)) return false;
    } else {
      return r_.fail(at + ": type must be float, int, bool or trigger");
    }
    // The index is the size before the push, which is the place the parameter is about to take:
    // the third one gets 2. A name already taken is refused before anything is appended.
    if (!c_.parameterIndex.add(a.name, static_cast<int>(c_.parameters.size())))
      return r_.fail(at + ": defined twice");
    c_.parameters.push_back(std::move(a));
    return true;
  }

  // Builds the layer in a local and appends it only once both passes succeed. Pass 1 fixes each
  // state's index, and pass 2 can then resolve destinations that point forwards or into other
  // machines.
  bool layer(const Json& l) {
    ControllerLayer layer;
    std::string where = "controller '" + c_.name + "' layer";
    if (!r_.object(l, where) ||
        !r_.onlyKeys(l, where, {"name", "weight", "defaultState", "states", "stateMachines",
                                "anyStateTransitions"}) ||
        !r_.name(l, "name", where, layer.name))
      return false;
    where += " '" + layer.name + "'";
    if (!r_.number(l, "weight", where, layer.weight)) return false;
    if (layer.weight < 0 || layer.weight > 1) return r_.fail(where + ": weight must lie in 0 to 1");
    // Pass 1: every state and machine of the layer, so transitions may point anywhere.
    machines_.clear();
    // Names are unique per layer only, so two layers may both have a state called Idle.
    names_.clear();
    // The layer is read as a machine with an empty name, which lets its own defaultState take the
    // same path as those of nested machines.
    if (!machine(l, "", where, layer)) return false;
    if (layer.states.empty()) return r_.fail(where + ": has no states");
    for (const MachineDraft& m : machines_) {
      // Each machine is resolved, even one that no transition targets, so a bad default anywhere
      // in the layer fails the load.
      int target = resolveDefault(layer, m.defaultName, where);
      if (target < 0) return false;
      layer.machines[m.name] = target;
    }
    // The empty entry exists because machine() drafts the layer before anything nested. It is
    // erased afterwards so that only real sub-state machines stay addressable by name.
    layer.defaultState = layer.machines.at("");
    layer.machines.erase("");
    // Pass 2: transitions.
    if (!transitionsOf(layer, where)) return false;
    if (!r_.list(l, "anyStateTransitions", where)) return false;
    if (l.contains("anyStateTransitions"))
      for (const Json& t : l["anyStateTransitions"]) {
        StateTransition tr;
        // Uses the same checks as a state's own transitions, so an any-state transition also needs
        // conditions or an exit time.
        if (!transition(t, layer, where + " any-state transition", tr)) return false;
        layer.anyStateTransitions.push_back(std::move(tr));
      }
    c_.layers.push_back(std::move(layer));
    return true;
  }

  // Collects the states and nested machines below `j` (the layer itself or a machine).
  bool machine(const Json& j, const std::string& machineName, const std::string& where,
               ControllerLayer& layer) {
    // Nesting is flattened: states at every depth go into the one layer.states list, a machine's
    // own states before those of its nested machines. With Idle at the top and Walk and Run inside
    // Move, the indices are 0, 1 and 2.
    MachineDraft draft{machineName, {}};
    if (!r_.name(j, "defaultState", where, draft.defaultName) || !r_.list(j, "states", where) ||
        !r_.list(j, "stateMachines", where))
      return false;
    machines_.push_back(draft);
    if (j.contains("states"))
      for (const Json& s : j["states"])
        if (!state(s, machineName, where, layer)) return false;
    if (j.contains("stateMachines"))
      for (const Json& m : j["stateMachines"]) {
        std::string name;
        const std::string at = where + " state machine";
        if (!r_.object(m, at) || !r_.onlyKeys(m, at, {"name", "defaultState", "states", "stateMachines"}) ||
            !r_.name(m, "name", at, name))
          return false;
        // Claimed before descending, so a state inside the machine cannot reuse the machine's
        // name.
        if (!claim(name, where)) return false;
        if (!machine(m, name, at + " '" + name + "'", layer)) return false;
      }
    return true;
  }

  // Names of states and machines are unique within a layer.
  bool claim(const std::string& name, const std::string& where) {
    if (!names_.insert(name).second) return r_.fail(where + ": the name '" + name + "' is used twice");
    return true;
  }

  // Reads everything about a state except its transitions, whose destinations may not be known
  // yet; here they are only checked to be a list.
  bool state(const Json& s, const std::string& machineName, const std::string& where,
             ControllerLayer& layer) {
    AnimatorStateDef st;
    st.machine = machineName;
    const std::string at = where + " state";
    if (!r_.object(s, at) ||
        !r_.onlyKeys(s, at, {"name", "clip", "speed", "speedParameter", "loop", "tag", "behaviours",
                             "transitions"}) ||
        !r_.name(s, "name", at, st.name))
      return false;
    const std::string here = at + " '" + st.name + "'";
    std::string speedParam;
    if (!r_.text(s, "clip", here, st.clipName) || !r_.number(s, "speed", here, st.speed) ||
        !r_.text(s, "speedParameter", here, speedParam) || !r_.text(s, "tag", here, st.tag) ||
        !r_.list(s, "behaviours", here) || !r_.list(s, "transitions", here))
      return false;
    if (s.contains("loop")) {
      // Read through a local because the field has three values: an absent key leaves -1, false
      // gives 0 and true gives 1.
      bool loop = false;
      if (!r_.boolean(s, "loop", here, loop)) return false;
      st.loop = loop ? 1 : 0;
    }
    if (!speedParam.empty()) {
      st.speedParameter = c_.findParameter(speedParam);
      // The index test must come first, since -1 would index outside the parameter list.
      if (st.speedParameter < 0 ||
          c_.parameters[st.speedParameter].type != AnimatorParameterType::Float)
        return r_.fail(here + ": speed parameter '" + speedParam + "' is not a float parameter");
    }
    if (s.contains("behaviours"))
      for (const Json& b : s["behaviours"]) {
        if (!b.is_string() || b.get<std::string>().empty())
          return r_.fail(here + ": behaviours must be type names");
        st.behaviours.push_back(b.get<std::string>());
      }
    if (!claim(st.name, where)) return false;
    // Index and name are taken before the push, which moves the state away. The JSON pointer
    // pushed after it keeps stateJson_ parallel to layer.states, which pass 2 relies on.
    layer.stateIndex[st.name] = static_cast<int>(layer.states.size());
    layer.states.push_back(std::move(st));
    stateJson_.push_back(&s);
    return true;
  }

  // Looks names up in the whole layer, so a default may lie outside its own machine. If the layer
  // defaults to Move, Move to Run, and Run is state 4, the walk goes from Move to Run and returns
  // 4. A chain without repeats ends within the hop limit; A to B to A uses up the hops and fails.
  int resolveDefault(const ControllerLayer& layer, std::string name, const std::string& where) {
    // A machine's default may itself be a machine; follow the chain, refusing loops.
    for (size_t hops = 0; hops <= machines_.size(); ++hops) {
      if (auto it = layer.stateIndex.find(name); it != layer.stateIndex.end()) return it->second;
      const MachineDraft* next = nullptr;
      for (const MachineDraft& m : machines_)
        if (!m.name.empty() && m.name == name) next = &m;
      if (!next) {
        r_.fail(where + ": default state '" + name + "' does not exist");
        return -1;
      }
      name = next->defaultName;
    }
    r_.fail(where + ": the default states of its state machines form a loop");
    return -1;
  }

  // Pairs state i with its JSON node i from pass 1. The states vector must not grow or be
  // reordered before this has run.
  bool transitionsOf(ControllerLayer& layer, const std::string& where) {
    for (size_t i = 0; i < layer.states.size(); ++i) {
      const Json& s = *stateJson_[i];
      if (!s.contains("transitions")) continue;
      const std::string at = where + " state '" + layer.states[i].name + "' transition";
      for (const Json& t : s["transitions"]) {
        StateTransition tr;
        if (!transition(t, layer, at, tr)) return false;
        layer.states[i].transitions.push_back(std::move(tr));
      }
    }
    // Emptied so that the next layer's first state pairs with its own node at position 0.
    stateJson_.clear();
    return true;
  }

  bool transition(const Json& t, const ControllerLayer& layer, const std::string& where,
                  StateTransition& tr) {
    std::string to;
    if (!r_.object(t, where) ||
        !r_.onlyKeys(t, where, {"to", "conditions", "hasExitTime", "exitTime", "duration"}) ||
        !r_.name(t, "to", where, to) || !r_.boolean(t, "hasExitTime", where, tr.hasExitTime) ||
        !r_.number(t, "exitTime", where, tr.exitTime) || !r_.number(t, "duration", where, tr.duration) ||
        !r_.list(t, "conditions", where))
      return false;
    const std::string at = where + " to '" + to + "'";
    // A transition to a machine is stored as the index of the state it enters, so machine names
    // play no part in the stored transition.
    tr.destination = layer.find(to);
    if (tr.destination < 0) return r_.fail(at + ": no state or state machine has that name");
    if (tr.exitTime < 0 || tr.duration < 0) return r_.fail(at + ": times must not be negative");
    if (t.contains("conditions"))
      for (const Json& c : t["conditions"]) {
        TransitionCondition cond;
        if (!condition(c, at, cond)) return false;
        tr.conditions.push_back(cond);
      }
    // An empty condition list would hold at once, so such a transition must wait for an exit time.
    // An empty "conditions" array counts the same as a missing one.
    if (tr.conditions.empty() && !tr.hasExitTime)
      return r_.fail(at + ": needs conditions or an exit time");
    return true;
  }

  bool condition(const Json& c, const std::string& where, TransitionCondition& out) {
    std::string param, mode;
    const std::string at = where + " condition";
    if (!r_.object(c, at) || !r_.onlyKeys(c, at, {"parameter", "mode", "threshold"}) ||
        !r_.name(c, "parameter", at, param) || !r_.name(c, "mode", at, mode) ||
        !r_.number(c, "threshold", at, out.threshold))
      return false;
    out.parameter = c_.findParameter(param);
    if (out.parameter < 0) return r_.fail(at + ": unknown parameter '" + param + "'");
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"If", ConditionMode::If},         {"IfNot", ConditionMode::IfNot},
        {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
        {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual}};
    bool found = false;
    // Mode names match exactly, including case.
    for (auto& [n, m] : modes)
      if (mode == n) {
        out.mode = m;
        found = true;
      }
    if (!found) return r_.fail(at + ": unknown mode '" + mode + "'");
    const AnimatorParameterType type = c_.parameters[out.parameter].type;
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool flagMode = out.mode == ConditionMode::If || out.mode == ConditionMode::IfNot;
    const bool equality = out.mode == ConditionMode::Equals || out.mode == ConditionMode::NotEqual;
    // Bool and trigger parameters take only If and IfNot, floats only Greater and Less, and ints
    // those two plus Equals and NotEqual. Equals on a float passes the first test, as neither side
    // is a flag, and fails the second.
    if (flag != flagMode || (equality && type != AnimatorParameterType::Int))
      return r_.fail(at + ": mode " + mode + " does not suit parameter '" + param + "'");
    return true;
  }

  AnimatorController& c_;
  Reader r_;
  std::vector<MachineDraft> machines_;
  std::set<std::string> names_;
  std::vector<const Json*> stateJson_;
};
}  // namespace

// Parses into a local and moves it out only on success, so a failed load leaves the caller's
// controller as it was.
LoadStatus AnimatorController::Parse(const std::string& text, const std::string& file, AnimatorController& out) {
  AnimatorController c;
  std::string error;
  ControllerParser parser(c, error);
  if (!parser.run(text)) return LoadStatus::Failed(file, "", error);
  out = std::move(c);
  return {};
}

}  // namespace platform
