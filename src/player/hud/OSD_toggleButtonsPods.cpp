// What the player's pod user forwards to the HUD's pod buttons; skipped when
// the HUD has none.
#include "interaction/TerePodActionButtons.h"
#include "platform/core/GameObject.h"
#include "player/hud/OSD_toggleButtons.h"

namespace game {

// Passes pod button queries and updates from the HUD manager to the TerePodActionButtons component
// on the terePodButtons object. PodButtons looks the component up afresh on each call, so no
// pointer is cached here and a replaced object is picked up at once. When the lookup gives null,
// the queries answer false and the updates are dropped, so callers need not test for pod buttons
// first.
TerePodActionButtons* OSD_toggleButtons::PodButtons() const {
  return terePodButtons ? terePodButtons->GetComponent<TerePodActionButtons>() : nullptr;
}

bool OSD_toggleButtons::TerePodButtonJustReleased(int buttonIndex) {
  TerePodActionButtons* pods = PodButtons();
  return pods && pods->GetButtonRelease(buttonIndex);
}

bool OSD_toggleButtons::TerePodButtonLongPressed(int buttonIndex) {
  TerePodActionButtons* pods = PodButtons();
  return pods && pods->GetLongPressRelease(buttonIndex);
}

void OSD_toggleButtons::TerePodButtonSetAsAssigned(int buttonIndex, bool isAssigned) {
  if (TerePodActionButtons* pods = PodButtons()) pods->PodAssign(buttonIndex, isAssigned);
}

void OSD_toggleButtons::TerePodButtonSetText(int buttonIndex, const std::string& text, platform::Color color) {
  // PodSetText takes the four colour channels as separate arguments, so the colour is unpacked
  // here.
  if (TerePodActionButtons* pods = PodButtons()) pods->PodSetText(buttonIndex, text, color.r, color.g, color.b, color.a);
}

void OSD_toggleButtons::TerePodButtonSetReadyToTransport(int buttonIndex, bool isReady, bool silent) {
  if (TerePodActionButtons* pods = PodButtons()) pods->PodSetReady(buttonIndex, isReady, silent);
}

void OSD_toggleButtons::TerePodButtonsSetAsTransporing(bool isTransporting) {
  // Sets the component's field directly; the flag applies to the pod buttons as a whole, hence no
  // button index.
  if (TerePodActionButtons* pods = PodButtons()) pods->isTransporting = isTransporting;
}

bool OSD_toggleButtons::TerePodSubActionButtonRelase(int buttonIndex, std::string& actionName) {
  // Cleared before the lookup, so without pod buttons the caller gets false and an empty name, not
  // one left from an earlier call.
  actionName.clear();
  TerePodActionButtons* pods = PodButtons();
  return pods && pods->GetSubActionButtonRelease(buttonIndex, actionName);
}

void OSD_toggleButtons::TerePodShowSubActionInfoText(int buttonIndex, const std::string& infoText) {
  if (TerePodActionButtons* pods = PodButtons()) pods->ShowSubActionInfoText(buttonIndex, infoText);
}

void OSD_toggleButtons::TerePodShowSubActionsWithInfo(int buttonIndex, const std::string& infoText) {
  if (TerePodActionButtons* pods = PodButtons()) pods->ShowSubActionsWithInfoText(buttonIndex, infoText);
}

void OSD_toggleButtons::TerePodShowSetOutOfRange(int buttonIndex, bool isOutOfRange) {
  if (TerePodActionButtons* pods = PodButtons()) pods->IsOutOfRangePlaySound(buttonIndex, isOutOfRange);
}

void OSD_toggleButtons::TerePodStoreInfoText(int buttonIndex, const std::string& infoText) {
  if (TerePodActionButtons* pods = PodButtons()) pods->StoreInfoText(buttonIndex, infoText);
}

}  // namespace game
