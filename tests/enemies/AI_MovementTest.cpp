// The brain's movement on a baked floor: going to a point with the sprint and
// stamina rules, path checks, the post with its idle work and the patrol route.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/DisableNavAgentBehavior.h"
#include "enemies/RobotRig.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavStatic.h"
#include "platform/physics/Collider.h"

namespace {

using namespace platform;
using namespace game;
using State = AI_State;

// Fixture with a baked floor and one robot whose agent really walks on it. Positions in the tests
// must stay within about 29.5 of the centre, where the mesh ends.
class AI_MovementTest : public enemies_testing::RobotRig {
 protected:
  // A 60 x 60 floor with its top at y = 0, baked.
  void SetUp() override {
    RobotRig::SetUp();
    GameObject& f = engine->CreateObject("Floor");
    f.transform().setPosition({0, -0.5f, 0});
    f.AddComponent<BoxCollider>()->setSize({60, 1, 60});
    f.AddComponent<NavStatic>();
    // Baking comes after the floor has its collider and static mark, and before any robot is made.
    ASSERT_TRUE(NavMesh::Bake());
  }
  // A robot with an agent, awake; `started` runs its first frame.
  GameObject& walker(Vector3 at = {}, bool started = true) {
    GameObject& r = makeRobot("EnemyBot", false);
    // The place is set before the first frame, because the robot takes the spot and rotation it
    // starts with as its post. Tests that need a state or route in place first pass false for the
    // last parameter.
    r.transform().setPosition(at);
    agent = r.AddComponent<NavAgent>();
    brain->navAgent = agent;
    if (started) engine->Frame();
    return r;
  }
  Transform& point(const char* name, Vector3 at) {
    GameObject& go = engine->CreateObject(name);
    go.transform().setPosition(at);
    return go.transform();
  }
  NavAgent* agent = nullptr;
};

TEST_F(AI_MovementTest, SprintAndStaminaRules) {
  struct Case {
    const char* what;
    float asked;
    bool depleted;
    State state;
    float targetZ;
    float speed;
    bool sprinting;
  } cases[] = {
      {"walk", 1, false, State::Idle, 5, 1, false},
      {"run", 4, false, State::Idle, 5, 4, false},
      {"sprint", 6, false, State::Idle, 5, 6, true},
      {"sprint with no stamina runs", 6, true, State::Idle, 5, 4, false},
      {"a long patrol leg runs", 1, false, State::Patroling, 25, 4, false},
      {"a short patrol leg walks", 1, false, State::Patroling, 15, 1, false},
  };
  // Starting at z = -28 leaves room for the longest leg: 25 further is z = -3, still on the floor.
  // The patrol rows at 25 and 15 lie on either side of the length from which a robot runs.
  walker({0, 0, -28});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    brain->isStaminaDepleted = c.depleted;
    brain->aiState = c.state;
    // Starts true so that the false below must have been written by the call.
    bool reached = true;
    ASSERT_TRUE(brain->GoToTarget({0, 0, -28 + c.targetZ}, c.asked, reached));
    EXPECT_FALSE(reached);
    EXPECT_FLOAT_EQ(agent->speed, c.speed);
    EXPECT_EQ(brain->isSprinting, c.sprinting);
    // Drops the path so the next row does not begin with the one before it.
    agent->ResetPath();
  }
}

TEST_F(AI_MovementTest, StaminaRunsOutAndRefillsCompletely) {
  walker();
  brain->isSprinting = true;
  // Full stamina is 7 and changes by one a second. It is used up within 7.3 s, back to 6 after 6
  // s, and full only after another 1.3 s.
  engine->RunSeconds(7.3f);
  EXPECT_EQ(brain->currentStamina, 0);
  EXPECT_TRUE(brain->isStaminaDepleted);
  brain->isSprinting = false;
  engine->RunSeconds(6);
  EXPECT_EQ(brain->currentStamina, 6);
  EXPECT_TRUE(brain->isStaminaDepleted) << "runs until full again";
  bool reached = false;
  // A sprint is asked for at 6 of 7 stamina and still comes out as a run, because the depleted
  // flag holds until the store is full.
  brain->GoToTarget({0, 0, 5}, brain->sprintSpeed, reached);
  EXPECT_FLOAT_EQ(agent->speed, brain->runSpeed);
  brain->isSprinting = false;
  engine->RunSeconds(1.3f);
  EXPECT_EQ(brain->currentStamina, 7);
  EXPECT_FALSE(brain->isStaminaDepleted);
}

TEST_F(AI_MovementTest, GoToTargetRefusesWithoutAgentOrDuringAHit) {
  walker();
  bool reached = true;
  anims->isHit = true;
  EXPECT_FALSE(brain->GoToTarget({0, 0, 5}, 1, reached));
  EXPECT_FALSE(reached);
  EXPECT_TRUE(agent->isStopped());
  // The hit is still active here; aiming alone lifts the refusal.
  brain->isAiming = true;
  EXPECT_TRUE(brain->GoToTarget({0, 0, 5}, 1, reached)) << "an aiming robot keeps moving";
  anims->isHit = false;
  agent->setEnabled(false);
  EXPECT_FALSE(brain->GoToTarget({0, 0, 5}, 1, reached));
  agent->setEnabled(true);
  EXPECT_FALSE(brain->GoToTarget({0, 0, 500}, 1, reached)) << "off the mesh";
}

TEST_F(AI_MovementTest, PathCheckAcceptsPartialPathsEndingNearThePoint) {
  walker();
  float d = -1;
  EXPECT_TRUE(brain->NavmeshCheckPath({0, 0, 20}, d));
  EXPECT_NEAR(d, 20, 0.5f);
  // The mesh ends 0.5 inside the floor's edge at x = 30.
  EXPECT_TRUE(brain->NavmeshCheckPath({31, 0, 0}, d)) << "ends 1.5 short";
  // The mesh ends at x = 29.5, so the path to 31 is accepted at about that length. The point at 32
  // is too far from the path's end, and the distance is then set to 0 instead of the partial
  // length.
  EXPECT_GT(d, 28);
  EXPECT_FALSE(brain->NavmeshCheckPath({32, 0, 0}, d)) << "ends 2.5 short";
  EXPECT_EQ(d, 0);
}

TEST_F(AI_MovementTest, APatrolLoopsItsRoute) {
  GameObject& r = walker({0, 0, 0}, false);
  brain->aiState = State::Patroling;
  brain->patrolWaitTimeSec = 0.5f;
  brain->patrolPoints = {&point("P0", {0, 0, 0}), &point("P1", {6, 0, 0}), &point("P2", {6, 0, 6})};
  // With steps of 0.05 s the limit of 1200 frames is 60 s of walking.
  engine->setFrameTime(0.05f);
  std::vector<int> visited{0};
  for (int i = 0; i < 1200 && visited.size() < 5; ++i) {
    engine->Frame();
    // Only changes are recorded, so waiting at a point adds nothing. The expected list passes the
    // end of the route once, from 2 back to 0.
    if (brain->patrolIndex != visited.back()) visited.push_back(brain->patrolIndex);
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
  // The index moves on first and the target follows, so one more frame is needed before they
  // agree.
  engine->Frame();
  EXPECT_EQ(brain->currentTarget.get(), brain->patrolPoints[1].get());
  EXPECT_LT(Vector3::Distance(r.transform().position(), {6, 0, 0}), 6.5f);
}

TEST_F(AI_MovementTest, AnIdleRobotGoesBackToItsPostAndTurnsToItsRotation) {
  GameObject& r = walker({2, 0, 2});
  engine->setFrameTime(0.05f);
  // Turned after the first frame, so the post keeps the unrotated pose. The warp then puts the
  // robot 6 away, and it has to correct both place and rotation.
  r.transform().setRotation(Quaternion::Euler(0, 90, 0));
  agent->Warp({8, 0, 2});
  engine->RunSeconds(2.05f);
  EXPECT_TRUE(brain->isGoingBackToIdlePos);
  EXPECT_FLOAT_EQ(agent->speed, brain->runSpeed) << "runs back";
  engine->RunSeconds(6);
  EXPECT_LT(Vector3::Distance(r.transform().position(), {2, 0, 2}), 1.3f);
  EXPECT_FALSE(brain->isGoingBackToIdlePos) << "turned to its post rotation";
  EXPECT_LT(Quaternion::Angle(r.transform().rotation(), Quaternion::identity()), 20.f);
}

TEST_F(AI_MovementTest, IdleWorkStartsOnlyOnThePostFacingItsWay) {
  GameObject& r = walker({0, 0, 0}, false);
  brain->aiIdleWork = AI_IdleWork::Typing;
  engine->Frame();
  engine->setFrameTime(0.05f);
  // 30 degrees off is enough to hold back the idle work: the first wait is spent turning, and
  // typing starts only in the second.
  r.transform().setRotation(Quaternion::Euler(0, 30, 0));
  engine->RunSeconds(2.05f);
  EXPECT_EQ(animator->GetInteger("IdleWorkType"), 0) << "turns first";
  engine->RunSeconds(2.05f);
  EXPECT_EQ(animator->GetInteger("IdleWorkType"), 1);
  // Held by the animation lock, the idle check restarts and nothing moves.
  anims->animationLock = true;
  agent->Warp({3, 0, 0});
  // Longer than the 2.05 s that was enough for the idle behaviour to act before, so a timer still
  // at 0 shows that the lock keeps restarting it.
  engine->RunSeconds(3);
  EXPECT_EQ(brain->updateTimerIdle, 0);
  EXPECT_TRUE(agent->isStopped());
}

TEST_F(AI_MovementTest, EnteringADeathStateSwitchesTheAgentOff) {
  walker();
  // Only the animation state is changed, not the life flags, so entering the state must be enough
  // to switch the agent off.
  animator->Play("DeathHeadShot", 0);
  engine->Frame();
  EXPECT_FALSE(agent->enabled());
}

}  // namespace
