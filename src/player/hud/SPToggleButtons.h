// The special-move radio group: four buttons, one choice remembered per weapon
// kind.
#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/input/TouchControls.h"

namespace game {

class SPToggleButtons : public platform::Component {
  HC_COMPONENT(SPToggleButtons, platform::Component)
 public:
  platform::Ref<platform::TouchButton> spButton0, spButton1, spButton2, spButton3;
  // Picks the slot that ToggleButton writes to.
  int currentWeaponType = 0;
  // Button indices, one per weapon type; 0 stands for the first button.
  int savedButtonWep0 = 0, savedButtonWep1 = 0, savedButtonWep2 = 0, savedButtonWep3 = 0;
  // While this is true, EnableAllButtons(true, ...) has no effect; a disable has to come first.
  bool isEnabled = true;

  void ToggleButton(int index);
  void EnableAllButtons(bool enable, int weaponType);
  void ToggleSavedButton(int weaponType);
  // Gives 0 for a weapon type that has no slot.
  int GetSelectedButton(int weaponType) const;

  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  std::array<platform::TouchButton*, 4> buttons() const;
  int* saved(int weaponType);
};

}  // namespace game
