/*
 * Runs one touch button per limb and a single sub action menu that a long hold on any of them
 * opens. Update moves each button's hold clock on and turns presses and holds into closeMenu and
 * openMenu, while callers push texts and positions in and poll the release queries. While
 * isSubActionButtonsEnabled is set, subActionIndex names the limb that owns the menu, and status
 * calls for the other limbs are ignored. isVisible switches Update on and off:
 * ShowLimbStatusButton sets it and HideAllButtons clears it.
 */
#include "body/LimbInfoActionButtons.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"
#include "player/hud/ActionButtons.h"
#include "terminal/PlayGameTerminal.h"

namespace game {

using platform::FieldVisitor;
using platform::Vector3;

HC_REGISTER_COMPONENT(LimbInfoActionButtons)

namespace {
constexpr float kLineVolume = 0.7f;
constexpr float kRestoreTextOffset = 30;

// Keeps the text's y and puts z at 0. A null text is skipped, so callers can pass unset
// references.
void setX(platform::Text* t, float x) {
  if (!t) return;
  Vector3 p = t->transform().position();
  t->transform().setPosition({x, p.y, 0});
}

// The line is 1 thick, and a length of 0 is how the callers make it vanish.
void setLine(platform::RectTransform* line, float length) {
  if (line) line->sizeDelta = {length, 1};
}

float distance(const platform::Component& a, const platform::Component& b) {
  Vector3 d = a.transform().position() - b.transform().position();
  return d.magnitude();
}
}  // namespace

void LimbInfoActionButtons::LimbInfoButton::Fields(FieldVisitor& v) {
  v("name", name);
  v("tButton", tButton);
  v("leftLine", leftLine);
  v("rightLine", rightLine);
  v("mainInfoText", mainInfoText);
  v("abilityText", abilityText);
  v("longPressValue", longPressValue);
}

void LimbInfoActionButtons::LimbInfoButton::Show(bool show) const {
  if (!tButton) return;
  if (show) {
    tButton->gameObject().SetActive(true);
    tButton->Show();
  } else {
    tButton->Hide();
  }
}

// Update and the release queries may both call this in one frame, so only the first call counts. A
// second pass would add the frame's time twice, and on a release it would overwrite releasedAfter_
// with the already cleared held_.
void LimbInfoActionButtons::LimbInfoButton::Advance() {
  const int frame = platform::Time::frameCount();
  if (frame == lastFrame_) return;
  lastFrame_ = frame;
  releasedAfter_ = 0;
  if (tButton && tButton->pressed()) {
    // Unscaled time keeps the hold running at real speed when the game's time scale is changed or
    // zero.
    held_ += platform::Time::unscaledDeltaTime();
  } else if (tButton && tButton->justReleased()) {
    // The length is saved before the clock is cleared. It lasts for this frame only, as the next
    // Advance sets it back to 0.
    releasedAfter_ = held_;
    held_ = 0;
  } else {
    held_ = 0;
  }
}

// Spreads the two texts to either side of the reference by an amount that grows with screen
// height. At height 960, a is 0.5 and b is 200, so the abilities go to x - 200 and the main text
// to x + 200; at height 480, b is 0 and both sit on the reference.
void LimbInfoActionButtons::LimbInfoButton::AlignTextPositions(Vector3 reference) const {
  const float a = 480.0f / static_cast<float>(platform::Screen::height());
  const float b = (1 - a) * 400;
  setX(abilityText.get(), reference.x - b);
  setX(mainInfoText.get(), reference.x + b);
  if (!tButton) return;
  bool hasAbilities = abilityText && !abilityText->text.empty();
  // Measured after the texts have moved, since the line must span the new gap. The factor a scales
  // it to the 480 high layout: at height 960 a gap of 200 gives a line of 100.
  setLine(leftLine.get(), hasAbilities ? a * distance(*abilityText, *tButton) : 0);
  setLine(rightLine.get(), mainInfoText ? a * distance(*mainInfoText, *tButton) : 0);
}

void LimbInfoActionButtons::Fields(FieldVisitor& v) {
  v("buttons", buttons);
  v("subActionButtons", subActionButtons);
  v("subActionInfoText", subActionInfoText);
  v("subActionMainButton", subActionMainButton);
}

// Hands over local copies, so nothing a visitor writes to them reaches the component.
void LimbInfoActionButtons::RuntimeState(FieldVisitor& v) const {
  bool visible = isVisible, open = isSubActionButtonsEnabled;
  int index = subActionIndex;
  v("isVisible", visible);
  v("isSubActionButtonsEnabled", open);
  v("subActionIndex", index);
}

void LimbInfoActionButtons::Register(platform::TypeBuilder<LimbInfoActionButtons>& t) {
  t.handler("HideAllButtons", &LimbInfoActionButtons::HideAllButtons);
}

// Returns null outside the list, which lets every public call take any index. The pointer goes
// into the vector, so don't keep it across a change to buttons.
LimbInfoActionButtons::LimbInfoButton* LimbInfoActionButtons::at(int index) {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return nullptr;
  return &buttons[static_cast<size_t>(index)];
}

const LimbInfoActionButtons::LimbInfoButton* LimbInfoActionButtons::at(int index) const {
  return const_cast<LimbInfoActionButtons*>(this)->at(index);
}

// The menu object is switched off first, so the closeMenu inside HideAllButtons returns at once
// without a sound. isVisible must be true at that point, or HideAllButtons would return before
// hiding anything.
void LimbInfoActionButtons::Start() {
  if (subActionButtons) subActionButtons->gameObject().SetActive(false);
  if (subActionInfoText) subActionInfoText->text.clear();
  isVisible = true;
  HideAllButtons();
}

void LimbInfoActionButtons::Update() {
  if (!isVisible) return;
  for (size_t i = 0; i < buttons.size(); ++i) {
    LimbInfoButton& b = buttons[i];
    b.Advance();
    if (b.JustPressed()) closeMenu();
    // The clock reads 0 at rest, so longPressValue has to be above 0 or the menu would open
    // without a touch.
    if (b.HeldFor() >= b.longPressValue) openMenu(static_cast<int>(i));
    if (b.JustReleased() && b.tButton) b.tButton->setToggleState(false);
  }
  if (subActionMainButton && subActionMainButton->justPressed()) closeMenu();
}

// Also tells closeMenu that subActionButtons is set, which is why it can use the reference there
// without a check of its own.
bool LimbInfoActionButtons::menuActive() const {
  return subActionButtons && subActionButtons->gameObject().activeSelf();
}

void LimbInfoActionButtons::openMenu(int index) {
  LimbInfoButton* limb = at(index);
  // Update calls this on every frame the hold lasts past the limit; the limb's own flag makes the
  // repeats do nothing.
  if (!limb || limb->isSubActionEnabled) return;
  if (!isSubActionButtonsEnabled) PlayGameTerminal::PlayLineSound(kLineVolume);
  isSubActionButtonsEnabled = true;
  if (subActionButtons) {
    subActionButtons->gameObject().SetActive(true);
    subActionButtons->ToggleOne(0);
  }
  limb->isSubActionEnabled = true;
  if (subActionInfoText) subActionInfoText->text = limb->abilityDetails;
  subActionIndex = index;
  // At most one limb may own the menu, because GetSubActionButtonRelease answers for whichever
  // limb has this flag.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (static_cast<int>(i) != index) buttons[i].isSubActionEnabled = false;
  // The menu's main button stands in for the limb.
  for (const LimbInfoButton& b : buttons) b.Show(false);
}

// Does not bring the limb buttons back; each returns with its next ShowLimbStatusButton call.
// subActionIndex keeps its old value, which the status calls ignore while the menu is closed.
void LimbInfoActionButtons::closeMenu() {
  if (!menuActive()) return;
  if (isSubActionButtonsEnabled) PlayGameTerminal::PlayLineSound(kLineVolume);
  isSubActionButtonsEnabled = false;
  if (subActionInfoText) subActionInfoText->text.clear();
  subActionButtons->gameObject().SetActive(false);
  for (LimbInfoButton& b : buttons) b.isSubActionEnabled = false;
}

void LimbInfoActionButtons::ShowLimbStatusButton(int limbIndex, const std::string& limbTypeStr,
                                                 const std::string& limbAbilitiesStr, Vector3 uiPosition) {
  LimbInfoButton* limb = at(limbIndex);
  if (!limb) return;
  // With the menu open the limb buttons stay hidden. Only the owning limb's call has an effect: it
  // moves the menu's main button along and picks up changed ability details, and the type and
  // ability strings go unused.
  if (isSubActionButtonsEnabled) {
    if (limbIndex != subActionIndex) return;
    if (subActionMainButton) subActionMainButton->transform().setPosition(uiPosition);
    if (subActionInfoText && subActionInfoText->text != limb->abilityDetails)
      subActionInfoText->text = limb->abilityDetails;
    return;
  }
  isVisible = true;
  // Undoes the display-only state that ShowLimbLifeRestoreText leaves behind, so the button can be
  // pressed again.
  if (limb->tButton) limb->tButton->displayOnly = false;
  limb->Show(true);
  if (limb->mainInfoText) limb->mainInfoText->text = limbTypeStr;
  if (limb->abilityText) limb->abilityText->text = limbAbilitiesStr;
  UpdatePosition(limbIndex, uiPosition);
}

void LimbInfoActionButtons::ShowLimbLifeRestoreText(int limbIndex, const std::string& lifeValue, Vector3 uiPosition) {
  LimbInfoButton* limb = at(limbIndex);
  if (!limb || isSubActionButtonsEnabled || !limb->tButton) return;
  // The offsets use the button's x from before UpdatePosition moves it below. With the button at x
  // 200, the ability text goes to 170 and the life value to 230.
  float x = limb->tButton->transform().position().x;
  setX(limb->abilityText.get(), x - kRestoreTextOffset);
  setX(limb->mainInfoText.get(), x + kRestoreTextOffset);
  setLine(limb->leftLine.get(), 0);
  setLine(limb->rightLine.get(), 0);
  limb->tButton->displayOnly = true;
  limb->Show(true);
  if (limb->mainInfoText) limb->mainInfoText->text = lifeValue;
  if (limb->abilityText) limb->abilityText->text.clear();
  UpdatePosition(limbIndex, uiPosition);
}

void LimbInfoActionButtons::UpdatePosition(int limbIndex, Vector3 uiPosition) {
  LimbInfoButton* limb = at(limbIndex);
  if (limb && limb->tButton) limb->tButton->transform().setPosition(uiPosition);
}

void LimbInfoActionButtons::AlignUiText(int limbIndex, Vector3 refObjPos) {
  if (const LimbInfoButton* limb = at(limbIndex)) limb->AlignTextPositions(refObjPos);
}

void LimbInfoActionButtons::SetAbilityDetails(int limbIndex, const std::string& detailsInfo) {
  if (LimbInfoButton* limb = at(limbIndex)) limb->abilityDetails = detailsInfo;
}

void LimbInfoActionButtons::SetStatusColor(int limbIndex, platform::Color color, bool) {
  LimbInfoButton* limb = at(limbIndex);
  if (limb && limb->mainInfoText) limb->mainInfoText->color = color;
}

void LimbInfoActionButtons::HideButton(int limbIndex) {
  if (const LimbInfoButton* limb = at(limbIndex)) limb->Show(false);
}

// Repeated calls return at once until a status button is shown again. Clearing isVisible also
// stops Update, so touches no longer open or close the menu.
void LimbInfoActionButtons::HideAllButtons() {
  if (!isVisible) return;
  isVisible = false;
  for (const LimbInfoButton& b : buttons) b.Show(false);
  closeMenu();
}

// Calls Advance itself so the answer is the same whether the caller runs before or after Update in
// the frame. With a limit of 0.7, a release after 0.3 seconds is a tap, while one after exactly
// 0.7 belongs to GetLongPressRelease.
bool LimbInfoActionButtons::GetButtonRelease(int index) {
  LimbInfoButton* limb = at(index);
  if (!limb) return false;
  limb->Advance();
  return limb->JustReleased() && limb->ReleasedAfter() < limb->longPressValue;
}

bool LimbInfoActionButtons::GetLongPressRelease(int index) {
  LimbInfoButton* limb = at(index);
  if (!limb) return false;
  limb->Advance();
  return limb->JustReleased() && limb->ReleasedAfter() >= limb->longPressValue;
}

bool LimbInfoActionButtons::JustPressed(int index) const {
  const LimbInfoButton* limb = at(index);
  return limb && limb->JustPressed();
}

// Answers only for the limb that owns the menu. actionName is empty whenever the result is false.
bool LimbInfoActionButtons::GetSubActionButtonRelease(int buttonIndex, std::string& actionName) const {
  actionName.clear();
  const LimbInfoButton* limb = at(buttonIndex);
  if (!limb || !limb->isSubActionEnabled || !subActionButtons || !subActionButtons->GetSelectedButtonRelease())
    return false;
  actionName = subActionButtons->GetSelectedButtonName();
  return true;
}

bool LimbInfoActionButtons::ButtonDetachLimb(int index) {
  bool detach = GetButtonRelease(index);
  std::string action;
  if (!detach && GetSubActionButtonRelease(index, action)) detach = action == kDetachAction;
  // Closing comes last because closeMenu clears the limb flag that the sub action query reads. Any
  // action other than kDetachAction returns false and leaves the menu open.
  if (detach && isSubActionButtonsEnabled) closeMenu();
  return detach;
}

}  // namespace game
