// The older form of the limb info panel, built from six text displays with
// connector lines and an action menu. The game drives the button panel
// (LimbInfoActionButtons) instead; this one stays for scenes that carry it.
#pragma once
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace game {

class ActionButtons;
class OSD_toggleButtons;
class UIInfoDisplay;

class LimbInfoUI : public platform::Component {
  HC_COMPONENT(LimbInfoUI, platform::Component)
 public:
  platform::Ref<OSD_toggleButtons> mainUI;
  platform::Ref<ActionButtons> limbActionButtons;
  platform::Ref<platform::Text> limbActionInfoText;
  platform::Ref<platform::TouchButton> limbActionMainButton;
  // In slot order: head, torso, left arm, right arm, left leg, right leg.
  std::array<platform::Ref<UIInfoDisplay>, 6> displays;
  std::array<platform::Ref<platform::RectTransform>, 6> linesL, linesR;
  bool isActionButtonsVisible = false;

  void ShowLimbStatusText(int limbIndex, const std::string& text, platform::Vector3 objPosition);
  void UpdateLimbStatusTextPosition(int limbIndex, platform::Vector3 objPosition);
  void SetLimbStatusColor(int limbIndex, platform::Color color, bool textOnly);
  void ShowLimbOtherText(int limbIndex, const std::string& text);
  void ShowLimbRestoreLifeText(int limbIndex, const std::string& text, platform::Vector3 objPosition);
  void HideLimbStatusText();
  void HideLimbStatusText(int limbIndex);
  void HideAllLimbStatusText();
  void ShowActionButtons(int limbIndex, const std::string& infoString, platform::Vector3 objPosition);
  void HideActionButtons();
  void ActionButtonListener();
  bool GetSubActionButtonRelease(std::string& actionName) const;
  bool GetLimbInfoButtonPress(int limbIndex) const;
  bool GetLimbInfoButtonRelease(int limbIndex) const;
  bool GetLimbInfoActionPress(std::string& actionName) const;
  void HideLines();
  void ResetTextPositions();
  void SetAbilityTextFixedPosition();
  void AlignAllTextInfo();

  void Fields(platform::FieldVisitor& v) override;

 private:
  UIInfoDisplay* display(int limbIndex) const;
  platform::Vector3 hudPoint(platform::Vector3 world) const;
};

}  // namespace game
