// The interaction sensor: the action words by object and player state, the
// marker texts, the carry filter, browsing and the candidate upkeep.
#include "interaction/ObjectInteraction.h"

#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "interaction/DoorAnimatedSlide.h"
#include "interaction/ObjectCrate.h"
#include "interaction/ObjectTypeScript.h"
#include "player/ZK_PlayerControls.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "weapons/AmmoStorage.h"
#include "weapons/WeaponStorage.h"
#include "weapons/WeaponType.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

class ObjectInteractionTest : public testsupport::GameTest {
 protected:
  // Gives an object the tag, layer and collider that the sensor accepts, so a test can spoil one
  // of them on purpose. Objects without a parent start at the origin unless they are moved.
  ObjectTypeScript& Obj(const std::string& type, const std::string& name = "Thing", const std::string& desc = "",
                        Transform* parent = nullptr, const std::string& objectName = "Obj") {
    GameObject& go = engine.CreateObject(objectName, parent);
    go.setTag("ObjectTag");
    go.setLayer(16);
    go.AddComponent<BoxCollider>();
    auto* o = go.AddComponent<ObjectTypeScript>();
    o->objectType = type;
    o->objectName = name;
    o->description = desc;
    return *o;
  }
  GameObject& Parent(const char* name) { return engine.CreateObject(name); }
  Engine engine;
};

// The arguments are matched by position, and numbers and flags convert into each other without
// complaint, so the order matters: Ctx(true, true, true, false, 2, true) means both arms, able to
// carry, carrying nothing, weapon kind 2 in hand and its holster filled.
ActionContext Ctx(bool armL, bool armR, bool canCarry, bool carrying = false, int held = 0, bool holster = false,
                  bool heavy = false) {
  ActionContext c;
  c.armL = armL;
  c.armR = armR;
  c.canCarry = canCarry;
  c.isCarrying = carrying;
  c.heldWeaponKind = held;
  c.heldHolsterFilled = holster;
  c.heldIsHeavy = heavy;
  return c;
}

// Pairs typed objects with player states and compares the whole string. Several actions are joined
// by a colon, and an empty string means that nothing is offered.
TEST_F(ObjectInteractionTest, TheActionWordsFollowTheObjectAndThePlayer) {
  // The one-armed player keeps the left arm but cannot carry, which removes CARRY from the lid and
  // the limb. The carrying player differs from the whole one only in having something in hand.
  const ActionContext whole = Ctx(true, true, true), oneArm = Ctx(true, false, false), noArms = Ctx(false, false, false),
                      carrying = Ctx(true, true, true, true);
  GameObject& crateBody = Parent("Crate");
  // The crate sits on the parent while the typed object is its lid. The words therefore depend on
  // state found further up the hierarchy, and the door and its panels are built the same way.
  auto* crate = crateBody.AddComponent<ObjectCrate>();
  ObjectTypeScript& lid = Obj("CrateDoor Interaction", "Crate", "", &crateBody.transform(), "Lid");
  GameObject& doorBody = Parent("Door");
  auto* door = doorBody.AddComponent<DoorAnimatedSlide>();
  ObjectTypeScript& panel = Obj("SlideDoor Interaction", "Door Panel", "", &doorBody.transform());
  // Has the same type and door as the panel above and differs only in its name, which is enough to
  // leave it without an action.
  ObjectTypeScript& special = Obj("SlideDoor Interaction", "Special Access Panel", "", &doorBody.transform());
  ObjectTypeScript& rack = Obj("Rack Storage Interaction", "Weapons Rack");
  ObjectTypeScript& mount = Obj("Mount Storage Interaction", "Weapon Mount A");
  ObjectTypeScript& shelf = Obj("Shelf Storage Interaction", "Shelf");
  ObjectTypeScript& limb = Obj("Limb Model_P_00-armL", "Arm");
  ObjectTypeScript& torso = Obj("Limb Model_P_00-torso", "Torso", "Incompatible");
  // Shares the torso's type but not its name or description, and loses the CORE word that the
  // other torso gets.
  ObjectTypeScript& damaged = Obj("Limb Model_P_00-torso", "Torso (Damaged)");
  ObjectTypeScript& mag = Obj("AmmoMag Inventory", "9MM Magazine");
  ObjectTypeScript& supply = Obj("AmmoSupply Inventory", "9MM Crate");
  ObjectTypeScript& seat = Obj("Interaction DirectDrive_1", "Seat");
  ObjectTypeScript& flap = Obj("VehicleDoorStorageL Type_1 Interaction", "Flap");
  ObjectTypeScript& driver = Obj("Interaction VehicleDoorL_2", "Driver Door");

  struct Case {
    ObjectTypeScript* obj;
    ActionContext ctx;
    const char* words;
  } cases[] = {
      {&lid, whole, "OPEN:CARRY"},   {&lid, oneArm, "OPEN"},          {&lid, noArms, ""},
      {&panel, whole, "LOCK"},       {&panel, noArms, ""},            {&special, whole, ""},
      {&rack, whole, "STORE"},       {&rack, noArms, "STORE"},        {&mount, whole, "MOUNT"},
      {&shelf, whole, "STORE"},      {&limb, whole, "USE:CARRY"},     {&limb, oneArm, "USE"},
      {&limb, carrying, "CARRY"},    {&torso, whole, "CARRY:CORE"},   {&torso, oneArm, "NA:CORE"},
      {&damaged, whole, "CARRY"},    {&mag, whole, "TAKE"},           {&supply, whole, "TAKE:STORE"},
      {&supply, noArms, ""},         {&seat, whole, "DRIVE"},         {&seat, noArms, ""},
      {&flap, whole, "OPEN"},        {&flap, noArms, ""},             {&driver, noArms, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obj->objectType + " / " + c.obj->objectName);
    EXPECT_EQ(ObjectInteraction::ActionString(*c.obj, c.ctx), c.words);
  }
  // Panel and player stay the same, so the new word comes from the door's lock alone.
  door->isLocked = true;
  EXPECT_EQ(ObjectInteraction::ActionString(panel, whole), "UNLOCK");
  // An open crate offers neither OPEN nor CARRY, even to a player with both arms.
  crate->isClosed = false;
  EXPECT_EQ(ObjectInteraction::ActionString(lid, whole), "CLOSE");
  // Shuts the crate again before turning it, so the tilt is the only difference from the first row
  // of the table. At 120 degrees it is past lying on its side.
  crate->isClosed = true;
  lid.transform().setEulerAngles(Vector3{0, 0, 120});
  EXPECT_EQ(ObjectInteraction::ActionString(lid, whole), "CARRY") << "an upside-down crate is only carried";
}

TEST_F(ObjectInteractionTest, AFullRackOffersItsCarryAndARackSlotTakesTheOtherHeavyKind) {
  ObjectTypeScript& rack = Obj("Rack Storage Interaction", "Weapons Rack");
  auto* storage = rack.gameObject().AddComponent<WeaponStorage>();
  // The carry handle among the sub-actions is what adds CARRY; the rack in the previous test has
  // none and offers only STORE.
  rack.subActions.emplace_back(&Obj("ObjectCarry Type_32", "Handle"));
  // One position makes the rack full at a count of one. The count is set by hand below, without a
  // real weapon in the slot.
  storage->positions.emplace_back(&rack.transform());
  EXPECT_EQ(ObjectInteraction::ActionString(rack, Ctx(true, true, true)), "STORE:CARRY");
  storage->weaponCount = 1;
  EXPECT_EQ(ObjectInteraction::ActionString(rack, Ctx(true, true, true)), "CARRY");
  // When the rack is full and the player cannot carry it either, the string says so instead of
  // being empty.
  EXPECT_EQ(ObjectInteraction::ActionString(rack, Ctx(true, true, false)), "FULL");

  GameObject& slot = Parent("pos (1)");
  ObjectTypeScript& gun = Obj("Weapon Interaction", "Minigun", "", &slot.transform());
  auto* wt = gun.gameObject().AddComponent<WeaponType>();
  wt->weaponType = WeaponKind::Rifle;
  // The gun in the slot is a heavy rifle. Against a held weapon of kind 3 the heavy flag decides:
  // heavy for heavy is a SWAP, while a plain one in hand leaves room to TAKE. For kind 2 the
  // filled holster decides.
  wt->isHeavyWeapon = true;
  struct Case {
    ActionContext ctx;
    const char* words;
  } cases[] = {
      {Ctx(true, true, true, false, 0), "TAKE"},
      {Ctx(true, true, true, false, 2, true), "SWAP"},
      {Ctx(true, true, true, false, 2, false), "TAKE"},
      {Ctx(true, true, true, false, 3, false), "TAKE"},  // a plain rifle in hand, a heavy one in the slot
      {Ctx(true, true, true, false, 3, false, true), "SWAP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ctx.heldWeaponKind << c.ctx.heldHolsterFilled << c.ctx.heldIsHeavy);
    EXPECT_EQ(ObjectInteraction::ActionString(gun, c.ctx), c.words);
  }
}

// Adds a player and a sensor to the object builder. The tests call the trigger handlers and the
// maintenance tick themselves, so they control the order of arrivals and the time that passes.
class SensorTest : public ObjectInteractionTest {
 protected:
  void SetUp() override {
    GameObject& player = engine.CreateObject("Player");
    controls = player.AddComponent<ZK_PlayerControls>();
    GameObject& s = engine.CreateObject("Sensor", &player.transform());
    s.AddComponent<BoxCollider>()->setIsTrigger(true);
    sensor = s.AddComponent<ObjectInteraction>();
    sensor->playerControls = controls;
  }
  ZK_PlayerControls* controls = nullptr;
  ObjectInteraction* sensor = nullptr;
};

TEST_F(SensorTest, TheMarkerTellsLimbsGunsAndSupplies) {
  ObjectTypeScript& limb = Obj("Limb Model_P_00-armL", "Arm P-00", "Steel");
  auto* hit = limb.gameObject().AddComponent<A_HitCollissions>();
  hit->maxLifeValue = 300;
  hit->lifeValue = 180;
  // Receives the warning colour from each call next to the returned text.
  bool red = false;
  EXPECT_EQ(sensor->MarkerText(limb, red), "Arm P-00\nLife: 180/300\nLink: Steel");
  // Only the type changes, and with it the label in front of the same description turns from Link
  // to Core.
  limb.objectType = "Limb Model_P_00-torso";
  EXPECT_EQ(sensor->MarkerText(limb, red), "Arm P-00\nLife: 180/300\nCore: Steel");

  ObjectTypeScript& pistol = Obj("Weapon Interaction", "P9", "9MM/Pistol/Silencer");
  auto* wt = pistol.gameObject().AddComponent<WeaponType>();
  wt->weaponType = WeaponKind::Pistol;
  wt->remainingBullets = 7;
  wt->magCapacity = 12;
  // The ammunition count goes in after the first part of the description, before the first slash:
  // "9MM/Pistol" becomes "9MM(7/12)/Pistol".
  EXPECT_EQ(sensor->MarkerText(pistol, red), "P9\n9MM(7/12)/Pistol/Silencer");
  EXPECT_FALSE(red);
  wt->isPlasma = true;
  // For a plasma weapon the remaining amount is a fraction, so 0.25 reads as 25%. The capacity of
  // 12 is still set but no longer shown.
  wt->remainingBullets = 0.25f;
  EXPECT_EQ(sensor->MarkerText(pistol, red), "P9\n9MM(25%)/Pistol/Silencer");

  ObjectTypeScript& barrel = Obj("Object Prop", "Barrel", "Fuel");
  auto* life = barrel.gameObject().AddComponent<A_HitCollissions>();
  life->maxLifeValue = 400;
  // Sits exactly on the limit for red, so the comparison has to include 200. Half of the maximum
  // would also be 200 here.
  life->lifeValue = 200;
  EXPECT_EQ(sensor->MarkerText(barrel, red), "Barrel\nFuel\nLife: 200/400");
  EXPECT_TRUE(red) << "200 or less shows red";
}

TEST_F(SensorTest, TheAllAmmoListBreaksAfterTheFourthEntryAndTrimsTheEnd) {
  GameObject& box = Parent("AmmoBox");
  box.setTag("AmmoSupply");
  auto* storage = box.AddComponent<AmmoStorage>();
  // Seven codes give a first line of four and a second of three, so the break and the shorter last
  // line are both seen.
  const char* codes[] = {"762M", "556M", "50BX", "22E", "9MM", "357M", "PlasmaPack"};
  for (const char* code : codes) {
    ObjectTypeScript& m = Obj("AmmoSupply Inventory", std::string(code) + " Pack", "", &box.transform(),
                              std::string("Mag_") + code);
    storage->ammoMagPacks.emplace_back(&m.transform());
  }
  // The entry for all ammunition is in the storage list too, as the eighth, but must not list
  // itself.
  ObjectTypeScript& all = Obj("AmmoSupply Inventory ALL", "All Ammo", "Supply", &box.transform(), "Mag_All");
  storage->ammoMagPacks.emplace_back(&all.transform());
  bool red = false;
  // The separator stays in front of the line break, and only the one after the last entry is cut.
  // The list follows the description directly, which is why "Supply762M" has no gap.
  EXPECT_EQ(sensor->MarkerText(all, red),
            "All Ammo\nSupply762M(0), 556M(0), 50BX(0), 22E(0), \n9MM(0), 357M(0), PlasmaPack(0)");
}

TEST_F(SensorTest, WhileCarryingOnlyPodsDoorsAndVehiclePartsPass) {
  ObjectTypeScript& panel = Obj("SlideDoor Interaction");
  ObjectTypeScript& pod = Obj("TerePod Interaction");
  ObjectTypeScript& podShell = Obj("TerePod Carry Interaction");
  ObjectTypeScript& lid = Obj("CrateDoor Interaction");
  ObjectTypeScript& seat = Obj("Vehicle DirectDrive_1", "Seat", "Drive");
  ObjectTypeScript& flap = Obj("VehicleDoorR Type_1");
  ObjectTypeScript& vehicleCrate = Obj("Vehicle Crate");
  ObjectTypeScript& limb = Obj("Limb Model_P_00-armL");
  ObjectTypeScript& onBody = Obj("Weapon");
  // On layer 8 the object is refused even with free hands, unlike the other rows.
  onBody.gameObject().setLayer(8);
  struct Case {
    ObjectTypeScript* obj;
    bool free, carrying, large;
  } cases[] = {
      {&panel, true, true, false},  {&pod, true, true, false},       {&podShell, true, false, false},
      {&lid, true, false, false},   {&seat, true, false, false},     {&flap, true, true, false},
      {&vehicleCrate, true, false, false}, {&limb, true, false, false}, {&onBody, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obj->objectType);
    // The previous row leaves both flags set, so they are cleared before the free-handed check.
    controls->isCarryObject = false;
    controls->isCarryLargeObject = false;
    EXPECT_EQ(sensor->CheckWhileCarryObject(*c.obj), c.free);
    controls->isCarryObject = true;
    EXPECT_EQ(sensor->CheckWhileCarryObject(*c.obj), c.carrying);
    // The first flag stays set as well. A large load refuses every row, including the doors and
    // the pod that pass with a small one.
    controls->isCarryLargeObject = true;
    EXPECT_FALSE(sensor->CheckWhileCarryObject(*c.obj));
  }
}

TEST_F(SensorTest, BrowsingWrapsBothWays) {
  ObjectTypeScript& a = Obj("Rack Storage Interaction", "A");
  ObjectTypeScript& b = Obj("Rack Storage Interaction", "B");
  ObjectTypeScript& c = Obj("Rack Storage Interaction", "C");
  // The order of entry is the order of browsing: A, B, C.
  for (ObjectTypeScript* o : {&a, &b, &c}) sensor->OnTriggerEnter(*o->GetComponent<Collider>());
  EXPECT_EQ(sensor->GetSelectedObject(), &a) << "the first candidate is selected at once";
  EXPECT_EQ(sensor->objectCount, 3);
  // Stepping back from the first candidate lands on the last, and the step forward after it
  // returns to the first. Two more steps forward pass B and reach C again.
  sensor->BrowseObjects(false);
  EXPECT_EQ(sensor->GetSelectedObject(), &c);
  sensor->BrowseObjects(true);
  EXPECT_EQ(sensor->GetSelectedObject(), &a);
  sensor->BrowseObjects(true);
  sensor->BrowseObjects(true);
  EXPECT_EQ(sensor->GetSelectedObject(), &c);
  sensor->OnTriggerExit(*c.GetComponent<Collider>());
  EXPECT_EQ(sensor->GetSelectedObject(), nullptr) << "a selection that leaves goes at once";
  // The other two candidates remain, but neither is selected in place of the one that left.
  EXPECT_EQ(sensor->objectCount, 2);
}

// Selection and upkeep are separate steps: one tick drops the far object and leaves nothing
// selected, and the following tick picks from what remains.
TEST_F(SensorTest, AFarSelectionLeavesAloneAndTheOthersStay) {
  ObjectTypeScript& near = Obj("Rack Storage Interaction", "Near");
  ObjectTypeScript& far = Obj("Rack Storage Interaction", "Far");
  far.transform().setPosition({0, 0, 6});
  // Far enters first so that it becomes the selection. Near stays at the origin with the sensor
  // and must survive the tick that removes Far.
  sensor->OnTriggerEnter(*far.GetComponent<Collider>());
  sensor->OnTriggerEnter(*near.GetComponent<Collider>());
  ASSERT_EQ(sensor->GetSelectedObject(), &far);
  sensor->MaintenanceTick(0.15f);
  EXPECT_EQ(sensor->GetSelectedObject(), nullptr);
  ASSERT_EQ(sensor->objectTypeList.size(), 1u) << "only the far one is dropped";
  sensor->MaintenanceTick(0.15f);
  EXPECT_EQ(sensor->GetSelectedObject(), &near);
}

// Each object breaks one rule and keeps the other: the first has the right tag on layer 17, the
// second the right layer without the tag. Either fault alone must keep it out of the list.
TEST_F(SensorTest, OnlyTaggedObjectsOffTheIgnoreLayerBecomeCandidates) {
  ObjectTypeScript& ignored = Obj("Rack Storage Interaction", "Ignored");
  ignored.gameObject().setLayer(17);
  ObjectTypeScript& untagged = Obj("Rack Storage Interaction", "Untagged");
  untagged.gameObject().setTag("Untagged");
  sensor->OnTriggerEnter(*ignored.GetComponent<Collider>());
  sensor->OnTriggerEnter(*untagged.GetComponent<Collider>());
  EXPECT_TRUE(sensor->objectTypeList.empty());
}

}  // namespace
