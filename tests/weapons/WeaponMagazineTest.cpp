// Magazine, wear and refusals: what one shot spends and when a weapon refuses.
#include "interaction/ObjectTypeScript.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponFixture.h"

namespace weapons_test {
namespace {

// Checks what a shot costs in bullets and wear, and which conditions stop a shot. The magazine
// arithmetic is tried alone first, then through real shots that step the engine between them.
// Refusals and mounted guns are checked by comparing bullets and life before and after firing.
// Where a test loops over cases, it destroys the holder and runs a frame so that the next case
// starts with fresh objects.
class WeaponMagazineTest : public WeaponTest {
 protected:
  // Fires `shots` single shots, letting the interval run out between them.
  void FireSingles(WeaponType& w, int shots, Vector3 aim) {
    // The interval is cut to 0.01 s so that the two frames after each shot outlast it. Otherwise
    // the next shot could be refused for coming too soon.
    w.shootInterval = 0.01f;
    for (int i = 0; i < shots; ++i) {
      w.ShootGun(aim);
      engine.RunFrames(2);
    }
  }
};

TEST_F(WeaponMagazineTest, OneShotTakesItsBulletsFromTheMagazineNeverBelowZero) {
  struct Case {
    float remaining;
    int perShot;
    bool plasma;
    float expected;
  };
  // A plain gun loses perShot whole bullets, and a plasma gun loses perShot hundredths of its
  // charge: 0.93 - 0.07 = 0.86. Where the shot costs more than is left, as with 2 - 3 or 0.02 -
  // 0.07, the result stops at 0.
  for (Case c : {Case{30, 1, false, 29}, Case{2, 3, false, 0}, Case{1, 7, true, 0.93f},
                 Case{0.93f, 7, true, 0.86f}, Case{0.02f, 7, true, 0}, Case{0.07f, 7, true, 0},
                 Case{0.5f, 1, true, 0.49f}}) {
    SCOPED_TRACE(c.remaining);
    EXPECT_FLOAT_EQ(WeaponType::MagazineAfterShot(c.remaining, c.perShot, c.plasma), c.expected);
  }
}

TEST_F(WeaponMagazineTest, APlasmaRifleReadsPointNineThreeAfterOneShotAndZeroAfterTheFifteenth) {
  GameObject& shooter = Holder("Shooter", {0, 0, 0});
  WeaponType& w = Weapon("W_Rifle_PlasmaLance", shooter);
  ASSERT_TRUE(w.isPlasma);
  ASSERT_EQ(w.bulletsPerShot, 7);
  EXPECT_FLOAT_EQ(w.remainingBullets, 1);
  Vector3 aim{0, 1.2f, 30};

  FireSingles(w, 1, aim);
  EXPECT_FLOAT_EQ(w.remainingBullets, 0.93f);
  FireSingles(w, 13, aim);
  // Fourteen shots have now taken 14 * 0.07 = 0.98 of the charge. The remaining 0.02 is less than
  // one shot costs, yet the fifteenth shot still fires and leaves exactly 0.
  EXPECT_FLOAT_EQ(w.remainingBullets, 0.02f);
  FireSingles(w, 1, aim);
  EXPECT_EQ(w.remainingBullets, 0.0f);
  EXPECT_FALSE(w.ShootGun(aim));
}

TEST_F(WeaponMagazineTest, AWornOutEmptyLooseOrInactiveWeaponRefusesAndChangesNothing) {
  enum Fault { WornOut, Empty, NoHolder, Inactive };
  for (Fault f : {WornOut, Empty, NoHolder, Inactive}) {
    SCOPED_TRACE(f);
    GameObject& shooter = Holder("Shooter", {0, 0, 0});
    WeaponType& w = Weapon("W_Rifle_AR556", shooter);
    A_HitCollissions* life = w.weaponLife.get();
    ASSERT_NE(life, nullptr);
    if (f == WornOut) life->lifeValue = 0;
    if (f == Empty) w.remainingBullets = 0;
    if (f == NoHolder) w.SetWeaponUser(nullptr);
    if (f == Inactive) w.gameObject().SetActive(false);
    // Read after the fault is applied, so the Empty case compares with 0 and the WornOut case with
    // a life of 0.
    float bullets = w.remainingBullets;
    int wear = life->lifeValue;

    EXPECT_FALSE(w.ShootGun({0, 1.2f, 30}));
    EXPECT_FALSE(w.ShootGunAuto({0, 1.2f, 30}));
    // A refused shot must not set the single-shot hold either.
    EXPECT_FALSE(w.singleShotHold);
    EXPECT_EQ(w.remainingBullets, bullets);
    EXPECT_EQ(life->lifeValue, wear);
    // Frames run before the search, so that a bullet appearing only on a later step would be found
    // too.
    engine.RunFrames(2);
    EXPECT_EQ(GameObject::Find("Bullet_Rifle"), nullptr);
    Destroy(shooter);
    engine.RunFrames(1);
  }
}

TEST_F(WeaponMagazineTest, AMountedGunSpendsNoBulletsAndWearsTwice) {
  struct Case {
    const char* holder;
    bool mounted;
  };
  // The holder's name decides whether the gun counts as mounted, so the name has to be in place
  // before the weapon gets its user.
  for (Case c : {Case{"VEH_Buggy_Turret", true}, Case{"DRONE_Scout", true}, Case{"RobotWeapons", false}}) {
    SCOPED_TRACE(c.holder);
    GameObject& holder = Holder(c.holder, {0, 0, 0});
    WeaponType& w = Weapon("W_Rifle_AR556", holder);
    EXPECT_EQ(w.isMounted, c.mounted);
    int life = w.GetWeaponLife();
    float bullets = w.remainingBullets;

    ASSERT_TRUE(w.ShootGun({0, 1.2f, 30}));
    EXPECT_EQ(w.GetWeaponLife(), life - (c.mounted ? 2 : 1));  // 1 wear a shot
    EXPECT_EQ(w.remainingBullets, c.mounted ? bullets : bullets - 1);
    // Ten frames let the interval pass, so the automatic shot is not held back by the single one.
    engine.RunFrames(10);
    ASSERT_TRUE(w.ShootGunAuto({0, 1.2f, 30}));
    // Totals since the start: two shots cost a mounted gun 2 * 2 = 4 life and no bullets, and a
    // hand-held one 2 life and 2 bullets.
    EXPECT_EQ(w.GetWeaponLife(), life - (c.mounted ? 4 : 2));
    EXPECT_EQ(w.remainingBullets, c.mounted ? bullets : bullets - 2);
    Destroy(holder);
    engine.RunFrames(1);
  }
}

TEST_F(WeaponMagazineTest, AGunReadsItsDescriptionButABladeDoesNot) {
  GameObject& holder = Holder("Holder", {0, 0, 0});
  WeaponType& heavy = Weapon("W_Rifle_HeavyMinigun", holder);
  EXPECT_TRUE(heavy.IsHeavyWeapon());
  EXPECT_EQ(heavy.GetWeaponTypeAI(), game::WeaponKind::Heavy);
  EXPECT_EQ(heavy.GetAmmoType(), "762M");
  WeaponType& rifle = Weapon("W_Rifle_AR556", holder);
  EXPECT_FALSE(rifle.IsHeavyWeapon());
  EXPECT_EQ(rifle.GetWeaponTypeAI(), game::WeaponKind::Rifle);
  EXPECT_EQ(rifle.GetAmmoType(), "556M");
  EXPECT_FLOAT_EQ(rifle.ScopeFOV(), 14);

  // The same words on a blade set nothing.
  for (game::WeaponKind kind : {game::WeaponKind::Blade, game::WeaponKind::Pistol}) {
    GameObject& go = engine.CreateObject(kind == game::WeaponKind::Blade ? "W_Knife_Words" : "W_Pistol_Words");
    // The object stays inactive while its parts are added, so the description and the kind are
    // both set before the weapon wakes and reads them.
    go.SetActive(false);
    go.AddComponent<game::ObjectTypeScript>()->description = "9MM/Heavy Cannon Silencer Stun";
    go.AddComponent<WeaponType>()->weaponType = kind;
    go.SetActive(true);
    auto* w = go.GetComponent<WeaponType>();
    bool flagged = kind != game::WeaponKind::Blade;
    EXPECT_EQ(w->isHeavyWeapon, flagged);
    EXPECT_EQ(w->isCanonType, flagged);
    EXPECT_EQ(w->isSilent, flagged);
    EXPECT_EQ(w->isStunType, flagged);
  }
}

}  // namespace
}  // namespace weapons_test
