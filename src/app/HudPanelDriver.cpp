#include "app/HudPanelDriver.h"

#include <vector>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsPartManager.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "player/hud/OSD_toggleButtons.h"

namespace app {

HC_REGISTER_COMPONENT(HudPanelDriver)

void HudPanelDriver::Fields(platform::FieldVisitor& v) {
  v("player", player);
  v("abilityCodes", abilityCodes);
  v("abilityNames", abilityNames);
  v("abilityDuration", abilityDuration);
  v("abilityCooldown", abilityCooldown);
  v("panelSeconds", panelSeconds);
}

void HudPanelDriver::Update() {
  platform::GameObject* hudObject = game::OSD_toggleButtons::thisObject.get();
  auto* hud = hudObject ? hudObject->GetComponent<game::OSD_toggleButtons>() : nullptr;
  if (!hud || !player) return;

  std::vector<std::string> codes = platform::base::Split(abilityCodes, '-');
  hud->ShowAbilityButtons(abilityCodes, abilityNames);
  for (size_t i = 0; i < codes.size(); ++i) {
    hud->SetAbilityButtonTimers(static_cast<int>(i), abilityDuration, abilityCooldown);
    hud->IsAbilityButtonToggled(codes[i]);
  }

  const float now = platform::Time::unscaledTime();
  if (hud->isInfoButton) panelUntil_ = now + panelSeconds;
  if (now >= panelUntil_) {
    if (panelShown_) hud->HideAllLimbStatusText();
    panelShown_ = false;
    return;
  }
  panelShown_ = true;
  auto* body = player->GetComponent<game::HumanoidDamageSys>();
  auto* limbs = player->GetComponent<game::LimbsPartManager>();
  if (!body || !limbs) return;
  game::A_HitCollissions* torso = body->SlotColliders(1)[0];
  auto lives = body->GetLimbLifeValues();
  auto parts = limbs->GetCurrentPartIDs();
  for (int slot = 0; slot < 6; ++slot) {
    game::A_HitCollissions* c = body->SlotColliders(slot)[0];
    int life = lives[static_cast<size_t>(slot)];
    if (!c || life <= 0 || parts[static_cast<size_t>(slot)] == "None") {
      hud->HideLimbStatusText(slot);
      continue;
    }
    platform::Vector3 at = c->transform().position();
    hud->ShowLimbStatusText(slot, parts[static_cast<size_t>(slot)] + "\n(" + std::to_string(life) + ")", "", at);
    hud->SetLimbAbilityDetails(slot, parts[static_cast<size_t>(slot)]);
    if (torso) hud->LimbStatusInfoAlignment(slot, torso->transform().position());
  }
}

}  // namespace app
