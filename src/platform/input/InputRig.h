// The touch and gamepad rig of a HUD: the object the on-screen controls hang
// under. With `switchOffWhenInactive` the rig counts as off while its object is
// inactive (the controls under it take no touches then in any case); without it
// the rig stays on and only its controls' own activity counts.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class InputRig : public Component {
  HC_COMPONENT(InputRig, Component)
  bool switchOffWhenInactive = false;
  void Fields(FieldVisitor& v) override { v("switchOffWhenInactive", switchOffWhenInactive); }

  void SetSwitchOffWhenInactive(bool on) { switchOffWhenInactive = on; }
  bool isOn() const;
};

}  // namespace platform
