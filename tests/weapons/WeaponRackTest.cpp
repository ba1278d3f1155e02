// Weapon racks and mounts: contents placed a second after start from the save
// or the initial names, posing by kind, the contents string, and the doors of
// a vehicle switching what lies behind them.
#include "interaction/ObjectSaveState.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameDataScript.h"
#include "state/GameStateReset.h"
#include "weapons/WeaponFixture.h"
#include "weapons/WeaponStorage.h"
#include "weapons/WeaponStorageCarExt.h"
#include "weapons/WeaponsCollection.h"

namespace weapons_test {
namespace {

using game::GameDataScript;
using game::StorageLocation;
using game::WeaponStorage;
using game::WeaponsCollection;

// Checks how a rack gets its weapons, poses them, reports them and saves them. A rack is built
// inactive with its slots and then switched on, and about a second later it fills from the saved
// text or from its initial names. Taking and placing weapons changes the label and the saved text.
// All racks here share one save id, so the game state is reset around each test and a later save
// replaces an earlier one. The catalogue must exist before a rack loads, since names are turned
// into weapons through it.
class WeaponRackTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    // Saved contents live outside the engine, so a rack saved by an earlier test would otherwise
    // count as already saved here.
    game::ResetGameState();
    catalogue = engine.CreateObject("0A_WeaponsCollection").AddComponent<WeaponsCollection>();
    catalogue->knivesPrefab = {"W_Knife_PlasmaEdge"};
    catalogue->pistolPrefabs = {"W_Pistol_P9"};
    catalogue->riflePrefabs = {"W_Rifle_AR556", "W_Rifle_PlasmaLance", "W_Rifle_HeavyMinigun"};
  }
  void TearDown() override {
    WeaponTest::TearDown();
    game::ResetGameState();
  }
  // A rack with `slots` slots, saved under "Rack01"; `inScene` names weapons
  // already in the slots as the scene placed them ("" for an empty slot).
  WeaponStorage& Rack(const std::string& name, int slots, const std::string& initial,
                      const std::vector<std::string>& inScene = {}) {
    GameObject& rack = engine.CreateObject(name);
    // Switching the rack on comes last, so that its start-up sees the slots, the initial names and
    // the scene's weapons all in place.
    rack.SetActive(false);
    auto* ot = rack.AddComponent<game::ObjectTypeScript>();
    // The save is keyed by this id and not by the object's name, which is why Saved can look up
    // any rack built here.
    ot->objectID = "Rack01";
    ot->description = "Weapon rack";
    rack.AddComponent<game::ObjectSaveState>();
    auto* storage = rack.AddComponent<WeaponStorage>();
    storage->initialWeapons = initial;
    for (int i = 0; i < slots; ++i) {
      GameObject& slot = engine.CreateObject("Pos" + std::to_string(i + 1), &rack.transform());
      slot.transform().setLocalPosition({0.5f * i, 1, 0});
      storage->positions.emplace_back(&slot.transform());
      if (i < static_cast<int>(inScene.size()) && !inScene[i].empty())
        InstantiateTemplate(inScene[i], &slot.transform());
    }
    rack.SetActive(true);
    return *storage;
  }
  static std::string Slot(WeaponStorage& s, int i) {
    WeaponType* w = WeaponStorage::SlotWeapon(*s.positions[i]);
    return w ? w->GetCleanName() : "None";
  }
  // Skips weapons already marked for destruction, because a replaced weapon can still be a child
  // of the slot until its removal is carried out.
  static int WeaponsIn(WeaponStorage& s, int i) {
    int n = 0;
    for (Transform* c : s.positions[i]->children())
      if (!c->gameObject().destroyPending() && c->GetComponent<WeaponType>()) ++n;
    return n;
  }
  static std::string Label(WeaponStorage& s) { return s.GetComponent<game::ObjectTypeScript>()->description; }
  static std::string Saved() {
    std::string text;
    // A missing entry gets its own text, so that never saved can be told apart from saved as
    // empty.
    return GameDataScript::GetStorageItems("Rack01", text) ? text : "<absent>";
  }
  // A weapon taken from its slot by a holder, as a taker does it.
  void Take(WeaponStorage& s, int i, GameObject& holder) {
    WeaponType* w = WeaponStorage::SlotWeapon(*s.positions[i]);
    ASSERT_NE(w, nullptr);
    // The message goes out while the weapon is still in its slot. Once it is moved to the holder,
    // the rack is no longer above it in the hierarchy.
    w->SendWeaponRemovedMessage();
    w->transform().SetParent(&holder.transform(), false);
    w->SetWeaponUser(&holder.transform());
  }
  WeaponsCollection* catalogue = nullptr;
};

TEST_F(WeaponRackTest, ANewRackFillsItsSlotsASecondAfterStartWithoutSaving) {
  WeaponStorage& rack = Rack("WeaponStorage_Armory", 4,
                             "W_Knife_PlasmaEdge,W_Pistol_P9,W_Rifle_AR556,W_Rifle_PlasmaLance");
  // Checks just before and just after the one-second mark: at 0.9 s the slots are empty, and at
  // 1.1 s they are filled.
  engine.RunSeconds(0.9f);
  EXPECT_EQ(Slot(rack, 0), "None");
  EXPECT_EQ(Label(rack), "Storage (0/4)");
  engine.RunSeconds(0.2f);
  EXPECT_EQ(Slot(rack, 0), "W_Knife_PlasmaEdge");
  EXPECT_EQ(Slot(rack, 3), "W_Rifle_PlasmaLance");
  EXPECT_EQ(Label(rack), "Storage (4/4)");
  EXPECT_TRUE(rack.hasInitialized);
  EXPECT_FALSE(rack.HasEmptySlot());
  // Filling from the initial names writes no save, so an untouched rack stays in its never-saved
  // state.
  EXPECT_EQ(Saved(), "<absent>");
  // The weapons keep their template's magazine and life.
  EXPECT_EQ(rack.GetWeaponsData(),
            "W_Knife_PlasmaEdge,W_Pistol_P9,W_Rifle_AR556,W_Rifle_PlasmaLance:0,15,30,1:2000,2000,2400,2400");
}

TEST_F(WeaponRackTest, TheFirstSecondRunsInRealTime) {
  // Scaled time stands still from before the rack exists, so the wait can only end if it counts
  // real time.
  Time::setTimeScale(0);
  WeaponStorage& rack = Rack("WeaponStorage_Armory", 1, "W_Pistol_P9");
  engine.RunSeconds(1.1f);
  EXPECT_EQ(Slot(rack, 0), "W_Pistol_P9");
}

TEST_F(WeaponRackTest, SavedContentsReplaceTheScenesWeaponsSlotBySlot) {
  struct Case {
    const char* label;
    const char* saved;
    const char* contents;  // after loading, as the rack saves it again
  };
  // The text holds names, bullets and lives, split by colons. In the last case -3 becomes 0, the
  // unreadable x and the missing third count fall back to the templates' 30 and 15, the life 99999
  // is capped at 2000, and 7 is kept. Unknown names leave a slot empty, and names beyond the last
  // slot are dropped.
  const Case cases[] = {
      {"three lists", "W_Rifle_AR556,None,W_Pistol_P9:12,0,3.5:1500,0,700",
       "W_Rifle_AR556,None,W_Pistol_P9:12,0,3.5:1500,0,700"},
      {"names only", "W_Pistol_P9,W_Rifle_AR556", "W_Pistol_P9,W_Rifle_AR556,None:15,30,0:2000,2400,0"},
      {"unknown names", "W_Laser_Rifle,,None", "None,None,None:0,0,0:0,0,0"},
      {"more names than slots", "W_Pistol_P9,W_Pistol_P9,W_Pistol_P9,W_Pistol_P9,W_Pistol_P9",
       "W_Pistol_P9,W_Pistol_P9,W_Pistol_P9:15,15,15:2000,2000,2000"},
      {"short and bad counts", "W_Pistol_P9,W_Rifle_AR556,W_Pistol_P9:-3,x:99999,7",
       "W_Pistol_P9,W_Rifle_AR556,W_Pistol_P9:0,30,15:2000,7,2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The save has to exist before the rack starts. With it present, the knife from the initial
    // names must not show up in any case.
    GameDataScript::SaveStorageItems("Rack01", c.saved);
    WeaponStorage& rack = Rack("WeaponStorage_Armory", 3, "W_Knife_PlasmaEdge",
                               {"W_Rifle_HeavyMinigun", "", "W_Rifle_HeavyMinigun"});
    engine.RunSeconds(1.1f);
    // The scene's weapon must be gone or on its way out when the saved one arrives, so that no
    // slot holds two.
    for (int i = 0; i < 3; ++i) EXPECT_LE(WeaponsIn(rack, i), 1) << i;
    EXPECT_EQ(rack.GetWeaponsData(), c.contents);
    Destroy(rack.gameObject());
    engine.RunFrames(1);
  }
}

TEST_F(WeaponRackTest, ANeverSavedRackFillsOnlyTheSlotsTheSceneLeftEmpty) {
  WeaponStorage& rack = Rack("WeaponStorage_Armory", 3, "W_Knife_PlasmaEdge,W_Pistol_P9,W_Rifle_AR556",
                             {"W_Rifle_HeavyMinigun", "", "W_Rifle_PlasmaLance"});
  engine.RunFrames(1);
  EXPECT_EQ(Label(rack), "Storage (2/3)");  // the scene's weapons counted at start
  engine.RunSeconds(1.1f);
  // Initial names match slots by position. Slot 1 was empty and takes the second name, the pistol,
  // while the first and third names are dropped because their slots are occupied.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WeaponsIn(rack, i), 1) << i;
  EXPECT_EQ(Slot(rack, 0), "W_Rifle_HeavyMinigun");
  EXPECT_EQ(Slot(rack, 1), "W_Pistol_P9");
  EXPECT_EQ(Slot(rack, 2), "W_Rifle_PlasmaLance");
  EXPECT_EQ(Label(rack), "Storage (3/3)");
}

TEST_F(WeaponRackTest, TakingAWeaponRelabelsAndSavesHalfASecondLater) {
  WeaponStorage& rack = Rack("WeaponStorage_Armory", 4, "W_Knife_PlasmaEdge,W_Pistol_P9,W_Rifle_AR556,W_Pistol_P9");
  engine.RunSeconds(1.1f);
  GameObject& holder = Holder("Hands", {0, 0, 0}, "Player", game::layer::PlayerBody);
  Take(rack, 1, holder);
  EXPECT_TRUE(Log::Contains("Weapon Storage WeaponIsRemovedReciecer"));
  engine.RunSeconds(0.4f);
  // At 0.4 s the label still counts the taken weapon. At 0.6 s the delayed update has run and
  // changed both the label and the save.
  EXPECT_EQ(Label(rack), "Storage (4/4)");
  engine.RunSeconds(0.2f);
  EXPECT_EQ(Label(rack), "Storage (3/4)");
  EXPECT_EQ(rack.emptySlot.get(), rack.positions[1].get());
  // The lists keep their positions: the emptied slot is written as None with 0 bullets and 0 life,
  // so the later weapons stay in their own slots on loading.
  EXPECT_EQ(Saved(), "W_Knife_PlasmaEdge,None,W_Rifle_AR556,W_Pistol_P9:0,0,30,15:2000,0,2400,2000");

  // Placing it back fills the first empty slot and saves at once; a full rack refuses.
  WeaponType* pistol = holder.GetComponentInChildren<WeaponType>();
  // The weapon gives up its user before it goes back, since a stored weapon has no holder.
  pistol->SetWeaponUser(nullptr);
  ASSERT_TRUE(rack.PlaceWeapon(pistol));
  EXPECT_EQ(pistol->transform().parent(), rack.positions[1].get());
  EXPECT_EQ(Label(rack), "Storage (4/4)");
  EXPECT_EQ(Saved(), "W_Knife_PlasmaEdge,W_Pistol_P9,W_Rifle_AR556,W_Pistol_P9:0,15,30,15:2000,2000,2400,2000");
  GameObject* extra = catalogue->GetWeapon("W_Rifle_AR556");
  EXPECT_FALSE(rack.PlaceWeapon(extra->GetComponent<WeaponType>()));
  // A refused weapon is left as it was, still without a parent, and the caller keeps it.
  EXPECT_EQ(extra->transform().parent(), nullptr);
}

TEST_F(WeaponRackTest, WeaponsArePosedByKindOnARackAndAtTheSlotOnAMount) {
  struct Case {
    const char* weapon;
    bool mount;
    Vector3 position;
    Vector3 euler;
  };
  // On a rack the pose depends on the weapon's kind: a pistol is turned by 180 degrees and set 0.6
  // forward, a knife is also raised by 0.1, and a rifle sits at the slot. On a mount the same
  // pistol sits at the slot unturned.
  const Case cases[] = {
      {"W_Pistol_P9", false, {0, 0, 0.6f}, {0, 180, 0}},
      {"W_Knife_PlasmaEdge", false, {0, 0.1f, 0.6f}, {0, 270, 90}},
      {"W_Rifle_AR556", false, {0, 0, 0}, {0, 0, 0}},
      {"W_Pistol_P9", true, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.weapon) + (c.mount ? " on a mount" : " on a rack"));
    game::ResetGameState();  // each rack starts never saved
    WeaponStorage& rack = Rack(c.mount ? "OBJ_WeaponMount_01" : "WeaponStorage_Wall", 1, "");
    engine.RunSeconds(1.1f);
    GameObject* go = catalogue->GetWeapon(c.weapon);
    auto* w = go->GetComponent<WeaponType>();
    // An empty magazine makes the difference visible: the mount fills the pistol to 15 and the
    // rack leaves it at 0.
    w->remainingBullets = 0;
    // The body and the odd rotation give the placing something to undo. Placing must take the body
    // off and replace the rotation instead of adding to it.
    go->AddComponent<Rigidbody>();
    go->transform().setLocalRotation(Quaternion::Euler(10, 20, 30));
    ASSERT_TRUE(rack.PlaceWeapon(w));
    engine.RunFrames(1);
    EXPECT_LT(Vector3::Distance(go->transform().localPosition(), c.position), 1e-5f);
    EXPECT_LT(Quaternion::Angle(go->transform().localRotation(), Quaternion::Euler(c.euler)), 0.01f);
    EXPECT_EQ(go->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(go->layer(), game::layer::LooseObject);
    EXPECT_EQ(go->tag(), "ObjectTag");
    EXPECT_EQ(w->remainingBullets, c.mount ? 15 : 0);  // a mount fills its gun for free
    EXPECT_EQ(Label(rack), c.mount ? "Mount (1/1)" : "Storage (1/1)");
    Destroy(rack.gameObject());
    engine.RunFrames(1);
  }
}

TEST_F(WeaponRackTest, GetWeaponsPacksTheRacksWeaponsAtTheFront) {
  WeaponStorage& rack = Rack("WeaponStorage_Wall", 4, "None,W_Pistol_P9,None,W_Rifle_AR556");
  engine.RunSeconds(1.1f);
  std::vector<WeaponType*> list = rack.GetWeapons();
  // The list keeps one entry for each slot, so its size stays 4. The weapons from slots 1 and 3
  // move to entries 0 and 1, and the rest are null, which a caller has to expect.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]->GetCleanName(), "W_Pistol_P9");
  EXPECT_EQ(list[1]->GetCleanName(), "W_Rifle_AR556");
  EXPECT_EQ(list[2], nullptr);
  EXPECT_EQ(list[3], nullptr);
}

TEST_F(WeaponRackTest, VehicleDoorsSwitchOnlyTheContentsBehindThem) {
  GameObject& car = engine.CreateObject("VEH_Truck");
  auto* ext = car.AddComponent<game::WeaponStorageCarExt>();
  WeaponStorage& rear = Rack("WeaponStorage_Rear", 1, "W_Rifle_AR556");
  WeaponStorage& side = Rack("WeaponStorage_Side", 1, "W_Pistol_P9");
  GameObject& lid = engine.CreateObject("Lid", &rear.transform());
  auto* lidCollider = lid.AddComponent<BoxCollider>();
  GameObject& shelf = engine.CreateObject("Shelf", &car.transform());
  auto* shelfCollider = shelf.AddComponent<BoxCollider>();
  // Neither rack is a child of the car. These lists alone tie each rack or loose collider to a
  // door.
  ext->storageRacks = {{&rear, StorageLocation::RearDoor}, {&side, StorageLocation::StorageLeft}};
  ext->otherColliders = {{shelfCollider, StorageLocation::RearDoor}};
  engine.RunSeconds(1.1f);
  // The gun colliders can be fetched only now, because the slots were empty until the racks filled
  // themselves.
  Collider* rearGun = WeaponStorage::SlotWeapon(*rear.positions[0])->GetComponent<Collider>();
  Collider* sideGun = WeaponStorage::SlotWeapon(*side.positions[0])->GetComponent<Collider>();

  ext->EnableContentCollidersAll(false);
  EXPECT_FALSE(rearGun->enabled());
  EXPECT_FALSE(sideGun->enabled());
  EXPECT_FALSE(shelfCollider->enabled());
  // The rear door's message brings back the gun and the shelf listed under that door. The side
  // rack's gun stays off.
  car.SendMessage("MsgRearDoorOpen");
  EXPECT_TRUE(rearGun->enabled());
  EXPECT_TRUE(shelfCollider->enabled());
  EXPECT_FALSE(sideGun->enabled());
  EXPECT_TRUE(lidCollider->enabled());  // lids are never switched
  ext->EnableContentColliders(false, StorageLocation::RearDoor);
  EXPECT_TRUE(lidCollider->enabled());
  EXPECT_FALSE(rearGun->enabled());

  // The vehicle's save writes every rack's contents.
  ext->SaveAllStorage();
  // Both racks write under the same id, so the text that remains is that of the side rack, which
  // comes second in the list.
  EXPECT_EQ(Saved(), "W_Pistol_P9:15:2000");
}

TEST_F(WeaponRackTest, CollidersComeBackAfterTheDelayInRealTime) {
  WeaponStorage& rack = Rack("WeaponStorage_Wall", 1, "W_Pistol_P9");
  engine.RunSeconds(1.1f);
  Collider* gun = WeaponStorage::SlotWeapon(*rack.positions[0])->GetComponent<Collider>();
  // Switched off first, so that the later check proves the delayed call turned the collider on
  // again.
  rack.EnableContentColliders(false);
  Time::setTimeScale(0);
  // Scaled time is already stopped, so the 0.5 s delay must count real time: the collider is still
  // off at 0.4 s and on at 0.6 s.
  rack.EnableCollidersDelay(0.5f);
  engine.RunSeconds(0.4f);
  EXPECT_FALSE(gun->enabled());
  engine.RunSeconds(0.2f);
  EXPECT_TRUE(gun->enabled());
}

}  // namespace
}  // namespace weapons_test
