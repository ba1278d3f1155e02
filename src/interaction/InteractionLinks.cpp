/*
 * Forwards the interaction code's marker and button requests to the scene's HUD manager. Nothing
 * is stored here: each call looks the manager up again through OSD_toggleButtons::thisObject, so a
 * HUD that appears or goes between calls is handled. Reads of the marker go one step further, to
 * the manager's object info display.
 */
#include "interaction/InteractionLinks.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphics.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/hud/UIInfoDisplay.h"

namespace game {

using namespace platform;

namespace interactionhud {

// The HUD manager does the showing; these keep the interaction code's calls
// skipped when the scene has no HUD.
OSD_toggleButtons* Hud() {
  // Null either when no HUD object is registered or when that object lacks the component.
  GameObject* go = OSD_toggleButtons::thisObject.get();
  return go ? go->GetComponent<OSD_toggleButtons>() : nullptr;
}

void ShowMarker(const std::string& text, Vector3 worldPos, bool toggleMode) {
  if (OSD_toggleButtons* hud = Hud()) hud->ShowMarker(text, worldPos, toggleMode);
}

void HideMarker() {
  if (OSD_toggleButtons* hud = Hud()) hud->HideMarker();
}

bool IsMarkerShown() {
  OSD_toggleButtons* hud = Hud();
  UIInfoDisplay* d = hud ? hud->InfoDisplay(hud->objectInfoDisplay) : nullptr;
  // False covers three cases alike: no HUD, no info display, or a display that is not showing.
  return d && d->IsActiveAndVisible();
}

std::string MarkerText() {
  OSD_toggleButtons* hud = Hud();
  UIInfoDisplay* d = hud ? hud->InfoDisplay(hud->objectInfoDisplay) : nullptr;
  // Visibility is not checked, so this can return the text of a hidden marker; ask IsMarkerShown
  // when that matters.
  return d ? d->GetText() : std::string();
}

void SetMarkerColor(Color c) {
  if (OSD_toggleButtons* hud = Hud()) hud->SetMarkerColor(c, true);
}

void ShowMarkerSelectionButtons(bool show) {
  OSD_toggleButtons* hud = Hud();
  if (!hud) return;
  if (show)
    hud->ShowMarkerSelectionButtons();
  else
    hud->HideMarkerSelectionButtons();
}

void ShowActionButtons(const std::vector<std::string>& words) {
  if (OSD_toggleButtons* hud = Hud()) hud->ShowActionButtons(words);
}

void HideActionButtons() {
  if (OSD_toggleButtons* hud = Hud()) hud->HideActionButtons();
}

std::string GetSelectedActionName() {
  OSD_toggleButtons* hud = Hud();
  // An empty name is also the answer without a HUD, so callers can't tell the two apart.
  return hud ? hud->GetSelectedActionName() : std::string();
}

bool GetSelectedButtonRelease() {
  OSD_toggleButtons* hud = Hud();
  return hud && hud->GetSelectedButtonRelease();
}

}  // namespace interactionhud

}  // namespace game
