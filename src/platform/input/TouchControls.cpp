/*
 * Samples touch controls from the InputSystem into per-frame state. Awake registers a control, and
 * sample then copies the held state, from which the just pressed and just released edges follow.
 * Subclasses call the base sample first, because their toggle or value depends on the fresh
 * pressed state.
 */
#include "platform/input/TouchControls.h"

#include <algorithm>
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"

namespace platform {

HC_REGISTER_COMPONENT(TouchControl)
HC_REGISTER_COMPONENT(TouchButton)
HC_REGISTER_COMPONENT(TouchPad)
HC_REGISTER_COMPONENT(TouchSteeringWheel)

void TouchControl::Fields(FieldVisitor& v) {
  v("controlName", controlName);
  v("visible", visible);
  v("displayOnly", displayOnly);
}

void TouchControl::RuntimeState(FieldVisitor& v) const {
  bool p = pressed_;
  v("pressed", p);
}

void TouchButton::RuntimeState(FieldVisitor& v) const {
  TouchControl::RuntimeState(v);
  bool on = toggleState_;
  v("toggleState", on);
}

const std::string& TouchControl::controlId() const {
  return controlName.empty() ? gameObject().name() : controlName;
}

void TouchControl::Awake() { InputSystem::current().addTouchControl(*this); }

void TouchControl::setShown(bool s, bool animate) {
  visible = s;
  animated_ = animate;
}

void TouchControl::sample(const InputSystem& input) {
  // The old state must be saved before the new one is read, or the edges would be lost.
  wasPressed_ = pressed_;
  pressed_ = visible && !displayOnly && isActiveAndEnabled() && input.touchHeld(controlId());
}

void TouchButton::Fields(FieldVisitor& v) {
  TouchControl::Fields(v);
  v("toggle", toggle);
}

void TouchButton::Retoggle() {
  toggleState_ = true;
  tapPending_ = true;
}

void TouchButton::sample(const InputSystem& input) {
  TouchControl::sample(input);
  justToggled_ = justUntoggled_ = false;
  // A pending tap is used up by this sampling even if the button is inactive, so it cannot fire
  // later.
  const bool tap = tapPending_ && isActiveAndEnabled();
  tapPending_ = false;
  if (tap) {
    setPressed(true);
    toggleState_ = true;
    justToggled_ = true;
    // Returning here keeps the toggle rule below from flipping the state straight back off.
    return;
  }
  if (toggle && justPressed()) {
    toggleState_ = !toggleState_;
    (toggleState_ ? justToggled_ : justUntoggled_) = true;
  }
}

void TouchPad::sample(const InputSystem& input) {
  TouchControl::sample(input);
  value_ = pressed() ? input.touchValue(controlId()) : Vector2{};
}

void TouchSteeringWheel::sample(const InputSystem& input) {
  TouchControl::sample(input);
  // Springs back to 0 once released.
  value_ = pressed() ? std::clamp(input.touchValue(controlId()).x, -1.0f, 1.0f) : 0.0f;
}

}  // namespace platform
