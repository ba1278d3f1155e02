/*
 * Keeps a row of buttons, their labels and one selected index in step. Showing by names sets
 * labels, visibility and selection together; showing by length leaves the labels alone. While
 * visible, each frame's Update turns a press into the new selection through ToggleOne, which sets
 * the toggle state of the whole row. Hiding keeps the labels and the selection for the next
 * showing.
 */
#include "player/hud/ActionButtons.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace game {

using platform::FieldVisitor;

HC_REGISTER_COMPONENT(ActionButtons)

void ActionButtons::ActionButton::Show(bool show) const {
  if (tButton) tButton->gameObject().SetActive(show);
}

void ActionButtons::ActionButton::Toggle(bool on) const {
  if (tButton) tButton->setToggleState(on);
}

bool ActionButtons::ActionButton::IsEnabled() const {
  return tButton && tButton->isActiveAndEnabled();
}

void ActionButtons::ActionButton::SetText(const std::string& text) const {
  if (tText) tText->text = text;
}

std::string ActionButtons::ActionButton::GetText() const { return tText ? tText->text : std::string(); }

// The readers that take an index go through here, so a bad one gives null and they answer false or
// an empty string.
const ActionButtons::ActionButton* ActionButtons::at(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return nullptr;
  return &buttons[static_cast<size_t>(index)];
}

// {"Use", "Drop"} becomes "Use-Drop", a single string that is cheap to compare with the last one
// shown.
static std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) joined += (i ? "-" : "") + names[i];
  return joined;
}

void ActionButtons::ShowButtons(const std::vector<std::string>& buttonNames) {
  std::string joined = JoinNames(buttonNames);
  // The same names on a visible menu change nothing, so repeated calls are cheap and leave the
  // selection alone. After HideButtons the same names do pass, because isVisible is false.
  if (joined == buttonNamesBuffer && isVisible) return;
  isVisible = true;
  int count = static_cast<int>(buttonNames.size());
  buttonCount = count;
  for (size_t i = 0; i < buttons.size(); ++i) {
    bool used = static_cast<int>(i) < count;
    buttons[i].Show(used);
    if (used) buttons[i].SetText(buttonNames[i]);
  }
  // No names still leaves a valid selection (button 0), never index -1.
  int limit = std::min(count, static_cast<int>(buttons.size()));
  // Pulls the selection back into the shown range: with index 3 selected and two names given,
  // limit is 2 and the selection becomes 1.
  if (selectedRadButton >= limit) selectedRadButton = std::max(limit - 1, 0);
  ToggleOne(selectedRadButton);
  buttonNamesBuffer = joined;
}

void ActionButtons::ShowButtons(int length) {
  // Works only from the hidden state; to change the length of a visible row, call HideButtons
  // first.
  if (isVisible) return;
  isVisible = true;
  int count = std::clamp(length, 0, static_cast<int>(buttons.size()));
  buttonCount = count;
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i].Show(static_cast<int>(i) < count);
  if (const ActionButton* b = at(selectedRadButton)) b->Toggle(true);
}

void ActionButtons::HideButtons() {
  if (!isVisible) return;
  isVisible = false;
  for (const ActionButton& b : buttons) b.Show(false);
}

void ActionButtons::ClearButtonNames() {
  for (const ActionButton& b : buttons) b.SetText("");
}

// Surplus names are dropped and buttons beyond the list keep their text. Storing the joined names
// lets a later ShowButtons with the same list return early.
void ActionButtons::UpdateButtonNames(const std::vector<std::string>& buttonNames) {
  for (size_t i = 0; i < buttons.size() && i < buttonNames.size(); ++i) buttons[i].SetText(buttonNames[i]);
  buttonNamesBuffer = JoinNames(buttonNames);
}

// The index is stored unchecked; one outside the row switches every toggle off.
void ActionButtons::ToggleOne(int index) {
  selectedRadButton = index;
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i].Toggle(static_cast<int>(i) == index);
}

bool ActionButtons::GetButtonRelease(int index) const {
  const ActionButton* b = at(index);
  return b && b->IsReleased();
}

std::string ActionButtons::GetSelectedButtonName() const {
  const ActionButton* b = at(selectedRadButton);
  return b ? b->GetText() : std::string();
}

bool ActionButtons::GetToggleState(int index) const {
  const ActionButton* b = at(index);
  return b && b->IsToggled();
}

void ActionButtons::SetButtonText(int index, const std::string& text) {
  if (const ActionButton* b = at(index)) b->SetText(text);
}

void ActionButtons::Update() {
  if (!isVisible) return;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].IsPressed()) {
      // If several buttons are pressed in one frame, the lowest index wins and the rest wait.
      ToggleOne(static_cast<int>(i));
      return;
    }
    // Sets the toggle on again at release, without changing the selection.
    if (buttons[i].IsReleased()) buttons[i].Toggle(true);
  }
}

void ActionButtons::OnApplicationFocus(bool focus) {
  // Reapplies the toggles from the stored selection when the application regains focus.
  if (focus) ToggleOne(selectedRadButton);
}

void ActionButtons::Fields(FieldVisitor& v) {
  v("buttons", buttons);
  v("selectedRadButton", selectedRadButton);
  v("isVisible", isVisible);
  v("buttonCount", buttonCount);
}

void ActionButtons::RuntimeState(FieldVisitor& v) const {
  std::string names = buttonNamesBuffer;
  v("buttonNamesBuffer", names);
}

}  // namespace game
