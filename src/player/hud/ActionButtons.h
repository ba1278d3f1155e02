// A radio group of HUD buttons with labels: the object action menu and the
// sub-action menus. The pressed button becomes the selection.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Graphics.h"

namespace game {

// The selection lives in selectedRadButton, and the buttons' toggle states only mirror it. Change
// it through ToggleOne, because writing the field alone leaves the old button lit.
class ActionButtons : public platform::Component {
  HC_COMPONENT(ActionButtons, platform::Component)
 public:
  // Either reference may be empty: the setters then do nothing, the queries answer false and
  // GetText gives an empty string.
  struct ActionButton {
    platform::Ref<platform::TouchButton> tButton;
    platform::Ref<platform::Text> tText;
    void Fields(platform::FieldVisitor& v) {
      v("tButton", tButton);
      v("tText", tText);
    }
    void Show(bool show) const;
    void Toggle(bool on) const;
    bool IsPressed() const { return tButton && tButton->pressed(); }
    bool IsReleased() const { return tButton && tButton->justReleased(); }
    bool IsToggled() const { return tButton && tButton->toggleState(); }
    bool IsEnabled() const;  // its object active and the button enabled
    void SetText(const std::string& text) const;
    std::string GetText() const;
  };

  std::vector<ActionButton> buttons;
  int selectedRadButton = 0;
  // Starts true, so the first HideButtons takes effect, while ShowButtons(int) does nothing until
  // the row has been hidden.
  bool isVisible = true;
  int buttonCount = 1;
  // The names last passed to ShowButtons or UpdateButtonNames, joined with "-"; used to tell
  // whether a new list differs.
  std::string buttonNamesBuffer;

  void ShowButtons(const std::vector<std::string>& buttonNames);
  void ShowButtons(int length);
  void HideButtons();
  void ClearButtonNames();
  void UpdateButtonNames(const std::vector<std::string>& buttonNames);
  void ToggleOne(int index);

  bool GetButtonRelease(int index) const;
  // Follows the selection as it stands at the call, so a press handled by Update earlier in the
  // frame already counts.
  bool GetSelectedButtonRelease() const { return GetButtonRelease(selectedRadButton); }
  int GetSelectedButton() const { return selectedRadButton; }
  std::string GetSelectedButtonName() const;
  bool GetToggleState(int index) const;
  bool IsVisible() const { return isVisible; }
  int GetButtonCount() const { return buttonCount; }
  void SetButtonText(int index, const std::string& text);

  void Update() override;
  void OnApplicationFocus(bool focus) override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

 private:
  // Points into buttons, so don't keep the result across a change to that vector.
  const ActionButton* at(int index) const;
};

}  // namespace game
