// One row of the settings panel: a two-digit value with left and right arrows,
// selected by its selection button. A row may instead restore the defaults or
// start the delete-all countdown.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/input/TouchControls.h"
#include "terminal/TextLabel.h"

namespace game {

class SettingsPanel;

class SettingControl : public platform::Component {
  HC_COMPONENT(SettingControl, platform::Component)
 public:
  platform::Ref<platform::TouchButton> selectionTbutton, dpadLeftTbutton, dpadRightTbutton;
  platform::Ref<platform::TouchButton> defaultsTbutton, resetDemoTbutton;  // optional
  platform::Ref<TextLabel> valueText;
  int minValue = 1;
  int maxValue = 20;
  bool isSelected = false;
  int currentValue = 0;
  platform::Ref<SettingsPanel> settingPanel;  // on the row's parent

  void SelectControl(bool enable);
  void SetValue(int value);
  // The shown value; the stored one when the text is not a number.
  int GetValue() const;
  std::string GetValueString() const;
  void IncrementValue();
  void DecrementValue();

  void Awake() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
