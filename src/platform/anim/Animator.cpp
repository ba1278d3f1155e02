// The animator's state machine stepping, parameters and requests.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterMover.h"

namespace platform {

// Runs each layer as a small state machine whose changes go through one pending slot: requests,
// resets and transitions fill it, and applyPending performs the change with its Exit and Enter
// hooks. A step moves the layers in order, gathers root motion from layer 0, applies it to the
// body and then settles what was asked for meanwhile. Hooks and clip events run content code in
// the middle of a step, so while busy_ is set, swaps and rebinds only raise flags. That keeps
// params_, layers_ and hooks_, which are indexed in parallel with the bound asset, from being
// rebuilt while a loop is using them.
HC_REGISTER_COMPONENT(Animator)

namespace {
// Whether normalised time `e` was reached going from nPrev to nNow (see StateTransition).
bool exitReached(float e, double nPrev, double nNow, bool first) {
  // An exit time of 1 or more is reached once and stays reached. One below 1 comes round in every
  // cycle: with e 0.75, going from 1.5 to 1.8 gives k = ceil(0.75) = 1, and 1.75 lies within the
  // step, so it counts.
  if (e >= 1) return nNow >= e;
  if (nNow < nPrev) return false;
  double k = std::ceil(nPrev - e);
  // The window leaves out its start, except on a state's first step. Otherwise a step ending
  // exactly on the exit time would count it, and the next step would count it again.
  if (!first && k + e <= nPrev) k += 1;
  k = std::max(k, 0.0);
  return k + e <= nNow;
}

// Clip seconds actually played between two unwrapped times (a one-shot stops at its end).
double played(const AnimatorStateDef& s, double from, double to) {
  // A looping clip moves the body for the whole span. A one-shot of 2 seconds going from 1.5 to
  // 2.5 yields 0.5, and nothing after that, although the state's time keeps growing.
  if (s.loops()) return to - from;
  const double len = s.length();
  return std::clamp(to, 0.0, len) - std::clamp(from, 0.0, len);
}
}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Fields(FieldVisitor& v) {
  v("controller", controller);
  v("speed", speed);
  v("applyRootMotion", applyRootMotion);
  v("rootMotionThroughMover", rootMotionThroughMover);
  v("updateMode", updateMode);
  v("cullingMode", cullingMode);
  v("keepStateOnDisable", keepStateOnDisable);
}

namespace {
// A flat copy of one layer with its own Fields, so that the visitor can walk a list of them.
struct LayerDump {
  std::string name, state;
  float weight = 0, normalizedTime = 0;
  bool inTransition = false;
  void Fields(FieldVisitor& v) {
    v("name", name);
    v("weight", weight);
    v("state", state);
    v("normalizedTime", normalizedTime);
    v("inTransition", inTransition);
  }
};
}  // namespace

void Animator::RuntimeState(FieldVisitor& v) const {
  if (!asset_) return;
  // Each value is copied to a local first, so nothing the visitor does to it reaches the animator.
  v.visitStruct("parameters", [this](FieldVisitor& p) {
    for (size_t i = 0; i < params_.size() && i < asset_->parameters.size(); ++i) {
      const AnimatorParameter& def = asset_->parameters[i];
      const char* name = def.name.c_str();
      switch (def.type) {
        case AnimatorParameterType::Float: {
          float f = params_[i].f;
          p(name, f);
          break;
        }
        case AnimatorParameterType::Int: {
          int n = params_[i].i;
          p(name, n);
          break;
        }
        // Bool and Trigger both land here, since both are kept in the same flag.
        default: {
          bool b = params_[i].b;
          p(name, b);
          break;
        }
      }
    }
  });
  std::vector<LayerDump> layers;
  for (int i = 0; i < layerCount(); ++i) {
    LayerDump d;
    d.name = asset_->layers[static_cast<size_t>(i)].name;
    d.weight = GetLayerWeight(i);
    const AnimatorStateInfo info = GetCurrentAnimatorStateInfo(i);
    if (info.state) d.state = info.state->name;
    d.normalizedTime = info.normalizedTime;
    d.inTransition = IsInTransition(i);
    layers.push_back(std::move(d));
  }
  v("layers", layers);
}

void Animator::Awake() { bind(controller); }
void Animator::OnEnable() { AnimationSystem::current().add(*this); }

// Leaves the system's list at once, but holds back a reset while busy_, because a hook or event
// handler may be disabling the animator while layers_ is being walked. settle() then does the
// reset, if the animator is still off.
void Animator::OnDisable() {
  AnimationSystem::current().remove(*this);
  deltaPosition_ = Vector3::zero();  // nothing moves while off
  stepTime_ = 0;
  if (keepStateOnDisable) return;
  // No hooks here: a disable is not a state change the content asked for.
  if (busy_)
    resetPending_ = true;
  else
    resetToDefaults();
}

// Harmless after OnDisable: removing an animator that holds no slot does nothing.
void Animator::OnDestroy() { AnimationSystem::current().remove(*this); }

void Animator::warn(const std::string& text) const {
  Log::Warning("Animator on '" + gameObject().name() + "': " + text);
}

// Replaces the asset and everything indexed by it. Hook objects are destroyed here, so this must
// not run from inside a hook, and states that are owed an Exit must be left first. With an empty
// name or a failed load the animator ends up with no layers and no parameters, and Step does
// nothing.
void Animator::bind(const std::string& name) {
  struct Kept {
    std::string name;
    AnimatorParameterType type;
    Param value;
  };
  // Values are saved by name and type, not by index, because the next asset may list its
  // parameters in another order.
  std::vector<Kept> kept;
  if (asset_)
    for (size_t i = 0; i < params_.size() && i < asset_->parameters.size(); ++i)
      kept.push_back({asset_->parameters[i].name, asset_->parameters[i].type, params_[i]});
  controller = name;
  asset_ = nullptr;
  params_.clear();
  layers_.clear();
  hooks_.clear();
  if (name.empty()) return;
  asset_ = AnimationSystem::current().library().controller(name);
  if (!asset_) return;
  hooks_.resize(asset_->layers.size());
  // Every state gets a slot, even without behaviours, so that hooks_[layer][state] matches the
  // asset's own indices.
  for (size_t l = 0; l < asset_->layers.size(); ++l) {
    const auto& states = asset_->layers[l].states;
    hooks_[l].resize(states.size());
    for (size_t s = 0; s < states.size(); ++s)
      for (const std::string& type : states[s].behaviours) {
        if (auto b = StateBehaviourRegistry::Create(type))
          hooks_[l][s].list.push_back(std::move(b));
        else
          warn("state '" + states[s].name + "' names behaviour '" + type +
               "', which is not a registered type");
      }
  }
  resetToDefaults();
  // Has to follow resetToDefaults, which overwrites every parameter.
  for (const Kept& k : kept) {
    const int i = asset_->findParameter(k.name);
    if (i >= 0 && asset_->parameters[static_cast<size_t>(i)].type == k.type) params_[static_cast<size_t>(i)] = k.value;
  }
}

void Animator::resetToDefaults() {
  if (!asset_) return;
  params_.assign(asset_->parameters.size(), Param{});
  for (size_t i = 0; i < params_.size(); ++i) {
    const AnimatorParameter& p = asset_->parameters[i];
    // All three members are filled whatever the type; readers pick the one that fits the
    // parameter's type.
    params_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
  }
  layers_.assign(asset_->layers.size(), Layer{});
  // Weights are set before resetStates, which carries over the ones it finds.
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i].weight = asset_->layers[i].weight;
  resetStates();
  resetPending_ = false;
}

// Every layer waits for its default state; weights stay.
void Animator::resetStates() {
  if (!asset_) return;
  // A fresh Layer has no current state, so the next step enters the default state as a hard cut
  // and sends no Exit. Callers that owe the old state an Exit call leaveStates first.
  for (size_t i = 0; i < layers_.size(); ++i) {
    const float weight = layers_[i].weight;
    layers_[i] = Layer{};
    layers_[i].weight = weight;
    layers_[i].pending = true;
    layers_[i].pendingState = asset_->layers[i].defaultState;
  }
  deltaPosition_ = Vector3::zero();
}

// Sends Exit to each layer's current state. Setting busy_ makes a swap or rebind asked for by one
// of those hooks wait, so the loop's layers stay in place. The old value is put back because the
// caller may itself be busy.
void Animator::leaveStates() {
  const bool wasBusy = busy_;
  busy_ = true;
  for (size_t i = 0; i < layers_.size(); ++i) {
    Layer& L = layers_[i];
    if (L.state >= 0) callHooks(static_cast<int>(i), L.state, Hook::Exit, L.time);
    L.state = -1;
    // A state that is fading out had its Exit when the fade began, so it gets none here.
    L.fromState = -1;
  }
  busy_ = wasBusy;
}

// Swaps, rebinds and resets asked for while busy, applied once nothing is iterating.
void Animator::settle() {
  // Exit hooks may ask for another change, so this goes round again. The limit of 8 stops hooks
  // that keep asking from looping forever; a request left over waits for the next settle.
  for (int guard = 0; guard < 8 && (swapPending_ || rebindPending_ || posePending_ || resetPending_); ++guard) {
    if (swapPending_) {
      // The strongest request covers the weaker ones: a swap rebuilds all that a rebind or pose
      // reset would. Flags are cleared before the hooks run, so one raised again afterwards is a
      // new request.
      swapPending_ = rebindPending_ = posePending_ = false;
      leaveStates();
      // If an Exit hook asked for yet another controller, binding is left to the next round, which
      // also starts from the newest name.
      if (!swapPending_) bind(controller);
    } else if (rebindPending_) {
      rebindPending_ = posePending_ = false;
      leaveStates();
      if (!swapPending_) resetToDefaults();
    } else if (posePending_) {
      posePending_ = false;
      leaveStates();
      if (!swapPending_ && !rebindPending_) resetStates();
    } else {
      resetPending_ = false;
      // An animator switched back on before the step ended keeps its state.
      if (!isActiveAndEnabled() && !keepStateOnDisable) resetToDefaults();
    }
  }
}

// The name changes at once, but runtimeController() still gives the old asset until settle() has
// run. Outside a step that happens before this call returns.
void Animator::setController(const std::string& name) {
  controller = name;
  swapPending_ = true;
  if (!busy_) settle();
}

void Animator::Rebind() {
  rebindPending_ = true;
  if (!busy_) settle();
}

// Unlike a swap or Rebind, this does not cut a running step short: the remaining layers still
// step, and the reset follows.
void Animator::RebindPose() {
  posePending_ = true;
  if (!busy_) settle();
}

// ---- parameters -----------------------------------------------------------

int Animator::paramIndex(const std::string& name, AnimatorParameterType want) const {
  // The index returned serves both asset_->parameters and params_, which have the same length and
  // order.
  if (!asset_) {
    warn("no controller, so no parameter '" + name + "'");
    return -1;
  }
  const int i = asset_->findParameter(name);
  if (i < 0) {
    warn("parameter '" + name + "' does not exist");
    return -1;
  }
  return typedIndex(i, name, want);
}

int Animator::typedIndex(int i, const std::string& name, AnimatorParameterType want) const {
  // Bool calls serve triggers too (a trigger is a flag that transitions clear).
  const AnimatorParameterType type = asset_->parameters[i].type;
  const bool matches = want == AnimatorParameterType::Bool
                           ? type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger
                           : type == want;
  if (!matches) {
    warn("parameter '" + name + "' has another type");
    return -1;
  }
  return i;
}

void Animator::SetFloat(const std::string& name, float v) {
  int i = paramIndex(name, AnimatorParameterType::Float);
  if (i >= 0) params_[i].f = v;
}
void Animator::SetInteger(const std::string& name, int v) {
  int i = paramIndex(name, AnimatorParameterType::Int);
  if (i >= 0) params_[i].i = v;
}
void Animator::SetBool(const std::string& name, bool v) {
  int i = paramIndex(name, AnimatorParameterType::Bool);
  if (i >= 0) params_[i].b = v;
}
// The flag stays set until a transition that tests it starts, or until it is reset by hand.
void Animator::SetTrigger(const std::string& name) { SetBool(name, true); }
void Animator::ResetTrigger(const std::string& name) { SetBool(name, false); }

float Animator::GetFloat(const std::string& name) const {
  int i = paramIndex(name, AnimatorParameterType::Float);
  return i >= 0 ? params_[i].f : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
  int i = paramIndex(name, AnimatorParameterType::Int);
  return i >= 0 ? params_[i].i : 0;
}
bool Animator::GetBool(const std::string& name) const {
  int i = paramIndex(name, AnimatorParameterType::Bool);
  return i >= 0 && params_[i].b;
}
bool Animator::HasParameter(const std::string& name) const {
  return asset_ && asset_->findParameter(name) >= 0;
}

int Animator::presentIndex(const std::string& name, AnimatorParameterType want) const {
  const int i = asset_ ? asset_->findParameter(name) : -1;
  return i >= 0 ? typedIndex(i, name, want) : -1;
}
bool Animator::TrySetFloat(const std::string& name, float v) {
  const int i = presentIndex(name, AnimatorParameterType::Float);
  if (i >= 0) params_[i].f = v;
  return i >= 0;
}
bool Animator::TrySetInteger(const std::string& name, int v) {
  const int i = presentIndex(name, AnimatorParameterType::Int);
  if (i >= 0) params_[i].i = v;
  return i >= 0;
}
bool Animator::TrySetBool(const std::string& name, bool v) {
  const int i = presentIndex(name, AnimatorParameterType::Bool);
  if (i >= 0) params_[i].b = v;
  return i >= 0;
}

// ---- layers and requests --------------------------------------------------

int Animator::GetLayerIndex(const std::string& layerName) const {
  if (!asset_) return -1;
  for (size_t i = 0; i < asset_->layers.size(); ++i)
    if (asset_->layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    warn("layer " + std::to_string(layer) + " does not exist");
    return;
  }
  // NaN and infinity become 0, since clamp would let NaN through.
  layers_[layer].weight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

// Only fills the layer's pending slot; the next step performs the change. A second request for the
// same layer before then replaces the first.
void Animator::request(const std::string& state, int layer, float fade, float normalizedTime,
                       bool keepIfCurrent) {
  if (!asset_) {
    warn("no controller, so no state '" + state + "'");
    return;
  }
  if (layer >= layerCount()) {
    warn("layer " + std::to_string(layer) + " does not exist");
    return;
  }
  // Any negative layer means search. The loop stops at the first layer that has the state and
  // stores its index in `layer`.
  int target = -1;
  if (layer >= 0)
    target = asset_->layers[layer].find(state);
  else
    for (int l = 0; l < layerCount() && target < 0; ++l)
      if ((target = asset_->layers[l].find(state)) >= 0) layer = l;
  if (target < 0) {
    warn("state '" + state + "' could not be found");
    return;
  }
  Layer& L = layers_[layer];
  L.pending = true;
  L.pendingState = target;
  L.pendingFade = std::isfinite(fade) ? std::max(0.0f, fade) : 0.0f;
  const double t = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
  // Turns the normalised start into clip seconds: 0.5 in a state 2 seconds long starts at 1.
  L.pendingTime = t * asset_->layers[layer].states[target].length();
  L.pendingKeep = keepIfCurrent;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  // A negative time does two jobs: request() clamps it to 0, and it sets the flag that lets a
  // state already playing carry on.
  request(state, layer, 0, normalizedTime, normalizedTime < 0);
}

void Animator::CrossFade(const std::string& state, float seconds, int layer, float normalizedTime) {
  // Never keeps the current state: cross-fading to the state already playing starts it again and
  // fades out its old run.
  request(state, layer, seconds, normalizedTime, false);
}

AnimatorStateInfo Animator::info(int layer, int state, double time) const {
  AnimatorStateInfo out;
  if (!asset_ || state < 0) return out;
  const AnimatorStateDef& s = asset_->layers[layer].states[state];
  out.state = &s;
  out.length = s.length();
  // Not wrapped, so 2.25 means a quarter of the way through the third cycle.
  out.normalizedTime = static_cast<float>(time / out.length);
  out.speed = stateSpeed(s);
  return out;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return info(layer, layers_[layer].state, layers_[layer].time);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].fromState >= 0;
}

float Animator::stateSpeed(const AnimatorStateDef& s) const {
  // The parameter scales the state's speed and is read afresh at each step: speed 2 with the
  // parameter at 0.5 plays at 1. Zero holds the state still, and a negative product plays it
  // backwards.
  return s.speedParameter >= 0 ? s.speed * params_[s.speedParameter].f : s.speed;
}

// All conditions must hold. A transition without conditions passes, which lets an exit time alone
// drive it.
bool Animator::conditionsHold(const StateTransition& t) const {
  for (const TransitionCondition& c : t.conditions) {
    const Param& p = params_[c.parameter];
    const bool isFloat = asset_->parameters[c.parameter].type == AnimatorParameterType::Float;
    const float v = isFloat ? p.f : static_cast<float>(p.i);
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = p.b; break;
      case ConditionMode::IfNot: ok = !p.b; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      case ConditionMode::Equals: ok = v == c.threshold; break;
      case ConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// ---- stepping -------------------------------------------------------------

bool Animator::stillStepping() const {
  // Asked after each piece of content code has run. A pending pose reset is not checked, nor is a
  // pending state change, since neither needs the step to stop.
  return isActiveAndEnabled() && !swapPending_ && !rebindPending_;
}

void Animator::callHooks(int layer, int state, Hook which, double time) {
  // The shared asset says whether the state has behaviours at all: most have
  // none, and this animator's own hook lists are two more cache misses a step.
  if (asset_ && asset_->layers[layer].states[state].behaviours.empty()) return;
  auto& list = hooks_[layer][state].list;
  // Still needed after the check above: a behaviour whose type is not registered is named in the
  // asset but has no object here.
  if (list.empty()) return;
  // Taken once, so every behaviour of the state sees the same time and speed, even if an earlier
  // one changes a parameter.
  const AnimatorStateInfo si = info(layer, state, time);
  // A hook may ask for a swap; it waits (busy_), so the list stays intact.
  for (auto& b : list) {
    switch (which) {
      case Hook::Enter: b->OnStateEnter(*this, si, layer); break;
      case Hook::Update: b->OnStateUpdate(*this, si, layer); break;
      case Hook::Exit: b->OnStateExit(*this, si, layer); break;
    }
  }
}

void Animator::Step(float deltaTime) {
  // The busy_ check turns away a Step called from inside a hook or an event handler.
  if (!asset_ || busy_) return;
  const float dt = deltaTime * speed;
  busy_ = true;
  Vector3 root;
  for (int i = 0; i < layerCount(); ++i)
    if (!stepLayer(i, dt, root)) break;
  busy_ = false;
  // Root motion is gathered in the body's local space and turned into world space once, with the
  // rotation the body has after the hooks have run.
  deltaPosition_ = root == Vector3::zero() ? root : transform().rotation() * root;
  // Keeps the time before `speed` is applied, so that velocity() is true to the clock: at speed 2,
  // a 3 m/s clip moves 0.6 m in 0.1 s and reports 6 m/s.
  stepTime_ = deltaTime;
  if (applyRootMotion) applyRoot();
  // Comes last because a reset zeroes deltaPosition_, which would lose this step's movement if it
  // ran before applyRoot.
  settle();
}

void Animator::applyRoot() {
  CharacterMover* mover = rootMotionThroughMover ? GetComponent<CharacterMover>() : nullptr;
  if (mover && mover->enabled()) {
    mover->Move(deltaPosition_);
    return;
  }
  // Without a mover, a zero move leaves the transform untouched.
  if (!(deltaPosition_ == Vector3::zero())) transform().setPosition(transform().position() + deltaPosition_);
}

Vector3 Animator::velocity() const {
  // Written as a negation so that NaN is caught along with zero and negative times.
  if (!(stepTime_ > 0)) return Vector3::zero();
  const Vector3 v = deltaPosition_ / stepTime_;
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : Vector3::zero();
}

bool Animator::applyPending(int index) {
  Layer& L = layers_[index];
  // Cleared before the Enter hook runs, so a state requested there stays recorded for the next
  // step.
  L.pending = false;
  // A Play without a time that finds its state already settled changes nothing: no hooks run and
  // the clip time goes on.
  if (L.pendingKeep && L.pendingState == L.state && L.fromState < 0) return true;
  const int old = L.state;
  const double oldTime = L.time;
  if (old >= 0) callHooks(index, old, Hook::Exit, oldTime);
  // A fade needs a state to fade from, so a layer's first state starts as a cut. Only two states
  // are tracked: a change in the middle of a fade from A to B drops A, and B becomes the state
  // fading out.
  const bool fade = L.pendingFade > 0 && old >= 0;
  L.fromState = fade ? old : -1;
  L.fromTime = oldTime;
  L.fadeDuration = L.pendingFade;
  L.fadeElapsed = 0;
  L.state = L.pendingState;
  L.time = L.pendingTime;
  // Makes the first step count the start time itself, for both clip events and exit times.
  L.firstStep = true;
  callHooks(index, L.state, Hook::Enter, L.time);
  return stillStepping();
}

bool Animator::stepLayer(int index, float dt, Vector3& root) {
  // The reference stays good through all the hooks and handlers below, because busy_ holds back
  // whatever would rebuild layers_.
  Layer& L = layers_[index];
  if (L.pending && !applyPending(index)) return false;
  if (L.state < 0) return true;
  const ControllerLayer& layer = asset_->layers[index];
  const AnimatorStateDef& s = layer.states[L.state];
  auto keepGoing = [this] { return stillStepping(); };
  // Kept because events, root motion and exit times all work on the span from the old time to the
  // new.
  const double prev = L.time;
  L.time += static_cast<double>(dt) * stateSpeed(s);
  const bool first = L.firstStep;
  // Cleared before any handler runs, so a step that is cut short does not send the start events
  // again later.
  L.firstStep = false;

  float weight = 1;
  if (L.fromState >= 0) {
    const AnimatorStateDef& f = layer.states[L.fromState];
    const double fromPrev = L.fromTime;
    L.fromTime += static_cast<double>(dt) * stateSpeed(f);
    // The fade runs on the animator's time, not the state's speed, and fabs lets it move forward
    // during backwards playback too.
    L.fadeElapsed += std::fabs(dt);
    // Rises linearly: 0.05 s into a 0.2 s fade the new state weighs 0.25 and the old one 0.75. The
    // duration is above zero here, since fromState is set only for a positive fade.
    weight = std::min(1.0f, L.fadeElapsed / L.fadeDuration);
    if (index == 0 && f.clip)
      root += f.clip->rootMotionSpeed * static_cast<float>(played(f, fromPrev, L.fromTime) * (1 - weight));
    // Ends the fade before the old clip's last events go out, so a handler called from them
    // already sees IsInTransition as false.
    if (L.fadeElapsed >= L.fadeDuration) L.fromState = -1;
    if (f.clip && !FireClipEvents(gameObject(), *f.clip, f.loops(), fromPrev, L.fromTime, false, keepGoing))
      return false;
  }
  // Only layer 0 moves the body. The motion is added before the events are sent, so a handler that
  // stops the step does not lose it.
  if (index == 0 && s.clip)
    root += s.clip->rootMotionSpeed * static_cast<float>(played(s, prev, L.time) * weight);
  if (s.clip && !FireClipEvents(gameObject(), *s.clip, s.loops(), prev, L.time, first, keepGoing))
    return false;
  callHooks(index, L.state, Hook::Update, L.time);
  if (!stillStepping()) return false;
  if (L.pending) return true;  // something asked for a state; it wins at the next step
  return startTransitions(index, prev, first);
}

bool Animator::startTransitions(int index, double prevTime, bool first) {
  Layer& L = layers_[index];
  // This also means that triggers set during a fade stay set and are looked at once it has ended.
  if (L.fromState >= 0) return true;  // a running cross-fade finishes first
  const ControllerLayer& layer = asset_->layers[index];
  const AnimatorStateDef& s = layer.states[L.state];
  const double len = s.length();
  // Exit times are in cycles, so both ends of the step are divided by the length: 1.4 to 1.6
  // seconds of a 2 second state is 0.7 to 0.8.
  const double nPrev = prevTime / len, nNow = L.time / len;
  auto ready = [&](const StateTransition& t) {
    // An exit time below 1 holds only in the step that crosses it. If the conditions fail in that
    // step, the transition waits for the next cycle.
    if (t.hasExitTime && !exitReached(t.exitTime, nPrev, nNow, first)) return false;
    return conditionsHold(t);
  };
  const StateTransition* chosen = nullptr;
  for (const StateTransition& t : layer.anyStateTransitions)
    if (t.destination != L.state && ready(t)) {
      chosen = &t;
      break;
    }
  if (!chosen)
    for (const StateTransition& t : s.transitions)
      if (ready(t)) {
        chosen = &t;
        break;
      }
  if (!chosen) return true;
  // Only triggers the chosen transition tests are used up; others stay set. They are cleared
  // before the hooks run, so a hook can set one again for a later transition.
  for (const TransitionCondition& c : chosen->conditions)
    if (asset_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
      params_[c.parameter].b = false;
  L.pending = true;
  L.pendingState = chosen->destination;
  L.pendingFade = chosen->duration;
  L.pendingTime = 0;
  L.pendingKeep = false;
  // Goes through the pending slot but is applied at once, so Exit and Enter run in this step,
  // while the new state's clip starts to advance in the next.
  return applyPending(index);
}

}  // namespace platform
