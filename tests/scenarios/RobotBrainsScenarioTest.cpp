// The bundled game scene's outpost: guards see the player ahead and call
// their ally, the combat count follows them, a guard at the range hears the
// test rig's gunshots, a patrol walks its loop, and an allied robot and an
// enemy robot find each other by their side tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "enemies/AI_MainControl.h"
#include "state/GameVocabulary.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "scenarios/GameSceneFixture.h"
#include "state/GameStateDump.h"
#include "support/Json.h"
#include "weapons/WeaponTesting.h"

namespace {

using namespace platform;
using namespace game;
using json = testsupport::Json;

// The tests look up robots of scene 1 by name, advance the engine by seconds or single frames, and
// read the public state of their brains. SetUp has already run three seconds of the scene, so
// times inside a test count from there. The combat count and the log lines are read from outside
// the brains, through the state dump and the log. Loops that wait for an event have a frame limit,
// so a robot that does not react ends in a failed check and not in a hang.
class RobotBrainsScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  RobotBrainsScenarioTest() : GameSceneTest("hc-robot-brains") {}

  void SetUp() override {
    // This override replaces the base set-up, so the base has to be called explicitly, and before
    // the scene is loaded and the engine runs.
    GameSceneTest::SetUp();
    SceneManager::LoadScene(1);
    engine->RunSeconds(3);  // limbs loaded, brains awake
  }
  // Gives null both when the object is missing and when it has no brain, so callers assert before
  // using it.
  AI_MainControl* brainOf(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<AI_MainControl>() : nullptr;
  }
  // The bundled game's own player, carried in front of the outpost.
  Transform* playerAt(Vector3 at) {
    // Moves the existing player and does not create one. The returned transform is the same object
    // a brain should hold as its target, so tests can compare pointers.
    GameObject* go = GameObject::Find(kMainPlayerName);
    if (!go) return nullptr;
    go->transform().setPosition(at);
    return &go->transform();
  }
  static int dumpedCombatCount() {
    // Searches every holder in the dump for the field, so the test does not depend on which class
    // owns the counter. If none has it, the -1 matches no expected count.
    json dump = json::parse(DumpObjectsJson(DumpStaticState));
    for (auto& [holder, fields] : dump["statics"].items())
      if (fields.contains("inCombatCount")) return fields["inCombatCount"].get<int>();
    ADD_FAILURE() << "no combat count in the dump";
    return -1;
  }
  // Counts whole-line matches only; a line with extra text around it is not counted.
  static int logged(const std::string& line) {
    int n = 0;
    for (auto& l : Log::Lines())
      if (l.text == line) ++n;
    return n;
  }
};

TEST_F(RobotBrainsScenarioTest, GuardsPursueThePlayerCallTheirAllyAndAreCounted) {
  AI_MainControl* guard = brainOf("OutpostGuard01");
  AI_MainControl* worker = brainOf("OutpostGuard02");
  ASSERT_TRUE(guard && worker);
  engine->RunSeconds(2);  // the worker's first post check
  EXPECT_EQ(guard->aiState, AI_State::Idle);
  auto* workerAnim = worker->GetComponent<Animator>();
  EXPECT_EQ(workerAnim->GetInteger("IdleWorkType"), 1) << "the second guard types at its terminal";
  ASSERT_EQ(dumpedCombatCount(), 0);

  Transform* target = playerAt(guard->transform().position() + Vector3{0, 0, 15});
  ASSERT_NE(target, nullptr);
  // Long enough for the guard to sense the player but too short for its call to reach the worker,
  // which is why the count is 1 here and 2 after the longer run below.
  engine->RunSeconds(0.45f);
  EXPECT_EQ(guard->aiState, AI_State::InPursuit) << "seen at the next sense tick";
  EXPECT_EQ(guard->currentTarget.get(), target);
  EXPECT_NE(worker->aiState, AI_State::InPursuit) << "the worker faces away";
  EXPECT_EQ(dumpedCombatCount(), 1);

  engine->RunSeconds(4.1f);
  EXPECT_EQ(worker->aiState, AI_State::InPursuit) << "called by the guard";
  EXPECT_EQ(worker->currentTarget.get(), target);
  EXPECT_EQ(workerAnim->GetInteger("IdleWorkType"), 0) << "work stops in pursuit";
  EXPECT_EQ(dumpedCombatCount(), 2);

  auto* body = worker->GetComponent<HumanoidDamageSys>();
  auto* life = worker->GetComponent<LifeSys>();
  // Stops at the first frame that finds the robot dead, or after 40 hits, so the assertion below
  // tells a kill from a robot that survived them all.
  for (int i = 0; i < 40 && !life->isDead; ++i) {
    body->colliderTorso->BulletHit(45, false);
    engine->Frame();
  }
  ASSERT_TRUE(life->isDead);
  engine->Frame();
  EXPECT_EQ(dumpedCombatCount(), 1) << "the dead guard left the count";
}

// The range listener hears the rig's shots: it aims after 2 s, and once the
// rig stops and the last shot's noise is gone it is idle, resetting 6 s later.
TEST_F(RobotBrainsScenarioTest, GunshotsAlertARobotUntilTheirNoiseIsGone) {
  AI_MainControl* listener = brainOf("RangeListener01");
  ASSERT_NE(listener, nullptr);
  engine->RunSeconds(2);
  ASSERT_EQ(listener->aiState, AI_State::Alert) << "the rig has been firing";
  EXPECT_EQ(listener->alertState, SoundAlert::HeavySound);
  EXPECT_GE(logged("AI SetAimingDelay"), 1);
  EXPECT_TRUE(listener->isAiming);
  AI_MainControl* rangeTarget = brainOf("WeaponRangeTarget");
  ASSERT_NE(rangeTarget, nullptr);
  EXPECT_EQ(rangeTarget->aiState, AI_State::Idle) << "the range's target stays passive";

  GameObject* rig = GameObject::Find("WeaponTestRig");
  ASSERT_NE(rig, nullptr);
  // Every gun under the rig has to stop, since one still firing would keep making noise and the
  // listener would not calm down.
  for (auto* gun : rig->GetComponentsInChildren<WeaponTesting>()) gun->StartShooting(false);
  float idleAt = -1;
  // At 60 frames a second this waits up to 8 s. The -1 means not seen yet, and stepping frame by
  // frame gives the moment of the change to within one frame.
  for (int i = 0; i < 60 * 8 && idleAt < 0; ++i) {
    engine->Frame();
    if (listener->aiState == AI_State::Idle) idleAt = Time::time();
  }
  ASSERT_GT(idleAt, 0) << "the last noise tag expired";
  // Until its reset the idle robot keeps the level of the alert it had.
  EXPECT_EQ(listener->alertState, SoundAlert::HeavySound);
  float resetAt = -1;
  for (int i = 0; i < 60 * 8 && resetAt < 0; ++i) {
    // Taken anew before each frame, so the check below proves that exactly one reset line was
    // logged in the very frame the alert level dropped.
    const int before = logged("Agent ResetFlagsToIdle");
    engine->Frame();
    if (listener->alertState == SoundAlert::None) {
      resetAt = Time::time();
      EXPECT_EQ(logged("Agent ResetFlagsToIdle"), before + 1) << "the reset is logged";
    }
  }
  EXPECT_NEAR(resetAt - idleAt, 6, 0.1f);
  EXPECT_EQ(listener->aiState, AI_State::Idle);
  EXPECT_FALSE(listener->isAiming);
}

TEST_F(RobotBrainsScenarioTest, APatrolLoopsItsRoute) {
  AI_MainControl* patrol = brainOf("OutpostPatrol01");
  ASSERT_NE(patrol, nullptr);
  ASSERT_EQ(patrol->patrolPoints.size(), 4u);
  EXPECT_EQ(patrol->aiState, AI_State::Patroling);
  // Starts with the current index and grows only when the index changes. Six entries are therefore
  // five moves, enough to show the wrap from 3 back to 0 and the step after it.
  std::vector<int> visited{patrol->patrolIndex};
  for (int i = 0; i < 60 * 60 && visited.size() < 6; ++i) {
    engine->Frame();
    if (patrol->patrolIndex != visited.back()) visited.push_back(patrol->patrolIndex);
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0, 1}));
  // The loop ends on the frame the index turns from 0 to 1 for the second time, so the robot
  // should still be near point 0. This shows it really walked there and did not just advance its
  // index.
  EXPECT_LT(Vector3::Distance(patrol->transform().position(), patrol->patrolPoints[0]->position()), 8);
}

TEST_F(RobotBrainsScenarioTest, AnAllyAndAnEnemySeeEachOtherBySide) {
  AI_MainControl* sentry = brainOf("OutpostSentry01");
  AI_MainControl* ally = brainOf("OutpostAlly01");
  ASSERT_TRUE(sentry && ally);
  EXPECT_EQ(sentry->enemyTag, "Player");
  EXPECT_EQ(ally->enemyTag, "EnemyBot");
  engine->RunSeconds(0.5f);
  EXPECT_EQ(sentry->aiState, AI_State::InPursuit);
  // Each side must hold the other's own transform, so pursuing some other target would fail here.
  EXPECT_EQ(sentry->currentTarget.get(), &ally->transform());
  EXPECT_EQ(ally->aiState, AI_State::InPursuit);
  EXPECT_EQ(ally->currentTarget.get(), &sentry->transform());
  EXPECT_EQ(dumpedCombatCount(), 0) << "robots fighting robots are not counted";
}

}  // namespace
