// WeaponStorage: a weapon rack (or the gun holder of a weapon mount) with a
// fixed number of slots. Its contents are placed 1 s after start, from its
// storage data or, never saved, from `initialWeapons`; after that every change
// is saved as the weapon storage string.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {

class ObjectTypeScript;
class WeaponType;

class WeaponStorage : public platform::Component {
  HC_COMPONENT(WeaponStorage, platform::Component)

  std::vector<platform::Ref<platform::Transform>> positions;  // the slots
  platform::Ref<platform::Transform> emptySlot;
  std::string initialWeapons = "W_Knife_PlasmaEdge,W_Rifle_AR556,W_Rifle_AR556,W_Rifle_PlasmaLance";
  bool forHeavyWeapons = false;
  bool isWeaponMount = false;
  platform::Ref<ObjectTypeScript> objectType;
  int weaponCount = 0;
  bool hasInitialized = false;
  std::string savedWeaponsData;

  static void Register(platform::TypeBuilder<WeaponStorage>& t);
  void Awake() override;
  void Start() override;
  void Fields(platform::FieldVisitor& v) override;

  bool PlaceWeapon(WeaponType* weapon);
  void PlaceWeaponToSlot(WeaponType* weapon, int slotIndex);
  platform::Transform* GetEmptySlot();
  bool HasEmptySlot() const { return weaponCount != static_cast<int>(positions.size()); }
  std::vector<WeaponType*> GetWeapons();
  std::string GetWeaponsData() const;
  void SaveWeaponsStorage();
  void UpdateStorageInfo();
  void LoadInitialWeapons();
  void RePositionWeaponOnSlot(WeaponType& weapon);
  void EnableContentColliders(bool enable);
  void EnableCollidersDelay(float delay);
  void WeaponIsRemovedReciecer(WeaponType* removedWeapon);

  platform::Routine UpdateStorageDelay(float seconds);
  platform::Routine LoadInitialWeaponsDelay(float seconds);
  platform::Routine EnableCollidersDelayRoutine(float seconds);

  // The weapon a slot holds: the first WeaponType among its children.
  static WeaponType* SlotWeapon(const platform::Transform& slot);
};

}  // namespace game
