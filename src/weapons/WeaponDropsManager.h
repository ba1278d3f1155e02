// WeaponDropsManager: the weapons lying loose in the world, in two lists
// (dropped by the player, dropped by robots), oldest first.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class WeaponType;

class WeaponDropsManager : public platform::Component {
  HC_COMPONENT(WeaponDropsManager, platform::Component)

  int playerMaxDrops = 4;
  int aiMaxDrops = 8;
  std::vector<platform::Ref<WeaponType>> playerDrops;
  std::vector<platform::Ref<WeaponType>> aiDrops;
  std::string playerDropUID = "PLWEAP-";
  std::string aiDropUID = "AIWEAP-";

  // A weapon let go; the holder it had decides the list (the player's body layer 8).
  void AddToDropList(WeaponType* weapon, platform::Transform* weaponUser);
  void AddToPlayerDrops(WeaponType* weapon);
  void AddToAiDrops(WeaponType* weapon);
  void RemoveFromPlayerDrops(WeaponType* weapon);
  void RemoveFromAiDrops(WeaponType* weapon);
  void RemoveFromDroopList(WeaponType* weapon);
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
