// The HUD row of ultimate-ability buttons: one touch toggle per ability the
// worn limbs give, labelled with its code. A button runs from the player's tap
// for its duration, then cools down; its colour and bar show which.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphics.h"

namespace game {

class AbilityButtons : public platform::Component {
  HC_COMPONENT(AbilityButtons, platform::Component)
 public:
  static constexpr platform::Color kRunning{0, 1, 1, 1};
  static constexpr platform::Color kCooling{0.5f, 0.5f, 0.5f, 1};
  static constexpr platform::Color kReady{0, 1, 0, 1};

  struct AbilityButton {
    platform::Ref<platform::TouchButton> tButton;
    platform::Ref<platform::Image> activeImage;
    platform::Ref<platform::Image> durationBarImage;
    platform::Ref<platform::Text> tText;
    platform::Ref<platform::Text> descriptionText;
    float descriptionDisplayDuration = 4;
    float activeDurationSec = 4;
    float cooldownSec = 20;
    float durationCounter = 0;
    bool isAbilityOn = false;
    bool isCoolingDown = false;
    float barImageScale = 0;
    std::string buttonName;

    void Fields(platform::FieldVisitor& v);
    void Show(bool show) const;
    void Toggle(bool on) const;
    void SetText(const std::string& name, const std::string& shortDescription);
    void SetTimers(float duration, float coolDownTime);
    // Whether the ability runs; the clock moves on by the real frame time at
    // the first call of each frame, so however many ask, it keeps real time.
    bool IsToggled();
    bool IsEnabled() const;
    bool IsPressed() const { return tButton && tButton->pressed(); }
    bool IsReleased() const { return tButton && tButton->justReleased(); }
    std::string GetText() const { return tText ? tText->text : std::string(); }
    void ShowDescriptionText(const std::string& text) const;

   private:
    void paint(platform::Color c) const;
    void scaleBar() const;
    int lastFrame_ = -1;
  };

  std::vector<AbilityButton> buttons;
  int selectedRadButton = 0;
  bool isVisible = true;
  int buttonCount = 1;
  std::string buttonNamesBuffer;

  void ShowButtons(const std::string& buttonNames, const std::string& shortDescription);
  void ShowButtons(int length);
  void HideButtons();
  bool IsButtonToggled(const std::string& buttonName);
  bool IsButtonToggled(int buttonIndex);
  void UntoggleButtons();
  void UntoggleButton(const std::string& buttonName);
  void SetButtonTimers(int buttonIndex, float duration, float coolDownTime);
  void ShowButtonDescription(int buttonIndex, const std::string& shortDescription);
  void ToggleOne(int index);
  bool GetButtonRelease(int index) const;
  bool GetSelectedButtonRelease() const { return GetButtonRelease(selectedRadButton); }
  std::string GetSelectedButtonName() const;
  bool IsVisible() const { return isVisible; }

  void Start() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<AbilityButtons>& t);

 private:
  AbilityButton* at(int index);
  const AbilityButton* at(int index) const;
};

}  // namespace game
