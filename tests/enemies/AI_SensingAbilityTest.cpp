// A robot's hearing: when a noise tag raises an alert in its brain.
#include "enemies/AI_SensingAbility.h"

#include <gtest/gtest.h>

#include "body/BodyTestSupport.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/SoundBroadcastNotify.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "enemies/RobotRig.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {

using namespace platform;
using namespace game;

// Checks how a robot's hearing turns noise, hits and ally calls into alert and pursuit state in
// its brain. The first two fixtures hand a noise tag straight to the senses, on a robot put
// together from bare components and on a full body. The tick fixture mostly lets frames run, so
// that the senses act on their own timing. Results are read from the brain's current target, alert
// level and state. The hit counter of the animation component links the two halves: hits raise it,
// and hearing stays shut while it is above zero.
class AI_SensingAbilityTest : public testsupport::GameTest {};

TEST_F(AI_SensingAbilityTest, HearingIsIgnoredWhileTheRobotCannotListen) {
  // Each row after the first changes one flag of the listening robot, so a failing row names the
  // one condition that was not honoured.
  struct Case {
    const char* what;
    bool dead, pursuing, hit, hearingOff, disabled;
    bool heard;
  } cases[] = {{"a listening robot", false, false, false, false, false, true},
               {"dead", true, false, false, false, false, false},
               {"in pursuit", false, true, false, false, false, false},
               {"hit and not reset", false, false, true, false, false, false},
               {"hearing off", false, false, false, true, false, false},
               {"senses off", false, false, false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each row keeps the state a heard tag leaves in the brain out of the next
    // row.
    Engine engine;
    GameObject& root = engine.CreateObject("Robot");
    auto* life = root.AddComponent<LifeSys>();
    auto* brain = root.AddComponent<AI_MainControl>();
    // The hit message below is sent with a required receiver, and this component is the one that
    // counts it.
    root.AddComponent<AI_Animations>();
    GameObject& s = engine.CreateObject("AI_Senses", &root.transform());
    auto* senses = s.AddComponent<AI_SensingAbility>();
    life->isDead = c.dead;
    if (c.pursuing) brain->aiState = AI_MainControl::AI_State::InPursuit;
    // A hit reaches the robot as the hit-part message its animation driver counts.
    if (c.hit) root.SendMessage("HitBodyPartsAnimRoutine", Value(2), SendMessageOptions::RequireReceiver);
    senses->enableHearing = !c.hearingOff;
    // Disabling a component does not stop a direct call to its method, so the receiver has to look
    // at the enabled state itself.
    senses->setEnabled(!c.disabled);
    GameObject& t = engine.CreateObject("Tag");
    auto* tag = t.AddComponent<SoundBroadcastNotify>();
    tag->alertType = AI_SensingAbility::SoundAlert::HeavySound;
    senses->SoundSenseReciever(*tag);
    // Comparing against the expected flag checks both directions: a heard tag becomes the target,
    // an ignored one does not.
    EXPECT_EQ(brain->currentTarget.get() == &t.transform(), c.heard);
    if (c.heard) {
      EXPECT_EQ(brain->alertState, game::SoundAlert::HeavySound);
      EXPECT_EQ(brain->aiState, AI_MainControl::AI_State::Alert);
    }
  }
}

// Runs on complete bodies from the body test support, so that hits come through a limb's own
// collider instead of a counter set by hand.
class AI_SensingAbilityBodyTest : public body_testing::BodyTest {};

// A robot shot at stops listening to noise; getting up from a fall counts as
// ten hits more. Both stay until its hit sensors are reset.
TEST_F(AI_SensingAbilityBodyTest, ARobotThatWasShotOrKnockedDownDoesNotHear) {
  body_testing::BodyTest::loadCatalogue();
  HumanoidDamageSys* body = makeBody();
  ASSERT_NE(body, nullptr);
  auto* senses = body->GetComponentInChildren<AI_SensingAbility>();
  auto* brain = body->GetComponent<AI_MainControl>();
  auto* anim = body->GetComponent<AI_Animations>();
  ASSERT_TRUE(senses && brain && anim);
  GameObject& t = engine->CreateObject("Tag");
  auto* tag = t.AddComponent<SoundBroadcastNotify>();
  tag->alertType = AI_SensingAbility::SoundAlert::MinorSound;
  senses->SoundSenseReciever(*tag);
  ASSERT_EQ(brain->currentTarget.get(), &t.transform()) << "an unhurt robot hears";
  // Only the target is cleared; the alert level stays minor. A tag as loud as the current alert is
  // normally accepted, so a target that stays null below is due to the hit and not to the level.
  brain->currentTarget = nullptr;

  // One bullet raises the counter by one, whatever number is passed with it.
  body->colliderArmLU->BulletHit(10, false);
  EXPECT_EQ(anim->attackHitCounter, 1);
  senses->SoundSenseReciever(*tag);
  EXPECT_EQ(brain->currentTarget.get(), nullptr) << "a robot that was shot is not listening";

  // Starting again from zero shows that getting up closes hearing without a bullet hit before it.
  // The two calls add up: 0 + 10 + 10 = 20.
  anim->attackHitCounter = 0;  // its hit sensors reset
  anim->GetUpFlatBack();
  EXPECT_EQ(anim->attackHitCounter, 10);
  anim->GetUpFlatFront();
  EXPECT_EQ(anim->attackHitCounter, 20);
  senses->SoundSenseReciever(*tag);
  EXPECT_EQ(brain->currentTarget.get(), nullptr) << "nor is one that just got up";
}


// Lets the senses run on engine frames. The rig's brain, anims and senses members point at the
// robot made last, so a test with several robots must copy them after each makeRobot.
class AI_SensingTickTest : public enemies_testing::RobotRig {};

// A hit alert is heavy at once and major from the fourth hit, heavy again from
// 60 s after the last new hit, minor from 90 s, and reset at 110 s.
TEST_F(AI_SensingTickTest, HitAlertStages) {
  // Coarser frames keep the long wait short: 112 s at 0.05 s is about 2240 frames.
  engine->setFrameTime(0.05f);
  makeRobot();
  engine->Frame();
  // The counter is set directly, so it is the senses' own pass that must notice the rise. The 0.45
  // s that follow are long enough for such a pass.
  anims->attackHitCounter = 1;
  engine->RunSeconds(0.45f);
  EXPECT_EQ(brain->aiState, AI_State::Alert);
  EXPECT_EQ(brain->alertState, SoundAlert::HeavySound);
  EXPECT_EQ(brain->currentTarget.get(), &senses->transform()) << "the alert point is the robot's own senses";
  anims->attackHitCounter = 4;
  engine->RunSeconds(0.45f);
  EXPECT_EQ(brain->alertState, SoundAlert::MajorAlert);
  // The clock starts after the wait, up to 0.45 s later than the senses may have noted the hit.
  // The stages can therefore appear that much early, for example at 59.55 instead of 60, which the
  // tolerance of 0.5 covers.
  const float hitAt = Time::time();
  // Minus one means not seen yet. A stage that is never reached keeps it and fails its check
  // below.
  float heavyAt = -1, minorAt = -1, resetAt = -1;
  // The limit lies 2 s past the expected reset, so a reset that never comes ends the loop instead
  // of hanging the test.
  while (Time::time() - hitAt < 112 && resetAt < 0) {
    engine->Frame();
    float t = Time::time() - hitAt;
    // The alert is major when the loop starts, so the first heavy reading is the step down and not
    // the alert of the first hit.
    if (heavyAt < 0 && brain->alertState == SoundAlert::HeavySound) heavyAt = t;
    if (minorAt < 0 && brain->alertState == SoundAlert::MinorSound) minorAt = t;
    if (Log::Contains("Agent ResetFlagsToIdle")) resetAt = t;
  }
  EXPECT_NEAR(heavyAt, 60, 0.5f);
  EXPECT_NEAR(minorAt, 90, 0.5f);
  EXPECT_NEAR(resetAt, 110, 0.5f);
  // The reset has to clear both counters, the one hits are added to and the one the senses keep.
  EXPECT_EQ(anims->attackHitCounter, 0);
  EXPECT_EQ(senses->attackHitCounter, 0);
}

TEST_F(AI_SensingTickTest, AQuieterTagWaitsUntilTheLouderOneExpires) {
  makeRobot();
  engine->Frame();
  // Gives each tag an object of its own, so that one can be destroyed while the others stay.
  auto tag = [&](const char* name, SoundAlert level) {
    GameObject& t = engine->CreateObject(name);
    auto* n = t.AddComponent<SoundBroadcastNotify>();
    n->alertType = level;
    return n;
  };
  SoundBroadcastNotify* heavy = tag("Heavy", SoundAlert::HeavySound);
  SoundBroadcastNotify* minor = tag("Minor", SoundAlert::MinorSound);
  SoundBroadcastNotify* heavy2 = tag("Heavy2", SoundAlert::HeavySound);
  senses->SoundSenseReciever(*heavy);
  // Refused, because the louder tag is still the current target.
  senses->SoundSenseReciever(*minor);
  EXPECT_EQ(brain->currentTarget.get(), &heavy->transform());
  senses->SoundSenseReciever(*heavy2);
  EXPECT_EQ(brain->currentTarget.get(), &heavy2->transform()) << "as loud replaces";
  // Destroyed at once, since no frame runs before the next call. With its target gone the heavy
  // alert no longer holds back a quieter tag.
  engine->DestroyImmediate(&heavy2->gameObject());
  senses->SoundSenseReciever(*minor);
  EXPECT_EQ(brain->currentTarget.get(), &minor->transform());
  EXPECT_EQ(brain->alertState, SoundAlert::MinorSound);
}

// 4 s after a robot first pursues an enemy, every same-side robot within 40
// that is not already after an enemy pursues it; the call is made once.
TEST_F(AI_SensingTickTest, TheAllyCallReachesSameSideRobotsInRangeOnce) {
  // The distances are chosen around the range of 40: Near at 10 is inside and Far at 45 outside.
  // OtherSide at 5 is the closest of the three, so only its side can keep it out.
  GameObject& enemy = engine->CreateObject("MainPlayer");
  enemy.setTag("Player");
  enemy.transform().setPosition({0, 0, 8});
  struct Robot {
    const char* name;
    const char* side;
    Vector3 at;
    bool joins;
    AI_MainControl* brain = nullptr;
  } robots[] = {{"Caller", "EnemyBot", {0, 0, 0}, true},
                {"Near", "EnemyBot", {10, 0, 0}, true},
                {"Far", "EnemyBot", {45, 0, 0}, false},
                {"OtherSide", "Player", {5, 0, 0}, false}};
  AI_SensingAbility* caller = nullptr;
  for (Robot& r : robots) {
    makeRobot(r.side).transform().setPosition(r.at);
    // makeRobot overwrites the rig's members, so each brain is saved here and the senses of the
    // first robot are kept as the caller.
    r.brain = brain;
    if (!caller) caller = senses;
  }
  engine->Frame();
  robots[0].brain->SetPursuitTarget(&enemy.transform());
  engine->RunSeconds(0.45f);
  // The flag is already up while the call is still waiting to go out, which is what keeps it from
  // being made twice.
  EXPECT_TRUE(caller->isBroadcastToAlliesTriggered);
  // Brings the total to 0.45 + 3.4 = 3.85 s, just short of the 4 s delay; the next 0.6 s lead to
  // 4.45 s, past it.
  engine->RunSeconds(3.4f);
  EXPECT_NE(robots[1].brain->aiState, AI_State::InPursuit) << "not before 4 s";
  engine->RunSeconds(0.6f);
  for (Robot& r : robots) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.brain->currentTarget.get() == &enemy.transform(), r.joins);
  }
  // An empty call sends nobody into a pursuit of nothing.
  robots[2].brain->ResetFlagsToIdle();
  // Far was out of range and has just been reset, so a pursuit seen here could only come from the
  // null call.
  robots[2].brain->GetComponentInChildren<AI_SensingAbility>()->BroadcastTargetReceiver(nullptr);
  EXPECT_NE(robots[2].brain->aiState, AI_State::InPursuit);
}

}  // namespace
