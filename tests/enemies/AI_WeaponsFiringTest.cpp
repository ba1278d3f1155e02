// A robot's gun: accuracy, aim error and lead, reloads from the carry,
// rationed bursts, the moving-target rule, the starting weapon, the posture
// and the ammunition a robot counts as a full carry.
#include <cmath>

#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "enemies/AI_Weapons.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "weapons/WeaponFixture.h"
#include "weapons/WeaponsCollection.h"

namespace weapons_test {
namespace {

using game::AI_Weapons;
using game::WeaponKind;

// Fixture for the tests below. SetUp fills the weapon catalogue and builds a robot with hands, a
// holster, a LifeSys and a limb manager. Each test then arms the robot through Arm or works on the
// AmmoConservation rules alone. The raw pointers stay valid only as long as the engine keeps the
// robot.
class AI_WeaponsFiringTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    GameObject& store = engine.CreateObject("0A_WeaponsCollection");
    auto* catalogue = store.AddComponent<game::WeaponsCollection>();
    catalogue->knivesPrefab = {"W_Knife_PlasmaEdge"};
    catalogue->pistolPrefabs = {"W_Pistol_P9"};
    catalogue->riflePrefabs = {"W_Rifle_AR556", "W_Rifle_HeavyMinigun"};
    robot = &engine.CreateObject("Robot");
    robot->setLayer(9);
    life = robot->AddComponent<game::LifeSys>();
    limbs = robot->AddComponent<game::LimbsPartManager>();
    weapons = robot->AddComponent<AI_Weapons>();
    weapons->startingWeapon = "";
    weapons->gunHandPos = &engine.CreateObject("GunHand", &robot->transform()).transform();
    weapons->knifeHandPos = &engine.CreateObject("KnifeHand", &robot->transform()).transform();
    weapons->rifleHolster = &engine.CreateObject("RifleHolster", &robot->transform()).transform();
    // The hands and the holster are assigned before this frame, so whatever runs in it already
    // finds them.
    engine.Frame();
  }
  // Loads a template through LoadInitialWeapon and hands back the weapon the robot then holds. The
  // name has to be one that SetUp put into the catalogue.
  WeaponType& Arm(const std::string& name) {
    weapons->LoadInitialWeapon(name, true);
    WeaponType* w = weapons->currentWeaponType.get();
    EXPECT_NE(w, nullptr) << name;
    return *w;
  }
  GameObject* robot = nullptr;
  game::LifeSys* life = nullptr;
  game::LimbsPartManager* limbs = nullptr;
  AI_Weapons* weapons = nullptr;
};

// The scope bonus comes before the clamp: the AR556 at 0.9 would reach 0.9 + 0.2 = 1.1 and is held
// at 0.98. The absorber acts as a floor of 0.86, so 0.2 rises to it while 0.7 + 0.2 = 0.9 is
// already above and stays.
TEST_F(AI_WeaponsFiringTest, AccuracyAddsTheScopeAndTheRecoilAbsorberAndIsClamped) {
  struct Case {
    const char* what;
    const char* gun;  // nullptr: unarmed
    float base;
    bool absorber;
    float expected;
  } cases[] = {{"unarmed: the base, unclamped", nullptr, 0.01f, false, 0.01f},
               {"no scope: clamped up to 0.1", "W_Pistol_P9", 0.01f, false, 0.1f},
               {"short scope adds 0.2", "W_Rifle_AR556", 0.3f, false, 0.5f},
               {"clamped down to 0.98", "W_Rifle_AR556", 0.9f, false, 0.98f},
               {"the recoil absorber lifts to 0.86", "W_Pistol_P9", 0.2f, true, 0.86f},
               {"the absorber never lowers", "W_Rifle_AR556", 0.7f, true, 0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    weapons->currentWeaponType = c.gun ? &Arm(c.gun) : nullptr;
    weapons->gunAccuracyFactor = c.base;
    limbs->abilityManager.comboAbilities.sp_RecoilAbsorb = c.absorber;
    EXPECT_NEAR(weapons->GetExtGunAccuracyFactor(), c.expected, 1e-5f);
    // The gun is destroyed, the reference cleared and a frame run, so that the next case starts
    // with an empty hand.
    if (WeaponType* w = weapons->currentWeaponType.get()) Destroy(w->gameObject());
    weapons->currentWeaponType = nullptr;
    engine.Frame();
  }
}

// The aim point is the target plus a random error that shrinks with range
// and vanishes at the extended shooting distance; its depth is never touched.
TEST_F(AI_WeaponsFiringTest, TheAimErrorShrinksWithRangeAndVanishesAtTheShootingDistance) {
  WeaponType& pistol = Arm("W_Pistol_P9");  // no scope: reach 17
  weapons->gunAccuracyFactor = 0.5f;
  // With this off, the aim point checked below consists of the target and the random error alone,
  // although the target jumps between the ranges.
  weapons->conserveAmmo.targetSpeedCompensation = false;
  GameObject& target = engine.CreateObject("Target");
  for (float range : {1.f, 8.5f, 17.f}) {
    SCOPED_TRACE(range);
    target.transform().setPosition(Vector3(0, 0, range));
    // The generator is seeded twice with the same value: once to draw the expected errors here,
    // once for the shot itself. The four draws must keep the order the shot uses, x spread, x
    // shake, y spread, y shake. A further draw ahead of them in the shot would shift all the
    // expected values.
    Random::InitState(11);
    const float s = pistol.camShakeValue;
    const float a = Random::Range(-0.6f, 0.6f), b = Random::Range(-s, s);
    const float c = Random::Range(-0.6f, 0.6f), e = Random::Range(-s, s);
    Random::InitState(11);
    weapons->ShootGunRaycast(&target.transform());
    // The error scale falls linearly to zero at reach 17. With the factor 0.5 it is 16/17 * 0.5,
    // about 0.47, at range 1, then 0.25 at 8.5 and 0 at 17.
    const float k = (17 - range) / 17 * 0.5f;
    EXPECT_NEAR(weapons->oldTargetPosition.x, k * (a + b), 1e-5f);
    EXPECT_NEAR(weapons->oldTargetPosition.y, k * (c + e), 1e-5f);
    EXPECT_FLOAT_EQ(weapons->oldTargetPosition.z, range);
  }
}

// A carry of 50 fills the magazine with 30 and leaves 20, while a carry of 10 goes in whole. An
// empty carry loads nothing but still starts the reload.
TEST_F(AI_WeaponsFiringTest, AReloadMovesAtMostOneMagazineFromTheCarry) {
  struct Case {
    int carry;
    float magazine;
    int carryLeft;
  } cases[] = {{10, 10, 0}, {50, 30, 20}, {30, 30, 0}, {0, 0, 0}};
  WeaponType& rifle = Arm("W_Rifle_AR556");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carry);
    // The magazine starts empty, so what it holds afterwards is exactly what left the carry.
    rifle.remainingBullets = 0;
    weapons->carryAmmo = c.carry;
    weapons->ReloadGun();
    EXPECT_FLOAT_EQ(rifle.remainingBullets, c.magazine);
    EXPECT_EQ(weapons->carryAmmo, c.carryLeft);
    EXPECT_TRUE(weapons->isReloading);
    // A marker value: had the second call moved any rounds, the carry would no longer be 99.
    weapons->carryAmmo = 99;
    weapons->ReloadGun();  // ignored while the reload runs
    EXPECT_EQ(weapons->carryAmmo, 99);
    // Running past the 0.7 s also matters for the next case, whose ReloadGun would be ignored if
    // this reload were still going.
    engine.RunSeconds(0.75f);
    EXPECT_FALSE(weapons->isReloading) << "a reload lasts 0.7 s";
  }
}

// The brain takes the false as out of ammunition and stops calling.
TEST_F(AI_WeaponsFiringTest, AnEmptyMagazineAndCarryAnswerFalseWithADryClick) {
  WeaponType& rifle = Arm("W_Rifle_AR556");
  rifle.remainingBullets = 0;
  weapons->carryAmmo = 0;
  GameObject& target = engine.CreateObject("Target");
  target.transform().setPosition(Vector3(0, 0, 5));
  // Earlier sounds are cleared so that the count of one belongs to this trigger pull.
  AudioSystem::current().clearPlays();
  EXPECT_FALSE(weapons->ShootGunRaycast(&target.transform()));
  EXPECT_EQ(Plays(rifle.emptyClickSound), 1);
  // A single round is enough for a true answer, even with the carry still at zero.
  rifle.remainingBullets = 1;
  EXPECT_TRUE(weapons->ShootGunRaycast(&target.transform()));
}

// Without a brain every ray misses: the held trigger still spins the barrels
// up, but not while a reload holds fire.
TEST_F(AI_WeaponsFiringTest, AHeavyGunSpinsUpThroughStepsWhoseRayFindsNothing) {
  WeaponType& minigun = Arm("W_Rifle_HeavyMinigun");
  // The count is compared with 40 frames of charging below, so the gun needs a charging time that
  // outlasts them.
  ASSERT_GT(minigun.chargingTime, 1.f);
  minigun.remainingBullets = 50;
  GameObject& target = engine.CreateObject("Target");
  target.transform().setPosition(Vector3(0, 0, 5));
  for (bool reloading : {false, true}) {
    SCOPED_TRACE(reloading);
    // Clears the charge left by the pass before. Without it the reloading pass could not expect a
    // count of zero.
    weapons->ShootReset();
    weapons->isReloading = reloading;
    for (int i = 0; i < 40; ++i) {
      engine.Frame();
      // The answer stays true during a reload as well, because false is kept for having no
      // ammunition.
      EXPECT_TRUE(weapons->ShootGunRaycast(&target.transform()));
    }
    if (reloading) EXPECT_EQ(minigun.chargingTimeCount, 0);
    else EXPECT_NEAR(minigun.chargingTimeCount, 40 * Time::deltaTime(), 1e-3f);
    EXPECT_FLOAT_EQ(minigun.remainingBullets, 50) << "no shot leaves";
  }
}

// One cycle is 1 s of fire and 2 s of pause. The 150 steps of 0.02 s cover it once, giving about
// 50 firing and 100 holding steps, with a tolerance of 2 for the steps at the switches.
TEST_F(AI_WeaponsFiringTest, TimedShootingFiresInBurstsBeyondTheFullShotDistance) {
  AI_Weapons::AmmoConservation rationing;
  rationing.enableTimedShooting = true;
  rationing.shootTime = 1;
  rationing.pauseTime = 2;
  const float step = 0.02f;
  int firing = 0, holding = 0;
  for (int i = 0; i < 150; ++i) (rationing.IsReadyToShoot(15, step) ? firing : holding)++;  // 3 s
  EXPECT_NEAR(firing, 50, 2) << "1 s of fire";
  EXPECT_NEAR(holding, 100, 2) << "2 s of pause";
  // Distance 10 itself still counts as close. Another 3 s of calls would run into a pause if the
  // distance did not lift it.
  for (int i = 0; i < 150; ++i) EXPECT_TRUE(rationing.IsReadyToShoot(10, step)) << "no pause within 10";
  AI_Weapons::AmmoConservation defaults;
  EXPECT_TRUE(defaults.IsReadyToShoot(9, step));
  EXPECT_FALSE(defaults.IsReadyToShoot(11, step)) << "with the defaults a rationing robot fires only inside 10";
}

// The rule compares the target's position with the one seen at the previous check, so the order of
// the calls matters. A refused check records the new position too, which is why the same spot
// passes right after.
TEST_F(AI_WeaponsFiringTest, AFastTargetDrawsNoFire) {
  AI_Weapons::AmmoConservation rule;
  GameObject& target = engine.CreateObject("Target");
  target.transform().setPosition(Vector3(30, 0, 0));
  // There is no earlier position yet, so the 30 units from the origin must not be taken for
  // movement.
  EXPECT_TRUE(rule.ShootMovingTarget(&target.transform())) << "the first check, far from the origin";
  target.transform().setPosition(Vector3(0, 0, 0));
  EXPECT_TRUE(rule.ShootMovingTarget(&target.transform()) == false);
  EXPECT_TRUE(rule.ShootMovingTarget(&target.transform()));
  target.transform().setPosition(Vector3(0, 0, 0.15f));
  EXPECT_TRUE(rule.ShootMovingTarget(&target.transform())) << "0.15 per check is slow enough";
  // The step from 0.15 to 0.4 is 0.25 in one check, which is too fast.
  target.transform().setPosition(Vector3(0, 0, 0.4f));
  // Set to a value other than zero so that the reset by the refused check can be seen.
  rule.conserveAmmoCounter = 1;
  EXPECT_FALSE(rule.ShootMovingTarget(&target.transform()));
  EXPECT_EQ(rule.conserveAmmoCounter, 0) << "and the burst restarts";
  EXPECT_TRUE(rule.ShootMovingTarget(&target.transform())) << "standing again";
}

// A full carry is three magazines: 3 * 30 = 90 for the rifle and 3 * 15 = 45 for the pistol. A
// name that yields no weapon leaves the robot unarmed with nothing to carry, even when the name
// marks a rifle.
TEST_F(AI_WeaponsFiringTest, TheStartingWeaponArrivesASecondAfterStartWithAFullCarry) {
  struct Case {
    const char* name;
    WeaponKind kind;
    int carry;
  } cases[] = {{"W_Rifle_AR556", WeaponKind::Rifle, 90},
               {"W_Pistol_P9", WeaponKind::Pistol, 45},
               {"Rifle_AR556", WeaponKind::Unarmed, 0},   // no kind marker
               {"W_Rifle_Missing", WeaponKind::Unarmed, 0}};  // no such template
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& bot = engine.CreateObject("Bot");
    bot.AddComponent<game::LifeSys>();
    auto* w = bot.AddComponent<AI_Weapons>();
    w->startingWeapon = c.name;
    w->gunHandPos = &engine.CreateObject("GunHand", &bot.transform()).transform();
    w->knifeHandPos = &engine.CreateObject("KnifeHand", &bot.transform()).transform();
    // The checks at 0.9 s and 1.1 s bracket the one-second delay.
    engine.RunSeconds(0.9f);
    EXPECT_EQ(w->currentWeapon, WeaponKind::Unarmed);
    engine.RunSeconds(0.2f);
    EXPECT_EQ(w->currentWeapon, c.kind);
    EXPECT_EQ(w->carryAmmo, c.carry);
    // The last two cases hold nothing, so the checks on the hand, the user and the layer apply
    // only when a weapon came.
    if (WeaponType* held = w->currentWeaponType.get()) {
      EXPECT_EQ(held->transform().parent(), w->gunHandPos.get());
      EXPECT_EQ(held->GetWeaponUser(), &bot.transform());
      EXPECT_EQ(held->gameObject().layer(), game::layer::RobotBody);
    }
    Destroy(bot);
    engine.Frame();
  }
}

TEST_F(AI_WeaponsFiringTest, ARobotDyingWithinASecondOfStartNeverGetsItsWeapon) {
  GameObject& bot = engine.CreateObject("Bot");
  auto* dying = bot.AddComponent<game::LifeSys>();
  auto* w = bot.AddComponent<AI_Weapons>();
  w->gunHandPos = &engine.CreateObject("GunHand", &bot.transform()).transform();
  w->knifeHandPos = &engine.CreateObject("KnifeHand", &bot.transform()).transform();
  engine.RunSeconds(0.5f);
  dying->isDead = true;
  // This brings the total to 1.5 s, well past the moment at which a living robot would be armed.
  engine.RunSeconds(1);
  EXPECT_EQ(w->currentWeapon, WeaponKind::Unarmed);
  EXPECT_EQ(w->rifle.get(), nullptr);
}

// Magazines top the carry up to its capacity at most, so a carry that is not
// a multiple of the magazine still counts as full.
TEST_F(AI_WeaponsFiringTest, MagazinesFillTheCarryToItsCapacityAndNoFurther) {
  Arm("W_Rifle_AR556");
  weapons->carryAmmo = 25;
  weapons->AddClipAmmo();
  weapons->AddClipAmmo();
  EXPECT_FALSE(weapons->IsAmmoMaxCapacity());
  weapons->AddClipAmmo();
  EXPECT_EQ(weapons->carryAmmo, 90);
  EXPECT_TRUE(weapons->IsAmmoMaxCapacity());
  EXPECT_EQ(weapons->TakeAmmo(100), 90);
  EXPECT_EQ(weapons->carryAmmo, 0);
}

TEST_F(AI_WeaponsFiringTest, AHeavyGunTiltsDownUntilTheRobotAims) {
  WeaponType& gun = Arm("W_Rifle_HeavyMinigun");
  gun.isHeavyWeapon = true;
  // The robot's current kind is taken from the gun itself, so that both agree before the posture
  // is adjusted.
  weapons->currentWeapon = gun.GetWeaponTypeAI();
  // The tilt is approached over frames, so the adjustment is called once per frame, and the result
  // is checked to within half a degree.
  for (int i = 0; i < 40; ++i) {
    weapons->WeaponPositionAdjustments(false);
    engine.Frame();
  }
  EXPECT_NEAR(Quaternion::Angle(gun.transform().localRotation(), Quaternion::AngleAxis(-17, Vector3::right())), 0, 0.5f);
  for (int i = 0; i < 40; ++i) {
    weapons->WeaponPositionAdjustments(true);
    engine.Frame();
  }
  EXPECT_NEAR(Quaternion::Angle(gun.transform().localRotation(), Quaternion::identity()), 0, 0.5f);
}

// The lead comes from the movement since the last call: one unit along x puts the aim point at 8.
TEST_F(AI_WeaponsFiringTest, TheLeadPointsAheadOfATargetThatMoved) {
  weapons->oldTargetPos = Vector3(0, 0, 0);
  const Vector3 ahead = weapons->SimpleAimAheadHitPoint(Vector3(1, 0, 0));
  EXPECT_NEAR(ahead.x, 8, 1e-5f);
  // The first call stored (1, 0, 0) as the old position, so the same point now means no movement
  // and comes back unchanged.
  EXPECT_EQ(weapons->SimpleAimAheadHitPoint(Vector3(1, 0, 0)), Vector3(1, 0, 0)) << "a standing target: no lead";
}

}  // namespace
}  // namespace weapons_test
