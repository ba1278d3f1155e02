// Limb slots, part IDs and the two six-entry list texts kept in the save store.
#pragma once
#include <array>
#include <optional>
#include <string>

namespace game {

constexpr int kLimbSlots = 6;
constexpr const char* kNoLimb = "None";

// "-head", "-torso", "-armL", "-armR", "-legL", "-legR"; empty outside 0..5.
std::string LimbSuffix(int slot);
// First suffix the part ID contains, in slot order; 0 when none.
int LimbSlotOf(const std::string& partID);
// The model part of a part ID: the text before its first "-".
std::string LimbModelOf(const std::string& partID);
// The part ID a limb's type string names: its second space-separated word
// ("Limb Model_P_00-armL" -> "Model_P_00-armL"); empty when there is none.
std::string LimbTypePartID(const std::string& objectType);
// Slot from a hit collider's object name ("Head", "Torso", "ArmL", "ArmR", "LegL",
// "LegR" in that order); nothing when the name holds none of them.
std::optional<int> HitSlotOfName(const std::string& objectName);

using LimbList = std::array<std::string, kLimbSlots>;
using LifeList = std::array<int, kLimbSlots>;

std::string LimbListText(const LimbList& parts);
// A list of another length is padded with "None" or cut to six entries.
LimbList ParseLimbList(const std::string& text);
std::string LifeListText(const LifeList& lives);
// Missing or unreadable entries read 0; extra entries are ignored.
LifeList ParseLifeList(const std::string& text);

}  // namespace game
