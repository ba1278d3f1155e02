// Reloading from the carry ledger, the HUD texts, the info panel colour and
// a weapon leaving in the middle of a reload.
#include "player/weapons/PlayerWeaponsRig.h"

#include "body/A_HitCollissions.h"
#include "platform/core/Transform.h"
#include "weapons/WeaponStorage.h"

namespace player_weapons_testing {

using namespace platform;

class PlayerWeaponsFiringTest : public PlayerWeaponsRig {
 protected:
  void Reload() {
    // Raised before each call, so that a flag left down by an earlier reload cannot decide the
    // result.
    weapons->isReadyToReload = true;
    weapons->ReloadGun();
  }
};

TEST_F(PlayerWeaponsFiringTest, ReloadTakesAFullMagazinesWorthFromTheCarry) {
  struct Case {
    const char* what;
    const char* ammo;
    int before;
    float after;     // magazine after the hold
    int carried;     // 9MM carried after
    bool loads;      // the reload animation runs (1.5 s hold), else the cock sound and 0.8 s
  };
  // The magazine holds 15. A load replaces its content and does not top it up: with 3 in it and
  // 100 carried, 15 are taken and not 12, which leaves 85. With 5 carried, the 10 old rounds give
  // way to those 5. Without matching ammo, or with a full magazine, neither count changes.
  const std::vector<Case> cases = {
      {"short carry: the old bullets are lost", "9MM=5", 10, 5, 0, true},
      {"plenty carried", "9MM=100", 3, 15, 85, true},
      {"nothing carried", "357M=7", 10, 10, 0, false},
      {"a full magazine", "9MM=100", 15, 15, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is set up once per test, so each case renews it by hand to get a fresh engine,
    // player and ledger.
    TearDown();
    SetUp();
    Spawn("None,None,None,W_Pistol_P9:0,0,0," + std::to_string(c.before) + ":0,0,0,2000", c.ammo);
    WeaponType* p = weapons->currentWeaponType.get();
    ASSERT_NE(p, nullptr);
    Reload();
    EXPECT_TRUE(weapons->isReloading);
    EXPECT_EQ(weapons->ammoCountBeforeReload, c.before);
    // The ledger is charged as the reload starts, before any time has run.
    EXPECT_EQ(inventory->carryAmmo.GetStoredAmmo("9MM"), c.carried);
    // 0.9 s lies between the two holds, so it tells them apart; the next 0.7 s brings the total to
    // 1.6 s, past the longer one.
    engine->RunSeconds(0.9f);
    EXPECT_EQ(weapons->isReloading, c.loads) << "0.8 s hold without a load, 1.5 s with one";
    engine->RunSeconds(0.7f);
    EXPECT_FALSE(weapons->isReloading);
    EXPECT_EQ(p->remainingBullets, c.after);
  }
}

TEST_F(PlayerWeaponsFiringTest, AWeaponLeavingMidReloadFreesReloading) {
  Spawn("None,None,None,W_Pistol_P9:0,0,0,10:0,0,0,2000", "9MM=50");
  WeaponType* p = weapons->currentWeaponType.get();
  Reload();
  ASSERT_TRUE(weapons->isReloading);
  // Taken away (a dismember hit drops it): the handler hears of it.
  p->transform().SetParent(nullptr);
  weapons->WeaponIsRemovedReciecer(p);
  EXPECT_FALSE(weapons->isReloading);
  // Longer than the 1.5 s hold, so whatever is left of the first reload has run out before the
  // next begins.
  engine->RunSeconds(2);
  // Another pistol can be reloaded again.
  WeaponType* next = Loose("W_Pistol_P9", {0, 0.1f, 1});
  // Below the 15 of a full magazine, and 35 rounds are still carried, so this reload has something
  // to load.
  next->remainingBullets = 2;
  weapons->weaponToPick = next;
  weapons->PickWeapon();
  Reload();
  EXPECT_TRUE(weapons->isReloading);
}

TEST_F(PlayerWeaponsFiringTest, HudTexts) {
  Spawn("None,None,W_Rifle_PlasmaLance,W_Pistol_P9:0,0,0.37,15:0,0,2400,2000", "9MM=20,PlasmaPack=3");
  WeaponType* pistol = weapons->pistol.get();
  WeaponType* plasma = weapons->rifle.get();
  // The plasma rifle keeps its charge as a fraction, so 0.37 is shown as 37%, with the 3 packs
  // carried below it.
  EXPECT_EQ(PlayerWeapons::AmmoStatusText(*plasma, plasma->remainingBullets, 3), "37%\n3");
  EXPECT_EQ(PlayerWeapons::AmmoStatusText(*pistol, 12, 20), "12\n20");
  EXPECT_EQ(PlayerWeapons::WeaponInfoText(*pistol), "P9 Sidearm\nAmmo: 9MM (15/15)\nLife: 2000/2000");
  EXPECT_EQ(PlayerWeapons::WeaponInfoText(*plasma), "Plasma Lance PX-7\nAmmo: PlasmaPack (37%)\nLife: 2400/2400");
  pistol->remainingBullets = 7.5f;
  // The slot total drops the fraction: 7.5 + 20 = 27.5 is shown as 27, while the ammo status keeps
  // the 7.5.
  EXPECT_EQ(PlayerWeapons::SlotTotalText(*pistol, 20), "27");

  weapons->ShowAmmoStatus();
  EXPECT_EQ(weapons->ammoStatusText, "7.5\n20");
  EXPECT_EQ(weapons->ammoStatusColor, Color(0, 1, 0, 1));
  // The colour follows the magazine alone: it turns red at 0 although 20 rounds are still carried.
  pistol->remainingBullets = 0;
  weapons->ShowAmmoStatus();
  EXPECT_EQ(weapons->ammoStatusColor, Color(1, 0, 0, 1));
}

TEST_F(PlayerWeaponsFiringTest, InfoPanelTurnsRedWhenWornAndBackWhenSound) {
  // The pistol has 150 of 2000 life left, which is low enough for red.
  Spawn("None,None,None,W_Pistol_P9:0,0,0,15:0,0,0,150");
  weapons->showWeaponInfo = true;
  controls->moveSpeed = 0;
  controls->isAiming = false;
  weapons->ShowCurrentWeaponInfo();
  EXPECT_TRUE(weapons->weaponInfoShown);
  EXPECT_EQ(weapons->weaponInfoColor, Color(1, 0, 0, 1));
  WeaponType* sound = Loose("W_Pistol_P9", {0, 0.1f, 1});
  weapons->weaponToPick = sound;
  weapons->PickWeapon();
  weapons->ShowCurrentWeaponInfo();
  // The loose pistol's bullet count is not set by the test, so the expected text is built from the
  // weapon itself.
  EXPECT_EQ(weapons->weaponInfoText, "P9 Sidearm\nAmmo: 9MM (" + std::to_string(static_cast<int>(sound->remainingBullets)) +
                                         "/15)\nLife: 2000/2000");
  EXPECT_NE(weapons->weaponInfoColor, Color(1, 0, 0, 1));
  // Moving faster than 1 puts the panel away until asked for again.
  controls->moveSpeed = 4;
  weapons->ShowCurrentWeaponInfo();
  EXPECT_FALSE(weapons->weaponInfoShown);
  // Standing still again does not bring the panel back by itself.
  controls->moveSpeed = 0;
  weapons->ShowCurrentWeaponInfo();
  EXPECT_FALSE(weapons->weaponInfoShown);
}

}  // namespace player_weapons_testing
