// The player controller: stick and posture to speed, the crawl rhythm, evades,
// the sprint's direction lock, the capsule by posture, jumps and the lock.
#include "player/ZK_PlayerControls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "body/AbilityManager.h"
#include "platform/nav/NavObstacle.h"
#include "platform/tween/Tween.h"
#include "player/PlayerRig.h"

namespace {

using namespace platform;
using namespace game;

class ZK_PlayerControlsTest : public player_testing::PlayerRig {
 protected:
  void posture(bool sprint, bool aim, bool crouch, bool prone, bool carryLarge = false) {
    controls->isSprinting = sprint;
    controls->isAiming = aim;
    controls->isCrouching = crouch;
    controls->isProning = prone;
    controls->isCarryLargeObject = carryLarge;
  }
};

TEST_F(ZK_PlayerControlsTest, TheStickAndThePostureGiveTheSpeed) {
  struct Case {
    const char* what;
    float stick;
    bool sprint, aim, crouch, prone, carryLarge;
    float speed;
  } cases[] = {
      {"at rest", 0, false, false, false, false, false, 0},
      {"0.01 still stands", 0.01f, false, false, false, false, false, 0},
      {"just above 0.01 walks", 0.02f, false, false, false, false, false, 1},
      {"0.85 walks", 0.85f, false, false, false, false, false, 1},
      {"just above 0.85 runs", 0.86f, false, false, false, false, false, 4},
      {"sprint", 1, true, false, false, false, false, 8},
      {"sprint half pushed walks", 0.5f, true, false, false, false, false, 1},
      {"sprint while aiming walks", 1, true, true, false, false, false, 1},
      {"aiming", 1, false, true, false, false, false, 1},
      {"crouching", 1, false, false, true, false, false, 1},
      {"prone half pushed", 0.5f, false, false, false, true, false, 1},
      {"prone and aiming half pushed", 0.5f, false, true, false, true, false, 0},
      {"prone and aiming full", 1, false, true, false, true, false, 0},
      {"prone full starts a crawl push", 1, false, false, false, true, false, 1},
      {"large object beats sprint", 1, true, false, false, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    posture(c.sprint, c.aim, c.crouch, c.prone, c.carryLarge);
    EXPECT_FLOAT_EQ(controls->StickSpeed(c.stick, 0.01f), c.speed);
  }
}

TEST_F(ZK_PlayerControlsTest, TheSprinterAbilityScalesTheSprint) {
  body->abilityManager()->comboAbilities.sp_Sprinter = true;
  posture(true, false, false, false);
  EXPECT_FLOAT_EQ(controls->StickSpeed(1, 0.01f), 8 * 1.4f);
  EXPECT_FLOAT_EQ(anims->GetMovementAnimSpeed(), 1.4f);
}

TEST_F(ZK_PlayerControlsTest, ProneTheRobotCrawlsInPushesOfOnePointOneSecondsWithRestsOfPointTwo) {
  posture(false, false, false, true);
  // Steps of 0.01 s: moving, then still, then moving again.
  int moving = 0, still = 0, firstStillAt = -1, movingAgainAt = -1;
  for (int i = 0; i < 260; ++i) {
    float s = controls->StickSpeed(1, 0.01f);
    if (s > 0) {
      ++moving;
      if (firstStillAt >= 0 && movingAgainAt < 0) movingAgainAt = i;
    } else {
      ++still;
      if (firstStillAt < 0) firstStillAt = i;
    }
  }
  EXPECT_NEAR(firstStillAt * 0.01f, 1.1f, 0.015f);
  EXPECT_NEAR((movingAgainAt - firstStillAt) * 0.01f, 0.2f, 0.025f);
  EXPECT_GT(moving, still);
}

TEST_F(ZK_PlayerControlsTest, AnEvadeTakesItsSpeedFromTheMoveClampedOrBoosted) {
  struct Case {
    float move;
    bool boost;
    float speed;
  } cases[] = {{9, false, 9.75f}, {6, false, 7.8f}, {-9, false, -9.75f}, {0, false, 0}, {9, true, 27}, {6, true, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    body->abilityManager()->comboAbilities.sp_BoostEvation = c.boost;
    controls->MoveEvadePlayer(c.move);
    EXPECT_NEAR(controls->BypassDirectionalSpeed(), c.speed, 1e-4f);
    EXPECT_TRUE(controls->IsEvading());
    engine->RunSeconds(0.4f);
    EXPECT_FALSE(controls->IsEvading()) << "the evade timer runs 0.3 s";
  }
}

TEST_F(ZK_PlayerControlsTest, AnEvadeMovesTheBodyUnderTheLockAndReleasesIt) {
  controls->MovementInput({Vector2{0, 1}}, 0.01f);  // face along the camera's forward
  Vector3 start = player->transform().position();
  controls->isPButtonActive = true;
  controls->MoveEvadePlayer(9);
  engine->RunSeconds(0.25f);
  float covered = (player->transform().position() - start).magnitude();
  EXPECT_GT(covered, 1.5f) << "9.75 m/s for a quarter second";
  engine->RunSeconds(0.1f);
  EXPECT_FALSE(controls->isPButtonActive) << "the evade timer clears the lock";
}

TEST_F(ZK_PlayerControlsTest, SprintingWithTheStickHalfSidewaysKeepsRunningAheadAndTurns) {
  controls->isSprinting = true;
  controls->isPlayerGrounded = true;
  controls->MovementInput({Vector2{0.5f, 0}}, 0.01f);
  EXPECT_FLOAT_EQ(controls->moveSpeed, controls->sprintSpeed) << "the stick's y is forced to 1";
  Vector3 d = controls->TargetDirection();
  Vector3 fwd = player->transform().forward(), right = player->transform().right();
  EXPECT_NEAR(Vector3::Dot(d, fwd), 1, 1e-4f);
  EXPECT_NEAR(Vector3::Dot(d, right), 0.5f, 1e-4f);
  float yaw = player->transform().rotation().eulerAngles().y;
  engine->RunSeconds(0.2f);
  EXPECT_NE(player->transform().rotation().eulerAngles().y, yaw) << "the body turns toward the side";
}

TEST_F(ZK_PlayerControlsTest, TheCapsuleAndObstacleTakeThePostureShape) {
  struct Case {
    const char* what;
    bool aim, crouch, prone, carryLarge;
    Vector3 center;
    float height, skin, obstacleHeight, obstacleY;
  } cases[] = {
      {"standing", false, false, false, false, {0, 1, 0}, 1.4f, 0.3f, 1.81f, 0.93f},
      {"crouching", false, true, false, false, {0, 0.64f, 0.15f}, 0.7f, 0.3f, 1, 0.5f},
      {"prone", false, false, true, false, {0, 0.3f, 0.7f}, 0.3f, 0.15f, 0.4f, 0.34f},
      {"prone aiming", true, false, true, false, {0, 0.3f, -0.1f}, 0.3f, 0.15f, 0.4f, 0.34f},
      {"large object", false, false, false, true, {0, 1.7f, 0}, 2.85f, 0.3f, 2.85f, 1.7f},
  };
  auto* obstacle = player->GetComponent<NavObstacle>();
  ASSERT_NE(obstacle, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    posture(false, c.aim, c.crouch, c.prone, c.carryLarge);
    controls->CapsuleShapeUpdate();
    EXPECT_EQ(mover->center(), c.center);
    EXPECT_FLOAT_EQ(mover->height(), c.height);
    EXPECT_FLOAT_EQ(mover->skinWidth(), c.skin);
    EXPECT_FLOAT_EQ(obstacle->height, c.obstacleHeight);
    EXPECT_FLOAT_EQ(obstacle->center.y, c.obstacleY);
  }
}

TEST_F(ZK_PlayerControlsTest, TheSideJumpShapesTheCapsuleAndHoldsTheLockForItsTween) {
  controls->MoveSideJumpPlayer(0);
  EXPECT_TRUE(controls->isPButtonActive);
  controls->CapsuleShapeUpdate();
  EXPECT_FLOAT_EQ(mover->height(), 0.1f);
  EXPECT_EQ(mover->center(), (Vector3{0, 1.3f, 0}));
  engine->RunSeconds(0.7f);
  EXPECT_FALSE(controls->IsSideWayJump());
  EXPECT_FALSE(controls->isPButtonActive);
}

TEST_F(ZK_PlayerControlsTest, AJumpLiftsUntilTheEvadeTimerRestoresGravityAndEndsAfterwards) {
  float y0 = player->transform().position().y;
  controls->PButtonActivate();  // as the jump clip does first: the lock keeps the body grounded
  controls->MoveJumpPlayer(-4);
  EXPECT_TRUE(controls->isJumping);
  EXPECT_FLOAT_EQ(controls->jumpValue, -4);
  engine->RunSeconds(0.2f);
  EXPECT_GT(player->transform().position().y, y0 + 0.3f) << "a negative jump value lifts";
  engine->RunSeconds(0.15f);
  EXPECT_FLOAT_EQ(controls->jumpValue, controls->gravity);
  EXPECT_TRUE(controls->isJumping) << "the jump ends 0.6 s after the timer";
  engine->RunSeconds(0.65f);
  EXPECT_FALSE(controls->isJumping);
}

// The evade timer restarts only the jump's own end: a landing slow-down and a
// move pause on the same object still finish.
TEST_F(ZK_PlayerControlsTest, AnEvadeLeavesOtherTweensOfThePlayerToFinish) {
  anims->SetAnimationSpeed(0.3f, 0.5f);
  controls->PauseCharacterMove(0.4f);
  controls->MoveEvadePlayer(6);
  engine->RunSeconds(0.7f);
  EXPECT_FLOAT_EQ(animator->speed, 1) << "the landing's speed came back";
  EXPECT_FALSE(controls->IsPauseCharacterMove()) << "the move pause ended";
}

TEST_F(ZK_PlayerControlsTest, CrouchedFireHoldsTheRobotStillGravityIncluded) {
  posture(false, true, true, false);
  controls->isAttacking = true;
  controls->MovementInput({Vector2{0, 1}, true, true}, 0.01f);
  Vector3 at = player->transform().position();
  controls->BodyMovement(0.02f);
  EXPECT_EQ(player->transform().position(), at);
}

TEST_F(ZK_PlayerControlsTest, TheLockIgnoresTheStickAndKeepsTheSpeed) {
  controls->MovementInput({Vector2{0, 1}}, 0.01f);
  ASSERT_FLOAT_EQ(controls->moveSpeed, 4);
  controls->isPButtonActive = true;
  controls->MovementInput({Vector2{0, 0.3f}}, 0.01f);
  EXPECT_FLOAT_EQ(controls->moveSpeed, 4);
  EXPECT_FLOAT_EQ(controls->moveStickY, 1);
}

// A scene without the vehicle camera or the crosshair sprite skips what needs them.
TEST_F(ZK_PlayerControlsTest, EjectAndCrosshairWorkWithoutTheCameraPartsTheSceneLacks) {
  GameObject& seat = engine->CreateObject("Seat");
  seat.transform().setPosition({5, 2, 5});
  player->transform().SetParent(&seat.transform());
  player->transform().setLocalPosition({});
  Quaternion heading = player->transform().rotation();
  controls->EjectBodyFromVehicle();
  EXPECT_EQ(player->transform().parent(), nullptr);
  EXPECT_NEAR(player->transform().position().y, 2 + 3.4f, 1e-4f);
  EXPECT_EQ(player->transform().rotation(), heading);
  EXPECT_EQ(controls->GetCrossHairPoint(), player->transform().position());
}

TEST_F(ZK_PlayerControlsTest, RoundTimerKeepsOneDecimalWithHalvesToEven) {
  EXPECT_FLOAT_EQ(ZK_PlayerControls::RoundTimer(1.04f), 1.0f);
  EXPECT_FLOAT_EQ(ZK_PlayerControls::RoundTimer(1.06f), 1.1f);
  EXPECT_FLOAT_EQ(ZK_PlayerControls::RoundTimer(0.25f), 0.2f);
}

}  // namespace
