// Animator: runs a controller asset's state machines on its object. The
// animation system steps every enabled animator once per frame (after tweens,
// before LateUpdate) by the scaled or the unscaled frame time.
//
// Per layer and step: a pending Play/CrossFade/default state is applied (the old
// state's behaviours get OnStateExit, the new one's OnStateEnter); the state's
// clip time advances and the clip events it crossed are sent (on a state's first
// step its start time counts, so events at 0 fire on entry, and again on each
// loop); OnStateUpdate runs; then the first transition whose conditions (and exit
// time) hold starts: any-state transitions first, then the state's own, in file
// order. Starting a transition leaves the old state (OnStateExit) and enters the
// new one (OnStateEnter) at once; during a cross-fade the old clip still plays
// out and sends its events, and `IsInTransition` is true. Play and CrossFade
// take effect at the layer's next step, as does a controller swap or Rebind asked
// for from inside a step.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/anim/AnimatorController.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace platform {


enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };
// What an animator skips while off screen. Headless, nothing is ever drawn, so
// this is state the game sets and reads back; every animator always steps.
enum class AnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };

class Animator : public Component {
  HC_COMPONENT(Animator, Component)

  Animator();
  ~Animator() override;

  // Scene fields.
  std::string controller;     // controller asset name
  float speed = 1;
  bool applyRootMotion = false;
  // With root motion on, each step's movement goes through the CharacterMover on
  // this object (it collides, slides, climbs and grounds, and its velocity is
  // what it really moved); the mover is moved every step, by zero when the clips
  // stand still. Without an enabled mover the transform moves as before.
  bool rootMotionThroughMover = false;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  bool keepStateOnDisable = true;  // false: a disable resets parameters and states

  void Fields(FieldVisitor& v) override;
  // Parameter values by name, and per layer its name, weight, current state,
  // normalised time and whether it is in a transition.
  void RuntimeState(FieldVisitor& v) const override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Controller swap: binds the named asset, every layer to its default state.
  // Parameters the new asset also has (same name and type) keep their values,
  // so flags set once on a change survive a swap between sibling controllers;
  // the others start at their defaults. Empty unbinds. The current states are left first.
  void setController(const std::string& name);
  const std::string& controllerName() const { return controller; }
  const AnimatorController* runtimeController() const { return asset_; }
  // Leaves recorder playback; this animator has no recorder, so it changes nothing.
  void StopPlayback() {}

  // Parameters by name. An unknown name or a type mismatch logs a warning and
  // changes nothing (getters then answer 0 / false).
  void SetFloat(const std::string& name, float v);
  void SetInteger(const std::string& name, int v);
  void SetBool(const std::string& name, bool v);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool GetBool(const std::string& name) const;
  bool HasParameter(const std::string& name) const;
  // For code that drives controllers lacking some parameters: sets the one
  // the controller has, in one lookup; a missing one changes nothing and says
  // nothing (a wrong type still warns). True when set.
  bool TrySetFloat(const std::string& name, float v);
  bool TrySetInteger(const std::string& name, int v);
  bool TrySetBool(const std::string& name, bool v);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(const std::string& layerName) const;  // -1 when missing
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);  // clamped to 0..1

  // Plays a state or a sub-state machine (its default state) by name. layer -1:
  // the first layer that has it. normalizedTime < 0 (the default): start at 0,
  // or keep playing when the state is already the current one.
  void Play(const std::string& state, int layer = -1, float normalizedTime = -1);
  // Cross-fades over `seconds` into the state from `normalizedTime` (default 0).
  void CrossFade(const std::string& state, float seconds, int layer = -1, float normalizedTime = 0);
  // Parameters and layer weights back to their defaults, every layer back to its
  // default state.
  void Rebind();
  // Pose only: every layer back to its default state; parameters and layer
  // weights keep their values.
  void RebindPose();

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // World-space movement the clips of layer 0 produced in the last step.
  Vector3 deltaPosition() const { return deltaPosition_; }
  // Root-motion velocity of the last step: deltaPosition over the step's clock
  // time. Zero on a zero-length step (a paused game) and while disabled.
  Vector3 velocity() const;

  // Called by the animation system once per frame.
  void Step(float deltaTime);

 private:
  struct Param {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Layer {
    float weight = 1;
    int state = -1;       // current state (the destination while fading)
    double time = 0;      // clip seconds into the current state, unwrapped
    bool firstStep = true;
    int fromState = -1;   // state fading out
    double fromTime = 0;
    float fadeDuration = 0, fadeElapsed = 0;
    bool pending = false;  // a state change waits for the next step
    int pendingState = -1;
    float pendingFade = 0;
    double pendingTime = 0;  // clip seconds
    bool pendingKeep = false;  // Play without a time: no change if already current
  };
  struct StateHooks {
    std::vector<std::unique_ptr<StateMachineBehaviour>> list;
  };

  int paramIndex(const std::string& name, AnimatorParameterType want) const;
  int typedIndex(int i, const std::string& name, AnimatorParameterType want) const;
  int presentIndex(const std::string& name, AnimatorParameterType want) const;  // quiet when missing
  void bind(const std::string& name);
  void resetToDefaults();
  void resetStates();
  void leaveStates();
  void settle();
  bool stepLayer(int index, float dt, Vector3& rootMotion);
  bool applyPending(int index);
  bool startTransitions(int index, double prevTime, bool first);
  bool conditionsHold(const StateTransition& t) const;
  float stateSpeed(const AnimatorStateDef& s) const;
  AnimatorStateInfo info(int layer, int state, double time) const;
  enum class Hook { Enter, Update, Exit };
  void callHooks(int layer, int state, Hook which, double time);
  bool stillStepping() const;
  void request(const std::string& state, int layer, float fade, float normalizedTime, bool keepIfCurrent);
  void warn(const std::string& text) const;
  void applyRoot();

  const AnimatorController* asset_ = nullptr;
  std::vector<Param> params_;
  std::vector<Layer> layers_;
  std::vector<std::vector<StateHooks>> hooks_;  // [layer][state]
  Vector3 deltaPosition_;
  float stepTime_ = 0;  // clock time of the last step
  bool busy_ = false;  // inside a step or inside leaving states: swaps wait
  bool swapPending_ = false;
  bool rebindPending_ = false;
  bool posePending_ = false;
  bool resetPending_ = false;
  int systemSlot_ = -1;
  friend class AnimationSystem;
};

}  // namespace platform
