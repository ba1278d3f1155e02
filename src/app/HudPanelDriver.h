// HudPanelDriver: a scripted stand-in in the bundled scene, until the player's
// stats readouts and ability runtime exist. For `panelSeconds` of real time
// after the HUD's info button it labels the player's fitted limbs on the limb
// info panel (type and life, at each limb's place, aligned on the torso); the
// panel hides object markers, so it is not up the rest of the time. Every frame
// it shows the ability row, asking each code once per frame as the ability
// runtime will.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace app {

class HudPanelDriver : public platform::Component {
  HC_COMPONENT(HudPanelDriver, platform::Component)
  platform::Ref<platform::GameObject> player;
  std::string abilityCodes = "TIDI-SHLD";
  std::string abilityNames = "Time Dilation-Plasma Shield";
  float abilityDuration = 4;
  float abilityCooldown = 6;
  float panelSeconds = 10;

  void Update() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  float panelUntil_ = -1;
  bool panelShown_ = false;
};

}  // namespace app
