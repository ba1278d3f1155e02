// HudPanelDriver: a scripted stand-in in the bundled scene, until the player's
// ability runtime exists. Every frame it shows the ability row, asking each
// code once per frame as the ability runtime will.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace app {

class HudPanelDriver : public platform::Component {
  HC_COMPONENT(HudPanelDriver, platform::Component)
  std::string abilityCodes = "TIDI-SHLD";
  std::string abilityNames = "Time Dilation-Plasma Shield";
  float abilityDuration = 4;
  float abilityCooldown = 6;

  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace app
