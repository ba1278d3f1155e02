// Mounted-gun auto targeting: the burst cycle (lasers, fire, reset), folding
// after the last target, the vehicle mount's delayed targets, the side it
// hunts, the sight origin and the lead on moving targets.
#include "enemies/machines/MachinesFixture.h"
#include "weapons/GeneralBullet.h"
#include "weapons/WeaponsCollection.h"

namespace machines_test {
namespace {

// Puts guns on a mount and follows its control from receiving a target to lasers, shots and
// folding. Shots are not counted directly: Life() sums the guns' remaining life, and a drop
// between two readings means that the mount fired. A target can be set at once with
// SetShootingTarget or offered with SetInitialTarget, which a vehicle mount takes after a delay
// and another mount passes on. The remaining tests check the hunted side, the sight origin, the
// aim lead and the fitting of guns.
class AI_MountedWeaponControlTest : public MachinesTest {
 protected:
  // The guns' remaining life: every shot from a mount wears it.
  int Life() const {
    int n = 0;
    // Empty positions hold null and are passed over, so a bare mount has a life of 0.
    for (auto& w : mount->weapons)
      if (w) n += w->GetWeaponLife();
    return n;
  }
};

TEST_F(AI_MountedWeaponControlTest, AVisibleTargetIsLitForTwoSecondsThenShotUntilTheBurstEnds) {
  Mount({0, 0, 0}, {"W_Rifle_AR556"}, 2);
  HumanoidDamageSys& target = Robot("Target", {0, 0, 12}, tag::Player);
  engine->RunSeconds(4.2f);  // the laser pointers are made 4 s after start
  ASSERT_EQ(control->laserPointers.size(), 1u);
  control->SetShootingTarget(&target.transform());
  // The caller hands over the robot's root, and the control swaps it for the torso collider's
  // transform.
  EXPECT_EQ(control->targetToShoot.get(), &target.colliderTorso->transform()) << "aims at the torso";
  EXPECT_TRUE(control->isAIWeaponsControlActive);
  int before = Life();
  engine->RunSeconds(1.5f);
  EXPECT_TRUE(control->isLasersOn);
  EXPECT_EQ(Life(), before) << "no shot while aiming";
  // Now 2.5 s after the target was set: the 2 s of aiming are over, so lasers are off and life has
  // dropped.
  engine->RunSeconds(1.0f);
  EXPECT_FALSE(control->isLasersOn);
  EXPECT_LT(Life(), before);
  // The burst ends 6 s (plus no charge time) after it began; the cycle restarts with lasers.
  engine->RunSeconds(3.6f);
  // The timer starts again with each cycle. At 6.1 s after the target was set it can only be this
  // small if the burst ended at 6 s.
  EXPECT_LT(control->shootUpdateTimer, 0.5f);
  EXPECT_TRUE(control->isLasersOn);
}

TEST_F(AI_MountedWeaponControlTest, AHiddenTargetStopsTheFireAndAMountWithoutTargetFoldsAfterThreeSeconds) {
  Mount({0, 0, 0}, {"W_Rifle_AR556"}, 2);
  HumanoidDamageSys& target = Robot("Target", {0, 0, 12}, tag::Player);
  engine->RunSeconds(4.2f);
  control->SetShootingTarget(&target.transform());
  int before = Life();
  engine->RunSeconds(2.5f);
  ASSERT_LT(Life(), before);
  GameObject& wall = engine->CreateObject("Wall");
  // Halfway to the target, the wall reaches from below the ground to 3.5 m, higher than the
  // sight's origin at 2.3 m, so it cuts the line to the torso.
  wall.transform().setPosition({0, 1.5f, 6});
  wall.AddComponent<BoxCollider>()->setSize({6, 4, 0.5f});
  // A short wait before the reading lets the control notice the wall; shots fired until then are
  // not held against it.
  engine->RunSeconds(0.2f);
  int hidden = Life();
  engine->RunSeconds(1);
  EXPECT_EQ(Life(), hidden);
  EXPECT_TRUE(control->isAIWeaponsControlActive) << "it keeps turning toward the target";
  control->SetShootingTarget(nullptr);
  engine->RunSeconds(2.8f);
  EXPECT_TRUE(mount->isWeaponsActive);
  engine->RunSeconds(0.4f);
  EXPECT_FALSE(control->isAIWeaponsControlActive);
  EXPECT_FALSE(mount->isWeaponsActive);
}

TEST_F(AI_MountedWeaponControlTest, AVehicleMountTakesItsTargetASecondLaterAndItsOwnTransformClearsIt) {
  Mount({0, 0, 0}, {"W_Rifle_AR556"}, 2, true);
  EXPECT_FALSE(detector->gameObject().activeSelf()) << "waits for a driver";
  HumanoidDamageSys& target = Robot("Target", {0, 0, 12}, tag::Player);
  control->SetInitialTarget(&target.transform());
  // The runs end at 0.9 s and 1.1 s, on both sides of the one second delay.
  engine->RunSeconds(0.9f);
  EXPECT_FALSE(control->HasTarget());
  engine->RunSeconds(0.2f);
  EXPECT_TRUE(control->HasTarget());
  EXPECT_TRUE(control->isAIWeaponsControlActive);
  control->SetInitialTarget(&control->transform());
  // Clearing has the same delay, so the target goes at 1 s and the 3 s until folding count from
  // there. The mount is still up at 3.9 s and folded by 4.3 s.
  engine->RunSeconds(1.1f);
  EXPECT_FALSE(control->HasTarget());
  engine->RunSeconds(2.8f);
  EXPECT_TRUE(control->isAIWeaponsControlActive);
  engine->RunSeconds(0.4f);
  EXPECT_FALSE(control->isAIWeaponsControlActive);
}

TEST_F(AI_MountedWeaponControlTest, AMountThatIsNotAVehiclesRelaysItsTargets) {
  Mount({0, 0, 0}, {"W_Rifle_AR556"}, 2);
  HumanoidDamageSys& target = Robot("Target", {0, 0, 12}, tag::Player);
  control->SetInitialTarget(&target.transform());
  // The fixture's log records relayed targets; exactly one entry shows that the offer was passed
  // on once.
  ASSERT_EQ(log->relays.size(), 1u);
  EXPECT_EQ(log->relays[0].target.get(), &target.transform());
  EXPECT_FALSE(control->HasTarget()) << "the droid decides";
}

TEST_F(AI_MountedWeaponControlTest, TheHuntedSideFollowsTheUserAndARestoredOwnerBlocksTheStartActivation) {
  Mount({0, 0, 0}, {"W_Rifle_AR556"}, 2, true);
  control->EnableAutoTargeting(true, tag::Player);
  EXPECT_EQ(detector->targetTag, tag::EnemyBot);
  EXPECT_TRUE(detector->gameObject().activeSelf());
  // The side follows the user's tag even when targeting is switched off; only the detector
  // object's active state follows the flag.
  control->EnableAutoTargeting(false, tag::EnemyBot);
  EXPECT_EQ(detector->targetTag, tag::Player);
  EXPECT_FALSE(detector->gameObject().activeSelf());

  for (bool restored : {false, true}) {
    SCOPED_TRACE(restored ? "restored as the player's" : "left alone");
    Mount({0, 0, 0}, {"W_Rifle_AR556"}, 2, true);
    control->autoActivateForEnemyUse = true;
    engine->RunFrames(1);  // started
    // The switch comes after start but before the delayed enemy activation is due. By 6.2 s that
    // activation would have turned the hunted side back to the player's.
    if (restored) control->SwitchToPlayerUser();
    engine->RunSeconds(6.2f);
    EXPECT_EQ(detector->targetTag, restored ? tag::EnemyBot : tag::Player);
    EXPECT_EQ(detector->detectInsideVehicles, !restored);
    EXPECT_TRUE(detector->gameObject().activeSelf());
  }
}

TEST_F(AI_MountedWeaponControlTest, TheSightStartsAtTheRackOffsetOnce) {
  Mount({2, 0, 5}, {"W_Rifle_AR556"});
  // The rack sits 1.3 m up; the default offset adds 1 m in the rack's frame.
  Vector3 o = control->SightOrigin();
  EXPECT_NEAR(o.x, 2, 1e-4f);
  // An offset added twice would give 3.3 here.
  EXPECT_NEAR(o.y, 2.3f, 1e-4f);
  EXPECT_NEAR(o.z, 5, 1e-4f);
}

TEST_F(AI_MountedWeaponControlTest, SlowTargetsAreLedByFourTimesTheirMoveAndJumpsAreNot) {
  Mount({0, 0, 0}, {"W_Rifle_AR556"});
  struct Step {
    Vector3 hit, aim;
  } steps[] = {
      {{0, 1, 20}, {0, 1, 20}},     // more than 10 from the last point (the origin): no lead
      {{0.5f, 1, 20}, {2.5f, 1, 20}},  // moved 0.5: led by 2
      {{0.5f, 1, 20}, {0.5f, 1, 20}},  // standing still
      {{3.5f, 1, 20}, {3.5f, 1, 20}},  // moved 3: the lead of 12 is over 10, shot directly
      {{20, 1, 20}, {20, 1, 20}},      // jumped 16.5
  };
  // LeadAim remembers the previous point, so the order of the steps matters. The second moves 0.5
  // in x, and 4 times 0.5 added to 0.5 gives 2.5; the third repeats that point and gets no lead.
  for (auto& s : steps) {
    Vector3 aim = control->LeadAim(s.hit);
    EXPECT_NEAR(aim.x, s.aim.x, 1e-4f);
    EXPECT_NEAR(aim.z, s.aim.z, 1e-4f);
  }
}

TEST_F(AI_MountedWeaponControlTest, ANewWeaponGoesOnEveryPositionAndDisablingSwitchesTheMountOff) {
  GameObject& catalogue = engine->CreateObject("0A_WeaponsCollection");
  auto* weapons = catalogue.AddComponent<WeaponsCollection>();
  weapons->riflePrefabs = {"W_Rifle_AR556", "W_Rifle_HeavyMinigun"};
  engine->RunFrames(1);
  Mount({0, 0, 0}, {"", ""});
  EXPECT_FALSE(control->HasWeapon());
  control->InstantiateNewWeapon("W_Rifle_HeavyMinigun");
  EXPECT_TRUE(control->HasWeapon());
  ASSERT_EQ(mount->weapons.size(), 2u);
  for (auto& w : mount->weapons) {
    ASSERT_TRUE(w);
    // The object's name may hold more than the template's name, so it is searched and not compared
    // whole.
    EXPECT_NE(w->gameObject().name().find("W_Rifle_HeavyMinigun"), std::string::npos);
  }
  control->DisableWeapons();
  EXPECT_FALSE(mount->enabled());
  EXPECT_FALSE(control->enabled());
}

}  // namespace
}  // namespace machines_test
