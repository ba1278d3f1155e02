// What the interaction parts need of the HUD's marker, browse and action
// buttons, and of player components other parts of the game bring (weapon
// handling, inventory, IK, pods, the walker). Each is reached through the scene:
// the HUD manager's own widgets, or a component found by its registered type
// name with the fields it publishes; when the scene lacks one, the call is
// skipped and a read answers its fallback.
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

namespace interactionlink {

// The first component of the named type on the object, or null.
platform::Component* Find(const platform::GameObject* go, const char* typeName);
platform::Component* FindInParent(const platform::GameObject* go, const char* typeName);
// A reference field of a component, by name; null when absent.
platform::Object* GetRef(platform::Component* c, const char* field);
// True when the component had the reference field.
bool SetRef(platform::Component* c, const char* field, platform::Object* value);
bool GetBool(platform::Component* c, const char* field, bool fallback);
float GetFloat(platform::Component* c, const char* field, float fallback);
// Runs a handler of the component's object; nothing when there is none.
void Call(platform::Component* c, const char* handler, const platform::Value& arg = {});

}  // namespace interactionlink

}  // namespace game
