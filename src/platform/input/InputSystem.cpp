/*
 * Gathers key, button, touch and gamepad input and turns it into per-frame state. Feed calls queue
 * presses and releases as events, while axis and touch values are stored directly. At frame begin
 * the timeline feeds its input first, then sample() applies the events, steps typed key taps,
 * samples the touch controls and works out button edges and axis values from them. Queries read
 * just those stored results, so a feed call made in mid-frame does not show in them until the next
 * sampling.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <filesystem>
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputTimeline.h"
#include "platform/input/TouchControls.h"

namespace platform {

// Early, so everything else in the frame sees this frame's input.
HC_REGISTER_MODULE(InputSystem, Input)

InputSystem::InputSystem() : keyEdges_(static_cast<size_t>(KeyCode::Count)) {}
InputSystem::~InputSystem() = default;

InputSystem& InputSystem::current() { return *Engine::current().module<InputSystem>(); }

// Logs a load failure once at most, since LoadMap marks the map as loaded on its first try and
// later calls return early.
void InputSystem::ensureMap() {
  if (mapLoaded_) return;
  if (LoadStatus s = LoadMap(); !s) Log::Error(s.error);
}

LoadStatus InputSystem::LoadMap() {
  if (mapLoaded_) return mapStatus_;
  // Set before the attempt, so a failed load is not retried; later calls get the remembered
  // status.
  mapLoaded_ = true;
  const auto path = std::filesystem::path(Application::assetsPath()) / "input" / "map.json";
  std::error_code ec;
  // A missing file is no failure: the map stays empty and the status keeps its default.
  if (std::filesystem::exists(path, ec)) mapStatus_ = map_.LoadFile(path.string());
  return mapStatus_;
}

InputMap& InputSystem::map() {
  ensureMap();
  return map_;
}

void InputSystem::setMap(InputMap m) {
  map_ = std::move(m);
  // Marks the map as loaded so that a later first use does not overwrite this one from the file.
  mapLoaded_ = true;
}

void InputSystem::warnUnknown(const std::string& what, const std::string& name) const {
  // The insert succeeds just the first time for a given kind and name, which keeps a query made
  // every frame from flooding the log.
  if (warned_.insert(what + name).second) Log::Warning("Input: no " + what + " named \"" + name + "\"");
}

// ---- queries ----

bool InputSystem::GetKey(KeyCode k) const { return keyEdges_[static_cast<size_t>(k)].held; }
bool InputSystem::GetKeyDown(KeyCode k) const {
  const Edge& e = keyEdges_[static_cast<size_t>(k)];
  return e.held && !e.prev;
}
bool InputSystem::GetKeyUp(KeyCode k) const {
  const Edge& e = keyEdges_[static_cast<size_t>(k)];
  return !e.held && e.prev;
}
bool InputSystem::anyKeyDown() const {
  for (const Edge& e : keyEdges_)
    if (e.held && !e.prev) return true;
  return false;
}

bool InputSystem::GetButton(const std::string& name) const {
  auto it = buttonEdges_.find(name);
  if (it == buttonEdges_.end()) {
    // A name the map knows but that has not been sampled yet is simply not held, so it gives no
    // warning.
    if (!map_.knowsButton(name)) warnUnknown("button", name);
    return false;
  }
  return it->second.held;
}
bool InputSystem::GetButtonDown(const std::string& name) const {
  auto it = buttonEdges_.find(name);
  // With no edge stored, GetButton returns false; going through it adds the warning for unknown
  // names.
  if (it == buttonEdges_.end()) return GetButton(name);
  return it->second.held && !it->second.prev;
}
bool InputSystem::GetButtonUp(const std::string& name) const {
  auto it = buttonEdges_.find(name);
  if (it == buttonEdges_.end()) return GetButton(name);
  return !it->second.held && it->second.prev;
}

float InputSystem::GetAxis(const std::string& name) const {
  auto it = axisFrame_.find(name);
  if (it == axisFrame_.end()) {
    if (!map_.knowsAxis(name)) warnUnknown("axis", name);
    return 0;
  }
  return it->second;
}

// ---- feed ----

void InputSystem::PressKey(KeyCode k) { feed({Event::Key, "", k, 0, true}); }
void InputSystem::ReleaseKey(KeyCode k) { feed({Event::Key, "", k, 0, false}); }
void InputSystem::PressButton(const std::string& n) { feed({Event::Button, n, KeyCode::None, 0, true}); }
void InputSystem::ReleaseButton(const std::string& n) { feed({Event::Button, n, KeyCode::None, 0, false}); }
void InputSystem::PressTouch(const std::string& c) { feed({Event::Touch, c, KeyCode::None, 0, true}); }
void InputSystem::ReleaseTouch(const std::string& c) { feed({Event::Touch, c, KeyCode::None, 0, false}); }
void InputSystem::PressPadControl(int pad, const std::string& c) { feed({Event::Pad, c, KeyCode::None, pad, true}); }
void InputSystem::ReleasePadControl(int pad, const std::string& c) {
  feed({Event::Pad, c, KeyCode::None, pad, false});
}
void InputSystem::SetAxis(const std::string& name, float value) { axisValues_[name] = value; }
void InputSystem::TypeText(const std::string& text) {
  typedPending_ += text;
  // Characters with no key stroke still reach inputString but add no tap.
  for (char c : text)
    if (auto stroke = KeyStrokeFor(c)) keyTaps_.push_back(*stroke);
}
void InputSystem::SetTouchValue(const std::string& control, Vector2 value) { touchValues_[control] = value; }
void InputSystem::SetPadAxis(int pad, const std::string& axis, float value) {
  if (Gamepad* p = connectedGamepad(pad)) p->axisValues[axis] = value;
}

// Clears the sources and pending input but leaves the key and button edges alone, so a key that
// was held reports going up at the next sampling.
void InputSystem::ReleaseAll() {
  events_.clear();
  deferred_.clear();
  keysHeld_.clear();
  buttonsHeld_.clear();
  touchHeld_.clear();
  axisValues_.clear();
  touchValues_.clear();
  typedPending_.clear();
  keyTaps_.clear();
  tap_ = {};
  for (auto& p : pads_) {
    p->heldControls.clear();
    p->axisValues.clear();
  }
}

Vector2 InputSystem::touchValue(const std::string& control) const {
  auto it = touchValues_.find(control);
  return it == touchValues_.end() ? Vector2{} : it->second;
}

// ---- gamepads ----

Gamepad& InputSystem::ConnectGamepad(const std::string& name, const std::string& reportedProfile) {
  // Each pad is allocated on its own, so the returned reference survives the list growing and ends
  // when the pad is disconnected.
  pads_.push_back(std::make_unique<Gamepad>(name, reportedProfile));
  return *pads_.back();
}

void InputSystem::DisconnectGamepad(int index) {
  // Pads after the removed one move down an index: with two pads, removing 0 turns pad 1 into pad
  // 0. Queued pad events carry an index, which is looked up when they are applied.
  if (index >= 0 && index < activeGamepadCount()) pads_.erase(pads_.begin() + index);
}

Gamepad* InputSystem::connectedGamepad(int index) {
  return index >= 0 && index < activeGamepadCount() ? pads_[static_cast<size_t>(index)].get() : nullptr;
}

const GamepadProfile* InputSystem::FindBuiltinProfile(const std::string& name) {
  return map().FindProfile(name);
}

// ---- touch controls ----

void InputSystem::addTouchControl(TouchControl& c) { touch_.emplace_back(&c); }

TouchControl* InputSystem::FindTouchControl(const std::string& name) const {
  // Controls are searched in the order they registered; refs gone null are skipped, and the first
  // matching id wins.
  for (auto& r : touch_)
    if (TouchControl* c = r.get(); c && c->controlId() == name) return c;
  return nullptr;
}

// ---- timeline ----

LoadStatus InputSystem::setTimeline(std::unique_ptr<InputTimeline> timeline) {
  if (timeline) {
    // Names are checked before anything is replaced, so a rejected timeline leaves the running one
    // in place. A null timeline skips the check and ends the current one.
    if (LoadStatus s = timeline->CheckNames(map()); !s) return s;
  }
  timeline_ = std::move(timeline);
  timelineOrigin_ = Engine::current().time().unscaledTime;
  return {};
}

LoadStatus StartInputScript(const std::string& path) {
  if (!Engine::hasCurrent()) return LoadStatus::Failed(path, "", "no engine to run the input script on");
  auto timeline = std::make_unique<InputTimeline>();
  if (LoadStatus s = timeline->LoadFile(path); !s) return s;
  return InputSystem::current().setTimeline(std::move(timeline));
}

// ---- sampling ----

void InputSystem::applyEvents() {
  // Releases held back last time go ahead of newer events, which keeps the order in which they
  // were fed.
  std::vector<Event> batch = std::move(deferred_);
  deferred_.clear();
  batch.insert(batch.end(), std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
  events_.clear();
  auto same = [](const Event& a, const Event& b) {
    return a.kind == b.kind && a.target == b.target && a.key == b.key && a.pad == b.pad;
  };
  // Points into batch, which must therefore not change size during the loop.
  std::vector<const Event*> pressed;
  for (const Event& e : batch) {
    // For a press and release of one key fed together, the press is applied now and the release
    // waits in deferred_. The key is thus held at this sampling and goes up at the next.
    if (!e.down && std::any_of(pressed.begin(), pressed.end(), [&](const Event* p) { return same(*p, e); })) {
      deferred_.push_back(e);  // released before it was ever seen held
      continue;
    }
    if (e.down) pressed.push_back(&e);
    switch (e.kind) {
      case Event::Key: e.down ? (void)keysHeld_.insert(e.key) : (void)keysHeld_.erase(e.key); break;
      case Event::Button: e.down ? (void)buttonsHeld_.insert(e.target) : (void)buttonsHeld_.erase(e.target); break;
      case Event::Touch: e.down ? (void)touchHeld_.insert(e.target) : (void)touchHeld_.erase(e.target); break;
      case Event::Pad:
        if (Gamepad* p = connectedGamepad(e.pad))
          e.down ? (void)p->heldControls.insert(e.target) : (void)p->heldControls.erase(e.target);
        break;
    }
  }
}

// Moves to the next typed character, or leaves a gap when it uses the same key as the last tap.
// Typing "aa" gives a, nothing, a over three frames; the empty tap in between lets the second one
// count as a new press. "ab" needs no gap.
void InputSystem::stepKeyTaps() {
  const KeyCode last = tap_.key;
  tap_ = {};
  if (keyTaps_.empty() || keyTaps_.front().key == last) return;
  tap_ = keyTaps_.front();
  keyTaps_.pop_front();
}

bool InputSystem::keyHeldNow(KeyCode k) const {
  // An idle tap has key None, so None is ruled out first or it would count as held whenever
  // nothing is being typed.
  if (k != KeyCode::None && (k == tap_.key || (tap_.shift && k == KeyCode::LeftShift))) return true;
  return keysHeld_.count(k) != 0;
}

// One source is enough: a direct press, a bound key, a bound touch control or a pad control mapped
// by its profile. The name need not be in the map for the direct and pad sources to work.
bool InputSystem::buttonHeldNow(const std::string& name) const {
  if (buttonsHeld_.count(name)) return true;
  if (auto it = map_.buttons.find(name); it != map_.buttons.end()) {
    for (KeyCode k : it->second.keys)
      if (keyHeldNow(k)) return true;
    for (const std::string& c : it->second.touch)
      if (TouchControl* t = FindTouchControl(c); t && t->pressed()) return true;
  }
  for (auto& p : pads_) {
    const GamepadProfile* prof = p->profile();
    if (!prof) continue;
    for (const std::string& control : p->heldControls)
      if (auto m = prof->buttons.find(control); m != prof->buttons.end() && m->second == name) return true;
  }
  return false;
}

// Adds up all sources and clamps the sum at the end, unless the axis is unbounded. A held positive
// key with a stick at 0.5 gives 1.5, clamped to 1; positive and negative keys held together cancel
// to 0.
float InputSystem::axisNow(const std::string& name) const {
  float v = 0;
  if (auto it = axisValues_.find(name); it != axisValues_.end()) v += it->second;
  bool unbounded = false;
  if (auto it = map_.axes.find(name); it != map_.axes.end()) {
    const AxisBinding& b = it->second;
    unbounded = b.unbounded;
    auto any = [&](const std::vector<KeyCode>& ks) {
      return std::any_of(ks.begin(), ks.end(), [&](KeyCode k) { return keyHeldNow(k); });
    };
    v += (any(b.positive) ? 1.0f : 0.0f) - (any(b.negative) ? 1.0f : 0.0f);
    for (const std::string& src : b.touch) {
      // Splits at the last dot: "Stick.y" reads y of control "Stick", and a name without a dot
      // reads x. A wheel has one value, so the part is ignored for it. A control that is not found
      // adds nothing, as casting null gives null.
      const auto dot = src.rfind('.');
      const std::string control = dot == std::string::npos ? src : src.substr(0, dot);
      const std::string part = dot == std::string::npos ? "" : src.substr(dot + 1);
      TouchControl* c = FindTouchControl(control);
      if (auto* pad = dynamic_cast<TouchPad*>(c)) v += part == "y" ? pad->value().y : pad->value().x;
      else if (auto* wheel = dynamic_cast<TouchSteeringWheel*>(c)) v += wheel->value();
    }
  }
  for (auto& p : pads_) {
    const GamepadProfile* prof = p->profile();
    if (!prof) continue;
    for (auto& [axis, value] : p->axisValues)
      if (auto m = prof->axes.find(axis); m != prof->axes.end() && m->second == name) v += value;
  }
  return unbounded ? v : std::clamp(v, -1.0f, 1.0f);
}

// The order matters: events and taps settle which keys are held, and touch controls are sampled
// before buttons and axes, which read their state.
void InputSystem::sample() {
  ensureMap();
  applyEvents();
  stepKeyTaps();
  for (size_t i = 0; i < keyEdges_.size(); ++i) {
    // Last frame's state must be saved before it is overwritten, because down and up are the
    // difference between the two.
    keyEdges_[i].prev = keyEdges_[i].held;
    keyEdges_[i].held = keyHeldNow(static_cast<KeyCode>(i));
  }
  typedThisFrame_ = std::move(typedPending_);
  // A moved-from string has unspecified content, so it is emptied explicitly.
  typedPending_.clear();

  // Samples live controls and closes the gaps in one pass, keeping their order: A, null, C becomes
  // A, C with live at 2.
  size_t live = 0;
  for (size_t i = 0; i < touch_.size(); ++i) {
    if (!touch_[i]) continue;
    touch_[i].get()->sample(*this);
    touch_[live++] = touch_[i];
  }
  touch_.resize(live);

  std::set<std::string> names(buttonsHeld_.begin(), buttonsHeld_.end());
  for (auto& [n, b] : map_.buttons) names.insert(n);
  // Names seen before are included so that a button outside the map still gets its up edge: once
  // released it is gone from buttonsHeld_, but its edge entry remains.
  for (auto& [n, e] : buttonEdges_) names.insert(n);
  for (auto& p : pads_)
    if (const GamepadProfile* prof = p->profile())
      for (auto& [control, n] : prof->buttons) names.insert(n);
  for (const std::string& n : names) {
    Edge& e = buttonEdges_[n];
    e.prev = e.held;
    e.held = buttonHeldNow(n);
  }

  std::set<std::string> axes;
  for (auto& [n, v] : axisValues_) axes.insert(n);
  for (auto& [n, b] : map_.axes) axes.insert(n);
  for (auto& p : pads_)
    if (const GamepadProfile* prof = p->profile())
      for (auto& [control, n] : prof->axes) axes.insert(n);
  for (const std::string& n : axes) axisFrame_[n] = axisNow(n);
}

void InputSystem::onFrameBegin() {
  // Runs before sampling, so what the timeline feeds now takes effect in this same frame. Its
  // clock is unscaled time since it was set.
  if (timeline_) timeline_->Run(Engine::current().time().unscaledTime - timelineOrigin_, *this);
  sample();
}

}  // namespace platform
