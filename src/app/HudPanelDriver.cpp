/*
 * Each Update finds the HUD through a static reference, passes it the ability row, then sets the
 * same duration and cooldown for each code and queries its toggle. Without a HUD the frame is
 * skipped.
 */
#include "app/HudPanelDriver.h"

#include <vector>

#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "player/hud/OSD_toggleButtons.h"

namespace app {

HC_REGISTER_COMPONENT(HudPanelDriver)

void HudPanelDriver::Fields(platform::FieldVisitor& v) {
  v("abilityCodes", abilityCodes);
  v("abilityNames", abilityNames);
  v("abilityDuration", abilityDuration);
  v("abilityCooldown", abilityCooldown);
}

void HudPanelDriver::Update() {
  platform::GameObject* hudObject = game::OSD_toggleButtons::thisObject.get();
  auto* hud = hudObject ? hudObject->GetComponent<game::OSD_toggleButtons>() : nullptr;
  if (!hud) return;
  // The position in the list is the button index: "TIDI-SHLD" gives TIDI 0 and SHLD 1.
  std::vector<std::string> codes = platform::base::Split(abilityCodes, '-');
  hud->ShowAbilityButtons(abilityCodes, abilityNames);
  for (size_t i = 0; i < codes.size(); ++i) {
    hud->SetAbilityButtonTimers(static_cast<int>(i), abilityDuration, abilityCooldown);
    hud->IsAbilityButtonToggled(codes[i]);
  }
}

}  // namespace app
