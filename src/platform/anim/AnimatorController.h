// Animator controller assets: named parameters with defaults, and layers of
// states (grouped into sub-state machines addressed by name) joined by
// transitions with conditions and exit times. Parsed from JSON once and shared,
// read-only, by every animator that uses it.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/base/NameIndex.h"
#include "platform/data/LoadResult.h"

namespace platform {

struct AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
  ConditionMode mode = ConditionMode::If;
  int parameter = -1;  // index into the controller's parameters
  float threshold = 0;
};

struct StateTransition {
  int destination = -1;   // state index in the layer
  std::vector<TransitionCondition> conditions;  // all must hold
  bool hasExitTime = false;
  // Normalised time the source must reach. Below 1 it is met once per cycle
  // (when playback crosses it); from 1 on it holds from then on.
  float exitTime = 1;
  float duration = 0;     // cross-fade, seconds
};

struct AnimatorStateDef {
  std::string name;
  std::string machine;    // enclosing sub-state machine, empty at the layer's top
  std::string clipName;   // empty: a state without motion (one-second cycle)
  const AnimationClip* clip = nullptr;  // bound by the library
  float speed = 1;
  int speedParameter = -1;  // float parameter multiplying the speed, or -1
  int loop = -1;            // -1 follows the clip, else 0 or 1
  std::string tag;
  std::vector<std::string> behaviours;  // registered behaviour type names
  std::vector<StateTransition> transitions;

  bool loops() const;
  float length() const;  // clip seconds of one cycle
};

struct ControllerLayer {
  std::string name;
  float weight = 1;
  int defaultState = -1;
  std::vector<AnimatorStateDef> states;
  std::vector<StateTransition> anyStateTransitions;
  // Sub-state machine name -> the state it enters.
  std::unordered_map<std::string, int> machines;
  std::unordered_map<std::string, int> stateIndex;

  // A state or sub-state machine name -> the state to play, or -1.
  int find(const std::string& name) const;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  base::NameIndex parameterIndex;  // name -> place in `parameters`
  std::vector<ControllerLayer> layers;

  int findParameter(const std::string& n) const { return parameterIndex.find(n); }
  // Clip names the states refer to (the library binds them).
  std::vector<std::string> clipNames() const;

  // Parses a controller file's text; a failure names `file` and says why.
  static LoadStatus Parse(const std::string& text, const std::string& file, AnimatorController& out);
};

}  // namespace platform
