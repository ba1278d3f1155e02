// The player's IK: the rules as tables, then the bundled player standing on
// steps, looking, aiming, lying on a slope and holding grips.
#include <gtest/gtest.h>

#include <cmath>

#include "interaction/ObjectInteraction.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "player/PlayerRig.h"
#include "player/ik/PlayerIKMechanics.h"

namespace {

using namespace platform;
using namespace game;

// Covers the player's IK in two layers. The first tests call the rule functions in the ik
// namespace with plain values and need no scene. The later ones load the player's rig, change its
// controls or surroundings, and let the engine or direct calls ease weights and targets toward
// their goals. Much of the easing runs on real time, so several tests slow or stop the world and
// expect the same progress. Loops of many calls are there to let an eased value settle before it
// is compared.
TEST(PlayerIKRulesTest, FloorDistanceIsCappedAndMayLiftTheFoot) {
  struct Case {
    bool hit;
    float hitDistance, distance;
  } cases[] = {
      {true, 0.52f, 0},      // floor level with the idle origin
      {true, 0.62f, 0.1f},   // a floor 10 cm lower
      {true, 0.9f, 0.38f},   // the farthest the probe reaches
      {true, 1.5f, 0.4f},    // beyond: capped
      {true, 0.42f, -0.1f},  // a floor above the origin lifts the foot
      {false, 0.3f, 0},      // nothing below
  };
  // The result is the hit distance minus 0.52, capped only at the top. So 0.62 gives 0.1, 1.5
  // would give 0.98 and is cut to 0.4, and 0.42 gives -0.1, which raises the foot.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hitDistance);
    EXPECT_NEAR(ik::FloorDistanceFromHit(c.hit, c.hitDistance), c.distance, 1e-5f);
  }
}

TEST(PlayerIKRulesTest, TheCapsuleShiftsOnlyForFeetFiveCentimetresApart) {
  // The two arguments are the floor distances of the feet. A difference of 0.04 does nothing,
  // while 0.06 gives the full 0.2 at once, with the sign telling which foot has the farther floor.
  EXPECT_EQ(ik::CapsuleShiftGoal(0.04f, 0), 0);
  EXPECT_EQ(ik::CapsuleShiftGoal(0, 0.04f), 0);
  EXPECT_EQ(ik::CapsuleShiftGoal(0.06f, 0), -0.2f);
  EXPECT_EQ(ik::CapsuleShiftGoal(0, 0.06f), 0.2f);
}

TEST(PlayerIKRulesTest, AnyStanceButStandingStillKeepsTheFeetFree) {
  // A default stance is a player standing still on the ground, so each row below has to change
  // just one field to block planting.
  EXPECT_TRUE(ik::FeetMayPlant({}));
  struct Case {
    const char* what;
    void (*set)(ik::FootStance&);
  } blockers[] = {
      {"moving", [](ik::FootStance& s) { s.moveSpeed = 0.1f; }},
      {"torso down", [](ik::FootStance& s) { s.torsoGrounded = true; }},
      {"action lock", [](ik::FootStance& s) { s.actionLock = true; }},
      {"aiming", [](ik::FootStance& s) { s.aiming = true; }},
      {"airborne", [](ik::FootStance& s) { s.grounded = false; }},
      {"prone", [](ik::FootStance& s) { s.proning = true; }},
      {"driving", [](ik::FootStance& s) { s.driving = true; }},
      {"sliding", [](ik::FootStance& s) { s.sliding = true; }},
      {"jumping", [](ik::FootStance& s) { s.jumping = true; }},
      {"crouching", [](ik::FootStance& s) { s.crouching = true; }},
  };
  for (const Case& c : blockers) {
    ik::FootStance s;
    c.set(s);
    EXPECT_FALSE(ik::FeetMayPlant(s)) << c.what;
  }
  ik::FootStance passed;
  // The foot pass outweighs the action lock; it is tested with that one blocker only.
  passed.actionLock = passed.footPass = true;
  EXPECT_TRUE(ik::FeetMayPlant(passed)) << "the state's foot pass lets a locked player plant";
  // A speed of 0.09 still counts as standing, while the table above shows that 0.1 does not.
  passed.moveSpeed = 0.09f;
  EXPECT_TRUE(ik::FeetMayPlant(passed));
}

TEST(PlayerIKRulesTest, HeavyGunGripsFollowTheStanceTable) {
  using V = Vector3;
  // The stance values are positional; going by the rows they are crouching, aiming, prone, firing,
  // crawling, grounded and speed. The faster rate of 20 belongs to the firing poses alone. A
  // player who is airborne or faster than walking takes the carrying pose at rate 8 even while
  // firing: a speed of 1 still fires from the walk pose, 1.01 does not.
  struct Case {
    const char* what;
    ik::GripStance s;
    V position, euler;
    float rate;
  } cases[] = {
      {"crouch", {true, false, false, false, false, true, 0}, {0.067f, 0, 0.263f}, {}, 8},
      {"crouch aim falls through", {true, true, false, false, false, true, 0}, {}, {}, 8},
      {"prone aim fire", {false, true, true, true, false, true, 0}, {-0.08f, 0.507f, -0.18f}, {}, 20},
      {"prone aim", {false, true, true, false, false, true, 0}, {0.04f, 0.507f, -0.103f}, {}, 8},
      {"prone crawl",
       {false, false, true, false, true, true, 0},
       {0.046f, 0.637f, -0.045f},
       {3.846f, -11, 175.628f},
       8},
      {"prone still", {false, false, true, false, false, true, 0}, {0.264f, 0.078f, 0.016f}, {}, 8},
      {"airborne", {false, false, false, true, false, false, 3}, {0.2f, 0.2f, 0}, {0, 0, 16}, 8},
      {"running", {false, false, false, true, false, true, 1.01f}, {0.07f, 0.2f, 0}, {0, 0, 16}, 8},
      {"firing at walk speed", {false, false, false, true, false, true, 1}, {-0.07f, 0, -0.07f}, {}, 20},
      {"standing", {false, false, false, false, false, true, 0.5f}, {}, {}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ik::GripPose p = ik::HeavyGunGripPose(c.s);
    EXPECT_TRUE(Vector3::Equals(p.position, c.position));
    EXPECT_TRUE(Vector3::Equals(p.euler, c.euler));
    EXPECT_EQ(p.rate, c.rate);
  }
}

TEST(PlayerIKRulesTest, TheHeadTurnsInRealTimeAndHoldsInAFrozenWorld) {
  // Same real frame (0.01 s) at two time scales: the same step.
  EXPECT_FLOAT_EQ(ik::HeadRate(0.01f, 1), ik::HeadRate(0.0025f, 0.25f));
  // World time is divided by the time scale to get real time and then multiplied by 4, so 0.01 s
  // gives 0.04, as does 0.0025 s at a quarter scale.
  EXPECT_FLOAT_EQ(ik::HeadRate(0.01f, 1), 0.04f);
  // Dividing 0 by 0 would give NaN, and a NaN rate would spoil each weight and position it is
  // blended into. A stopped world has to give exactly 0.
  float frozen = ik::HeadRate(0, 0);
  EXPECT_FALSE(std::isnan(frozen));
  EXPECT_EQ(frozen, 0);
  // The unclamped rate would be 4, which would carry a blend past its goal.
  EXPECT_EQ(ik::HeadRate(1, 1), 1) << "clamped";
}

class PlayerIKTest : public player_testing::PlayerRig {
 protected:
  void SetUp() override {
    PlayerRig::SetUp();
    // A fatal failure in the base SetUp returns only from the base, so it has to be checked here
    // before the player is used.
    if (HasFatalFailure()) return;
    ik = player->GetComponent<PlayerIKMechanics>();
    ASSERT_NE(ik, nullptr);
    // The tests dereference these rig parts without checking, so a part missing from the bundled
    // player stops the test here.
    ASSERT_TRUE(ik->rigLegs && ik->rigHead && ik->spine2Aim && ik->constraintLeftHand && ik->leftLegTarget &&
                ik->heavyGunLeftHandParent && ik->rootAngleTarget);
  }
  void TearDown() override {
    // The time scale is global and several tests change it; putting it back here covers tests that
    // end early as well.
    Time::setTimeScale(1);
    PlayerRig::TearDown();
  }
  // A box whose top is `top` high under one foot (x of the foot's origin).
  void StepUnder(Transform& origin, float top) {
    // The box is 0.1 high, so its centre goes 0.05 below the wanted top. It is only 0.12 wide,
    // which keeps it under one foot and leaves the other on the floor.
    Vector3 p = origin.position();
    LoadResult r = testsupport::LoadObjects(
        {testsupport::SceneObject("Step").At(p.x, top - 0.05f, p.z).With("BoxCollider", {{"size", {0.12, 0.1, 0.4}}})},
        "step");
    ASSERT_TRUE(r.ok) << r.error;
  }
  PlayerIKMechanics* ik = nullptr;
};

TEST_F(PlayerIKTest, StandingStillPlantsBothFeetOnTheFloor) {
  engine->RunSeconds(0.5f);
  // The leg constraints are at exactly 1, while the weight of the whole leg rig eases in and is
  // only required to come close.
  EXPECT_EQ(ik->constraintLeftLeg->weight(), 1);
  EXPECT_EQ(ik->constraintRightLeg->weight(), 1);
  EXPECT_GT(ik->rigLegs->weight(), 0.95f);
  EXPECT_NEAR(ik->leftLegTarget->position().y, ik->leftLegIdleOrigin->position().y, 0.01f);
  EXPECT_NEAR(controls->ccPosXIkAdjust, 0, 1e-4f);
}

TEST_F(PlayerIKTest, UnevenFeetShiftTheCapsuleOnlyBeyondFiveCentimetres) {
  struct Case {
    float stepTop;
    float shift;
  } cases[] = {{0.04f, 0}, {0.06f, -0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepTop);
    // The raised right foot leaves the left one the farther floor.
    StepUnder(*ik->rightLegIdleOrigin, c.stepTop + ik->rightLegIdleOrigin->position().y - 0.05f);
    // At 4 % a frame, two seconds of 0.01 s frames leave far less than a thousandth of the way, so
    // the shift has settled.
    engine->RunSeconds(2);
    EXPECT_NEAR(ik->rightLegTarget->position().y - ik->leftLegTarget->position().y, c.stepTop, 0.005f);
    EXPECT_NEAR(controls->ccPosXIkAdjust, c.shift, 0.01f);
    EXPECT_NEAR(mover->center().x, c.shift, 0.01f) << "the standing capsule's centre follows";
    // The old step has to go before the next case puts its own in the same place, and the wait
    // afterwards lets the shift return to 0.
    if (GameObject* step = GameObject::Find("Step")) Destroy(*step);
    engine->RunSeconds(2);
  }
}

TEST_F(PlayerIKTest, TheShiftDriftsAtFourPerSecondOfRealTime) {
  StepUnder(*ik->rightLegIdleOrigin, ik->rightLegIdleOrigin->position().y + 0.06f - 0.05f);
  Time::setTimeScale(0.25f);
  // The first frame lets the step be noticed and the drift begin; the rate is then measured over
  // the second frame alone.
  engine->RunFrames(1);
  float before = controls->ccPosXIkAdjust;
  engine->RunFrames(1);
  // One real frame of 0.01 s at rate 4: 4 % of the way to -0.2.
  EXPECT_NEAR(controls->ccPosXIkAdjust, before + (-0.2f - before) * 0.04f, 1e-4f);
}

TEST_F(PlayerIKTest, AFloorOutOfReachLeavesTheFootAtItsIdleHeight) {
  // Raising the origin by 0.6 puts the floor about 1.12 below it, past the 0.9 the probe reaches.
  // That counts as no floor, so the foot is neither lowered nor lifted.
  ik->leftLegIdleOrigin->setLocalPosition(ik->leftLegIdleOrigin->localPosition() + Vector3{0, 0.6f, 0});
  engine->RunSeconds(0.2f);
  EXPECT_NEAR(ik->leftLegTarget->position().y, ik->leftLegIdleOrigin->position().y, 1e-4f);
}

TEST_F(PlayerIKTest, FeetGoFreeWhenAimingAndOffWithoutFootIk) {
  engine->RunSeconds(0.5f);
  controls->isAiming = true;
  engine->RunFrames(1);
  // Aiming releases each leg constraint at once, and only the rig's overall weight fades. That is
  // why one is exactly 0 after a single frame and the other still lies between.
  EXPECT_EQ(ik->constraintLeftLeg->weight(), 0);
  EXPECT_LT(ik->rigLegs->weight(), 0.95f) << "the rig eases out";
  EXPECT_GT(ik->rigLegs->weight(), 0);
  controls->isAiming = false;
  // Turning foot IK off does not fade: the rig weight and the capsule shift are both 0 on the next
  // frame.
  ik->enableFootIk = false;
  engine->RunFrames(1);
  EXPECT_EQ(ik->rigLegs->weight(), 0);
  EXPECT_EQ(controls->ccPosXIkAdjust, 0);
}

TEST_F(PlayerIKTest, PausedFootIkComesBackAfterItsRealTime) {
  Time::setTimeScale(0.25f);
  ik->PauseFootIK(1);
  ik->PauseFootIK(0.5f);  // a new pause replaces the old one
  // The world runs at a quarter speed, so a pause counted in world time would last two real
  // seconds and the second check would fail.
  engine->RunSeconds(0.4f);
  EXPECT_FALSE(ik->enableFootIk);
  engine->RunSeconds(0.2f);
  EXPECT_TRUE(ik->enableFootIk);
  // The flag is cleared by hand to catch a leftover timer. The replaced pause would have ended
  // after one second, and this run goes on to about 1.2.
  ik->enableFootIk = false;
  engine->RunSeconds(0.6f);
  EXPECT_FALSE(ik->enableFootIk) << "the replaced pause does not fire";
}

TEST_F(PlayerIKTest, TheHeadTurnsAtTheSameRealSpeedAtAQuarterTimeScale) {
  // Only this test turns the head: the player's object selection would reset it.
  for (auto* selection : player->GetComponentsInChildren<ObjectInteraction>(true)) selection->setEnabled(false);
  Vector3 look = player->transform().position() + Vector3{3, 1.5f, 3};
  auto turn = [&](float scale) {
    // Both runs start from the same reset weight and the same target position, so only the time
    // scale can make them differ.
    ik->HeadLookHardReset();
    ik->headTarget->setLocalPosition({0, 1.6f, 2});
    Time::setTimeScale(scale);
    for (int i = 0; i < 30; ++i) {
      // The frame runs before the call because the head's step is computed from the time of the
      // latest frame.
      engine->RunFrames(1);
      ik->HeadLook(look);
    }
    return std::pair{ik->rigHead->weight(), ik->headTarget->position()};
  };
  auto [w1, p1] = turn(1);
  auto [w4, p4] = turn(0.25f);
  EXPECT_GT(w1, 0.5f);
  EXPECT_NEAR(w1, w4, 1e-4f);
  EXPECT_LT(Vector3::Distance(p1, p4), 1e-3f);

  Time::setTimeScale(0);
  // One frame has to pass at scale 0 so that the calls below see a frame time of 0 and not the
  // last moving one.
  engine->RunFrames(1);
  ik->HeadLook(look);
  ik->HeadLookReset();
  EXPECT_FALSE(std::isnan(ik->rigHead->weight()));
  EXPECT_NEAR(ik->rigHead->weight(), w4, 1e-4f) << "a frozen world holds the head";
  EXPECT_FALSE(std::isnan(ik->headTarget->position().x));
  Time::setTimeScale(1);
  // The reset eases too, by about 4 % a call, so it takes many frames to come close to 0.
  for (int i = 0; i < 200; ++i) {
    engine->RunFrames(1);
    ik->HeadLookReset();
  }
  EXPECT_LE(ik->rigHead->weight(), 0.01f);
}

TEST_F(PlayerIKTest, AimLookBendsTheSpineByPosture) {
  // The calls of 100 frames of 0.01 s (the control step, not aiming, would reset it).
  Vector3 aim = player->transform().position() + Vector3{0, 1.4f, 20};
  // No frame runs between these calls, so each one eases by the same last frame time.
  for (int i = 0; i < 100; ++i) ik->AimLook(aim);
  EXPECT_NEAR(ik->spine2Aim->weight(), 0.99f, 0.01f);
  EXPECT_TRUE(Vector3::Equals(ik->contraintSpineAim->offset, {-50, -3, 3}) ||
              Vector3::Distance(ik->contraintSpineAim->offset, {-50, -3, 3}) < 0.01f);
  // The target arrives at the aim point itself, while the posture changes only the spine's offset.
  EXPECT_LT(Vector3::Distance(ik->aimingTarget->position(), aim), 0.01f);

  controls->isProning = true;
  // The slope angle is set by hand, since no ramp is under the player here; lying prone then leads
  // to a different spine offset.
  ik->rootSlopeAngle = 5;
  for (int i = 0; i < 100; ++i) ik->AimLook(aim);
  EXPECT_LT(Vector3::Distance(ik->contraintSpineAim->offset, {-31, 4, -10}), 0.01f);
  controls->isProning = false;

  ik->AimLookReset();
  EXPECT_EQ(ik->spine2Aim->weight(), 0);
  // With the debug pause on, aiming may not bring back the weight just reset.
  ik->debugPause = true;
  ik->AimLook(aim);
  EXPECT_EQ(ik->spine2Aim->weight(), 0);
}

TEST_F(PlayerIKTest, HandsTakeTheGripsPoseUnlessPaused) {
  GameObject& grip = engine->CreateObject("Grip");
  grip.transform().SetPositionAndRotation({1, 1, 1}, Quaternion::Euler(0, 90, 0));
  ik->SetHandLeftPos(&grip.transform());
  EXPECT_NEAR(ik->constraintLeftHand->weight(), 0.08f, 1e-5f) << "8 x 0.01 s of the way";
  // The target jumps to the grip on the first call; only the weight is eased, so the hand glides
  // there without the target lagging behind.
  EXPECT_TRUE(Vector3::Equals(ik->leftHandTarget->position(), {1, 1, 1}));
  EXPECT_LT(Quaternion::Angle(ik->leftHandTarget->rotation(), Quaternion::Euler(0, 90, 0)), 0.1f);
  for (int i = 0; i < 200; ++i) ik->SetHandLeftPos(&grip.transform());
  EXPECT_GE(ik->constraintLeftHand->weight(), 0.99f);

  ik->PauseRightHandIK(true);
  // The weight starts at 0.5 so that dropping to 0 is a visible change. A paused hand is released
  // at once and its target is left where it was.
  ik->constraintRightHand->setWeight(0.5f);
  ik->SetHandRightPos(&grip.transform());
  EXPECT_EQ(ik->constraintRightHand->weight(), 0);
  EXPECT_FALSE(Vector3::Equals(ik->rightHandTarget->position(), {1, 1, 1}));
  ik->ResetHandLeftPos();
  EXPECT_EQ(ik->constraintLeftHand->weight(), 0);
}

TEST_F(PlayerIKTest, TheHeavyGunGripsEaseToTheStanceAndTheLeftTakesTheGunsTurn) {
  GameObject& gun = engine->CreateObject("Gun");
  gun.transform().setLocalRotation(Quaternion::Euler(0, 0, 30));
  controls->isCrouching = true;
  // The grip eases a little with each call, so 300 of them bring it to the crouching pose of the
  // stance table.
  for (int i = 0; i < 300; ++i) ik->HeavyGunPositionUpdates(&gun.transform());
  EXPECT_LT(Vector3::Distance(ik->heavyGunRightHandParent->localPosition(), {0.067f, 0, 0.263f}), 1e-3f);
  // The left grip copies the gun's local turn of 30 degrees, whereas the stance decides the right
  // grip's position.
  EXPECT_LT(Quaternion::Angle(ik->heavyGunLeftHandParent->localRotation(), Quaternion::Euler(0, 0, 30)), 0.1f);
  EXPECT_TRUE(Vector3::Equals(ik->heavyGunPosLerp, {0.067f, 0, 0.263f}));
  controls->isCrouching = false;

  ik->pauseRightHandIK = true;
  // The crouch has ended, so an unpaused grip would start moving back toward the standing pose;
  // the pause has to hold it exactly where it is.
  Vector3 held = ik->heavyGunRightHandParent->localPosition();
  ik->HeavyGunPositionUpdates(&gun.transform());
  EXPECT_TRUE(Vector3::Equals(ik->heavyGunRightHandParent->localPosition(), held)) << "a paused gun hand holds";
}

TEST_F(PlayerIKTest, AHeldLeftPauseDropsTheLeftGripWithoutWindingTheRightOne) {
  // No heavy gun gives fresh targets: the state's hook calls the pause every frame.
  for (int i = 0; i < 400; ++i) ik->PauseLeftHandIK(true);
  EXPECT_TRUE(ik->pauseLeftHandIK);
  // The left grip sinks to half a unit below its parent and stays there however long the pause is
  // held.
  EXPECT_NEAR(ik->heavyGunLeftHandParent->localPosition().y, -0.5f, 1e-3f);
  // The right grip has to settle at 20 degrees. If each call added its turn to the last result,
  // 400 calls would leave it at some other angle.
  EXPECT_LT(Quaternion::Angle(ik->heavyGunRightHandParent->localRotation(), Quaternion::Euler(20, 0, 0)), 0.5f);
  ik->PauseLeftHandIK(false);
  EXPECT_FALSE(ik->pauseLeftHandIK);
}

TEST_F(PlayerIKTest, PausedHandsClearAfterTheirRealTime) {
  Time::setTimeScale(0.25f);
  ik->PauseHandIK(0.3f);
  // The checks fall 0.2 and 0.35 real seconds into a pause of 0.3, on either side of its end.
  engine->RunSeconds(0.2f);
  EXPECT_TRUE(ik->pauseLeftHandIK && ik->pauseRightHandIK);
  engine->RunSeconds(0.15f);
  EXPECT_FALSE(ik->pauseLeftHandIK || ik->pauseRightHandIK);
}

// Adds a tilted floor to the player's rig for the prone tests, which measure the slope with rays
// cast at the ground.
class PlayerIKSlopeTest : public PlayerIKTest {
 protected:
  // A ramp under the player rising `degrees` toward its forward.
  void Ramp(float degrees) {
    Vector3 p = player->transform().position();
    LoadResult r = testsupport::LoadObjects(
        {testsupport::SceneObject("Ramp").At(p.x, p.y, p.z).With("BoxCollider", {{"size", {3, 0.2, 3}}})}, "ramp");
    ASSERT_TRUE(r.ok) << r.error;
    GameObject* ramp = GameObject::Find("Ramp");
    ASSERT_NE(ramp, nullptr);
    // The box is loaded level and turned afterwards, around the player's right axis. The negative
    // angle lifts the end in front of the player.
    ramp->transform().setRotation(Quaternion::AngleAxis(-degrees, player->transform().right()));
  }
};

TEST_F(PlayerIKSlopeTest, ProneOnASlopeTiltsTheRootAndKeepsTheHandsOff) {
  // An assertion inside Ramp leaves only that helper, so the wrapper is needed to stop the test
  // when the ramp is missing.
  ASSERT_NO_FATAL_FAILURE(Ramp(10));
  engine->RunFrames(1);
  controls->isProning = true;
  float h = ik->RootAngleTargetUpdate();
  EXPECT_NEAR(std::fabs(ik->rootSlopeAngle), 10, 0.5f);
  EXPECT_NEAR(h, 1.2f * ik->rootAngleTarget->localPosition().y, 1e-4f);
  // The height comes from the slope's rise over two thirds of a unit: at 10 degrees that is about
  // 0.118, and 1.2 times it is about 0.141.
  EXPECT_NEAR(std::fabs(h), 1.2f * 2 / 3.0f * std::tan(10 * 3.14159265f / 180), 0.01f);
  EXPECT_GT(ik->constraintRootAngle->weight(), 0);
  EXPECT_TRUE(ik->pauseLeftHandIK && ik->pauseRightHandIK);
  // The weight is raised first so that the zero below shows the slope taking the hand off the gun
  // and not a hand that was never on it.
  ik->constraintLeftHand->setWeight(0.7f);
  ik->SetHandLeftToHVgunPos();
  ik->SetHandRightToHVgunPos();
  EXPECT_EQ(ik->constraintLeftHand->weight(), 0);
  EXPECT_EQ(ik->constraintRightHand->weight(), 0);

  ik->ResetRootTargetYPos();
  EXPECT_EQ(ik->rootAngleTarget->localPosition().y, 0);
  EXPECT_EQ(ik->constraintRootAngle->weight(), 0);
  controls->isProning = false;
}

TEST_F(PlayerIKSlopeTest, FlatGroundFreesTheHandsAndAMissResetsTheTilt) {
  controls->isProning = true;
  // Both pauses are set beforehand to show that a flat reading clears them.
  ik->pauseLeftHandIK = ik->pauseRightHandIK = true;
  // The physics answers flat ground to a few millimetres.
  EXPECT_NEAR(ik->RootAngleTargetUpdate(), 0, 0.01f);
  EXPECT_FALSE(ik->pauseLeftHandIK || ik->pauseRightHandIK);
  // Lifted beyond the rays' reach.
  player->transform().setPosition(player->transform().position() + Vector3{0, 20, 0});
  // A leftover tilt is planted here; when the rays find nothing, the update must clear the angle
  // as well as return 0.
  ik->rootSlopeAngle = 4;
  EXPECT_EQ(ik->RootAngleTargetUpdate(), 0);
  EXPECT_EQ(ik->rootSlopeAngle, 0);
  controls->isProning = false;
  controls->setEnabled(false);
  EXPECT_EQ(ik->RootAngleTargetUpdate(), 0);
  controls->setEnabled(true);
}

}  // namespace
