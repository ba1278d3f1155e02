// The counts written for a weapon in save strings (racks, drops) and read back
// from them. Save text is outside input: a missing or malformed count keeps the
// template's value, and counts are clamped to what the weapon can hold.
#pragma once
#include <string>
#include <vector>

namespace game {

class WeaponType;

namespace weapon_save_text {

// Bullets in the magazine, in the default number format.
std::string BulletsText(const WeaponType& weapon);
// The weapon life, as a whole number ("0" without a life).
std::string LifeText(const WeaponType& weapon);
// Sets bullets and life from items[index] of the two lists, where present and sound.
void RestoreCounts(WeaponType& weapon, const std::vector<std::string>& bullets,
                   const std::vector<std::string>& lives, size_t index);

}  // namespace weapon_save_text
}  // namespace game
