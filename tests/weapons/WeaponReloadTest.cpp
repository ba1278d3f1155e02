// Reloading: the magazine falls away from a hand-held gun and is put back; a
// mounted gun is filled for free and its magazine returns hidden; mount recoil.
#include "platform/physics/Rigidbody.h"
#include "weapons/WeaponFixture.h"

namespace weapons_test {
namespace {

// Checks what happens to the bullets, the magazine object and the gun's position when a gun is
// reloaded or fired from a mount. A hand-held reload drops the magazine as a physics body, and a
// separate call puts it back. A mounted reload does both by itself over time. The recoil test
// reads the kicked position first and then the easing back.
class WeaponReloadTest : public WeaponTest {};

TEST_F(WeaponReloadTest, AReloadDiscardsWhatWasLeftAndDropsTheMagazine) {
  GameObject& holder = Holder("Hands", {0, 0, 0});
  WeaponType& w = Weapon("W_Rifle_AR556", holder);
  Transform* mag = w.magazine.get();
  ASSERT_NE(mag, nullptr);
  // The 7 bullets left are lost and not added: the magazine ends at 30, not 37.
  w.remainingBullets = 7;
  // Cleared after the set-up, so the count of 1 below covers the reload alone.
  AudioSystem::current().clearPlays();

  w.ReloadGun(30);
  EXPECT_EQ(w.remainingBullets, 30);
  EXPECT_EQ(Plays("Weapon_Reload"), 1);
  EXPECT_EQ(mag->parent(), nullptr);
  auto* rb = mag->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FLOAT_EQ(rb->drag(), 3);
  engine.RunSeconds(0.5f);
  EXPECT_LT(mag->position().y, 1.0f);  // falling

  w.ResetMagazine();
  // A frame runs so that the removal of the rigidbody has taken effect before it is looked for.
  engine.RunFrames(1);
  EXPECT_EQ(mag->parent(), &w.transform());
  EXPECT_EQ(mag->localPosition(), w.magOrigPos);
  EXPECT_EQ(mag->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(WeaponReloadTest, AMountedGunIsFilledAndItsMagazineComesBackHidden) {
  GameObject& mount = Holder("VEH_Buggy_Turret", {0, 0, 0});
  WeaponType& w = Weapon("W_Rifle_AR556", mount);
  Transform* mag = w.magazine.get();
  EXPECT_FALSE(mag->gameObject().activeSelf());  // a mount hides it
  w.remainingBullets = 3;

  w.ReloadMountedGun();
  EXPECT_TRUE(Log::Contains("... ReloadMountedGun"));
  EXPECT_EQ(w.remainingBullets, w.magCapacity);
  // No reset is called here. The mounted reload returns the magazine by itself within this time
  // and hides it again.
  engine.RunSeconds(1.2f);
  EXPECT_EQ(mag->parent(), &w.transform());
  EXPECT_EQ(mag->localPosition(), w.magOrigPos);
  EXPECT_FALSE(mag->gameObject().activeSelf());
  EXPECT_EQ(mag->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(WeaponReloadTest, AMountedGunRecoilsOnItsMountAndEasesBack) {
  GameObject& mount = Holder("DRONE_Gun", {0, 0, 0});
  WeaponType& w = Weapon("W_Pistol_P9", mount);
  Vector3 origin = w.gunOrigPos;

  ASSERT_TRUE(w.ShootGun({0, 1.2f, 30}));
  // The shake value scales the whole shifted position and not just the offset. An origin of (0,
  // 1.2, 0) would give (0, 1.1, -0.25) times that value.
  Vector3 recoil = (origin - Vector3(0, 0.1f, 0.25f)) * w.camShakeValue;
  EXPECT_NEAR(Vector3::Distance(w.gunShakePos, recoil), 0, 1e-4f);
  w.SetShootOnceTrigger(false);
  for (int i = 0; i < 5; ++i) {
    // This getter also moves the gun: each call eases it one step, so it is called once a frame,
    // as repeated polling would do.
    w.GetShootOnceTrigger();  // eases toward the recoil position
    engine.RunFrames(1);
  }
  Vector3 kicked = w.transform().localPosition();
  EXPECT_LT(Vector3::Distance(kicked, recoil), Vector3::Distance(origin, recoil));
  engine.RunSeconds(0.45f);  // one easing step back after 0.4 s
  // Only progress is required: after a single step the gun must be nearer its origin but need not
  // have reached it.
  EXPECT_LT(Vector3::Distance(w.transform().localPosition(), origin), Vector3::Distance(kicked, origin));
}

}  // namespace
}  // namespace weapons_test
