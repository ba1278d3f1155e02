// The limb info panel over the player's own body: one button per limb slot
// with the limb's type and life and its abilities, joined to the body by two
// connector lines. A tap asks to detach the limb; holding it opens a menu
// with the limb's ability details and a "DETACH" action. The same buttons
// count a limb's life up while it is restored (then they cannot be pressed).
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace game {

class ActionButtons;

class LimbInfoActionButtons : public platform::Component {
  HC_COMPONENT(LimbInfoActionButtons, platform::Component)
 public:
  static constexpr const char* kDetachAction = "DETACH";

  struct LimbInfoButton {
    std::string name;
    platform::Ref<platform::TouchButton> tButton;
    platform::Ref<platform::RectTransform> leftLine, rightLine;
    platform::Ref<platform::Text> mainInfoText;
    platform::Ref<platform::Text> abilityText;
    float longPressValue = 0.7f;
    bool isSubActionEnabled = false;
    std::string abilityDetails;

    void Fields(platform::FieldVisitor& v);
    void Show(bool show) const;
    // Moves the hold clock on once per frame (real time), whoever asks first.
    void Advance();
    float HeldFor() const { return held_; }
    bool JustPressed() const { return tButton && tButton->justPressed(); }
    bool JustReleased() const { return tButton && tButton->justReleased(); }
    // On the frame of a release: how long the press lasted.
    float ReleasedAfter() const { return releasedAfter_; }
    void AlignTextPositions(platform::Vector3 reference) const;

   private:
    int lastFrame_ = -1;
    float held_ = 0, releasedAfter_ = 0;
  };

  std::vector<LimbInfoButton> buttons;
  platform::Ref<ActionButtons> subActionButtons;
  platform::Ref<platform::Text> subActionInfoText;
  platform::Ref<platform::TouchButton> subActionMainButton;
  bool isVisible = true;
  int buttonCount = 1;
  int subActionIndex = 0;
  bool isSubActionButtonsEnabled = false;

  void ShowLimbStatusButton(int limbIndex, const std::string& limbTypeStr, const std::string& limbAbilitiesStr,
                            platform::Vector3 uiPosition);
  void ShowLimbLifeRestoreText(int limbIndex, const std::string& lifeValue, platform::Vector3 uiPosition);
  void UpdatePosition(int limbIndex, platform::Vector3 uiPosition);
  void AlignUiText(int limbIndex, platform::Vector3 refObjPos);
  void SetAbilityDetails(int limbIndex, const std::string& detailsInfo);
  // Colours the main text only, whatever `textOnly` says.
  void SetStatusColor(int limbIndex, platform::Color color, bool textOnly);
  void HideButton(int limbIndex);
  void HideAllButtons();
  bool ButtonDetachLimb(int index);
  bool GetButtonRelease(int index);
  bool GetSubActionButtonRelease(int buttonIndex, std::string& actionName) const;
  bool GetLongPressRelease(int index);
  bool JustPressed(int index) const;
  bool IsVisible() const { return isVisible; }
  int GetButtonCount() const { return buttonCount; }

  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<LimbInfoActionButtons>& t);

 private:
  LimbInfoButton* at(int index);
  const LimbInfoButton* at(int index) const;
  void openMenu(int index);
  void closeMenu();
  bool menuActive() const;
};

}  // namespace game
