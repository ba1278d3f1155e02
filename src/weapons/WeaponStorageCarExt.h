// WeaponStorageCarExt: the racks and ammunition boxes a vehicle carries behind
// its doors: their contents can be touched only while the door onto them is
// open, and they are saved with the vehicle.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "vehicles/InsideCarCollider.h"
#include "weapons/AmmoStorage.h"
#include "weapons/StorageLocation.h"
#include "weapons/WeaponStorage.h"

namespace game {

// A rack inside a vehicle and the door or compartment that opens onto it.
struct WeaponStorageCarRack {
  platform::Ref<WeaponStorage> storage;
  StorageLocation storeLocation = StorageLocation::DriverDoorL;
  void Fields(platform::FieldVisitor& v);
};

class WeaponStorageCarExt : public platform::Component {
  HC_COMPONENT(WeaponStorageCarExt, platform::Component)

  std::vector<WeaponStorageCarRack> storageRacks;
  std::vector<AmmoStorageCarCrate> ammoCrates;
  std::vector<InsideCarCollider> otherColliders;

  static void Register(platform::TypeBuilder<WeaponStorageCarExt>& t);
  void Fields(platform::FieldVisitor& v) override;

  void EnableContentColliders(bool enable, StorageLocation doorLocation);
  void EnableContentCollidersAll(bool enable);
  void SaveAllStorage();

  // Bound to the vehicle's door animations.
  void MsgDriverDoorOpen() { EnableContentColliders(true, StorageLocation::DriverDoorL); }
  void MsgPassengerDoorOpen() { EnableContentColliders(true, StorageLocation::PassengerDoorR); }
  void MsgRearDoorOpen() { EnableContentColliders(true, StorageLocation::RearDoor); }
  void MsgStorageLeftOpen() { EnableContentColliders(true, StorageLocation::StorageLeft); }
  void MsgStorageRightOpen() { EnableContentColliders(true, StorageLocation::StorageRight); }

 private:
  void enable(bool enable, const StorageLocation* onlyAt);
};

}  // namespace game
