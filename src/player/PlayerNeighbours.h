// The player object's components that other parts of the game bring (weapon
// handling, abilities, ground sensor, IK, sounds, camera hub). They are reached
// by their type name, the fields they publish and the handlers they register,
// so the player runs on its own in a scene that lacks them: a read answers the
// fallback, a write or call does nothing.
#pragma once
#include <string>

#include "platform/core/Value.h"

namespace platform {
class Component;
class GameObject;
}  // namespace platform

namespace game::neighbour {

// The first component of the named type on the object, or null.
platform::Component* Find(const platform::GameObject& go, const char* typeName);

bool GetBool(const platform::GameObject& go, const char* typeName, const char* field, bool fallback);
float GetFloat(const platform::GameObject& go, const char* typeName, const char* field, float fallback);
std::string GetString(const platform::GameObject& go, const char* typeName, const char* field,
                      const std::string& fallback);
// True when the component and its field were there.
bool SetBool(const platform::GameObject& go, const char* typeName, const char* field, bool value);

// Runs the handler on every component of the object that registered it;
// nothing when none did. Answers how many ran.
int Call(platform::GameObject& go, const char* handler, const platform::Value& arg = {});

}  // namespace game::neighbour

namespace game {
struct ComboAbilities;
// The combined abilities of the limbs the player's body wears, or null
// without a body.
const ComboAbilities* PlayerCombos(const platform::GameObject& player);
}  // namespace game
