// What the interaction parts need of the HUD's marker, browse and action
// buttons, reached through the scene's HUD manager: when the scene has none,
// the call is skipped and a read answers its fallback. Components other parts
// of the game bring are reached through game::neighbour.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Value.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace platform {
class Component;
class GameObject;
class Object;
}  // namespace platform

namespace game {

class OSD_toggleButtons;

namespace interactionhud {

OSD_toggleButtons* Hud();
// The object info marker with `text` at the world point's screen place; while
// the limb info buttons are up, the marker and its buttons are hidden instead.
void ShowMarker(const std::string& text, platform::Vector3 worldPos, bool toggleMode);
void HideMarker();
bool IsMarkerShown();
std::string MarkerText();
void SetMarkerColor(platform::Color c);
void ShowMarkerSelectionButtons(bool show);
// One radio button per word, kept as they are when the words did not change.
void ShowActionButtons(const std::vector<std::string>& words);
void HideActionButtons();
std::string GetSelectedActionName();
bool GetSelectedButtonRelease();

}  // namespace interactionhud

}  // namespace game
