// The player's weapon positions: the carried-weapons record, taking, arming,
// swapping, storing and a weapon taken away.
#include "player/weapons/PlayerWeaponsRig.h"

#include "body/HumanoidDamageSys.h"
#include "platform/core/Transform.h"
#include "weapons/WeaponStorage.h"

namespace player_weapons_testing {

using namespace platform;

namespace {
// Calls the player's weapon component directly and checks the outcome from three sides: the parent
// a weapon hangs from, the component's own references, and the text record. The record has three
// colon-separated groups of four entries (names, rounds and a third number), ordered knife, pistol
// and rifle holster, then hand; kEmpty is that record with nothing carried. With two pistols,
// pistol refers to the one in hand and holsterPistolTempSwap to the holstered one. These
// references move, so tests keep raw pointers taken beforehand.
constexpr const char* kEmpty = "None,None,None,None:0,0,0,0:0,0,0,0";
}

class PlayerWeaponsTest : public PlayerWeaponsRig {};

// Valid records must come back unchanged, while entries that cannot be used turn into None with
// zeros in the other groups. In the last case W_Rifle_AR556 stands in the pistol's place, so its 5
// and 2400 are discarded with it.
TEST_F(PlayerWeaponsTest, RecordRoundTrips) {
  struct Case {
    const char* what;
    std::string record;
    std::string saved;  // "" = as loaded
  };
  const std::vector<Case> cases = {
      {"absent", "", kEmpty},
      {"knife and rifle holstered, pistol in hand",
       "W_Knife_PlasmaEdge,None,W_Rifle_AR556,W_Pistol_P9:0,0,12,7:1900,0,2300,1500", ""},
      {"a spare pistol holstered beside the one in hand", "None,W_Pistol_P9,None,W_Pistol_P9:0,15,0,7:0,2000,0,1500",
       ""},
      {"plasma magazine fraction", "None,None,W_Rifle_PlasmaLance,None:0,0,0.37,0:0,0,2400,0", ""},
      {"unknown names and a kind in the wrong holster",
       "W_Bogus,W_Rifle_AR556,None,W_Nothing:0,5,0,3:0,2400,0,10", kEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh rig to spawn into. Tearing down first and setting up last keeps the
    // calls paired with those GoogleTest itself makes around the test.
    TearDown();
    SetUp();
    Spawn(c.record);
    EXPECT_EQ(Record(), c.saved.empty() ? c.record : c.saved);
    weapons->SaveCarryWeapons();
    EXPECT_EQ(game::GameDataScript::GetPlayerCarryWeapons(), c.saved.empty() ? c.record : c.saved);
  }
}

TEST_F(PlayerWeaponsTest, LoadedSpareIsKnownWithinHalfASecond) {
  Spawn("None,W_Pistol_P9,None,W_Pistol_P9:0,15,0,7:0,2000,0,1500");
  ASSERT_TRUE(weapons->pistol);
  EXPECT_EQ(weapons->pistol->transform().parent(), weapons->gunHandPos.get());
  EXPECT_EQ(weapons->pistol->remainingBullets, 7);
  ASSERT_TRUE(weapons->holsterPistolTempSwap);
  EXPECT_EQ(weapons->holsterPistolTempSwap->transform().parent(), weapons->pistolHolster.get());
  EXPECT_EQ(weapons->currentWeaponType, weapons->pistol);
  // Type 2 is the pistol, the same number the holster queries use; an empty hand reads 0.
  EXPECT_EQ(controls->weaponType, 2);
  EXPECT_TRUE(weapons->hasExtraWeapon);
}

TEST_F(PlayerWeaponsTest, AHandWeaponForADetachedArmEndsAsADropAtThePlayer) {
  std::vector<std::string> limbs = WholeBody();
  limbs[3] = "None";  // the right arm, the gun hand's
  Spawn("None,W_Pistol_P9,None,W_Rifle_AR556:0,15,0,9:0,2000,0,2100", "9MM=13", limbs);
  ASSERT_TRUE(player->GetComponent<game::HumanoidDamageSys>()->isArmRDetached);
  auto droppedNamed = [this](const std::string& name) -> WeaponType* {
    WeaponType* last = nullptr;  // the newest drop of the name (the store may hold older ones)
    for (auto& d : drops->playerDrops)
      if (d && d->GetCleanName() == name && !d->GetWeaponUser()) last = d.get();
    return last;
  };
  auto expectAtThePlayer = [this](WeaponType* w) {
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetWeaponUser(), nullptr);
    EXPECT_LT(Vector3::Distance(w->transform().position(), player->transform().position()), 2.f);
  };
  // The arm is found missing when the limbs load, after the weapons: the
  // hand check waits for them and drops the rifle.
  WeaponType* rifle = droppedNamed("W_Rifle_AR556");
  expectAtThePlayer(rifle);
  EXPECT_EQ(rifle->remainingBullets, 9);
  EXPECT_EQ(controls->weaponType, 0);
  EXPECT_FALSE(weapons->rifle);
  EXPECT_FALSE(weapons->currentWeaponType);
  EXPECT_EQ(Record(), "None,W_Pistol_P9,None,None:0,15,0,0:0,2000,0,0");

  // Loaded with the arm already known missing, the hand weapon is refused:
  // it is dropped at the player rather than left at the origin.
  weapons->LoadWeapon({"None", "None", "None", "W_Pistol_P9"}, {"0", "0", "0", "4"}, {"0", "0", "0", "900"});
  expectAtThePlayer(droppedNamed("W_Pistol_P9"));
  // Four rounds tell this pistol from the holstered one of the same name, which has 15.
  EXPECT_EQ(droppedNamed("W_Pistol_P9")->remainingBullets, 4);
  EXPECT_EQ(controls->weaponType, 0);
  // The None entries passed to LoadWeapon did not clear the pistol already holstered, so the
  // refused load leaves the record as it was.
  EXPECT_EQ(Record(), "None,W_Pistol_P9,None,None:0,15,0,0:0,2000,0,0");
}

TEST_F(PlayerWeaponsTest, HolsterQueriesAnswerOnlyKindsOneToThree) {
  Spawn("W_Knife_PlasmaEdge,W_Pistol_P9,W_Rifle_AR556,None:0,15,30,0:2000,2000,2400,0");
  // Kinds follow the record's order: 1 knife, 2 pistol, 3 rifle. As a weapon type 0 means an empty
  // hand, and 4 would be the hand's place in the record, so neither names a holster.
  for (int kind : {0, 4, -1}) {
    EXPECT_EQ(weapons->GetHolsterWeapon(kind), nullptr) << kind;
    EXPECT_FALSE(weapons->CheckHolsterHasWeapon(kind)) << kind;
  }
  for (int kind : {1, 2, 3}) EXPECT_TRUE(weapons->CheckHolsterHasWeapon(kind)) << kind;
  // Holstered weapons count here, although the hand is empty.
  EXPECT_TRUE(weapons->HasWeapon());
  EXPECT_EQ(weapons->GetWeaponOnHand(), nullptr);
}

TEST_F(PlayerWeaponsTest, PickUpFromTheWorldArmsItAndTheHandWeaponGoesDown) {
  Spawn("None,None,None,W_Pistol_P9:0,0,0,15:0,0,0,2000");
  WeaponType* first = weapons->pistol.get();
  WeaponType* knife = Loose("W_Knife_PlasmaEdge", {1, 0.1f, 1});
  Pick(knife);
  EXPECT_EQ(knife->transform().parent(), weapons->knifeHandPos.get());
  EXPECT_EQ(knife->GetWeaponUser(), &player->transform());
  EXPECT_EQ(weapons->knife.get(), knife);
  EXPECT_EQ(weapons->currentWeaponType.get(), knife);
  EXPECT_FALSE(weapons->weaponToPick);
  EXPECT_TRUE(weapons->showWeaponInfo);
  // The pistol's holster was free, so it stays in the gun hand.
  EXPECT_EQ(first->transform().parent(), weapons->gunHandPos.get());

  // A second pistol with the holster full: the hand's pistol goes to the world.
  TearDown();
  SetUp();
  Spawn("None,W_Pistol_P9,None,W_Pistol_P9:0,15,0,7:0,2000,0,1500");
  WeaponType* inHand = weapons->GunHandWeapon();
  WeaponType* holstered = weapons->GetHolsterWeapon(2);
  WeaponType* third = Loose("W_Pistol_P9", {0, 0.1f, 1});
  Pick(third);
  EXPECT_EQ(third->transform().parent(), weapons->gunHandPos.get());
  EXPECT_EQ(inHand->GetWeaponUser(), nullptr);
  EXPECT_TRUE(InDropList(inHand));
  EXPECT_EQ(weapons->pistol.get(), third);
  EXPECT_EQ(weapons->holsterPistolTempSwap.get(), holstered);
  // The rounds come from the weapon itself, as this test never sets them. The cast keeps to_string
  // from writing a decimal tail, since a count can be fractional, as in the 0.37 case above.
  EXPECT_EQ(Record(), "None,W_Pistol_P9,None,W_Pistol_P9:0,15,0," + std::to_string(static_cast<int>(third->remainingBullets)) +
                          ":0,2000,0,2000");
}

TEST_F(PlayerWeaponsTest, DisarmHolstersOrDropsBehindWithASpare) {
  Spawn("None,None,None,W_Pistol_P9:0,0,0,15:0,0,0,2000");
  WeaponType* p = weapons->pistol.get();
  // With no spare the holster is free, so the weapon goes there and pistol still refers to it,
  // which lets ArmPistol bring the same one back.
  weapons->DisarmPistol();
  EXPECT_EQ(p->transform().parent(), weapons->pistolHolster.get());
  EXPECT_FALSE(weapons->currentWeaponType);
  weapons->ArmPistol();
  EXPECT_EQ(p->transform().parent(), weapons->gunHandPos.get());
  EXPECT_EQ(weapons->currentWeaponType.get(), p);

  TearDown();
  SetUp();
  Spawn("None,W_Pistol_P9,None,W_Pistol_P9:0,15,0,7:0,2000,0,1500");
  WeaponType* inHand = weapons->GunHandWeapon();
  WeaponType* spare = weapons->holsterPistolTempSwap.get();
  // One unit behind the player, worked out before the drop. The comparison below sets both heights
  // to 0, so only the distance along the ground counts.
  Vector3 behind = player->transform().position() - player->transform().forward();
  weapons->DisarmPistol();
  EXPECT_EQ(inHand->GetWeaponUser(), nullptr);
  EXPECT_LT(Vector3::Distance({inHand->transform().position().x, 0, inHand->transform().position().z},
                              {behind.x, 0, behind.z}),
            1.f);
  EXPECT_EQ(weapons->pistol.get(), spare);
  EXPECT_FALSE(weapons->holsterPistolTempSwap);
}

TEST_F(PlayerWeaponsTest, SwapExchangesHandAndSpareAndSavingMidSwapKeepsBoth) {
  Spawn("None,W_Pistol_P9,None,W_Pistol_P9:0,15,0,7:0,2000,0,1500");
  WeaponType* inHand = weapons->GunHandWeapon();
  WeaponType* spare = weapons->holsterPistolTempSwap.get();
  // The flag must be set before DisarmPistol: with a spare in the holster, a plain disarm drops
  // the hand's pistol behind the player, as the test above shows.
  weapons->isSwapWeapons = true;
  weapons->DisarmPistol();
  // Between the two clip events both sit in the holster and the hand is empty.
  EXPECT_EQ(weapons->pistolHolster->childCount(), 2);
  EXPECT_EQ(weapons->GetWeaponOnHand(), nullptr);
  // The hand is empty, yet the record still lists the pistol with 7 rounds in the hand's place.
  // Written from the parents alone it would lose one of the two, as it has a single pistol holster
  // entry.
  EXPECT_EQ(Record(), "None,W_Pistol_P9,None,W_Pistol_P9:0,15,0,7:0,2000,0,1500");
  // Arming ends the swap: the spare moves to the hand, the two references are exchanged and the
  // flag is cleared. In the record 15 and 7 change places, and 2000 and 1500 with them.
  weapons->ArmPistol();
  EXPECT_EQ(spare->transform().parent(), weapons->gunHandPos.get());
  EXPECT_EQ(inHand->transform().parent(), weapons->pistolHolster.get());
  EXPECT_EQ(weapons->holsterPistolTempSwap.get(), inHand);
  EXPECT_EQ(weapons->pistol.get(), spare);
  EXPECT_FALSE(weapons->isSwapWeapons);
  EXPECT_EQ(Record(), "None,W_Pistol_P9,None,W_Pistol_P9:0,7,0,15:0,1500,0,2000");
}

class PlayerWeaponsRackTest : public PlayerWeaponsTest {
 protected:
  // A rack of `slots` slots, each "Pos<i>" under the rack object.
  game::WeaponStorage* Rack(int slots, bool heavy) {
    GameObject& go = CreateObject("WeaponStorage01");
    go.transform().setPosition({0, 1, 1});
    auto* rack = go.AddComponent<game::WeaponStorage>();
    rack->forHeavyWeapons = heavy;
    rack->initialWeapons = "";
    for (int i = 0; i < slots; ++i) {
      GameObject& slot = CreateObject("Pos" + std::to_string(i), &go.transform());
      rack->positions.emplace_back(&slot.transform());
    }
    // The slots are in place before these frames run, and the wait goes past the second after
    // which a rack fills, so tests meet a settled rack.
    engine->RunSeconds(1.2f);
    return rack;
  }
};

TEST_F(PlayerWeaponsRackTest, StoreMovesTheSpareUpAndAFullOrWrongRackRefuses) {
  Spawn("None,W_Pistol_P9,None,W_Pistol_P9:0,15,0,7:0,2000,0,1500");
  WeaponType* inHand = weapons->GunHandWeapon();
  WeaponType* spare = weapons->holsterPistolTempSwap.get();

  // The same pistol is offered to three racks in turn, so each refusal must leave it in the hand
  // for the next.
  game::WeaponStorage* heavyRack = Rack(2, true);
  weapons->StoreWeapon(heavyRack);
  EXPECT_EQ(inHand->transform().parent(), weapons->gunHandPos.get()) << "a heavy rack takes no pistol";

  // A rack without slots stands for a full one: it has no free position to give.
  game::WeaponStorage* full = Rack(0, false);
  weapons->StoreWeapon(full);
  EXPECT_EQ(inHand->transform().parent(), weapons->gunHandPos.get()) << "a full rack keeps nothing";
  EXPECT_EQ(weapons->pistol.get(), inHand);
  EXPECT_EQ(inHand->GetWeaponUser(), &player->transform());

  game::WeaponStorage* rack = Rack(2, false);
  weapons->StoreWeapon(rack);
  EXPECT_EQ(inHand->transform().parent(), rack->positions[0].get());
  EXPECT_EQ(inHand->GetWeaponUser(), nullptr);
  // The spare becomes pistol but stays holstered, so no weapon is current and the record's hand
  // place is empty.
  EXPECT_EQ(weapons->pistol.get(), spare);
  EXPECT_FALSE(weapons->holsterPistolTempSwap);
  EXPECT_FALSE(weapons->currentWeaponType);
  EXPECT_EQ(Record(), "None,W_Pistol_P9,None,None:0,15,0,0:0,2000,0,0");
}

TEST_F(PlayerWeaponsRackTest, TakingFromARackLeavesTheHandWeaponInItsSlot) {
  Spawn("None,W_Pistol_P9,None,W_Pistol_P9:0,15,0,7:0,2000,0,1500");
  WeaponType* inHand = weapons->GunHandWeapon();
  game::WeaponStorage* rack = Rack(2, false);
  WeaponType* racked = catalogue->GetWeapon("W_Pistol_P9")->GetComponent<WeaponType>();
  // The racked pistol takes the first slot. Picking it frees that slot, which is where the hand's
  // pistol then lands.
  rack->PlaceWeapon(racked);
  Pick(racked);
  EXPECT_EQ(racked->transform().parent(), weapons->gunHandPos.get());
  EXPECT_EQ(inHand->transform().parent(), rack->positions[0].get());
  EXPECT_EQ(inHand->transform().localPosition(), Vector3(0, 0, 0.6f));
  EXPECT_EQ(inHand->GetWeaponUser(), nullptr);
  // Unlike a pickup from the world, the exchange leaves nothing loose, so the pistol must not be
  // listed as a drop.
  EXPECT_FALSE(InDropList(inHand));
}

TEST_F(PlayerWeaponsTest, WeaponTakenAwayClearsItsPlaces) {
  Spawn("None,W_Pistol_P9,None,W_Pistol_P9:0,15,0,7:0,2000,0,1500");
  WeaponType* inHand = weapons->GunHandWeapon();
  WeaponType* spare = weapons->holsterPistolTempSwap.get();
  // Detached first, as if something had already taken the weapon; the call that follows then has
  // to clear the hand and move the spare up.
  inHand->transform().SetParent(nullptr);
  weapons->WeaponIsRemovedReciecer(inHand);
  EXPECT_FALSE(weapons->currentWeaponType);
  EXPECT_EQ(controls->weaponType, 0);
  EXPECT_EQ(weapons->pistol.get(), spare);
  EXPECT_FALSE(weapons->holsterPistolTempSwap);
}

}  // namespace player_weapons_testing
