/*
 * Shows limb information in six text displays, with connector lines and an action menu that takes
 * their place. Positions come in as world points and pass through hudPoint before they reach a
 * display. isActionButtonsVisible is the shared switch: while it is set, the ordinary status calls
 * are dropped so they can't bring the hidden displays back. The layout methods take the torso
 * display as their origin and do nothing without it.
 */
#include "body/LimbInfoUI.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "player/hud/ActionButtons.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/hud/UIInfoDisplay.h"

namespace game {

using platform::Vector3;

HC_REGISTER_COMPONENT(LimbInfoUI)

namespace {
// The position in this table is the slot number, and the words become part of the field keys, so a
// change here changes which stored fields are found.
constexpr const char* kSlotNames[6] = {"Head", "Torso", "ArmL", "ArmR", "LegL", "LegR"};
constexpr float kColumnX = -213, kColumnY = 137, kLineStep = 23, kAlignX = 157;

void place(platform::Component* c, float x, float y) {
  if (c) c->transform().setPosition({x, y, 0});
}
void setLine(platform::RectTransform* line, float length) {
  if (line) line->sizeDelta = {length, 1};
}
float distance(const platform::Component& a, const platform::Component& b) {
  return (a.transform().position() - b.transform().position()).magnitude();
}
// An empty text counts as one line, and a trailing newline adds one.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }
}  // namespace

void LimbInfoUI::Fields(platform::FieldVisitor& v) {
  v("mainUI", mainUI);
  v("limbActionButtons", limbActionButtons);
  v("limbActionInfoText", limbActionInfoText);
  v("limbActionMainButton", limbActionMainButton);
  for (int i = 0; i < 6; ++i) {
    std::string n = kSlotNames[i];
    // Slot 2 gives "limbArmLInfoDisplay", "lineL_ArmL" and "lineR_ArmL". The key strings are
    // temporaries that die at the end of each call, so a visitor must not keep the pointer.
    v(("limb" + n + "InfoDisplay").c_str(), displays[static_cast<size_t>(i)]);
    v(("lineL_" + n).c_str(), linesL[static_cast<size_t>(i)]);
    v(("lineR_" + n).c_str(), linesR[static_cast<size_t>(i)]);
  }
}

// Null for an index outside 0 to 5 and for a slot with no display; callers test for both at once.
UIInfoDisplay* LimbInfoUI::display(int limbIndex) const {
  return limbIndex >= 0 && limbIndex < 6 ? displays[static_cast<size_t>(limbIndex)].get() : nullptr;
}

// Without mainUI the world point is passed on unchanged.
Vector3 LimbInfoUI::hudPoint(Vector3 world) const { return mainUI ? mainUI->WorldToUISpace(world) : world; }

void LimbInfoUI::ShowLimbStatusText(int limbIndex, const std::string& text, Vector3 objPosition) {
  if (isActionButtonsVisible) return;
  if (UIInfoDisplay* d = display(limbIndex)) d->ShowInfoDisplay(text, hudPoint(objPosition));
}

void LimbInfoUI::UpdateLimbStatusTextPosition(int limbIndex, Vector3 objPosition) {
  if (isActionButtonsVisible) return;
  if (UIInfoDisplay* d = display(limbIndex)) d->UpdatePosition(hudPoint(objPosition));
}

void LimbInfoUI::SetLimbStatusColor(int limbIndex, platform::Color color, bool textOnly) {
  if (isActionButtonsVisible) return;
  if (UIInfoDisplay* d = display(limbIndex)) d->SetColor(color, textOnly);
}

void LimbInfoUI::ShowLimbOtherText(int limbIndex, const std::string& text) {
  if (isActionButtonsVisible) return;
  if (UIInfoDisplay* d = display(limbIndex)) d->ShowOtherInfoText(text);
}

// Not held back by an open action menu, unlike the other text calls. The lines and text positions
// are reset for all six slots, not just this one.
void LimbInfoUI::ShowLimbRestoreLifeText(int limbIndex, const std::string& text, Vector3 objPosition) {
  if (UIInfoDisplay* d = display(limbIndex)) d->ShowInfoDisplay(text, hudPoint(objPosition));
  HideLines();
  ResetTextPositions();
}

void LimbInfoUI::HideLimbStatusText() {
  for (int i = 0; i < 6; ++i) HideLimbStatusText(i);
}

void LimbInfoUI::HideLimbStatusText(int limbIndex) {
  if (UIInfoDisplay* d = display(limbIndex)) d->HideInfoDisplay();
}

void LimbInfoUI::HideAllLimbStatusText() {
  HideLimbStatusText();
  HideActionButtons();
}

// The slot and position are not used; the menu shows only the text. Hiding the displays works
// although the flag is already set, because HideLimbStatusText does not check it.
void LimbInfoUI::ShowActionButtons(int, const std::string& infoString, Vector3) {
  isActionButtonsVisible = true;
  if (limbActionButtons) limbActionButtons->gameObject().SetActive(true);
  if (limbActionInfoText) limbActionInfoText->text = infoString;
  HideLimbStatusText();
}

void LimbInfoUI::HideActionButtons() {
  isActionButtonsVisible = false;
  if (limbActionButtons) limbActionButtons->gameObject().SetActive(false);
  if (limbActionInfoText) limbActionInfoText->text.clear();
}

// The class has no Update of its own, so its owner must call this every frame or a press on the
// main button goes unnoticed.
void LimbInfoUI::ActionButtonListener() {
  if (limbActionMainButton && limbActionMainButton->justPressed()) HideActionButtons();
}

bool LimbInfoUI::GetSubActionButtonRelease(std::string& actionName) const {
  actionName.clear();
  if (!isActionButtonsVisible || !limbActionButtons || !limbActionButtons->GetSelectedButtonRelease()) return false;
  actionName = limbActionButtons->GetSelectedButtonName();
  return true;
}

bool LimbInfoUI::GetLimbInfoButtonPress(int limbIndex) const {
  UIInfoDisplay* d = display(limbIndex);
  return d && d->controlTButton && d->controlTButton->pressed();
}

bool LimbInfoUI::GetLimbInfoButtonRelease(int limbIndex) const {
  UIInfoDisplay* d = display(limbIndex);
  return d && d->controlTButton && d->controlTButton->justReleased();
}

bool LimbInfoUI::GetLimbInfoActionPress(std::string& actionName) const {
  actionName.clear();
  return false;
}

void LimbInfoUI::HideLines() {
  for (size_t i = 0; i < 6; ++i) {
    setLine(linesL[i].get(), 0);
    setLine(linesR[i].get(), 0);
  }
}

// Puts each info text back on its own display, undoing the sideways shift from AlignAllTextInfo.
// The other texts stay where they are.
void LimbInfoUI::ResetTextPositions() {
  for (const auto& d : displays)
    if (d && d->limbInfoText) d->limbInfoText->transform().setPosition(d->transform().position());
}

// Stacks the ability texts in one column, placed from the torso display. With the torso at (400,
// 300) the column stands at x 187 and starts at y 437.
void LimbInfoUI::SetAbilityTextFixedPosition() {
  UIInfoDisplay* torso = display(1);
  if (!torso) return;
  Vector3 origin = torso->transform().position();
  float y = origin.y + kColumnY;
  // The column runs head, torso, right arm, left arm, left leg, right leg.
  for (int slot : {0, 1, 3, 2, 4, 5}) {
    UIInfoDisplay* d = display(slot);
    if (!d || !d->otherInfoText) continue;
    place(d->otherInfoText.get(), origin.x + kColumnX, y);
    // Each text pushes the next one down by its own line count: two lines move y from 437 to 391.
    // A slot without a display or text takes no row, but an empty text still takes one.
    y -= kLineStep * static_cast<float>(lineCount(d->otherInfoText->text));
  }
}

// Sets only the x of the texts and keeps their y, so rows made by SetAbilityTextFixedPosition
// survive if that runs first. In the other order the ability column would end at its x of -213
// instead of -157 from the torso.
void LimbInfoUI::AlignAllTextInfo() {
  UIInfoDisplay* torso = display(1);
  if (!torso) return;
  const float x = torso->transform().position().x;
  for (size_t i = 0; i < 6; ++i) {
    UIInfoDisplay* d = displays[i].get();
    if (!d) continue;
    if (d->otherInfoText) place(d->otherInfoText.get(), x - kAlignX, d->otherInfoText->transform().position().y);
    if (d->limbInfoText) place(d->limbInfoText.get(), x + kAlignX, d->limbInfoText->transform().position().y);
    bool hasOther = d->otherInfoText && !d->otherInfoText->text.empty();
    // Measured after both texts have moved. A gap of 157 gives a line of 78.5, and a slot with no
    // ability text gets none.
    setLine(linesL[i].get(), hasOther ? distance(*d, *d->otherInfoText) / 2 : 0);
    setLine(linesR[i].get(), d->limbInfoText ? distance(*d->limbInfoText, *d) / 2 : 0);
  }
}

}  // namespace game
