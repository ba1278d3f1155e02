// A robot's animation driver: gait bands, hit reactions, the hostile switch
// and the aim layer.
#include "enemies/AI_Animations.h"

#include <gtest/gtest.h>

#include "enemies/RobotRig.h"
#include "platform/core/Random.h"

namespace {

using namespace platform;
using namespace game;

// Checks how a robot's speed, hits, aiming and turning become animator values. The gait bands are
// tested on the static MoveTarget alone; the other tests build a robot with makeRobot, which sets
// the shared pointers to its parts, then send hit messages or set brain flags and run frames.
// Short effects are checked just before and just after they are due to end.
TEST(AI_AnimationsGaitTest, AgentSpeedPicksTheGaitBand) {
  struct Case {
    // The speed is rounded to the nearest tenth and must then be above a limit to reach the next
    // band: 1.04 becomes 1.0 and stays at 0.5, while 1.06 becomes 1.1 and gives 1.
    float speed, walk, run, target;
  } cases[] = {{0, 1, 4, 0},        {0.01f, 1, 4, 0},   {0.02f, 1, 4, 0.5f},  // walks below its nearest tenth
               {1.04f, 1, 4, 0.5f}, {1.06f, 1, 4, 1},   {4.04f, 1, 4, 1},
               {4.06f, 1, 4, 1.5f}, {6, 1, 4, 1.5f},
               // 0.25 to the nearest tenth is 0.2 (ties go to the even tenth): not above a walk speed of 0.2.
               {0.25f, 0.2f, 4, 0.5f}, {0.35f, 0.2f, 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    EXPECT_FLOAT_EQ(AI_Animations::MoveTarget(c.speed, c.walk, c.run), c.target);
  }
}

class AI_AnimationsTest : public enemies_testing::RobotRig {};

TEST_F(AI_AnimationsTest, ABodyPartHitPulsesItsBoolAndCountsForEveryCode) {
  struct Case {
    int code;
    const char* pulsed;
  } cases[] = {{2, "isHitTorso"}, {6, "isHitLegR"}, {0, nullptr}, {7, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each code gets a fresh world, so the hit counter and the sound count start from zero and the
    // expected value of 1 holds in every pass.
    TearDown();
    SetUp();
    GameObject& root = makeRobot();
    engine->Frame();
    // Idle work is set first, so the 0 expected after the hit is a real change.
    anims->SetIdleWork(2);
    // Codes 0 and 7 name no body part: no bool is raised, yet the hit still counts, sounds and
    // sets isHit.
    root.SendMessage("HitBodyPartsAnimRoutine", Value(c.code));
    EXPECT_EQ(anims->attackHitCounter, 1);
    EXPECT_TRUE(anims->isHit);
    EXPECT_EQ(animator->GetInteger("IdleWorkType"), 0) << "a hit breaks off idle work";
    EXPECT_EQ(eyes->_eyeState, GlowEyesAnimations::EyeState::Hits);
    for (const char* b : {"isHitHead", "isHitTorso", "isHitArmL", "isHitArmR", "isHitLegL", "isHitLegR"})
      EXPECT_EQ(animator->GetBool(b), c.pulsed && std::string(b) == c.pulsed) << b;
    engine->RunSeconds(0.25f);
    if (c.pulsed) {
      EXPECT_FALSE(animator->GetBool(c.pulsed)) << "pulsed for 0.2 s";
    }
    EXPECT_TRUE(anims->isHit) << "hit for 0.5 s";
    // The two waits add up to 0.55 s, just past the 0.5 s for which isHit holds.
    engine->RunSeconds(0.3f);
    EXPECT_FALSE(anims->isHit);
    EXPECT_EQ(plays("Robot_Bullet_Hit"), 1);
  }
}

TEST_F(AI_AnimationsTest, ARobotWithSensesOffTurnsHostileOnItsThirdHit) {
  for (bool switchOn : {true, false}) {
    SCOPED_TRACE(switchOn);
    TearDown();
    SetUp();
    GameObject& root = makeRobot("NeutralTag", false);
    anims->switchToActiveWhenHit = switchOn;
    root.SendMessage("HitBodyPartsAnimRoutine", Value(1));
    // A push back adds to the same counter as a body part hit, so the next message is the third
    // hit.
    root.SendMessage("HitPushBackAnim", Value(0));
    EXPECT_EQ(root.tag(), "NeutralTag") << "two hits are not enough";
    root.SendMessage("HitBodyPartsAnimRoutine", Value(3));
    EXPECT_EQ(root.tag(), switchOn ? "EnemyBot" : "NeutralTag");
    // The senses come on together with the change of tag, and with the switch off neither happens.
    EXPECT_EQ(senses->enabled(), switchOn);
  }
}

TEST_F(AI_AnimationsTest, AGetUpCountsTenHitsSoTheNextHitWakesASleepingRobot) {
  GameObject& root = makeRobot("NeutralTag", false);
  // The counter jumps to 10, far past the three hits needed, but it is only acted on when a hit
  // arrives, here the eleventh count.
  anims->GetUpFlatBack();
  EXPECT_EQ(anims->attackHitCounter, 10);
  EXPECT_EQ(root.tag(), "NeutralTag") << "the get-up itself switches nothing";
  root.SendMessage("HitBodyPartsAnimRoutine", Value(2));
  EXPECT_EQ(root.tag(), "EnemyBot");
  EXPECT_TRUE(senses->enabled());
}

TEST_F(AI_AnimationsTest, APushBackClearsTheShotAndLocksIdleWorkForHalfASecond) {
  GameObject& root = makeRobot();
  anims->AttackAnimation(true);
  root.SendMessage("HitPushBackAnim", Value(5));
  EXPECT_FALSE(animator->GetBool("ShootGun"));
  EXPECT_TRUE(animator->GetBool("isHitPushBack"));
  EXPECT_TRUE(anims->animationLock);
  EXPECT_EQ(anims->attackHitCounter, 1);
  // At 0.25 s the push back bool has dropped while the lock still holds; at 0.55 s the lock is
  // gone too.
  engine->RunSeconds(0.25f);
  EXPECT_FALSE(animator->GetBool("isHitPushBack"));
  EXPECT_TRUE(anims->animationLock);
  engine->RunSeconds(0.3f);
  EXPECT_FALSE(anims->animationLock);
}

TEST_F(AI_AnimationsTest, WithTheBrainOffTheAimLayerStaysDown) {
  makeRobot();
  // The checks below use layer index 1, so the animator needs at least two layers.
  ASSERT_GT(animator->layerCount(), 1);
  brain->isAiming = true;
  engine->Frame();
  EXPECT_TRUE(animator->GetBool("IsAiming"));
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1);
  // isAiming stays true from here to the end, so the weight of 0 is due to the melee attack alone.
  anims->SetKickMeleeAttack();
  engine->Frame();
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0) << "no aim layer during a melee attack";
  // The melee flag is cleared so that only the disabled brain can explain the second 0.
  anims->isMeleeAnimating = false;
  brain->setEnabled(false);
  engine->Frame();
  EXPECT_FALSE(animator->GetBool("IsAiming"));
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
}

TEST_F(AI_AnimationsTest, ARobotTurningInPlaceEasesIntoTheWalkGait) {
  makeRobot();
  brain->isManualRotating = true;  // reported as a walking step
  engine->Frame();
  float first = animator->GetFloat("ForwardMove");
  // The value moves from 0 toward 0.5 by the share frame time x 8. A share of 0.08 means frames of
  // 0.01 s, so the first step is 0.04.
  EXPECT_NEAR(first, 0.5f * 0.08f, 1e-4f) << "eased by frame time x 8";
  engine->RunSeconds(2);
  EXPECT_NEAR(animator->GetFloat("ForwardMove"), 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(animator->GetFloat("MoveX"), 0);
}

TEST_F(AI_AnimationsTest, TheGaitStartsWithinFourSeconds) {
  makeRobot();
  EXPECT_FLOAT_EQ(animator->GetFloat("ForwardAnimMultp"), 0);
  engine->RunSeconds(4.1f);
  EXPECT_FLOAT_EQ(animator->GetFloat("ForwardAnimMultp"), 1);
}

// The start delay is a whole number of seconds from 0 to 4, both included.
TEST_F(AI_AnimationsTest, GaitStartDelaysSpanZeroToFourSeconds) {
  // A fixed seed makes the 40 delays the same on every run, so the checks for early and late
  // starters do not depend on luck.
  Random::InitState(7);
  std::vector<Animator*> animators;
  for (int i = 0; i < 40; ++i) {
    makeRobot();
    // makeRobot points animator at the newest robot, so each pointer is stored before the next
    // call replaces it.
    animators.push_back(animator);
  }
  auto started = [&] {
    int n = 0;
    for (Animator* a : animators) n += a->GetFloat("ForwardAnimMultp") == 1;
    return n;
  };
  // The waits add up to 0.05, 3.95 and 4.05 s: just after the shortest delay, just before the
  // longest and just after it.
  engine->RunSeconds(0.05f);
  EXPECT_GT(started(), 0) << "some start at once";
  engine->RunSeconds(3.9f);
  EXPECT_LT(started(), 40) << "some wait the full four seconds";
  engine->RunSeconds(0.1f);
  EXPECT_EQ(started(), 40);
}

TEST_F(AI_AnimationsTest, AreaTriggersSwitchTheSenses) {
  makeRobot();
  // With the pointer cleared, the call can only reach the senses by finding them again.
  anims->sensingAbility = nullptr;  // looked up again when not known
  anims->EnableSensingAbility(false);
  EXPECT_FALSE(senses->enabled());
  anims->EnableSensingAbility(true);
  EXPECT_TRUE(senses->enabled());
}

}  // namespace
