// The brain's combat steps: the fire decision with its range hysteresis, the
// first shot a second after aiming, kicks at melee distance, a stunned target
// and the fists of an unarmed robot; and the firing window of the aim states.
#include <gtest/gtest.h>

#include <cmath>

#include "body/LifeSys.h"
#include "enemies/AI_Weapons.h"
#include "enemies/RobotRig.h"
#include "enemies/SetReadyToFireAIBehavior.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/WeaponType.h"
#include "weapons/WeaponsCollection.h"

namespace {

using namespace platform;
using namespace game;

class AI_PursuitTest : public enemies_testing::RobotRig {
 protected:
  void SetUp() override {
    RobotRig::SetUp();
    GameObject& store = engine->CreateObject("0A_WeaponsCollection");
    auto* catalogue = store.AddComponent<WeaponsCollection>();
    catalogue->pistolPrefabs = {"W_Pistol_P9"};
    catalogue->riflePrefabs = {"W_Rifle_HeavyMinigun"};
    engine->Frame();
  }
  // A robot pursuing a standing target `distance` ahead; `gun` empty: unarmed.
  void fight(const std::string& gun, float distance, float targetHeight = 0) {
    makeRobot("EnemyBot", false);
    GameObject& root = brain->gameObject();
    weapons = root.AddComponent<AI_Weapons>();
    weapons->startingWeapon = "";
    weapons->gunHandPos = &engine->CreateObject("GunHand", &root.transform()).transform();
    weapons->knifeHandPos = &engine->CreateObject("KnifeHand", &root.transform()).transform();
    brain->aiWeapons = weapons;
    brain->visionMaxDistance = 40;
    brain->targetingLayers = 1;  // the default layer
    weapons->conserveAmmo.targetMinSpeed = 100;  // the test moves the target by jumps
    target = &engine->CreateObject("Target");
    target->setTag("Player");
    target->AddComponent<BoxCollider>()->setSize({0.6f, 2, 0.6f});
    targetLife = target->AddComponent<LifeSys>();
    place(distance, targetHeight);
    engine->RunSeconds(1.1f);  // past the weapon holder's start-up load
    if (!gun.empty()) {
      weapons->LoadInitialWeapon(gun, true);
      weapons->currentWeaponType->remainingBullets = 15;
    }
    brain->SetPursuitTarget(&target->transform());
  }
  void place(float distance, float height = 0) { target->transform().setPosition({0, height, distance}); }
  // Runs `seconds` with the target held in place.
  void hold(float seconds) {
    const Vector3 at = target->transform().position();
    for (float t = 0; t < seconds; t += 0.01f) {
      target->transform().setPosition(at);
      engine->Frame();
    }
  }
  bool firingBranch() const { return brain->shootDistanceMargin > 0; }
  AI_Weapons* weapons = nullptr;
  GameObject* target = nullptr;
  LifeSys* targetLife = nullptr;
};

// Range 17 (pistol, no scope): a robot that is not firing starts at two thirds
// of the range or nearer, one that fires keeps on to four thirds; right after
// the brain starts the margin is 0, so the first engagement is at 17.
TEST_F(AI_PursuitTest, TheFireDecisionHasARangeHysteresis) {
  fight("W_Pistol_P9", 16.9f);
  hold(0.1f);
  EXPECT_TRUE(firingBranch()) << "first engagement inside 17";
  EXPECT_TRUE(brain->isAiming);
  struct Step {
    float distance;
    bool firing;
  } steps[] = {{22.5f, true}, {22.9f, false}, {12.f, false}, {11.2f, true}, {22.5f, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.distance);
    place(s.distance);
    hold(0.1f);
    EXPECT_EQ(firingBranch(), s.firing);
  }
}

TEST_F(AI_PursuitTest, FiringStartsASecondAfterAiming) {
  fight("W_Pistol_P9", 8);
  WeaponType* pistol = weapons->currentWeaponType.get();
  hold(0.9f);
  EXPECT_TRUE(brain->isAiming);
  EXPECT_FLOAT_EQ(pistol->remainingBullets, 15) << "still aiming";
  hold(0.3f);
  EXPECT_LT(pistol->remainingBullets, 15) << "the first shot";
}

// Most steps' rays miss a slim target at this range with a wild aim; the
// barrels must keep spinning up through them.
TEST_F(AI_PursuitTest, AHeavyGunFiresOnceItsBarrelsHaveSpunUp) {
  fight("W_Rifle_HeavyMinigun", 8);
  WeaponType* minigun = weapons->currentWeaponType.get();
  ASSERT_NE(minigun, nullptr);
  ASSERT_GT(minigun->chargingTime, 1.f);
  hold(0.8f + minigun->chargingTime);  // a second's aim, then not quite spun up
  EXPECT_FLOAT_EQ(minigun->remainingBullets, 15) << "still spinning up";
  hold(0.8f);
  EXPECT_LT(minigun->remainingBullets, 15) << "the barrels are up to speed";
}

TEST_F(AI_PursuitTest, AStunnedTargetIsFiredAtFromTenAndNeverKicked) {
  fight("W_Pistol_P9", 12);
  targetLife->isStunned = true;
  hold(0.1f);
  EXPECT_FALSE(firingBranch()) << "beyond 10 against a stunned target";
  place(9.5f);
  hold(0.1f);
  EXPECT_FALSE(firingBranch()) << "the hysteresis: two thirds of 10";
  place(6.5f);
  hold(0.1f);
  EXPECT_TRUE(firingBranch());
  place(1);
  hold(0.1f);
  EXPECT_FALSE(anims->isMeleeAnimating) << "no kick at a stunned body";
}

TEST_F(AI_PursuitTest, AGunRobotKicksWithinMeleeDistance) {
  fight("W_Pistol_P9", 1.2f);
  hold(0.05f);
  EXPECT_TRUE(anims->isMeleeAnimating);
  EXPECT_TRUE(animator->GetBool("IsMelee"));
  EXPECT_EQ(brain->shootingHoldTimer, 0) << "no firing while kicking";
}

TEST_F(AI_PursuitTest, ADeadTargetEndsThePursuit) {
  fight("W_Pistol_P9", 8);
  hold(0.1f);
  targetLife->isDead = true;
  hold(0.05f);
  EXPECT_EQ(brain->currentTarget.get(), nullptr);
  EXPECT_NE(brain->aiState, AI_State::InPursuit);
  EXPECT_TRUE(Log::Contains("Agent ResetFlagsToIdle"));
}

TEST_F(AI_PursuitTest, AnEmptyGunHandsTheRobotToAmmunitionFetching) {
  fight("W_Pistol_P9", 8);
  weapons->currentWeaponType->remainingBullets = 0;
  weapons->carryAmmo = 0;
  hold(1.2f);
  EXPECT_TRUE(brain->isGunAmmoDepleted);
}

TEST_F(AI_PursuitTest, AnUnarmedRobotKicksALyingTargetAndPunchesAStandingOne) {
  struct Case {
    const char* what;
    float height;
    bool kick;
  } cases[] = {{"lying", 0.2f, true}, {"standing", 1.f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fight("", 1.f, c.height);
    hold(0.05f);
    EXPECT_EQ(animator->GetBool("IsMelee"), c.kick);
    EXPECT_EQ(animator->GetBool("ShootGun"), !c.kick) << "the punch is the attack pose";
    Destroy(brain->gameObject());
    Destroy(*target);
    engine->Frame();
  }
}

TEST_F(AI_PursuitTest, AnUnarmedRobotKicksEveryFewSecondsEvenAtAStandingTarget) {
  fight("", 1.f, 1.f);
  int kicks = 0;
  bool was = false;
  for (int i = 0; i < 600; ++i) {  // 6 s
    hold(0.01f);
    const bool now = animator->GetBool("IsMelee");
    if (now && !was) ++kicks;
    was = now;
  }
  EXPECT_GE(kicks, 1);
  EXPECT_LE(kicks, 3) << "one every 2 to 5 s";
}

// The firing window of the aim states: a rifle keeps it open while shooting,
// a pistol closes it on every exit.
TEST_F(AI_PursuitTest, TheFiringWindowOpensOnEntryAndAPistolsClosesOnEachExit) {
  makeRobot("EnemyBot", false);
  SetReadyToFireAIBehavior window;
  AnimatorStateInfo info;
  struct Case {
    int weaponType;
    bool shooting;
    bool openAfterExit;
  } cases[] = {{3, true, true}, {3, false, false}, {2, true, false}, {2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weaponType);
    animator->SetInteger("WeaponType", c.weaponType);
    anims->isMeleeAnimating = true;
    window.OnStateEnter(*animator, info, 1);
    EXPECT_TRUE(anims->isReadyToFire);
    EXPECT_FALSE(anims->isMeleeAnimating);
    anims->isShooting = c.shooting;
    anims->isMeleeAnimating = true;
    window.OnStateExit(*animator, info, 1);
    EXPECT_EQ(anims->isReadyToFire, c.openAfterExit);
    EXPECT_FALSE(anims->isMeleeAnimating);
  }
}

// Each drop tells the animator the hands are empty; dropping everything also
// puts the eyes out for good.
TEST_F(AI_PursuitTest, EveryDropEmptiesTheAnimatorsWeaponType) {
  enum Drop { GunHand, All, AllIgnoringThePlayer };
  struct Case {
    const char* what;
    Drop drop;
    bool finalDeath;
    int layer;  // a hand drop is left alone by robots for a moment
  } cases[] = {{"gun hand", GunHand, false, layer::IgnoreRobots},
               {"everything", All, true, layer::LooseObject},
               {"everything, carried by the player", AllIgnoringThePlayer, true, layer::IgnorePlayer}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fight("W_Pistol_P9", 30);
    ASSERT_EQ(animator->GetInteger("WeaponType"), 2);
    WeaponType* pistol = weapons->currentWeaponType.get();
    if (c.drop == GunHand) weapons->DropGunHandWeapon();
    if (c.drop == All) weapons->DropAllWeapons();
    if (c.drop == AllIgnoringThePlayer) weapons->DropAllWeaponsIgnorePlayerLayer();
    EXPECT_EQ(animator->GetInteger("WeaponType"), 0);
    EXPECT_EQ(weapons->currentWeapon, WeaponKind::Unarmed);
    EXPECT_EQ(pistol->GetWeaponUser(), nullptr);
    EXPECT_EQ(pistol->gameObject().layer(), c.layer);
    EXPECT_EQ(eyes->_eyeState == GlowEyesAnimations::EyeState::Dead, c.finalDeath);
    Destroy(brain->gameObject());
    Destroy(*target);
    Destroy(pistol->gameObject());
    engine->Frame();
  }
}

// The aim pitch is the arc sine of the rise over the distance to the target;
// a robot whose body falls freely (not kinematic) does not pitch its aim.
TEST_F(AI_PursuitTest, TheAimPitchFollowsTheRiseToTheTarget) {
  makeRobot("EnemyBot", false);
  GameObject& origin = engine->CreateObject("Origin");
  origin.transform().setPosition({0, 1, 0});
  GameObject& t = engine->CreateObject("Target");
  struct Case {
    Vector3 at;
    float angle;
  } cases[] = {{{0, 4, 4}, std::asin(0.6f)}, {{0, -2, 4}, -std::asin(0.6f)}, {{3, 1, 4}, 0}};
  for (const Case& c : cases) {
    t.transform().setPosition(c.at);
    EXPECT_NEAR(brain->GetYTargetAngle(&origin.transform(), &t.transform()), c.angle, 1e-4f);
  }
  auto* body = brain->gameObject().AddComponent<Rigidbody>();
  body->setIsKinematic(false);
  t.transform().setPosition({0, 4, 4});
  EXPECT_EQ(brain->GetYTargetAngle(&origin.transform(), &t.transform()), 0);
  body->setIsKinematic(true);
  EXPECT_NEAR(brain->GetYTargetAngle(&origin.transform(), &t.transform()), std::asin(0.6f), 1e-4f);
}

}  // namespace
