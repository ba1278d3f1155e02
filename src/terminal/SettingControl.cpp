/*
 * Keeps one row's number, its text and its selected state in step. A press on the selection button
 * goes to the panel, which calls SelectControl on its rows so that one is chosen and the others
 * released. The arrows are not read here: the panel reads them and calls the increment and
 * decrement methods.
 */
#include "terminal/SettingControl.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "terminal/SettingsPanel.h"
#include "terminal/SettingsValues.h"

namespace game {

HC_REGISTER_COMPONENT(SettingControl)

void SettingControl::Fields(platform::FieldVisitor& v) {
  v("selectionTbutton", selectionTbutton);
  v("dpadLeftTbutton", dpadLeftTbutton);
  v("dpadRightTbutton", dpadRightTbutton);
  v("defaultsTbutton", defaultsTbutton);
  v("resetDemoTbutton", resetDemoTbutton);
  v("valueText", valueText);
  v("minValue", minValue);
  v("maxValue", maxValue);
}

void SettingControl::Awake() {
  if (platform::Transform* parent = transform().parent()) settingPanel = parent->GetComponent<SettingsPanel>();
}

void SettingControl::Update() {
  // The isSelected test keeps a press on the chosen row from selecting it again.
  if (selectionTbutton && selectionTbutton->justPressed() && !isSelected) {
    selectionTbutton->displayOnly = true;
    if (settingPanel) settingPanel->SelectControl(*this);
  }
}

void SettingControl::SelectControl(bool enable) {
  if (selectionTbutton) {
    selectionTbutton->setToggleState(enable);
    selectionTbutton->displayOnly = enable;
  }
  isSelected = enable;
}

// Stores the value as given, without a range check; the limits are applied by the increment and
// decrement methods.
void SettingControl::SetValue(int value) {
  currentValue = value;
  if (valueText) valueText->text = settings::FormatValue(value);
}

int SettingControl::GetValue() const {
  if (!valueText) return currentValue;
  const std::string& t = valueText->text;
  int value = 0;
  // The whole text must be a number: "07" gives 7, while "7x" or an empty text falls back to
  // currentValue.
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && ptr == t.data() + t.size() ? value : currentValue;
}

std::string SettingControl::GetValueString() const {
  return valueText ? valueText->text : settings::FormatValue(currentValue);
}

// Stepping starts from the shown value and stops at the limit: with a maximum of 20, 19 becomes 20
// and 20 stays 20.
void SettingControl::IncrementValue() { SetValue(std::min(GetValue() + 1, maxValue)); }
void SettingControl::DecrementValue() { SetValue(std::max(GetValue() - 1, minValue)); }

}  // namespace game
