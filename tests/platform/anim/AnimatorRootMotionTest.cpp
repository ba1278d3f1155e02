// Root motion: straight onto the transform, or through the character mover on
// the same object, which then collides, climbs slopes, grounds and reports the
// speed it really moved; the root-motion velocity on zero-length steps.
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

// 2 m/s forward while "Walk" is set.
const char* kWalkClip = R"({"name": "RmWalk", "length": 1, "loop": true, "rootMotionSpeed": 2})";
const char* kIdleClip = R"({"name": "RmIdle", "length": 1, "loop": true})";
// One bool drives both directions, "If" to start and "IfNot" to stop, so a test can switch the
// walk without waiting for a clip to end.
const char* kController = R"({
  "name": "RootMotionTest",
  "parameters": [{"name": "Walk", "type": "bool"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": "RmIdle",
     "transitions": [{"to": "Walk", "conditions": [{"parameter": "Walk", "mode": "If"}]}]},
    {"name": "Walk", "clip": "RmWalk",
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Walk", "mode": "IfNot"}]}]}]}]
})";

class AnimatorRootMotionTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // At 2 m/s this gives 0.04 m of root motion per frame.
    engine.setFrameTime(1.0f / 50.0f);
    AnimationLibrary& lib = AnimationSystem::current().library();
    for (const char* c : {kWalkClip, kIdleClip})
      if (LoadStatus s = lib.addClip(c, "clip.json"); !s) FAIL() << s.error;
    if (LoadStatus s = lib.addController(kController, "controller.json"); !s) FAIL() << s.error;
  }
  // The time scale is static, so a test that failed while it was 0 would otherwise freeze the
  // tests after it.
  void TearDown() override { Time::setTimeScale(1); }

  // A walker standing at `feet`, facing +z; `throughMover` routes its root motion.
  Animator& Walker(Vector3 feet, bool throughMover) {
    GameObject& go = Object("Walker", feet, 8);
    auto* m = go.AddComponent<CharacterMover>();
    // With a height of 2, a centre 1 m up puts the bottom of the mover at the object's position,
    // so `feet` really is where it stands.
    m->setCenter({0, 1, 0});
    m->setRadius(0.4f);
    m->setHeight(2);
    auto* a = go.AddComponent<Animator>();
    a->applyRootMotion = true;
    a->rootMotionThroughMover = throughMover;
    a->setController("RootMotionTest");
    a->SetBool("Walk", true);
    return *a;
  }
};

TEST_F(AnimatorRootMotionTest, AWallStopsTheMoverButNotThePlainTransform) {
  Floor();
  Box("Wall", {0, 2, 3}, {10, 4, 1});  // near face at z = 2.5
  // Both walkers start within the wall's width, x from -5 to 5, so only the routing of their root
  // motion differs.
  Animator& through = Walker({-2, 0, 0}, true);
  Animator& plain = Walker({2, 0, 0}, false);
  engine.RunFrames(100);  // 2 s at 2 m/s: 4 m wanted
  const Vector3 p = through.transform().position();
  // The mover's surface is 0.4 m ahead of its centre, so it must stop by z = 2.1. The lower bound
  // shows that it did reach the wall.
  EXPECT_LT(p.z, 2.5f - 0.4f + 1e-3f);
  EXPECT_GT(p.z, 1.9f);
  EXPECT_NEAR(p.y, 0, 0.1f);
  auto& mover = *through.GetComponent<CharacterMover>();
  EXPECT_TRUE(mover.collisionFlags() & CollidedSides);
  EXPECT_NEAR(mover.velocity().magnitude(), 0, 0.05f) << "pressed against the wall it moves no more";
  // The two velocities mean different things: the mover reports what it achieved, the animator
  // what its clips asked for.
  EXPECT_NEAR(through.velocity().z, 2, 1e-3f) << "the clips still ask for their speed";
  EXPECT_GT(plain.transform().position().z, 3.9f) << "without the option root motion passes through";
}

TEST_F(AnimatorRootMotionTest, TheMoverClimbsASlopeAndStaysGrounded) {
  Floor();
  Ramp(25);
  Animator& a = Walker({0, 0, -2}, true);
  engine.RunFrames(200);  // 8 m of clip motion, 6 of them on the ramp
  const Vector3 p = a.transform().position();
  EXPECT_GT(p.z, 4.0f);
  // The ramp's height at z is tan(25°) * z, about 1.87 m at z = 4.
  EXPECT_NEAR(p.y, std::tan(25 * 3.14159265f / 180) * p.z, 0.3f);
  auto& mover = *a.GetComponent<CharacterMover>();
  EXPECT_TRUE(mover.isGrounded());
  // Even if the 2 m/s were spent along the slope, its forward part would be 2 * cos(25°), about
  // 1.81.
  EXPECT_GT(mover.velocity().z, 1.5f);

  a.SetBool("Walk", false);
  // The mover's velocity comes from its last move, so it drops only if the idle clip goes on
  // moving it by zero.
  engine.RunFrames(3);
  EXPECT_NEAR(mover.velocity().magnitude(), 0, 1e-4f) << "standing clips move the mover by zero";
}

TEST_F(AnimatorRootMotionTest, VelocityIsZeroOnZeroLengthStepsAndWhileDisabled) {
  Floor();
  Animator& a = Walker({0, 0, 0}, true);
  engine.RunFrames(10);
  EXPECT_NEAR(a.velocity().z, 2, 1e-3f);
  EXPECT_NEAR(a.velocity().x, 0, 1e-4f);

  // Frames now last zero seconds, where distance divided by time would be 0/0 and give NaN.
  Time::setTimeScale(0);
  engine.RunFrames(2);
  const Vector3 v = a.velocity();
  EXPECT_EQ(v, Vector3::zero()) << v.x << "," << v.y << "," << v.z;
  EXPECT_FALSE(std::isnan(a.GetComponent<CharacterMover>()->velocity().z));

  Time::setTimeScale(1);
  engine.RunFrames(2);
  EXPECT_NEAR(a.velocity().z, 2, 1e-3f);
  a.setEnabled(false);
  // No frame runs in between, so disabling has to take effect on the reading at once.
  EXPECT_EQ(a.velocity(), Vector3::zero());
}

TEST_F(AnimatorRootMotionTest, AnOffMoverLeavesRootMotionOnTheTransform) {
  Floor();
  Box("Wall", {0, 2, 3}, {10, 4, 1});
  Animator& a = Walker({0, 0, 0}, true);
  // The option stays on, but a disabled mover cannot carry the motion. It goes to the transform
  // instead, which passes the wall's far face at z = 3.5.
  a.GetComponent<CharacterMover>()->setEnabled(false);
  engine.RunFrames(100);
  EXPECT_GT(a.transform().position().z, 3.9f);
}

}  // namespace
}  // namespace platform::testing
