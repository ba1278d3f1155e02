// The brain's fetching on a baked floor: which loose gun an unarmed robot
// chooses, the pick-up and what it decides about ammunition, a gun taken from
// under its hand, magazines and stores for a dry gun, and a dry heavy gun.
#include <gtest/gtest.h>

#include "body/LifeSys.h"
#include "enemies/AI_Weapons.h"
#include "enemies/RobotRig.h"
#include "interaction/ObjectCrate.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/SceneData.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavStatic.h"
#include "platform/physics/Collider.h"
#include "state/GameVocabulary.h"
#include "weapons/AmmoStorage.h"
#include "weapons/WeaponType.h"
#include "weapons/WeaponsCollection.h"

namespace {

using namespace platform;
using namespace game;

// Fixture with an unarmed robot at the origin, a floor and one wall. Guns, magazines and stores
// are added by each test, and the robot fetches them through its normal frames.
class AI_ProcurementTest : public enemies_testing::RobotRig {
 protected:
  // A 140 x 140 floor, a wall across x = 4 from z = -10 to 10, baked.
  void SetUp() override {
    RobotRig::SetUp();
    // The weapon catalogue is set up before the robot, so it is there when the robot's weapon
    // holder starts.
    GameObject& store = engine->CreateObject("0A_WeaponsCollection");
    auto* catalogue = store.AddComponent<WeaponsCollection>();
    catalogue->pistolPrefabs = {"W_Pistol_P9"};
    catalogue->riflePrefabs = {"W_Rifle_AR556", "W_Rifle_HeavyMinigun"};
    // The floor reaches 70 from the centre, so a gun 61 away still lies on the mesh and is refused
    // for its distance, not for want of ground.
    block("Floor", {0, -0.5f, 0}, {140, 1, 140});
    block("Wall", {4, 1, 0}, {0.5f, 2, 20});
    ASSERT_TRUE(NavMesh::Bake());
    makeRobot("EnemyBot", false);
    GameObject& root = brain->gameObject();
    agent = root.AddComponent<NavAgent>();
    brain->navAgent = agent;
    weapons = root.AddComponent<AI_Weapons>();
    weapons->startingWeapon = "";
    weapons->gunHandPos = &engine->CreateObject("GunHand", &root.transform()).transform();
    weapons->knifeHandPos = &engine->CreateObject("KnifeHand", &root.transform()).transform();
    brain->aiWeapons = weapons;
    engine->RunSeconds(1.1f);  // past the weapon holder's start-up load
  }
  // The position is the centre of the box, so a floor 1 thick at y = -0.5 has its top at 0. The
  // static mark is what brings the box into the bake, so blocks must be placed before it.
  void block(const char* name, Vector3 at, Vector3 size) {
    GameObject& go = engine->CreateObject(name);
    go.transform().setPosition(at);
    go.AddComponent<BoxCollider>()->setSize(size);
    go.AddComponent<NavStatic>();
  }
  // Loaded with 10 bullets by default because the search passes over empty guns; a test has to ask
  // for 0.
  WeaponType& looseGun(const char* name, Vector3 at, float bullets = 10) {
    GameObject* go = InstantiateTemplate(name, at, Quaternion::identity());
    EXPECT_NE(go, nullptr);
    auto* w = go->GetComponent<WeaponType>();
    w->remainingBullets = bullets;
    return *w;
  }
  Transform& magazine(const char* name, Vector3 at) {
    GameObject* go = InstantiateTemplate(name, at, Quaternion::identity());
    EXPECT_NE(go, nullptr);
    return go->transform();
  }
  // Armed with a dry gun, ready to fetch.
  WeaponType& dry(const char* gun) {
    // Loading comes first, since the current weapon is read from it and its ammunition is then
    // emptied. The depleted flag is set by hand, so the fetch starts without the robot firing
    // itself dry.
    weapons->LoadInitialWeapon(gun, true);
    WeaponType* w = weapons->currentWeaponType.get();
    w->remainingBullets = 0;
    weapons->carryAmmo = 0;
    brain->isGunAmmoDepleted = true;
    return *w;
  }
  NavAgent* agent = nullptr;
  AI_Weapons* weapons = nullptr;
};

// The robot stands at x = 0: a gun at x = 8 behind the wall is nearer in a
// straight line than one at x = -10, but the way round the wall is longer.
TEST_F(AI_ProcurementTest, TheGunWithTheShorterPathWinsNotTheNearerOne) {
  // The wall ends at z = 10 and z = -10, so the way round is about 10.8 to its end and 10.8 on to
  // the gun, some 21.5 in all. The rifle on the open side is 10 away.
  looseGun("W_Pistol_P9", {8, 0.1f, 0});
  WeaponType& open = looseGun("W_Rifle_AR556", {-10, 0.1f, 0});
  EXPECT_EQ(brain->FindClosestFreeWeapon(), &open.transform());
}

TEST_F(AI_ProcurementTest, GunsOutOfReachEmptyOrJustDroppedAreNeverChosen) {
  struct Case {
    const char* what;
    Vector3 at;
    float bullets;
    bool dropped;
  } cases[] = {{"61 away in a straight line", {-61, 0.1f, 0}, 10, false},
               {"no bullets left", {-5, 0.1f, 0}, 0, false},
               {"the robot's own last drop", {-5, 0.1f, 0}, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponType& gun = looseGun("W_Pistol_P9", c.at, c.bullets);
    // Only the last row marks the gun as the robot's own drop. That gun is loaded and close, so
    // the mark alone is what rules it out.
    weapons->droppedWeapon = c.dropped ? &gun : nullptr;
    EXPECT_EQ(brain->FindClosestFreeWeapon(), nullptr);
    // Destruction takes effect with the next frame, so the frame below is needed to clear this gun
    // away before the next row searches.
    Destroy(gun.gameObject());
    engine->Frame();
  }
}

TEST_F(AI_ProcurementTest, AnUnarmedRobotFetchesAGunAndDecidesOnAmmunitionAfterThePickUp) {
  struct Case {
    const char* what;
    int carry;
    bool goesForAmmo;
  } cases[] = {{"carrying nothing: stays dry", 0, true}, {"carrying some: restocked to full", 25, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponType& gun = looseGun("W_Rifle_AR556", {-6, 0.1f, 0});
    weapons->carryAmmo = c.carry;
    // The flag starts as the opposite of the expected result, so the pick-up has to write it. A
    // robot carrying nothing starts with false and must end with true.
    brain->isGunAmmoDepleted = !c.goesForAmmo;
    // The frame limit keeps a robot that never arrives from hanging the test; the check below then
    // fails instead.
    for (int i = 0; i < 1000 && weapons->currentWeapon == WeaponKind::Unarmed; ++i) engine->Frame();
    ASSERT_EQ(weapons->currentWeaponType.get(), &gun);
    EXPECT_TRUE(Log::Contains("Agent Reset for Weapon Procurement"));
    EXPECT_EQ(brain->foundWeapon.get(), nullptr);
    EXPECT_EQ(brain->isGunAmmoDepleted, c.goesForAmmo);
    // Any carried ammunition is topped up to the full 90, here from 25, while nothing carried
    // stays nothing and sends the robot to look for supplies.
    EXPECT_EQ(weapons->carryAmmo, c.goesForAmmo ? 0 : 90);
    weapons->DropGunHandWeapon();
    Destroy(gun.gameObject());
    // The drop above is remembered as the robot's own. The memory is cleared so that the next row
    // starts with nothing ruled out.
    weapons->droppedWeapon = nullptr;
    engine->RunSeconds(0.1f);
  }
}

TEST_F(AI_ProcurementTest, AGunTakenFromUnderTheRobotsHandIsNotSnatched) {
  WeaponType& gun = looseGun("W_Rifle_AR556", {-6, 0.1f, 0});
  GameObject& other = engine->CreateObject("OtherRobot");
  bool taken = false;
  for (int i = 0; i < 1000 && !taken; ++i) {
    engine->Frame();
    // True between the reach and the moment the gun would be taken. Within that gap the gun gets a
    // new parent, user and layer, as if another robot had picked it up.
    if (anims->IsPickingUp()) {  // the robot reached in: someone is quicker
      gun.transform().SetParent(&other.transform(), true);
      gun.SetWeaponUser(&other.transform());
      gun.gameObject().setLayer(layer::RobotBody);
      taken = true;
    }
  }
  ASSERT_TRUE(taken);
  // Lets the reach run to its end, where the robot has to look again at who holds the gun before
  // taking it.
  engine->RunSeconds(0.5f);
  EXPECT_EQ(weapons->currentWeapon, WeaponKind::Unarmed);
  EXPECT_EQ(gun.GetWeaponUser(), &other.transform());
  EXPECT_EQ(brain->foundWeapon.get(), nullptr);
}

TEST_F(AI_ProcurementTest, ADryRobotCollectsMagazinesUntilItsCarryIsFull) {
  dry("W_Pistol_P9");  // capacity 15, full carry 45
  // A full carry of 45 needs three magazines of 15. The fourth shows that the robot stops when it
  // is full and does not clear the floor.
  for (float x : {-3.f, -5.f, -7.f, -9.f}) magazine("AmmoMag_9MM", {x, 0.05f, 2});
  for (int i = 0; i < 60 * 100 && brain->isGunAmmoDepleted; ++i) engine->Frame();
  EXPECT_FALSE(brain->isGunAmmoDepleted) << "the fetch ended";
  EXPECT_EQ(weapons->carryAmmo, 45);
  int left = 0;
  // Magazines already taken may still be listed while they wait for destruction, so those are left
  // out of the count.
  for (auto* go : GameObject::FindGameObjectsWithTag(tag::ObjectTag))
    if (go->name().find("AmmoMag_9MM") != std::string::npos && !go->destroyPending()) ++left;
  EXPECT_EQ(left, 1) << "three taken, one left";
}

TEST_F(AI_ProcurementTest, AMagazineBeatsAStoreAtTheSamePathLength) {
  dry("W_Pistol_P9");
  // Magazine and store share one position, so their paths are equally long and only the preference
  // for magazines can decide.
  Transform& mag = magazine("AmmoMag_9MM", {-5, 0.05f, 0});
  GameObject& box = engine->CreateObject("AmmoBox");
  box.setTag("AmmoSupply");
  box.transform().setPosition({-5, 0.05f, 0});
  box.AddComponent<AmmoStorage>();
  engine->Frame();
  EXPECT_EQ(brain->FindClosestAmmoSupply(false), &mag);
  EXPECT_TRUE(brain->isAmmoFoundIsClip);
  // One unit closer is enough to turn the choice: the preference settles ties only and does not
  // outweigh a shorter path.
  box.transform().setPosition({-4, 0.05f, 0});
  brain->isAmmoFoundIsClip = false;
  EXPECT_EQ(brain->FindClosestAmmoSupply(false), &box.transform()) << "a shorter store wins";
  EXPECT_EQ(brain->FindClosestAmmoSupply(true), &mag) << "magazines only";
}

TEST_F(AI_ProcurementTest, ADryRobotRefillsFromAStore) {
  dry("W_Pistol_P9");
  GameObject& box = engine->CreateObject("AmmoBox");
  box.setTag("AmmoSupply");
  box.transform().setPosition({-6, 0.05f, 0});
  auto* store = box.AddComponent<AmmoStorage>();
  engine->Frame();
  const int before = store->GetStoredAmmo("9MM");
  // The store must hold more than the full carry. With less it could not hand over the 45 that the
  // last check subtracts.
  ASSERT_GT(before, 45);
  for (int i = 0; i < 60 * 30 && brain->isGunAmmoDepleted; ++i) engine->Frame();
  EXPECT_FALSE(brain->isGunAmmoDepleted);
  EXPECT_EQ(weapons->carryAmmo, 45);
  EXPECT_EQ(store->GetStoredAmmo("9MM"), before - 45);
}

// A store's crate opens as the robot reaches in; the ammunition comes 0.4 s later.
TEST_F(AI_ProcurementTest, AStoresCrateOpensAsTheRobotReachesIn) {
  dry("W_Pistol_P9");
  GameObject& box = engine->CreateObject("AmmoCrate");
  box.setTag("AmmoSupply");
  box.transform().setPosition({-6, 0.05f, 0});
  box.AddComponent<AmmoStorage>();
  auto* crate = box.AddComponent<ObjectCrate>();
  engine->Frame();
  float openedAt = -1, takenAt = -1;
  // Runs until the refill ends the fetch and notes the first frame in which the crate is open and
  // the first in which ammunition has arrived. The start value -1 means not seen yet.
  for (int i = 0; i < 60 * 30 && brain->isGunAmmoDepleted; ++i) {
    engine->Frame();
    if (openedAt < 0 && !crate->isClosed) openedAt = Time::time();
    if (takenAt < 0 && weapons->carryAmmo > 0) takenAt = Time::time();
  }
  ASSERT_GT(openedAt, 0) << "the crate was opened";
  EXPECT_EQ(weapons->carryAmmo, 45);
  // The tolerance covers the frame steps in which the two moments are noticed.
  EXPECT_NEAR(takenAt - openedAt, 0.4f, 0.05f);
}

// A heavy gun is never reloaded: the step drops it and ends there.
TEST_F(AI_ProcurementTest, ADryHeavyGunIsDroppedAndTheStepEnds) {
  WeaponType& gun = dry("W_Rifle_HeavyMinigun");
  // Marked heavy after loading, so the weapon kind stored at load time is asked for again below;
  // otherwise the robot would go on treating it as the kind set before.
  gun.isHeavyWeapon = true;
  weapons->currentWeapon = gun.GetWeaponTypeAI();
  // A magazine lies close by, so a supply sought after the drop would have something to point at.
  magazine("AmmoMag_556M", {-4, 0.05f, 0});
  engine->RunSeconds(1.2f);
  EXPECT_EQ(weapons->currentWeapon, WeaponKind::Unarmed);
  EXPECT_EQ(gun.GetWeaponUser(), nullptr);
  EXPECT_EQ(brain->ammoSupply.get(), nullptr) << "no supply sought for a gun no longer held";
  // The gun lies at the robot's feet, and a further second shows that it is still remembered as
  // the last drop.
  engine->RunSeconds(1);
  EXPECT_EQ(weapons->droppedWeapon.get(), &gun);
}

// The gun may be lost while the robot reaches for a magazine: the magazine
// is then left where it lies and the supply forgotten.
TEST_F(AI_ProcurementTest, AGunLostWhileReachingForAMagazineLeavesTheMagazine) {
  WeaponType& gun = dry("W_Pistol_P9");
  Transform& mag = magazine("AmmoMag_9MM", {-3, 0.05f, 0});
  bool dropped = false;
  for (int i = 0; i < 60 * 20 && !dropped; ++i) {
    engine->Frame();
    // The same gap between reach and grab as with a stolen gun, but here the robot loses its own
    // weapon and so has no use for what it reaches for.
    if (anims->IsPickingUp()) {
      weapons->DropGunHandWeapon();
      dropped = true;
    }
  }
  ASSERT_TRUE(dropped);
  // Longer than the 0.4 s a reach needs to deliver, so a magazine taken by mistake would already
  // be gone and the carry raised.
  engine->RunSeconds(0.6f);
  EXPECT_FALSE(mag.gameObject().destroyPending());
  EXPECT_EQ(brain->ammoSupply.get(), nullptr);
  EXPECT_EQ(weapons->carryAmmo, 0);
  EXPECT_EQ(gun.GetWeaponUser(), nullptr);
}

}  // namespace
