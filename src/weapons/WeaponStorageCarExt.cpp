// WeaponStorageCarExt: door-driven collider switching and saving of a
// vehicle's racks, boxes and inside colliders.
#include "weapons/WeaponStorageCarExt.h"

#include "platform/core/Fields.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(WeaponStorageCarExt)

void WeaponStorageCarRack::Fields(FieldVisitor& v) {
  v("storage", storage);
  v("storeLocation", storeLocation);
}

void WeaponStorageCarExt::Register(TypeBuilder<WeaponStorageCarExt>& t) {
  t.handler("MsgDriverDoorOpen", &WeaponStorageCarExt::MsgDriverDoorOpen);
  t.handler("MsgPassengerDoorOpen", &WeaponStorageCarExt::MsgPassengerDoorOpen);
  t.handler("MsgRearDoorOpen", &WeaponStorageCarExt::MsgRearDoorOpen);
  t.handler("MsgStorageLeftOpen", &WeaponStorageCarExt::MsgStorageLeftOpen);
  t.handler("MsgStorageRightOpen", &WeaponStorageCarExt::MsgStorageRightOpen);
}

void WeaponStorageCarExt::enable(bool on, const StorageLocation* onlyAt) {
  auto at = [onlyAt](StorageLocation l) { return !onlyAt || l == *onlyAt; };
  for (auto& rack : storageRacks)
    if (at(rack.storeLocation) && rack.storage) rack.storage->EnableContentColliders(on);
  // Ammunition boxes open with their crate's own collider switch, which comes
  // with the crates; until then the boxes stay as the scene set them.
  for (auto& inside : otherColliders)
    if (at(inside.storeLocation) && inside.collider) inside.collider->setEnabled(on);
}

void WeaponStorageCarExt::EnableContentColliders(bool on, StorageLocation doorLocation) { enable(on, &doorLocation); }

void WeaponStorageCarExt::EnableContentCollidersAll(bool on) { enable(on, nullptr); }

void WeaponStorageCarExt::SaveAllStorage() {
  for (auto& rack : storageRacks)
    if (rack.storage) rack.storage->SaveWeaponsStorage();
  for (auto& crate : ammoCrates)
    if (crate.storage) crate.storage->SaveAmmoStorage();
}

void WeaponStorageCarExt::Fields(FieldVisitor& v) {
  v("storageRacks", storageRacks);
  v("ammoCrates", ammoCrates);
  v("otherColliders", otherColliders);
}

}  // namespace game
