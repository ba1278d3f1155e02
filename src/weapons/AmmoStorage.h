// AmmoStorage: an ammunition supply box: a ledger shown through its magazine
// objects (one per code, "Mag_" + code, labelled count/capacity) and saved as
// the box's storage data.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "weapons/StorageLocation.h"
#include "weapons/WeaponsAmmo.h"

namespace game {

class AmmoStorage : public platform::Component {
  HC_COMPONENT(AmmoStorage, platform::Component)

  std::vector<platform::Ref<platform::Transform>> ammoMagPacks;
  std::string defaultValue = "762M=720,556M=820,50BX=90,22E=1200,9MM=1100,357M=630,PlasmaPack=21";
  WeaponsAmmo ammoStorage;

  void Start() override;
  void Fields(platform::FieldVisitor& v) override;

  int TakeAmmo(const std::string& code, int quantity);
  int StoreAmmo(const std::string& code, int quantity);
  int GetStoredAmmo(const std::string& code) const { return ammoStorage.GetStoredAmmo(code); }
  int GetMaxAmmo(const std::string& code) const { return ammoStorage.GetMaxAmmo(code); }
  bool IsAmmoFull(const std::string& code) const { return ammoStorage.IsAmmoFull(code); }
  void UpdateAmmoDescription(const std::string& code);
  void UpdateAllStorageDescription();
  void SaveAmmoStorage();
  bool GetSavedAmmoStorage(std::string& text) const;
  static void EnableObject(platform::Transform& pack, bool enable);

 private:
  // Labels the magazine objects of one code, or of every code when `code` is empty.
  void label(const std::string& code);
};

// An ammunition box inside a vehicle and the door or compartment that opens onto it.
struct AmmoStorageCarCrate {
  platform::Ref<AmmoStorage> storage;
  StorageLocation storeLocation = StorageLocation::DriverDoorL;
  void Fields(platform::FieldVisitor& v);
};

}  // namespace game
