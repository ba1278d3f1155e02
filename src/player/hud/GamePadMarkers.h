// Gamepad hints on the HUD: d-pad markers that follow the weapon slots or the
// object action buttons, and button labels placed inside touch buttons.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Graphics.h"

namespace game {

class DpadMarkers : public platform::Component {
  HC_COMPONENT(DpadMarkers, platform::Component)
 public:
  platform::Ref<platform::TouchButton> dpadLeft, dpadRight, dpadDown;
  std::vector<platform::Ref<platform::TouchButton>> actionButtons;
  bool moveDpadRight = false;
  float rightDpadPadding = -10;
  bool moveDpadDown = false;
  bool isHidden = false;

  void Show();
  void Hide();
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

class GamePadMarkers : public platform::Component {
  HC_COMPONENT(GamePadMarkers, platform::Component)
 public:
  platform::Ref<DpadMarkers> dpadMarkerWeapons;
  platform::Ref<DpadMarkers> dpadMarkerActionButtons;
  std::vector<platform::Ref<platform::Text>> otherTextMarkers;

  void ShowDpadActionButtons();
  void ShowDpadWeaponButtons();
  void HideDpadWeaponButtons();
  void HideDpadActionButtons();
  void Show();
  void Hide();
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
