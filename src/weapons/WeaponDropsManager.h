// WeaponDropsManager: the weapons lying loose in the world, in two lists
// (dropped by the player, dropped by robots), oldest first; only the newest
// of each are saved, and the game scene re-creates them when it loads. A new
// game starts with the starter drops.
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
  // The starter drops: names, transform texts, bullets and lives, each joined by ":".
  std::string playerDropWeaponsStarter =
      "W_Pistol_P9:W_Rifle_AR556:W_Rifle_PlasmaLance:W_Knife_PlasmaEdge:W_Pistol_P9:W_Knife_PlasmaEdge";
  std::string playerDropTransformStarter =
      "(-389.7, 320.5, 3962.0)+(0.2, 0.2, 0.7, 0.7):(-387.5, 320.9, 3971.7)+(0.6, 0.5, -0.3, -0.5):"
      "(-453.8, 321.2, 3943.8)+(0.4, 0.4, -0.6, -0.6):(-447.9, 321.3, 3942.8)+(0.5, -0.3, 0.4, 0.6):"
      "(-447.5, 321.2, 3942.1)+(0.5, 0.5, -0.5, -0.5):(-391.4, 320.7, 3966.9)+(0.0, 0.8, -0.6, -0.1)";
  std::string playerRemainingAmmoStarter = "20:40:40:0:20:0";
  std::string playerWeaponLivesStarter = "2000:2400:2400:2000:2000:2000";

  static void Register(platform::TypeBuilder<WeaponDropsManager>& t);
  void Start() override;
  void Fields(platform::FieldVisitor& v) override;

  // A weapon let go; the holder it had decides the list (the player's body layer 8).
  void AddToDropList(WeaponType* weapon, platform::Transform* weaponUser);
  void AddToPlayerDrops(WeaponType* weapon);
  void AddToAiDrops(WeaponType* weapon);
  void RemoveFromPlayerDrops(WeaponType* weapon);
  void RemoveFromAiDrops(WeaponType* weapon);
  void RemoveFromDroopList(WeaponType* weapon);

  void SaveWeaponDrops();
  void SavePlayerWeaponDrops();
  void SaveAiWeaponDrops();
  void LoadWeaponDrops();
  platform::Routine LoadWeaponDropsRoutine(float seconds);

 private:
  void saveList(std::vector<platform::Ref<WeaponType>>& list, int max, const std::string& uid, int posDecimals,
                int rotDecimals);
  // The four texts of one list from the store; false unless all four exist.
  bool readRecord(const std::string& uid, std::string (&texts)[4]) const;
  void createDrops(const std::string (&texts)[4], bool player);
};

}  // namespace game
