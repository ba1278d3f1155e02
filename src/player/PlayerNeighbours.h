// Components that other parts of the game bring (weapon handling, abilities,
// ground sensor, IK, sounds, the camera hub, the map, the HUD's neighbours).
// They are reached by their registered type name, the fields they publish and
// the handlers they register, so a scene that lacks them still runs: a read
// answers the fallback, a write or call does nothing.
#pragma once
#include <string>

#include "platform/core/Value.h"

namespace platform {
class Component;
class GameObject;
class Object;
}  // namespace platform

namespace game::neighbour {

// The first component on the object whose type (or a base) is registered under
// the name; null when the type is not built in, the object has none or is null.
platform::Component* Find(const platform::GameObject& go, const std::string& typeName);
platform::Component* Find(const platform::GameObject* go, const std::string& typeName);

// A field of the named component on the object, scene fields first, then the
// state it publishes at run time.
bool GetBool(const platform::GameObject& go, const char* typeName, const char* field, bool fallback);
float GetFloat(const platform::GameObject& go, const char* typeName, const char* field, float fallback);
std::string GetString(const platform::GameObject& go, const char* typeName, const char* field,
                      const std::string& fallback);
// True when the component and its scene field were there.
bool SetBool(const platform::GameObject& go, const char* typeName, const char* field, bool value);

// The same reads on a component already found (null answers the fallback).
bool GetBool(platform::Component* component, const std::string& field, bool fallback);
// A reference field to a scene object (or to a component: its object); null
// when absent.
platform::GameObject* GetObject(platform::Component* component, const std::string& field);
// Points a reference field at `value` (null clears it); true when the field was there.
bool SetRef(platform::Component* component, const std::string& field, platform::Object* value);

// Runs the handler on every component of the object that registered it;
// nothing when none did or the object is null. Answers how many ran.
int Call(platform::GameObject& go, const std::string& handler, const platform::Value& arg = {});
int Call(platform::GameObject* go, const std::string& handler, const platform::Value& arg = {});
int Call(platform::Component* component, const std::string& handler, const platform::Value& arg = {});

void SetActive(platform::GameObject* go, bool active);

}  // namespace game::neighbour

namespace game {
struct ComboAbilities;
// The combined abilities of the limbs the player's body wears, or null
// without a body.
const ComboAbilities* PlayerCombos(const platform::GameObject& player);
}  // namespace game
