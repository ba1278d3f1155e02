// A HUD text panel: a touch button as container with a main text, an optional
// second text and cursor line, a background image and colours. The object
// marker, ammunition, weapon and status texts and the mini terminal's screen
// are each one of these.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphics.h"

namespace game {

class UIInfoDisplay : public platform::Component {
  HC_COMPONENT(UIInfoDisplay, platform::Component)
 public:
  // A line that already holds this many characters after its line break takes
  // no more typed characters.
  static constexpr size_t kLineLimit = 36;
  // An append with a line break that makes this many lines drops the oldest.
  static constexpr int kMaxLines = 14;
  static constexpr const char* kPrompt = "\n>>> ";

  platform::Ref<platform::TouchButton> controlTButton;
  platform::Ref<platform::Text> limbInfoText;
  platform::Ref<platform::Text> otherInfoText;
  platform::Ref<platform::Text> cursorText;
  platform::Ref<platform::Image> image;
  platform::Ref<platform::Transform> containerAdjustment;
  platform::Color defaultColor{0, 1, 0, 1};

  void ShowInfoDisplay(const std::string& infoText, platform::Vector3 uiPosition);
  void ShowInfoDisplay(const std::string& infoText);
  void ShowOtherInfoText(const std::string& otherInfo);
  void UpdatePosition(platform::Vector3 uiPosition);
  void ToggleMode(bool toggle);
  void SetColor(platform::Color setColor, bool textOnly);
  platform::Color GetDefaultColor() const { return defaultColor; }
  void HideInfoDisplay();
  bool IsActiveAndVisible() const;
  void AdjustContainerBasedOnTextLines(const std::string& textDisplay);

  // Mini terminal use.
  void ShowTextOnly(const std::string& infoText, bool showCursor);
  void AppendTextOnly(const std::string& appendText, bool preventOverflow);
  std::string GetText() const;
  // Replaces the main text as it stands, cursor redrawn.
  void SetText(const std::string& text);
  void BackspaceText();
  void ShowCursor(const std::string& textString);

  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<UIInfoDisplay>& t);

  // The text an overflow-guarded append leaves (exposed for the append table).
  static std::string Appended(const std::string& text, const std::string& appendText, bool preventOverflow);

 private:
  void showContainer();
  platform::Routine SetDefaultColorRoutine(float delay);
};

}  // namespace game
