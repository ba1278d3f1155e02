// WeaponStorage: a weapon rack (or the gun holder of a weapon mount) with a
// fixed number of slots. Here: slot counting, the label, the mount notice and
// the notice that a weapon was taken out.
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
  std::string initialWeapons;
  bool forHeavyWeapons = false;
  bool isWeaponMount = false;
  platform::Ref<ObjectTypeScript> objectType;
  int weaponCount = 0;
  bool hasInitialized = false;
  std::string savedWeaponsData;

  static void Register(platform::TypeBuilder<WeaponStorage>& t);
  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;

  platform::Transform* GetEmptySlot();
  bool HasEmptySlot() const { return weaponCount != static_cast<int>(positions.size()); }
  void UpdateStorageInfo();
  void WeaponIsRemovedReciecer(WeaponType* removedWeapon);
  platform::Routine UpdateStorageDelay(float seconds);
};

}  // namespace game
