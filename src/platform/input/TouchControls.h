// On-screen touch controls: buttons (with a toggle state), the camera track pad
// and the steering wheel. Each is found by its control name (the object's name
// unless set); the input module samples them at the start of every frame, so
// pressed / just pressed / just released hold for the whole frame.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Vector.h"

namespace platform {

class InputSystem;

class TouchControl : public Component {
  HC_COMPONENT(TouchControl, Component)

  std::string controlName;  // "" means the object's name
  bool visible = true;
  bool displayOnly = false;  // shown, but presses do nothing
  void Fields(FieldVisitor& v) override;
  void RuntimeState(FieldVisitor& v) const override;  // pressed

  const std::string& controlId() const;  // the control name, or the object's
  void Show(bool animate = true) { setShown(true, animate); }
  void Hide(bool animate = true) { setShown(false, animate); }
  void ToggleVisible(bool animate = true) { setShown(!visible, animate); }
  bool isVisible() const { return visible; }
  bool lastChangeAnimated() const { return animated_; }

  bool pressed() const { return pressed_; }
  bool justPressed() const { return pressed_ && !wasPressed_; }
  bool justReleased() const { return !pressed_ && wasPressed_; }

  void Awake() override;
  // Called by the input module once per frame.
  virtual void sample(const InputSystem& input);

 protected:
  void setPressed(bool p) { pressed_ = p; }

 private:
  void setShown(bool s, bool animate);
  bool pressed_ = false, wasPressed_ = false;
  bool animated_ = false;
};

// Toggle rule: only the player's touch reports toggles. A touch on a toggle
// button flips its state, and that frame reads just toggled or just untoggled.
// Code that sets the state (setToggleState, Toggle) changes it at once and
// silently: no just toggled / untoggled, no press of the names mapped onto the
// button, whatever it sets and however often in a frame. The one exception is
// Retoggle: a selection made for the player (the d-pad choosing a weapon slot),
// which must reach code that listens for the player's touch.
class TouchButton : public TouchControl {
  HC_COMPONENT(TouchButton, TouchControl)

  bool toggle = false;  // a press flips the toggle state
  void Fields(FieldVisitor& v) override;
  void RuntimeState(FieldVisitor& v) const override;  // pressed and toggle state

  bool toggleState() const { return toggleState_; }
  void setToggleState(bool on) { toggleState_ = on; }
  void Toggle() { toggleState_ = !toggleState_; }
  // Off and on again as the player's tap would: the state is on at once, and at
  // the next sampling the button reads as tapped for one frame (pressed, just
  // pressed and just toggled, its mapped names went down; released the frame
  // after), even while hidden, so a gamepad-driven layout still gets it.
  void Retoggle();
  bool justToggled() const { return justToggled_; }
  bool justUntoggled() const { return justUntoggled_; }

  void sample(const InputSystem& input) override;

 private:
  bool toggleState_ = false;
  bool tapPending_ = false;
  bool justToggled_ = false, justUntoggled_ = false;
};

// The camera track pad: pressed while touched, with this frame's drag.
class TouchPad : public TouchControl {
  HC_COMPONENT(TouchPad, TouchControl)
  Vector2 value() const { return value_; }
  void sample(const InputSystem& input) override;

 private:
  Vector2 value_;
};

class TouchSteeringWheel : public TouchControl {
  HC_COMPONENT(TouchSteeringWheel, TouchControl)
  float value() const { return value_; }  // -1 full left .. 1 full right
  void sample(const InputSystem& input) override;

 private:
  float value_ = 0;
};

}  // namespace platform
