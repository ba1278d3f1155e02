// The robot brain's states: targets and alerts from the senses, the alert
// resets by level, camouflage, the end of a pursuit and the combat count.
#include "enemies/AI_MainControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "enemies/RobotRig.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "state/GameDataScript.h"

namespace {

using namespace platform;
using namespace game;
using State = AI_State;

// Fixture for the brain's states. The members brain, life, anims and senses come from the rig, and
// brain points at the robot made last, so a test with several robots must copy the pointer before
// it makes the next one.
class AI_MainControlTest : public enemies_testing::RobotRig {
 protected:
  // The object gets no tag and no components, only a name and a place. A test in which the
  // target's side matters has to set the tag itself.
  Transform& point(const char* name, Vector3 at) {
    GameObject& go = engine->CreateObject(name);
    go.transform().setPosition(at);
    return go.transform();
  }
  // A robot awake and started, its senses off so only the test drives it.
  GameObject& robot(const std::string& name = "Robot", const std::string& side = "EnemyBot") {
    // The name is given before the first frame, so start-up code already sees the final one. This
    // matters for the combat count, which treats a robot with "SP-" in its name differently.
    GameObject& r = makeRobot(side, false);
    r.setName(name);
    engine->Frame();
    return r;
  }
  // A robot pursuing the main player, counted in combat.
  GameObject& pursuedPlayer() {
    // The name matters as well as the tag: another object tagged "Player" but called "AllyBot"
    // does not put its pursuer into the combat count.
    GameObject& player = engine->CreateObject("MainPlayer");
    player.setTag("Player");
    robot();
    brain->SetPursuitTarget(&player.transform());
    // Tests read the count right after this helper returns, so the frame that registers the
    // pursuit has to run here.
    engine->Frame();
    return player;
  }
  // Matches the whole log text, so "Agent ResetFlagsToAlert" is not counted. The log keeps growing
  // during a test, so one with several resets must compare against an earlier reading instead of a
  // fixed number.
  int resets() const {
    int n = 0;
    for (auto& l : Log::Lines())
      if (l.text == "Agent ResetFlagsToIdle") ++n;
    return n;
  }
};

// Calls the two setters directly with no frame between rows, so what is checked is the work of the
// setter alone and not of a later brain update.
TEST_F(AI_MainControlTest, TransitionTable) {
  struct Case {
    const char* what;
    State from;
    bool pursuit;  // the call: SetPursuitTarget, else SetAlertTarget(MinorSound)
    State to;
  } cases[] = {
      {"seen from idle", State::Idle, true, State::InPursuit},
      {"seen on patrol", State::Patroling, true, State::InPursuit},
      {"seen on alert", State::Alert, true, State::InPursuit},
      {"a rival seen in pursuit", State::InPursuit, true, State::InPursuit},
      {"heard in idle", State::Idle, false, State::Alert},
      {"heard on patrol", State::Patroling, false, State::Alert},
      {"heard on alert", State::Alert, false, State::Alert},
      {"hit in pursuit is ignored", State::InPursuit, false, State::InPursuit},
  };
  robot();
  Transform& old = point("Old", {0, 0, 5});
  Transform& fresh = point("New", {0, 0, 6});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One robot serves all rows, so state, target and alert level are put back by hand before each
    // call. Otherwise a row would start from the result of the row before it.
    brain->aiState = c.from;
    brain->currentTarget = &old;
    brain->alertState = SoundAlert::None;
    if (c.pursuit) brain->SetPursuitTarget(&fresh);
    else brain->SetAlertTarget(&fresh, SoundAlert::MinorSound);
    EXPECT_EQ(brain->aiState, c.to);
    // Only a noise during a pursuit is ignored. For "hit in pursuit is ignored" this is true, so
    // the old target and level None must survive; for "heard in idle" it is false, so the new
    // target and MinorSound are expected.
    bool ignored = !c.pursuit && c.from == State::InPursuit;
    EXPECT_EQ(brain->currentTarget.get(), ignored ? &old : &fresh);
    EXPECT_EQ(brain->alertState, c.pursuit || ignored ? SoundAlert::None : SoundAlert::MinorSound);
  }
  // An alert without a target keeps the one it had.
  brain->aiState = State::Idle;
  // The last row of the table was the ignored one, so the current target is still the old point
  // here. If another row is put last, this check needs its target set again.
  brain->SetAlertTarget(nullptr, SoundAlert::HeavySound);
  EXPECT_EQ(brain->currentTarget.get(), &old);
  EXPECT_EQ(brain->aiState, State::Alert);
}

// A noise alert ends when its tag expires: idle from that frame, and the reset
// follows 4, 6 or 8 s later by level, unless a pursuit started meanwhile.
TEST_F(AI_MainControlTest, AlertEndsByLevelOnceItsTargetIsGone) {
  // Level None has no wait of its own and falls in with the shortest one, 4 s.
  struct Case {
    SoundAlert level;
    float delay;
  } cases[] = {{SoundAlert::MinorSound, 4}, {SoundAlert::HeavySound, 6}, {SoundAlert::MajorAlert, 8},
               {SoundAlert::None, 4}};
  robot();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    GameObject& noise = engine->CreateObject("Noise");
    brain->SetAlertTarget(&noise.transform(), c.level);
    engine->Frame();
    EXPECT_EQ(brain->aiState, State::Alert);
    // Destroying the target does not change the brain at once; the next frame finds the target
    // gone and goes idle. The reset with its log line comes only after the wait.
    engine->DestroyImmediate(&noise);
    engine->Frame();
    EXPECT_EQ(brain->aiState, State::Idle) << "idle at once";
    EXPECT_TRUE(anims->enableAimForwardMove);
    // Earlier rows have already logged their resets, so each row counts from its own start.
    const int before = resets();
    // The two runs bracket the delay by 0.1 s on either side. For MinorSound no reset may appear
    // by 3.9 s, and exactly one must be there by 4.1 s.
    engine->RunSeconds(c.delay - 0.1f);
    EXPECT_EQ(resets(), before);
    engine->RunSeconds(0.2f);
    EXPECT_EQ(resets(), before + 1);
    EXPECT_EQ(brain->alertState, SoundAlert::None);
  }
  // A pursuit that starts during the wait is not reset.
  GameObject& noise = engine->CreateObject("Noise");
  brain->SetAlertTarget(&noise.transform(), SoundAlert::MinorSound);
  engine->Frame();
  engine->DestroyImmediate(&noise);
  engine->Frame();
  // The pursuit starts while the reset is still pending. The 4.5 s run below goes past the 4 s
  // mark of a minor alert, so a reset that did not look at the state would show.
  brain->SetPursuitTarget(&point("Enemy", {0, 0, 3}));
  const int before = resets();
  engine->RunSeconds(4.5f);
  EXPECT_EQ(resets(), before);
  EXPECT_EQ(brain->aiState, State::InPursuit);
}

TEST_F(AI_MainControlTest, HeavyAlertAimsAfterTwoSecondsAndCallsOutOnce) {
  robot();
  Transform& noise = point("Noise", {0, 0, 4});
  brain->SetAlertTarget(&noise, SoundAlert::HeavySound);
  engine->Frame();
  // After one frame the aim is only scheduled: the trigger flag is set while isAiming stays false.
  // The two runs then add up to 2.1 s, just past the 2 s delay.
  EXPECT_FALSE(brain->isAiming);
  EXPECT_TRUE(brain->setAimingDelayTrigger);
  EXPECT_EQ(plays("Robot_Detect_Heavy"), 1);
  engine->RunSeconds(1.9f);
  EXPECT_FALSE(brain->isAiming);
  engine->RunSeconds(0.2f);
  EXPECT_TRUE(brain->isAiming);
  EXPECT_TRUE(Log::Contains("AI SetAimingDelay"));
  // The minor and heavy calls share one flag within an alert.
  brain->SetAlertTarget(&noise, SoundAlert::MinorSound);
  engine->Frame();
  EXPECT_EQ(plays("Robot_Detect_Minor"), 0);
  // The major call has a flag of its own, so it still sounds although the heavy call has used up
  // the shared one.
  brain->SetAlertTarget(&noise, SoundAlert::MajorAlert);
  engine->Frame();
  EXPECT_EQ(plays("Robot_Detect_Major"), 1);
  brain->ResetFlagsToIdle();
  brain->SetAlertTarget(&noise, SoundAlert::MinorSound);
  engine->Frame();
  EXPECT_EQ(plays("Robot_Detect_Minor"), 1) << "a reset clears the flags";
}

// The move point is drawn before the first move (never the world origin), and
// both ranges include their ends: offsets -2..2, intervals 2..5 s.
TEST_F(AI_MainControlTest, AlertMovePointsAreWholeOffsetsAroundTheTarget) {
  // A fixed seed makes the draws the same in every run, so the sets collected below cannot vary by
  // chance.
  Random::InitState(7);
  robot();
  Transform& noise = point("Noise", {30, 0, 30});
  brain->SetAlertTarget(&noise, SoundAlert::MinorSound);
  engine->Frame();
  // The farthest corner is an offset of 2 on both axes, about 2.83 away, so 2.9 admits every legal
  // point. An undrawn point at the world origin would be about 42 away and fail.
  EXPECT_NEAR(Vector3::Distance(brain->randomAlertTargetPos, {30, 0, 30}), 0, 2.9f);
  std::set<int> offsets, intervals;
  for (int i = 0; i < 300; ++i) {
    // 100 is far above the longest interval of 5 s, so each frame finds the timer expired and
    // draws a new point and interval. The 300 rounds give 600 offsets.
    brain->alertMoveTimer = 100;
    engine->Frame();
    offsets.insert(static_cast<int>(std::lround(brain->randomAlertTargetPos.x - 30)));
    offsets.insert(static_cast<int>(std::lround(brain->randomAlertTargetPos.z - 30)));
    intervals.insert(static_cast<int>(brain->alertMoveInterval));
  }
  EXPECT_EQ(offsets, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(intervals, (std::set<int>{2, 3, 4, 5}));
}

TEST_F(AI_MainControlTest, CamouflagedTargetIsDroppedForAMajorAlert) {
  robot();
  GameObject& enemy = engine->CreateObject("Enemy");
  enemy.setTag("Player");
  brain->SetPursuitTarget(&enemy.transform());
  engine->Frame();
  // The target still exists and only its tag changes, so this is a different path from a destroyed
  // target: the brain has to compare the tag on its next frame.
  enemy.setTag("NeutralTag");
  engine->Frame();
  EXPECT_EQ(brain->currentTarget.get(), nullptr);
  EXPECT_EQ(brain->alertState, SoundAlert::MajorAlert);
  EXPECT_TRUE(Log::Contains("Agent ResetFlagsToAlert"));
  EXPECT_NE(brain->aiState, State::InPursuit);
  // A dropped target leaves a major alert, so the return to idle takes that level's 8 s wait.
  engine->RunSeconds(8.2f);
  EXPECT_EQ(resets(), 1);
  EXPECT_EQ(brain->aiState, State::Idle);
}

TEST_F(AI_MainControlTest, PursuitIsGivenUpOnlyFarFromPostAndRobot) {
  robot();
  Transform& enemy = point("Enemy", {0, 0, 30});
  brain->SetPursuitTarget(&enemy);
  engine->RunSeconds(2.2f);
  EXPECT_EQ(brain->aiState, State::InPursuit) << "within 50 of the post";
  enemy.setPosition({0, 0, 55});
  // Moving the robot separates the two distances. The enemy is now 55 from the post at the origin
  // but only 15 from the robot, so the limit of 20 keeps the pursuit going.
  brain->transform().setPosition({0, 0, 40});
  engine->RunSeconds(2.2f);
  EXPECT_EQ(brain->aiState, State::InPursuit) << "within 20 of the robot";
  // Now 65 from the post and 25 from the robot. Both limits are passed, and only then is the
  // target given up.
  enemy.setPosition({0, 0, 65});
  engine->RunSeconds(2.2f);
  EXPECT_EQ(brain->aiState, State::Idle);
  EXPECT_EQ(brain->currentTarget.get(), nullptr);
}

TEST_F(AI_MainControlTest, SideTagsDecideTheHuntedSide) {
  // The second argument is a fallback for neutral robots. The "x" in the first two calls must not
  // come back, while the neutral case returns what it was given.
  EXPECT_EQ(AI_MainControl::EnemyTagFor("EnemyBot", "x"), "Player");
  EXPECT_EQ(AI_MainControl::EnemyTagFor("Player", "x"), "EnemyBot");
  EXPECT_EQ(AI_MainControl::EnemyTagFor("NeutralTag", "Player"), "Player");
  GameObject& r = robot("Neutral", "NeutralTag");
  EXPECT_EQ(brain->enemyTag, "Player");
  r.setTag("Player");
  engine->RunSeconds(2.1f);
  EXPECT_EQ(brain->enemyTag, "EnemyBot") << "refreshed every 2 s";
  GameObject& foe = engine->CreateObject("Foe");
  foe.setTag("EnemyBot");
  // Assigned directly instead of through a setter, so the state machine is not involved and only
  // the two queries are tested.
  brain->currentTarget = &foe.transform();
  EXPECT_TRUE(brain->IsCurrentTargetEnemy());
  EXPECT_NEAR(brain->GetCurrentTargetDistance(), 0, 1e-4f);
  brain->currentTarget = nullptr;
  EXPECT_FALSE(brain->IsCurrentTargetEnemy());
  // With no target the distance is infinite, so a caller's "closer than" check fails without a
  // separate null test.
  EXPECT_TRUE(std::isinf(brain->GetCurrentTargetDistance()));
}

TEST_F(AI_MainControlTest, PatrollingRobotResetsToItsRouteAndOneWithoutPointsStaysAtItsPost) {
  // Built without the helper, because the state and route must be in place before the first frame,
  // which takes the post from them.
  GameObject& r = makeRobot("EnemyBot", false);
  brain->aiState = State::Patroling;
  Transform& p = point("P0", {5, 0, 0});
  brain->patrolPoints = {&p};
  engine->Frame();
  EXPECT_EQ(brain->idleStateOrigPosition.x, 5) << "the post is the first point";
  // The alert moves the robot out of Patroling first, so the reset has a state to restore.
  brain->SetAlertTarget(&p, SoundAlert::MinorSound);
  brain->ResetFlagsToIdle();
  EXPECT_EQ(brain->aiState, State::Patroling);
  engine->DestroyImmediate(&r);

  makeRobot("EnemyBot", false);
  brain->aiState = State::Patroling;
  // Cleared so that the warning found below must come from this robot's first frame.
  Log::Clear();
  engine->Frame();
  EXPECT_EQ(brain->aiState, State::Idle);
  EXPECT_TRUE(Log::Contains("patrols without patrol points"));
  // The fallback to idle has to last: a later reset must not send the robot back to a patrol it
  // has no points for.
  brain->ResetFlagsToIdle();
  EXPECT_EQ(brain->aiState, State::Idle);
}

// --- combat count -------------------------------------------------------------------

TEST_F(AI_MainControlTest, RobotsPursuingTheMainPlayerAreCountedOnce) {
  GameObject& player = engine->CreateObject("MainPlayer");
  player.setTag("Player");
  GameObject& other = engine->CreateObject("AllyBot");
  other.setTag("Player");
  robot("RobotA");
  AI_MainControl* a = brain;
  robot("RobotB");
  AI_MainControl* b = brain;
  robot("Robot SP-01");
  AI_MainControl* sp = brain;
  sp->visionMaxDistance = 100;
  robot("RobotC");
  AI_MainControl* c = brain;
  a->SetPursuitTarget(&player.transform());
  b->SetPursuitTarget(&player.transform());
  sp->SetPursuitTarget(&player.transform());
  c->SetPursuitTarget(&other.transform());
  // Several frames show that a robot is counted once and not once per frame: A and B would
  // otherwise have reached 6.
  engine->RunFrames(3);
  EXPECT_EQ(GameDataScript::inCombatCount, 2) << "neither the SP- robot nor a robot fighting another robot";
  a->ResetFlagsToIdle();
  engine->Frame();
  EXPECT_EQ(GameDataScript::inCombatCount, 1);
  EXPECT_FALSE(a->isInCombatWithMainPlayer);
  // No frame runs before the check, so the robot has to leave the count during its own
  // destruction.
  engine->DestroyImmediate(&b->gameObject());
  EXPECT_EQ(GameDataScript::inCombatCount, 0) << "destroyed while counted";
}

TEST_F(AI_MainControlTest, ADeadRobotLeavesTheCount) {
  pursuedPlayer();
  ASSERT_EQ(GameDataScript::inCombatCount, 1);
  life->isDead = true;
  // Called directly, so the count must drop within this one update and not through other work of a
  // frame.
  brain->UpdatePlayerStates();
  EXPECT_EQ(brain->aiState, State::Idle);
  EXPECT_EQ(GameDataScript::inCombatCount, 0);
}

// A reload zeroes the count while counted robots still live; dropping them
// must not take it below zero (saving would be allowed in combat).
TEST_F(AI_MainControlTest, TheCountNeverGoesBelowZero) {
  pursuedPlayer();
  ASSERT_EQ(GameDataScript::inCombatCount, 1);
  // Stands for the reload. Only the shared number is cleared, the robot itself is left as it was,
  // so its removal would otherwise take the count to -1.
  GameDataScript::inCombatCount = 0;
  engine->DestroyImmediate(&brain->gameObject());
  EXPECT_EQ(GameDataScript::inCombatCount, 0);
}

// A pursuit whose target was destroyed (or never given) ends: alert, then
// idle, and the robot leaves the count.
TEST_F(AI_MainControlTest, APursuitWithoutTargetEnds) {
  GameObject& player = pursuedPlayer();
  ASSERT_EQ(GameDataScript::inCombatCount, 1);
  engine->DestroyImmediate(&player);
  engine->Frame();
  EXPECT_NE(brain->aiState, State::InPursuit);
  EXPECT_EQ(GameDataScript::inCombatCount, 0);
  engine->RunSeconds(8.2f);
  EXPECT_EQ(brain->aiState, State::Idle);
  EXPECT_EQ(resets(), 1);

  // A null target is accepted by the setter, and the pursuit is ended by the next frame.
  brain->SetPursuitTarget(nullptr);
  engine->Frame();
  EXPECT_NE(brain->aiState, State::InPursuit);
  EXPECT_EQ(GameDataScript::inCombatCount, 0);
}


// A body loaded dead (lying in its ragdoll) rests with its brain off instead
// of resetting itself every frame.
TEST_F(AI_MainControlTest, ABodyLoadedDeadRestsWithItsBrainOff) {
  // The death flags have to be set before the first frame, so the robot helper, which runs one,
  // cannot be used.
  makeRobot("EnemyBot", false);
  life->isDead = true;
  life->isRagdollPose = true;
  // A robot resetting itself each frame would log about 30 lines here; one reset at the start is
  // allowed.
  engine->RunFrames(30);
  EXPECT_LE(resets(), 1);
  EXPECT_FALSE(brain->enabled());
  EXPECT_EQ(brain->aiState, State::Idle);
  EXPECT_EQ(GameDataScript::inCombatCount, 0);
}


// Areas reach robots by message: the reset lands on the brain, the senses
// switch on and off through the animation driver.
TEST_F(AI_MainControlTest, AreaMessagesLandOnTheBrainAndSenses) {
  GameObject& r = robot();
  brain->SetAlertTarget(&point("Noise", {0, 0, 3}), SoundAlert::HeavySound);
  r.SendMessage("ResetFlagsToIdle", Value(), SendMessageOptions::RequireReceiver);
  EXPECT_EQ(brain->aiState, State::Idle);
  EXPECT_EQ(resets(), 1);
  // The robot was made with its senses off, so switching on first and then off shows that both
  // messages take effect.
  r.SendMessage("EnableSensingAbility", Value(true), SendMessageOptions::RequireReceiver);
  EXPECT_TRUE(senses->enabled());
  r.SendMessage("EnableSensingAbility", Value(false), SendMessageOptions::RequireReceiver);
  EXPECT_FALSE(senses->enabled());
}

}  // namespace
