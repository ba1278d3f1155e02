// Per-state colours of a touch button: each frame after the updates the target
// graphic takes the pressed colour while the button is pressed, else the toggled
// colour while its toggle state is on, else the neutral colour. Code may change
// the neutral colour (a weapon slot greyed out while its arm is missing).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"

namespace platform {

class Graphic;
class TouchButton;

class TouchButtonColors : public Component {
  HC_COMPONENT(TouchButtonColors, Component)

  Ref<TouchButton> button;  // none: the touch button on this object
  Ref<Graphic> target;      // none: the graphic on this object
  Color neutralColor{1, 1, 1, 1};
  Color pressedColor{0.8f, 0.8f, 0.8f, 1};
  Color toggledColor{1, 1, 1, 1};
  void Fields(FieldVisitor& v) override;

  void SetNeutralColor(Color c) { neutralColor = c; }
  Color currentColor() const;  // the colour for the button's state now

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace platform
