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

 private:
  void setShown(bool s, bool animate);
  bool pressed_ = false, wasPressed_ = false;
  bool animated_ = false;
};

class TouchButton : public TouchControl {
  HC_COMPONENT(TouchButton, TouchControl)

  bool toggle = false;  // a press flips the toggle state
  void Fields(FieldVisitor& v) override;

  bool toggleState() const { return toggleState_; }
  // Code changes count as toggles too; they show as just toggled / untoggled on the next frame.
  void setToggleState(bool on);
  void Toggle() { setToggleState(!toggleState_); }
  bool justToggled() const { return justToggled_; }
  bool justUntoggled() const { return justUntoggled_; }

  void sample(const InputSystem& input) override;

 private:
  bool toggleState_ = false;
  bool pendingOn_ = false, pendingOff_ = false;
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
