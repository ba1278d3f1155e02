/*
 * Shows and hides two sets of d-pad hints and a list of text labels, and keeps the shown hints
 * lined up with the buttons they point at. GamePadMarkers passes requests on to its two
 * DpadMarkers, which switch their own three markers and record the result in isHidden. A shown set
 * follows its action buttons in LateUpdate and hides itself once the first of them is gone, then
 * stays idle until Show is called again.
 */
#include "player/hud/GamePadMarkers.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace game {

using platform::FieldVisitor;
using platform::TouchButton;

HC_REGISTER_COMPONENT(DpadMarkers)
HC_REGISTER_COMPONENT(GamePadMarkers)

static bool ShownAndActive(const TouchButton* b) {
  return b && b->isActiveAndEnabled() && b->isVisible();
}

void DpadMarkers::Show() {
  for (const auto& m : {dpadLeft, dpadRight, dpadDown})
    if (m) m->Show();
  isHidden = false;
}

void DpadMarkers::Hide() {
  for (const auto& m : {dpadLeft, dpadRight, dpadDown})
    if (m) m->Hide();
  isHidden = true;
}

void DpadMarkers::LateUpdate() {
  if (isHidden) return;
  if (moveDpadRight && dpadRight) {
    // The loop doesn't stop at a match, so the last shown button in the list decides the position.
    // With buttons at x 100 and 200 and the default padding of -10, the marker ends at 190; y and
    // z are kept.
    for (const auto& b : actionButtons) {
      if (!ShownAndActive(b.get())) continue;
      platform::Transform& t = dpadRight->transform();
      platform::Vector3 p = t.localPosition();
      p.x = b->transform().localPosition().x + rightDpadPadding;
      t.setLocalPosition(p);
    }
  }
  if (moveDpadDown && dpadDown) {
    // Here the toggled button counts, shown or not, and no padding is added. With none toggled the
    // marker stays where it was.
    for (const auto& b : actionButtons) {
      if (!b || !b->toggleState()) continue;
      platform::Transform& t = dpadDown->transform();
      platform::Vector3 p = t.localPosition();
      p.x = b->transform().localPosition().x;
      t.setLocalPosition(p);
    }
  }
  // The first entry stands for the whole row, so an empty list or an unset first entry hides the
  // set too.
  if (actionButtons.empty() || !ShownAndActive(actionButtons.front().get())) Hide();
}

void DpadMarkers::Fields(FieldVisitor& v) {
  v("dpadLeft", dpadLeft);
  v("dpadRight", dpadRight);
  v("dpadDown", dpadDown);
  v("actionButtons", actionButtons);
  v("moveDpadRight", moveDpadRight);
  v("rightDpadPadding", rightDpadPadding);
  v("moveDpadDown", moveDpadDown);
  v("isHidden", isHidden);
}

// The other set is hidden first, so the two don't show together by this route; Show below turns on
// both.
void GamePadMarkers::ShowDpadActionButtons() {
  if (dpadMarkerWeapons) dpadMarkerWeapons->Hide();
  if (dpadMarkerActionButtons) dpadMarkerActionButtons->Show();
}

void GamePadMarkers::ShowDpadWeaponButtons() {
  if (dpadMarkerActionButtons) dpadMarkerActionButtons->Hide();
  if (dpadMarkerWeapons) dpadMarkerWeapons->Show();
}

void GamePadMarkers::HideDpadWeaponButtons() {
  if (dpadMarkerWeapons) dpadMarkerWeapons->Hide();
}

void GamePadMarkers::HideDpadActionButtons() {
  if (dpadMarkerActionButtons) dpadMarkerActionButtons->Hide();
}

// The touch button a label sits in: its parent's parent.
static TouchButton* LabelButton(const platform::Text& label) {
  // A label can sit too high in the tree to have a grandparent, so each step up is checked and
  // null means no button.
  platform::Transform* parent = label.transform().parent();
  platform::Transform* grand = parent ? parent->parent() : nullptr;
  return grand ? grand->gameObject().GetComponent<TouchButton>() : nullptr;
}

void GamePadMarkers::Show() {
  if (dpadMarkerWeapons) dpadMarkerWeapons->Show();
  if (dpadMarkerActionButtons) dpadMarkerActionButtons->Show();
  for (const auto& label : otherTextMarkers) {
    if (!label) continue;
    label->setEnabled(true);
    if (TouchButton* b = LabelButton(*label)) b->Show();
  }
}

void GamePadMarkers::Hide() {
  if (dpadMarkerWeapons) dpadMarkerWeapons->Hide();
  if (dpadMarkerActionButtons) dpadMarkerActionButtons->Hide();
  for (const auto& label : otherTextMarkers)
    if (label) label->setEnabled(false);
}

void GamePadMarkers::Fields(FieldVisitor& v) {
  v("dpadMarkerWeapons", dpadMarkerWeapons);
  v("dpadMarkerActionButtons", dpadMarkerActionButtons);
  v("otherTextMarkers", otherTextMarkers);
}

}  // namespace game
