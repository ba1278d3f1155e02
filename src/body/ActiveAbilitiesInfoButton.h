// The HUD info button of the abilities the worn limbs give: it shows their
// codes, and a tap opens a menu with their full names and descriptions for 8 s.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Graphics.h"

namespace game {

class ActionButtons;
class OSD_toggleButtons;

class ActiveAbilitiesInfoButton : public platform::Component {
  HC_COMPONENT(ActiveAbilitiesInfoButton, platform::Component)
 public:
  static constexpr float kMenuTimeout = 8;
  static constexpr float kFullNamesTimeout = 6;

  platform::Ref<ActionButtons> subActionButtons;
  platform::Ref<platform::Text> mainInfoText;
  platform::Ref<platform::Text> subActionInfoText;
  bool isSubActionEnabled = false;
  platform::Ref<platform::TouchButton> mainButton;  // on this object
  std::string shortNamesText, fullNamesText, abilityDetailsText;
  platform::Ref<OSD_toggleButtons> screenButtons;   // on the root object

  void SetAbilityNames(const std::string& shortNames, const std::string& fullNames);
  void SetAbilityDetails(const std::string& infoDetails) { abilityDetailsText = infoDetails; }
  void ShowNames(bool isFullNames, bool setTimeout);
  bool IsSubActionEnabled() const { return isSubActionEnabled; }
  bool GetMainButtonPress() const { return mainButton && mainButton->pressed(); }
  void ShowSubActions();
  void HideSubActions();
  void SubActionsTimeout(float timeout);

  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

 private:
  void setButtonText(const std::string& text);
  void menuOn(bool on);
};

}  // namespace game
