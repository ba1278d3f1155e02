/*
 * Keeps four touch buttons working as a radio group and stores the chosen index separately for
 * weapon types 0 to 3. A press found in LateUpdate goes through ToggleButton, which lights one
 * button and writes its index to the slot of currentWeaponType. A weapon change runs the other
 * way: ToggleSavedButton sets currentWeaponType, reads that weapon's slot and replays it through
 * ToggleButton.
 */
#include "player/hud/SPToggleButtons.h"

namespace game {

HC_REGISTER_COMPONENT(SPToggleButtons)

std::array<platform::TouchButton*, 4> SPToggleButtons::buttons() const {
  return {spButton0.get(), spButton1.get(), spButton2.get(), spButton3.get()};
}

// Null for a type outside 0 to 3; callers then store nothing and read index 0.
int* SPToggleButtons::saved(int weaponType) {
  switch (weaponType) {
    case 0: return &savedButtonWep0;
    case 1: return &savedButtonWep1;
    case 2: return &savedButtonWep2;
    case 3: return &savedButtonWep3;
    default: return nullptr;
  }
}

void SPToggleButtons::LateUpdate() {
  auto all = buttons();
  for (int i = 0; i < 4; ++i)
    if (all[static_cast<size_t>(i)] && all[static_cast<size_t>(i)]->justToggled()) {
      ToggleButton(i);
      return;
    }
}

void SPToggleButtons::ToggleButton(int index) {
  auto all = buttons();
  // All go off first, so no more than the one at index ends up lit.
  for (auto* b : all)
    if (b) b->setToggleState(false);
  if (index >= 0 && index < 4 && all[static_cast<size_t>(index)]) all[static_cast<size_t>(index)]->setToggleState(true);
  if (int* s = saved(currentWeaponType)) *s = index;
}

void SPToggleButtons::EnableAllButtons(bool enable, int weaponType) {
  // Acts only when isEnabled changes; a repeated enable does not load weaponType's choice.
  if (enable && !isEnabled) {
    for (auto* b : buttons())
      if (b) b->Show();
    isEnabled = true;
    ToggleSavedButton(weaponType);
  } else if (!enable && isEnabled) {
    for (auto* b : buttons())
      if (b) b->Hide();
    isEnabled = false;
  }
}

void SPToggleButtons::ToggleSavedButton(int weaponType) {
  // Must come before ToggleButton, which saves under currentWeaponType; otherwise the previous
  // weapon's slot would take this weapon's index.
  currentWeaponType = weaponType;
  int* s = saved(weaponType);
  ToggleButton(s ? *s : 0);
}

int SPToggleButtons::GetSelectedButton(int weaponType) const {
  // The cast is needed because saved() hands out a writable pointer; here it is only read.
  int* s = const_cast<SPToggleButtons*>(this)->saved(weaponType);
  return s ? *s : 0;
}

void SPToggleButtons::Fields(platform::FieldVisitor& v) {
  v("spButton0", spButton0);
  v("spButton1", spButton1);
  v("spButton2", spButton2);
  v("spButton3", spButton3);
  v("currentWeaponType", currentWeaponType);
  v("savedButtonWep0", savedButtonWep0);
  v("savedButtonWep1", savedButtonWep1);
  v("savedButtonWep2", savedButtonWep2);
  v("savedButtonWep3", savedButtonWep3);
  v("isEnabled", isEnabled);
}

}  // namespace game
