/*
 * Writes text, colours and position to the panel's widgets, skipping those that are not set. Two
 * uses share limbInfoText: the info calls show the container and copy the image's colour, while
 * the terminal calls edit the text and redraw the cursor line to match. An append first goes
 * through Appended, which decides how much of the text survives. HideInfoDisplay empties both
 * texts and restores defaultColor, but only while the panel is visible.
 */
#include "player/hud/UIInfoDisplay.h"

#include <algorithm>
#include <vector>

#include "platform/base/StringUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

HC_REGISTER_COMPONENT(UIInfoDisplay)

namespace {

// Breaks plus one, so an empty text counts as one line and "a\nb" as two.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

}  // namespace

void UIInfoDisplay::Fields(platform::FieldVisitor& v) {
  v("controlTButton", controlTButton);
  v("limbInfoText", limbInfoText);
  v("otherInfoText", otherInfoText);
  v("cursorText", cursorText);
  v("image", image);
  v("containerAdjustment", containerAdjustment);
  v("defaultColor", defaultColor);
}

void UIInfoDisplay::Register(platform::TypeBuilder<UIInfoDisplay>& t) {
  t.handler("HideInfoDisplay", &UIInfoDisplay::HideInfoDisplay);
  t.routine("SetDefaultColorRoutine", &UIInfoDisplay::SetDefaultColorRoutine);
}

void UIInfoDisplay::showContainer() {
  if (!controlTButton) return;
  controlTButton->gameObject().SetActive(true);
  controlTButton->Show();
}

void UIInfoDisplay::ShowInfoDisplay(const std::string& infoText, platform::Vector3 uiPosition) {
  ShowInfoDisplay(infoText);
  UpdatePosition(uiPosition);
  AdjustContainerBasedOnTextLines(infoText);
}

void UIInfoDisplay::ShowInfoDisplay(const std::string& infoText) {
  if (limbInfoText) limbInfoText->text = infoText;
  showContainer();
  // The text takes the image's present colour, so a colour set earlier with textOnly does not
  // outlast this call.
  if (limbInfoText && image) limbInfoText->color = image->color;
}

void UIInfoDisplay::ShowOtherInfoText(const std::string& otherInfo) {
  if (otherInfoText) otherInfoText->text = otherInfo;
}

void UIInfoDisplay::UpdatePosition(platform::Vector3 uiPosition) {
  if (controlTButton) controlTButton->transform().setPosition(uiPosition);
}

void UIInfoDisplay::ToggleMode(bool toggle) {
  if (controlTButton && controlTButton->toggleState() != toggle) controlTButton->setToggleState(toggle);
}

void UIInfoDisplay::SetColor(platform::Color setColor, bool textOnly) {
  if (limbInfoText) limbInfoText->color = setColor;
  if (!textOnly && image) image->color = setColor;
}

void UIInfoDisplay::HideInfoDisplay() {
  // Past this check controlTButton is known to be set, which is why Hide below needs no test of
  // its own. A panel that is not visible keeps its text and colours.
  if (!IsActiveAndVisible()) return;
  if (limbInfoText) limbInfoText->text.clear();
  if (otherInfoText) otherInfoText->text.clear();
  controlTButton->Hide();
  if (image) image->color = defaultColor;
  if (limbInfoText) limbInfoText->color = defaultColor;
}

bool UIInfoDisplay::IsActiveAndVisible() const {
  return controlTButton && controlTButton->gameObject().activeInHierarchy() && controlTButton->isVisible();
}


platform::Routine UIInfoDisplay::SetDefaultColorRoutine(float delay) {
  co_await platform::Wait(delay);
  SetColor(defaultColor, false);
}

void UIInfoDisplay::AdjustContainerBasedOnTextLines(const std::string& textDisplay) {
  if (!containerAdjustment) return;
  platform::Vector3 p = containerAdjustment->localPosition();
  // Each line is worth 11 units: a text with two breaks has three lines and puts y at 33, while x
  // and z stay.
  p.y = 11.0f * static_cast<float>(lineCount(textDisplay));
  containerAdjustment->setLocalPosition(p);
}

void UIInfoDisplay::ShowTextOnly(const std::string& infoText, bool) {
  if (limbInfoText) limbInfoText->text = infoText;
  showContainer();
  ShowCursor(infoText);
}

std::string UIInfoDisplay::Appended(const std::string& text, const std::string& appendText, bool preventOverflow) {
  if (!preventOverflow) return text + appendText;
  const bool appendHasBreak = appendText.find('\n') != std::string::npos;
  size_t lastBreak = text.rfind('\n');
  // The last line with its leading break; a text without one counts whole.
  size_t lastLine = lastBreak == std::string::npos ? text.size() + 1 : text.size() - lastBreak;
  // A last line of 36 characters counts as 37 here, through its leading break or the 1 added
  // above. An append without a break is then refused and the text comes back unchanged.
  if (lastLine == kLineLimit + 1 && !appendHasBreak) return text;
  std::string joined = text + appendText;
  if (!appendHasBreak) return joined;
  // The oldest lines go, at least two, as many as keep the text (with the
  // line break it then starts with) at 13 lines, however many lines came.
  std::vector<std::string> lines = platform::base::Split(joined, '\n');
  // Up to 13 pieces pass whole; trimming starts at 14.
  if (static_cast<int>(lines.size()) < kMaxLines) return joined;
  // With 14 pieces first is 14 - 12 = 2, with 20 it is 8; either way 12 lines stay. The break put
  // before the first of them adds an empty line at the top, which makes 13.
  size_t first = std::max<size_t>(2, lines.size() - (kMaxLines - 2));
  std::string out;
  for (size_t i = first; i < lines.size(); ++i) out += "\n" + lines[i];
  return out;
}

void UIInfoDisplay::AppendTextOnly(const std::string& appendText, bool preventOverflow) {
  std::string text = Appended(GetText(), appendText, preventOverflow);
  if (limbInfoText) limbInfoText->text = text;
  // The cursor is worked out from the trimmed text, not from what was passed in, so it matches the
  // line on display.
  ShowCursor(text);
}

std::string UIInfoDisplay::GetText() const { return limbInfoText ? limbInfoText->text : std::string(); }

void UIInfoDisplay::SetText(const std::string& text) {
  if (limbInfoText) limbInfoText->text = text;
  ShowCursor(text);
}

void UIInfoDisplay::BackspaceText() {
  std::string text = GetText();
  // Only typed characters go: never the prompt, nor a line break (that would
  // walk back into the lines above and on through their prompts).
  if (text.empty() || text.ends_with('\n') || text.ends_with(kPrompt) || text == kPrompt + 1) return;
  // Reached only when a typed character is last: "\n>>> a" becomes "\n>>> ", and the next call
  // stops there. The kPrompt + 1 above leaves out the break, which covers a prompt at the very
  // start of the text.
  text.pop_back();
  if (limbInfoText) limbInfoText->text = text;
  ShowCursor(text);
}

void UIInfoDisplay::ShowCursor(const std::string& textString) {
  if (!cursorText) return;
  size_t lastBreak = textString.rfind('\n');
  // Characters after the last break: "ab\ncde" has size 6 and its break at 2, so 6 - 2 - 1 = 3
  // spaces come before the underscore. The columns line up only in a font where a space is as wide
  // as the other characters.
  size_t width = lastBreak == std::string::npos ? textString.size() : textString.size() - lastBreak - 1;
  cursorText->text = std::string(width, ' ') + "_";
}

}  // namespace game
