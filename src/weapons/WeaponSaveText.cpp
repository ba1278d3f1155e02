/*
 * Writes a weapon's bullets and life as text and reads each back on its own, so a bad bullet count
 * does not stop the life from being restored.
 */
#include "weapons/WeaponSaveText.h"

#include <algorithm>
#include <cmath>
#include "body/A_HitCollissions.h"
#include "platform/base/NumberText.h"
#include "weapons/WeaponType.h"

namespace game::weapon_save_text {

using namespace platform;

std::string BulletsText(const WeaponType& weapon) { return base::FormatFloat(weapon.remainingBullets); }

std::string LifeText(const WeaponType& weapon) { return std::to_string(weapon.GetWeaponLife()); }

void RestoreCounts(WeaponType& weapon, const std::vector<std::string>& bullets, const std::vector<std::string>& lives,
                   size_t index) {
  float b = 0;
  // The finite check comes first because clamp would let NaN through. A text of 50 on a
  // magCapacity of 40 gives 40, and a negative one gives 0.
  if (index < bullets.size() && base::TryParseFloat(bullets[index], b) && std::isfinite(b))
    weapon.remainingBullets = std::clamp(b, 0.0f, static_cast<float>(std::max(weapon.magCapacity, 0)));
  int life = 0;
  A_HitCollissions* hit = weapon.weaponLife.get();
  if (hit && index < lives.size() && base::TryParseInt(lives[index], life))
    hit->lifeValue = std::clamp(life, 0, std::max(hit->maxLifeValue, 0));
}

}  // namespace game::weapon_save_text
