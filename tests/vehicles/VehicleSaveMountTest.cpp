// The vehicle save broadcast and the guns on a vehicle's mount: saved with the
// pose when the vehicle has one, skipped without a mount.
#include <gtest/gtest.h>

#include "interaction/ObjectSaveState.h"
#include "interaction/ObjectTypeScript.h"
#include "state/GameDataScript.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleSaveState.h"
#include "weapons/MountedWeapon.h"
#include "weapons/WeaponStorage.h"

namespace vehicles_test {
namespace {

using game::GameDataScript;

// Checks which save entries a walker leaves in the shared player data after a save broadcast, with
// and without a gun rack. SetUp makes the walker with its save component, Mount adds the rack and
// the gun mount that refers to it, and Broadcast plays one save. A broadcast leaves the rack
// unsaved until the walker has a pose to save, which SaveTransform provides here.
class VehicleSaveMountTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    walker = &Vehicle("Walker_Mk1", {5, 0, 5});
    save = walker->AddComponent<game::VehicleSaveState>();
    save->vehicleUID = "VEH_WALKER-T";
  }
  // A gun mount under the walker whose rack has one empty slot.
  void Mount() {
    GameObject& rack = engine.CreateObject("GunRack", &walker->transform());
    // The rack stays inactive while its components are added and filled in, so they wake with
    // their fields and slot in place.
    rack.SetActive(false);
    engine.CreateObject("Slot0", &rack.transform());
    auto* storage = rack.AddComponent<game::WeaponStorage>();
    storage->initialWeapons = "";
    storage->isWeaponMount = true;
    storage->positions.emplace_back(rack.transform().GetChild(0));
    rack.AddComponent<game::ObjectTypeScript>()->objectID = "VEH_WALKER-T_MOUNT";
    rack.AddComponent<game::ObjectSaveState>();
    rack.SetActive(true);
    GameObject& mount = engine.CreateObject("GunMount", &walker->transform());
    mount.AddComponent<game::MountedWeapon>()->weaponMountStorage = storage;
  }
  // Raises the saving flag for one frame and lowers it for the next, so each call gives one fresh
  // rising edge.
  void Broadcast() {
    GameDataScript::isSaving = true;
    engine.Frame();
    GameDataScript::isSaving = false;
    engine.Frame();
  }
  static std::string Entry(const std::string& key) { return GameDataScript::playerData.GetString(key); }

  GameObject* walker = nullptr;
  game::VehicleSaveState* save = nullptr;
};

TEST_F(VehicleSaveMountTest, AMovedVehicleSavesItsMountsGunsWithItsPose) {
  Mount();
  engine.RunSeconds(1);
  Broadcast();
  EXPECT_EQ(Entry("STORGE-VEH_WALKER-T_MOUNT"), "") << "never moved, driven or loaded: nothing saved";
  save->SaveTransform();
  Broadcast();
  EXPECT_NE(Entry("TRNSFRM-VEH_WALKER-T"), "");
  // One slot gives one entry, and an empty slot is written as "None:0:0".
  EXPECT_EQ(Entry("STORGE-VEH_WALKER-T_MOUNT"), "None:0:0");
}

TEST_F(VehicleSaveMountTest, AVehicleWithoutAMountSavesItsPoseAlone) {
  // Mount() is not called, so the save finds no gun mount below the walker and still has to write
  // the pose.
  engine.RunSeconds(1);
  save->SaveTransform();
  EXPECT_NO_FATAL_FAILURE(Broadcast());
  EXPECT_NE(Entry("TRNSFRM-VEH_WALKER-T"), "");
}

}  // namespace
}  // namespace vehicles_test
