// The player's animation driver: speed bands, pulses in real time, hit and
// push-back reactions, prone entry and exit, the core-transfer resume.
#include "player/A_PlayerAnimations.h"

#include <gtest/gtest.h>

#include <cmath>

#include "body/AbilityManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "player/PlayerRig.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

// Checks the player's animation driver by calling its methods, or sending messages by name, and
// reading back animator parameters and controller flags. Many reactions are pulses: a parameter is
// set at once and cleared after a short wait, so tests look right after the call and again just
// past the pulse's length. Posture is held twice, as an animator parameter and as the controller's
// isProning, and the two may change at different times. The speed bands are pure functions and are
// tested without a player; most other tests share the player rig.
TEST(A_PlayerAnimationsBandTest, TheMeasuredSpeedFallsInItsBand) {
  struct Case {
    float speed, timeScale;
    int band;
  } cases[] = {
      {0, 1, 0},     {0.1f, 1, 0},  {0.16f, 1, 1}, {1.0f, 1, 1},  {1.06f, 1, 2},
      {4.04f, 1, 2},  // 4.0 is not above a run speed of 4
      {4.06f, 1, 3},  // 4.1 is
      {4.25f, 1, 3},  // 4.2: the half goes to the even tenth, still above 4
      {4.35f, 1, 3},  {32, 0.25f, 3},  // a dilated sprint still counts as one
      {16.0f, 0.25f, 2}, {16.2f, 0.25f, 3}, {3.9f, 0.25f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " at " << c.timeScale);
    // The speed is multiplied by the time scale and rounded to tenths before it is compared: 32 at
    // 0.25 gives 8.0, and 0.16 gives 0.2, just enough to leave band 0.
    float measured = A_PlayerAnimations::MeasuredSpeed({c.speed, 0, 0}, c.timeScale);
    // The limits 1 and 4 belong to the lower band: a measured 1.0 is band 1 and 1.1 is band 2.
    EXPECT_EQ(A_PlayerAnimations::SpeedBand(measured, 1, 4), c.band) << measured;
  }
  // Only x and z count: sqrt(3 * 3 + 4 * 4) = 5.
  EXPECT_FLOAT_EQ(A_PlayerAnimations::MeasuredSpeed({3, 7, 4}, 1), 5) << "vertical speed does not count";
  // 42.5 tenths lie half way and go to the even 42, not up to 43.
  EXPECT_FLOAT_EQ(A_PlayerAnimations::MeasuredSpeed({4.25f, 0, 0}, 1), 4.2f);
  EXPECT_FLOAT_EQ(A_PlayerAnimations::MeasuredSpeed({4.04f, 0, 0}, 1), 4.0f);
  EXPECT_FLOAT_EQ(A_PlayerAnimations::MeasuredSpeed({32, 0, 0}, 0.25f), 8.0f);
}

// Before the clock has run the frame-rate factor is 1, so a push-back
// started then moves by a finite amount.
TEST(A_PlayerAnimationsClockTest, TheFrameRateFactorIsFiniteAtTheFirstFrame) {
  // A plain test without a fixture, so state left by earlier tests is cleared by hand. No frame is
  // run afterwards, which keeps the clock at its start.
  testsupport::ResetProcessState();
  Engine engine;
  GameObject& go = engine.CreateObject("P");
  auto* anims = go.AddComponent<A_PlayerAnimations>();
  EXPECT_FLOAT_EQ(anims->GetFPSMultiplier(), 1);
  // Set directly so that the update below has a push to work on, without going through the ground
  // check of PushBackSelf.
  anims->isPushedBack = true;
  anims->PushedBackSequenceUpdate(1);
  EXPECT_TRUE(std::isfinite(anims->pushMoveToLerp.x) && std::isfinite(anims->pushMoveToLerp.z));
}

class A_PlayerAnimationsTest : public player_testing::PlayerRig {};

TEST_F(A_PlayerAnimationsTest, PulsesCountRealTimeAndAnEarlierOneEndsALaterOneEarly) {
  // At a quarter of the speed, 0.12 s of real time is only 0.03 s of game time, so a pulse that
  // followed game time would still be on at the checks.
  testsupport::ScopedTimeScale slow(0.25f);
  anims->SetLimbReplaceTrigger();
  engine->RunSeconds(0.1f);
  // Started 0.1 s after the first. Nothing restarts or extends the wait already running, so the
  // parameter drops when that one ends.
  anims->SetLimbReplaceTrigger();
  EXPECT_TRUE(animator->GetBool("LimbReplaceTrigger"));
  engine->RunSeconds(0.12f);
  EXPECT_FALSE(animator->GetBool("LimbReplaceTrigger")) << "the first pulse's end ends the second one too";
  anims->DropAllWeaponsAnim();
  engine->RunSeconds(0.12f);
  EXPECT_FALSE(animator->GetBool("DropAllWeaponTrigger")) << "0.1 s of real time, whatever the time scale";
}

TEST_F(A_PlayerAnimationsTest, AHitPulsesItsPartUnlessReloadingOrIronStance) {
  struct Case {
    const char* what;
    bool reloading, ironStance;
    int code;
    const char* pulsed;
  } cases[] = {
      {"torso hit", false, false, 2, "isHitTorso"},
      {"right leg hit", false, false, 6, "isHitLegR"},
      {"while reloading nothing at all", true, false, 2, nullptr},
      {"iron stance keeps still", false, true, 1, nullptr},
      {"unknown part", false, false, 9, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Called in every case, with false as well, so the reloading state of one case does not reach
    // the next.
    anims->ReloadAnimation(c.reloading);
    body->abilityManager()->comboAbilities.sp_IronStance = c.ironStance;
    player->SendMessage("HitBodyPartsAnimRoutine", Value(c.code));
    // Looks at all six parts, so a hit that also set a wrong part would fail, not only one that
    // missed its own.
    for (const char* b : {"isHitHead", "isHitTorso", "isHitArmL", "isHitArmR", "isHitLegL", "isHitLegR"})
      EXPECT_EQ(animator->GetBool(b), c.pulsed && std::string(b) == c.pulsed) << b;
    // Outlasts the pulse, so each case starts with every part cleared.
    engine->RunSeconds(0.35f);
    if (c.pulsed) {
      EXPECT_FALSE(animator->GetBool(c.pulsed)) << "pulsed for 0.3 s";
    }
  }
}

TEST_F(A_PlayerAnimationsTest, APushBackReactionRunsOnlyWithTheAnimatorOn) {
  player->SendMessage("HitPushBackAnim", Value(1));  // sent with a number the handler does not take
  EXPECT_TRUE(animator->GetBool("isHitPushBack"));
  engine->RunSeconds(0.35f);
  EXPECT_FALSE(animator->GetBool("isHitPushBack"));
  // With the animator off the call must leave the parameter alone, not set it for later.
  animator->setEnabled(false);
  anims->HitPushBackAnim();
  EXPECT_FALSE(animator->GetBool("isHitPushBack"));
}

TEST_F(A_PlayerAnimationsTest, PushBackSelfSlidesTheRobotBackOnlyOnTheGround) {
  controls->isPlayerGrounded = false;
  anims->PushBackSelf(0.5f);
  EXPECT_FALSE(anims->isPushedBack);
  EXPECT_FALSE(animator->GetBool("isHitPushBack")) << "airborne: not even the reaction";
  controls->isPlayerGrounded = true;
  // Taken after the refused push, so only the second one is measured.
  Vector3 start = player->transform().position();
  anims->PushBackSelf(0.5f);
  EXPECT_TRUE(anims->isPushedBack);
  // Longer than the 0.5 s push, so the flag has to be cleared by the push itself.
  engine->RunSeconds(0.6f);
  EXPECT_FALSE(anims->isPushedBack);
  Vector3 moved = player->transform().position() - start;
  EXPECT_LT(Vector3::Dot(moved, player->transform().forward()), 0) << "backwards";
  EXPECT_TRUE(std::isfinite(moved.x) && std::isfinite(moved.z));
}


TEST_F(A_PlayerAnimationsTest, ASlowDownRestoresTheSpeedSetBeforeIt) {
  // Deliberately not 1, so that going back to the normal speed instead of the earlier one would
  // fail.
  animator->speed = 0.25f;  // the dilation look's speed
  anims->SetAnimationSpeed(0.1f, 0.3f);
  EXPECT_FLOAT_EQ(animator->speed, 0.1f);
  // Overlaps the first slow-down. The speed to return to must stay 0.25; saving it anew here would
  // leave the animator at 0.1.
  anims->SetAnimationSpeed(0.05f, 0.3f);
  engine->RunSeconds(0.4f);
  EXPECT_FLOAT_EQ(animator->speed, 0.25f);
}

TEST_F(A_PlayerAnimationsTest, FallingStartsOnlyFromTheGround) {
  // The grounded parameter decides: with it off the call is ignored, with it on the parameter is
  // pulsed and is off again within 0.25 s.
  anims->SetGrounded(false);
  anims->StartFalling();
  EXPECT_FALSE(animator->GetBool("StartFalling"));
  anims->SetGrounded(true);
  anims->StartFalling();
  EXPECT_TRUE(animator->GetBool("StartFalling"));
  engine->RunSeconds(0.25f);
  EXPECT_FALSE(animator->GetBool("StartFalling"));
}

TEST_F(A_PlayerAnimationsTest, ProneIsEnteredByTheFallBackAndLeftByTheGetUpClip) {
  anims->HitFallBackToProneAnim();
  EXPECT_TRUE(controls->isProning);
  EXPECT_TRUE(animator->GetBool("IsProneState"));
  EXPECT_TRUE(animator->GetBool("isHitFallBack"));
  // The leg check gets the robot up only while both legs are attached, so it is tried first with
  // one missing and then with it back.
  body->isLegLDetached = true;
  anims->LegStateCheck();
  EXPECT_TRUE(controls->isProning) << "a lost leg keeps the robot down";
  body->isLegLDetached = false;
  anims->LegStateCheck();
  EXPECT_FALSE(controls->isProning);
  EXPECT_FALSE(animator->GetBool("IsProneState"));
  anims->GetUpAnimDelay(0.2f);
  // Lies the robot down again at once, without the fall reaction.
  anims->SetProneStateNoAnim(true);
  // The animator parameter clears inside this call, while the controller's flag waits for the 0.2
  // s, so for that time the two disagree on purpose.
  anims->GetUpAnimDelay(0.2f);
  EXPECT_FALSE(animator->GetBool("IsProneState"));
  EXPECT_TRUE(controls->isProning) << "the flag follows after the delay";
  engine->RunSeconds(0.25f);
  EXPECT_FALSE(controls->isProning);
}

TEST_F(A_PlayerAnimationsTest, TheCoreTransferResumePlaysItsStateAndSettlesThePosture) {
  struct Case {
    int state;
    const char* played;
    bool prone, breaks;
  } cases[] = {{0, "CoreTransferStand", false, false},
               {2, "CoreTransferLaydown", true, false},
               {3, "CoreTransferSit", true, false},
               {4, "Prone_Move_Blend", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Every case starts standing, and the wait after it lets pulses from the case before run out.
    anims->SetProneStateNoAnim(false);
    engine->RunSeconds(0.4f);
    anims->SetCoreTransferResumeAnim(c.state, 0);
    EXPECT_EQ(animator->GetInteger("CoreTransferResumeAnim"), c.state);
    EXPECT_EQ(animator->GetBool("BreakAnim"), c.breaks);
    EXPECT_EQ(controls->isProning, c.prone);
    // The parameters are set at once, but the animator needs a frame to move to the new state.
    engine->Frame();
    // The break pulse aborts the prone blend at once.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.breaks ? "Break" : c.played))
        << animator->GetCurrentAnimatorStateInfo(0).name();
    engine->RunSeconds(0.35f);
    // Rests at -1 because 0 is a real choice, the standing resume.
    EXPECT_EQ(animator->GetInteger("CoreTransferResumeAnim"), -1);
  }
}

// The standing resume's clip gets the robot up only on two legs; lying and
// sitting resumes leave it down.
TEST_F(A_PlayerAnimationsTest, AResumedCoreTransferStandsOnlyOnTwoLegs) {
  struct Case {
    int state;
    bool legLost, proneAfter;
  } cases[] = {{0, false, false}, {0, true, true}, {2, false, true}, {3, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.legLost);
    body->isLegLDetached = c.legLost;
    // Starts prone in each case, so a final false means that the resume itself got the robot up.
    anims->SetProneStateNoAnim(true);
    anims->SetCoreTransferResumeAnim(c.state);
    // Long enough for the standing resume to finish getting up. The second case runs the same clip
    // with a leg missing and has to stay down.
    engine->RunSeconds(1.2f);
    EXPECT_EQ(controls->isProning, c.proneAfter);
  }
  body->isLegLDetached = false;
}

TEST_F(A_PlayerAnimationsTest, TheStartAnimationAboveZeroStartsProne) {
  anims->SetStartAnimation(2);
  EXPECT_TRUE(controls->isProning);
  EXPECT_EQ(animator->GetInteger("StartAnim"), 2);
  engine->RunSeconds(0.35f);
  // Zero is the resting value here, and it returns by itself after the pulse; the robot was
  // already put in the prone posture by the call.
  EXPECT_EQ(animator->GetInteger("StartAnim"), 0);
}

TEST_F(A_PlayerAnimationsTest, TheFrameMirrorsTheControllerFlags) {
  controls->isCrouching = true;
  controls->weaponType = 2;
  controls->P3_Pressed = true;
  // Called directly, not through an engine frame, so the flags set above are read just as they
  // are.
  anims->Update();
  EXPECT_TRUE(animator->GetBool("IsCrouching"));
  EXPECT_EQ(animator->GetInteger("WeaponType"), 2);
  EXPECT_TRUE(animator->GetBool("ButtonP3"));
}

// Seated under an object without a rigid body, the drive blends still run.
TEST_F(A_PlayerAnimationsTest, DrivingInASeatWithoutARigidBodyStillBlendsTheStick) {
  GameObject& seat = engine->CreateObject("Seat");
  player->transform().SetParent(&seat.transform());
  controls->isDriving = true;
  // Goes through the input system, so the path from button to blend value is covered, not just the
  // driver's flags.
  InputSystem::current().PressButton("P2");
  // The blend moves towards the stick over several frames, so a single frame might not get past
  // 0.5.
  engine->RunFrames(10);
  EXPECT_GT(animator->GetFloat("MoveZ"), 0.5f) << "P2 drives forward";
  EXPECT_TRUE(animator->GetBool("IsDriving"));
}

TEST_F(A_PlayerAnimationsTest, TheThrowHoldsTheAimLayerForHalfASecond) {
  anims->SetThrowWeaponReady(true);
  EXPECT_TRUE(anims->throwAnimWait);
  // Swaps the two parameters at once: ready goes off and the end pulse goes on, while the wait
  // flag stays set.
  anims->ThrowWeaponTrigger();
  EXPECT_TRUE(animator->GetBool("IsThrowWeaponEnd"));
  EXPECT_FALSE(animator->GetBool("IsThrowWeaponReady"));
  // Dropping the ready state after the throw must not cut the hold short.
  anims->SetThrowWeaponReady(false);
  engine->RunSeconds(0.25f);
  EXPECT_FALSE(animator->GetBool("IsThrowWeaponEnd"));
  EXPECT_TRUE(anims->throwAnimWait);
  // Brings the total to 0.75 s, past the half second for which the throw holds the flag.
  engine->RunSeconds(0.5f);
  EXPECT_FALSE(anims->throwAnimWait);
}

}  // namespace
