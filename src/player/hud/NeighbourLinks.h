// Calls into HUD neighbours the game scene may or may not carry yet (the camera
// hub, the map, the pod, limb and ability buttons, the text displays). Each is
// reached through a scene object or a component found by its registered type
// name, by the handler names it answers; when the scene has none, the call is
// skipped quietly.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace game::hudlink {

// The first component on `object` whose type (or a base) is registered under
// `typeName`; null when the type is not built in or the object has none.
platform::Component* FindByTypeName(platform::GameObject* object, const std::string& typeName);

// Delivers `handler` to the object's components; nothing when absent.
void Send(platform::GameObject* object, const std::string& handler, const platform::Value& arg = {});
void Send(platform::Component* component, const std::string& handler, const platform::Value& arg = {});

// A bool scene field of the component, by name; `fallback` when absent.
bool ReadBool(platform::Component* component, const std::string& field, bool fallback);
// A reference field to a scene object, by name; null when absent.
platform::GameObject* ReadObject(platform::Component* component, const std::string& field);

void SetActive(platform::GameObject* object, bool active);

}  // namespace game::hudlink
