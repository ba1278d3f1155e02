// The clock: fixed steps accumulate scaled time across time-scale changes, and
// the values hooks read inside and outside a fixed step.
#include <gtest/gtest.h>

#include "Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

// Records what the clock reports from inside each hook. The deltas start at -1 and both flags
// start at the opposite of the expected answer, so a hook that did not run fails the checks
// instead of passing by default.
class StepCounter : public Component {
  HC_COMPONENT(StepCounter, Component)
  int steps = 0;
  float fixedDelta = -1, fixedTimeSeen = -1, updateDelta = -1;
  bool inFixedDuringFixed = false, inFixedDuringUpdate = true;
  void FixedUpdate() override {
    ++steps;
    fixedDelta = Time::deltaTime();
    fixedTimeSeen = Time::time();
    inFixedDuringFixed = Time::inFixedTimeStep();
  }
  void Update() override {
    updateDelta = Time::deltaTime();
    inFixedDuringUpdate = Time::inFixedTimeStep();
  }
};
HC_REGISTER_COMPONENT(StepCounter)

using TimeTest = EngineTest;

TEST_F(TimeTest, FixedStepsFollowScaledTimeAcrossScaleChanges) {
  auto* counter = engine.CreateObject("C").AddComponent<StepCounter>();
  struct Segment {
    float scale;
    int frames;
    int stepsAfter;  // cumulative: scaled seconds / 0.02
  };
  // 60 frames of 1/60 s: 1 s at scale 1, 0.25 s at scale 0.25, nothing at 0.
  const Segment segments[] = {
      {1.0f, 60, 50}, {0.25f, 60, 62}, {0.0f, 120, 62}, {0.25f, 180, 100}, {1.0f, 30, 125},
  };
  // The counter keeps running across the rows. After row two 1.25 scaled seconds have passed,
  // which is 62.5 steps, so 62 have run. The half step must survive the pause at scale 0, since
  // the next 0.75 s brings the total to 2.0 s and exactly 100 steps.
  for (const Segment& s : segments) {
    SCOPED_TRACE("scale " + std::to_string(s.scale));
    Time::setTimeScale(s.scale);
    engine.RunFrames(s.frames);
    EXPECT_EQ(counter->steps, s.stepsAfter);
  }
  // 125 steps of 0.02 s, the tolerance covering rounding in the sum.
  EXPECT_NEAR(Time::fixedTime(), 2.5, 1e-5);
}

TEST_F(TimeTest, SlowFramesRunSeveralStepsAndFastFramesSomeNone) {
  auto* counter = engine.CreateObject("C").AddComponent<StepCounter>();
  engine.setFrameTime(0.05f);
  engine.Frame();
  EXPECT_EQ(counter->steps, 2);  // 0.05 s owes two steps, carries 0.01
  engine.Frame();
  EXPECT_EQ(counter->steps, 5);  // 0.06 owed: three
  // The three steps before used up the whole 0.06 s, so nothing is carried. Three frames of 0.005
  // s owe 0.015, short of a step, and the fourth reaches 0.02.
  engine.setFrameTime(0.005f);
  engine.RunFrames(3);
  EXPECT_EQ(counter->steps, 5);
  engine.Frame();
  EXPECT_EQ(counter->steps, 6);
}

TEST_F(TimeTest, HooksSeeFixedDeltaInsideAStepAndScaledFrameDeltaOutside) {
  auto* counter = engine.CreateObject("C").AddComponent<StepCounter>();
  engine.setFrameTime(0.05f);
  Time::setTimeScale(0.5f);
  // Each frame adds 0.05 * 0.5 = 0.025 scaled seconds. The first runs one step and carries 0.005,
  // the second owes 0.03 and runs one more, so the last step is at 0.04 while the frame clock
  // stands at 0.05.
  engine.RunFrames(2);  // 0.05 scaled seconds: two steps
  EXPECT_EQ(counter->steps, 2);
  EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
  EXPECT_FLOAT_EQ(counter->fixedTimeSeen, 0.04f);  // Time::time inside a step is the step's time
  EXPECT_TRUE(counter->inFixedDuringFixed);
  EXPECT_FLOAT_EQ(counter->updateDelta, 0.025f);
  EXPECT_FALSE(counter->inFixedDuringUpdate);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.025f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::time(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.1f);
  EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(TimeTest, ZeroScaleFreezesScaledTimeOnly) {
  engine.setFrameTime(0.25f);
  engine.RunFrames(2);
  Time::setTimeScale(0);
  // Scaled time stays at the 0.5 s of the first two frames, while unscaled time counts all six: 6
  // * 0.25 = 1.5.
  engine.RunFrames(4);
  EXPECT_FLOAT_EQ(Time::time(), 0.5f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  // The scale is already 0, so this shows only that a negative value is not stored.
  Time::setTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(TimeTest, ChangedFixedDeltaTimeTakesEffectAtTheNextStep) {
  auto* counter = engine.CreateObject("C").AddComponent<StepCounter>();
  engine.setFrameTime(0.25f);
  // One second in steps of 0.125 makes 8. Both numbers are exact in binary, so no rounding can
  // shift the count.
  Time::setFixedDeltaTime(0.125f);
  engine.RunFrames(4);
  EXPECT_EQ(counter->steps, 8);
  EXPECT_FLOAT_EQ(counter->fixedDelta, 0.125f);
  Time::setFixedDeltaTime(0);  // kept above zero so the loop always ends
  EXPECT_GT(Time::fixedDeltaTime(), 0.0f);
}

}  // namespace
}  // namespace platform
