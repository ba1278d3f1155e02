// The self-firing test rig: one shot per request for single-shot weapons,
// automatic fire while shooting, charging first, reload or dry click on empty.
#include "weapons/WeaponFixture.h"
#include "weapons/WeaponTesting.h"

namespace weapons_test {
namespace {

using game::WeaponTesting;

class WeaponTestingTest : public WeaponTest {
 protected:
  // Puts the weapon under a stand, adds the rig to the weapon's own object and fills in its
  // settings before the first frame. The tests take testWeapon from the rig after that frame, so a
  // new setting belongs above RunFrames.
  WeaponTesting& Rig(const std::string& weapon, bool autoReload) {
    GameObject& stand = Holder("RigStand", {0, 0, 0});
    GameObject* go = InstantiateTemplate(weapon, &stand.transform());
    auto* rig = go->AddComponent<WeaponTesting>();
    rig->weaponUser = &stand.transform();
    rig->autoReload = autoReload;
    engine.RunFrames(1);
    return *rig;
  }
};

TEST_F(WeaponTestingTest, ASingleShotWeaponFiresOncePerRequest) {
  WeaponTesting& rig = Rig("W_Pistol_P9", false);
  WeaponType& w = *rig.testWeapon;
  // The rig must have passed its own user on to the weapon, as nothing in the test does so.
  ASSERT_EQ(w.GetWeaponUser(), rig.weaponUser.get());
  rig.StartShooting(true);
  // Two seconds hold several firing intervals of this pistol, so a rig that kept firing would show
  // more than one bullet missing.
  engine.RunSeconds(2);
  EXPECT_EQ(w.remainingBullets, w.magCapacity - 1);
  // The request ends by itself and the trigger is reset, which is what lets the second request
  // below fire again.
  EXPECT_FALSE(rig.IsShooting());
  EXPECT_TRUE(w.GetResetTrigger());

  rig.StartShooting(true);
  engine.RunSeconds(1);
  EXPECT_EQ(w.remainingBullets, w.magCapacity - 2);
}

TEST_F(WeaponTestingTest, WithAutoReloadTheRigEmptiesTheMagazineAndReloadsWithoutADryClick) {
  WeaponTesting& rig = Rig("W_Rifle_AR556", true);
  WeaponType& w = *rig.testWeapon;
  AudioSystem::current().clearPlays();
  rig.StartShooting(true);
  engine.RunSeconds(4.5f);  // 30 shots 0.1 s apart in physics steps, then the refused one

  EXPECT_TRUE(rig.IsShooting());
  EXPECT_EQ(Plays("Weapon_DryClick"), 0);
  EXPECT_GE(Plays("Weapon_Reload"), 1);
  // At about 0.1 s a shot, 30 rounds are gone well within the 4.5 s, so bullets left at the end
  // come from a reload.
  EXPECT_GT(w.remainingBullets, 0);
}

TEST_F(WeaponTestingTest, WithoutAutoReloadAnEmptyAutomaticClicksOncePerPull) {
  WeaponTesting& rig = Rig("W_Rifle_AR556", false);
  WeaponType& w = *rig.testWeapon;
  w.remainingBullets = 0;
  AudioSystem::current().clearPlays();
  rig.StartShooting(true);
  engine.RunSeconds(1);
  // The request stays on for a whole second, yet the click must not repeat while it is held.
  EXPECT_EQ(Plays("Weapon_DryClick"), 1);

  rig.StartShooting(false);
  // The rig needs a few frames with the request off to notice the release; otherwise both requests
  // would look like one long pull.
  engine.RunFrames(3);
  rig.StartShooting(true);
  engine.RunSeconds(1);
  EXPECT_EQ(Plays("Weapon_DryClick"), 2);
  EXPECT_EQ(Plays("Weapon_Reload"), 0);
}

TEST_F(WeaponTestingTest, APlasmaRifleChargesBeforeItsShot) {
  WeaponTesting& rig = Rig("W_Rifle_PlasmaLance", false);  // 0.6 s of charge
  WeaponType& w = *rig.testWeapon;
  rig.StartShooting(true);
  engine.RunSeconds(0.5f);
  // At 0.5 s the 0.6 s charge is still running: the counter has passed 0.4 and the magazine is
  // untouched.
  EXPECT_FLOAT_EQ(w.remainingBullets, 1);
  EXPECT_GT(w.chargingTimeCount, 0.4f);
  engine.RunSeconds(0.5f);
  // At 1 s the charge is complete and one shot has cost 0.07 of the magazine, so 1 becomes 0.93.
  EXPECT_FLOAT_EQ(w.remainingBullets, 0.93f);
  engine.RunFrames(5);
  EXPECT_EQ(w.chargingTimeCount, 0);  // released and reset after the one shot
}

}  // namespace
}  // namespace weapons_test
