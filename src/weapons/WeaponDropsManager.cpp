// WeaponDropsManager: membership of the two dropped-weapon lists. A weapon is
// in at most one list, at most once.
#include "weapons/WeaponDropsManager.h"

#include <algorithm>
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(WeaponDropsManager)

namespace {
void removeFrom(std::vector<Ref<WeaponType>>& list, WeaponType* weapon) {
  std::erase_if(list, [weapon](const Ref<WeaponType>& w) { return w.get() == weapon; });
}
}  // namespace

void WeaponDropsManager::AddToDropList(WeaponType* weapon, Transform* weaponUser) {
  Log::Info(">>> WEAPON AddToDropList");
  if (!weapon || weapon->GetWeaponLife() <= 0) return;
  if (weaponUser && weaponUser->gameObject().layer() == WeaponType::kPlayerLayer) AddToPlayerDrops(weapon);
  else AddToAiDrops(weapon);
}

// Dropped again: it moves to the newest place rather than being listed twice.
void WeaponDropsManager::AddToPlayerDrops(WeaponType* weapon) {
  RemoveFromAiDrops(weapon);
  RemoveFromPlayerDrops(weapon);
  playerDrops.emplace_back(weapon);
}

void WeaponDropsManager::AddToAiDrops(WeaponType* weapon) {
  RemoveFromPlayerDrops(weapon);
  RemoveFromAiDrops(weapon);
  aiDrops.emplace_back(weapon);
}

void WeaponDropsManager::RemoveFromPlayerDrops(WeaponType* weapon) { removeFrom(playerDrops, weapon); }
void WeaponDropsManager::RemoveFromAiDrops(WeaponType* weapon) { removeFrom(aiDrops, weapon); }

void WeaponDropsManager::RemoveFromDroopList(WeaponType* weapon) {
  RemoveFromPlayerDrops(weapon);
  RemoveFromAiDrops(weapon);
}

void WeaponDropsManager::Fields(FieldVisitor& v) {
  v("playerMaxDrops", playerMaxDrops);
  v("aiMaxDrops", aiMaxDrops);
  v("playerDrops", playerDrops);
  v("aiDrops", aiDrops);
  v("playerDropUID", playerDropUID);
  v("aiDropUID", aiDropUID);
}

}  // namespace game
