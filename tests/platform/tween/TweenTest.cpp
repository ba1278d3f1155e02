// Tweens: completion order, cancellation with and without completions, the
// real-time switch at time scale 0, destroyed owners, delays, transform tweens
// and the easing curves.
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "support/EngineTest.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

// Runs tweens on a real engine, one frame at a time, and checks in which frame and in what order
// their callbacks fire. Each callback calls note, which adds "frame:label" to log, so comparing
// the whole list checks timing, order and missing or extra calls at once. With frames of 1/16 s, a
// duration turns straight into a frame count: 0.25 s is 4 frames. The later tests use the same
// engine for delays, transforms and value types, while the easing test at the end needs no engine
// at all.
class TweenTest : public testsupport::EngineTest {
 protected:
  TweenTest() {
    // Sums of 1/16 carry no rounding error, so a 0.25 s tween is at exactly its end after 4
    // frames. With an inexact step, the frame numbers written into the expectations could shift by
    // one.
    engine.setFrameTime(1.0f / 16.0f);  // exact in binary
    Log::Clear();
  }
  // The time scale is set through a static call, not on this engine, so a test that froze or
  // slowed time puts it back to 1 here.
  ~TweenTest() override { Time::setTimeScale(1); }
  void note(const std::string& s) { log.push_back(std::to_string(Time::frameCount()) + ":" + s); }
  Engine engine;
  Lines log;
};

// The tween on b is made before those on a, although A is the older object, so "4:b1" before
// "4:a1" shows that tween order counts, not owner order.
TEST_F(TweenTest, SameFrameCompletionsRunInCreationOrderAndChainsStartNextFrame) {
  GameObject& a = engine.CreateObject("A");
  GameObject& b = engine.CreateObject("B");
  Tween::Value(b, 0.0f, 1.0f, 0.25f).setOnComplete([&] {
    note("b1");
    // Made during frame 4 and two frames long. It ends in frame 6, so its first step is in frame
    // 5; a step in the frame that made it would give "5:b2".
    Tween::Value(b, 0.0f, 1.0f, 0.125f).setOnComplete([&] { note("b2"); });
  });
  Tween::Value(a, 0.0f, 1.0f, 0.25f).setOnComplete([&] { note("a1"); });
  // A duration of zero still waits for the next frame: the completion is noted in frame 1, not
  // inside this call.
  Tween::Value(a, 0.0f, 1.0f, 0.0f).setOnComplete([&] { note("a0"); });
  engine.RunFrames(8);
  // Made in frame 0 (before any frame ran), so the 0.25 s ones end in frame 4.
  EXPECT_EQ(log, (Lines{"1:a0", "4:b1", "4:a1", "6:b2"}));
  EXPECT_EQ(Tween::Count(), 0);
}

// With InQuad the four steps are at t = 0.25, 0.5, 0.75 and 1, so the second value is 10 + 10 *
// 0.5 * 0.5 = 12.5. All four are exact in binary, which allows the plain equality.
TEST_F(TweenTest, StepsSeeEasedValuesAndEndOnTheExactEndValue) {
  GameObject& a = engine.CreateObject("A");
  std::vector<float> seen;
  Tween::Value(a, 10.0f, 20.0f, 0.25f).setEase(Ease::InQuad).setOnUpdate([&](float v) {
    seen.push_back(v);
  });
  // Two frames more than the tween needs, so an extra step after the end would show up as a fifth
  // value.
  engine.RunFrames(6);
  EXPECT_EQ(seen, (std::vector<float>{10.625f, 12.5f, 15.625f, 20.0f}));
}

TEST_F(TweenTest, CancelByOwnerRunsCompletionsOnlyWhenAsked) {
  GameObject& a = engine.CreateObject("A");
  GameObject& other = engine.CreateObject("Other");
  Tween::Value(a, 0.0f, 1.0f, 5.0f).setOnComplete([&] {
    note("first");
    // A completion may start a new tween on the same owner; it survives the cancel.
    Tween::Value(a, 0.0f, 1.0f, 0.0625f).setOnComplete([&] { note("restarted"); });
  });
  Tween::Value(a, 0.0f, 1.0f, 5.0f).setOnComplete([&] { note("second"); });
  Tween::Value(other, 0.0f, 1.0f, 0.125f).setOnComplete([&] { note("other"); });
  engine.Frame();
  // Completions run inside this call, in creation order, and so carry frame number 1. The short
  // tween on the other owner is left alone.
  Tween::Cancel(a, true);
  EXPECT_EQ(log, (Lines{"1:first", "1:second"}));
  // Both 5 s tweens are gone by now, so only the one started by the first completion can make this
  // true.
  EXPECT_TRUE(Tween::IsTweening(a));
  engine.RunFrames(2);
  EXPECT_EQ(log, (Lines{"1:first", "1:second", "2:other", "2:restarted"}));

  log.clear();
  Tween::Value(a, 0.0f, 1.0f, 1.0f).setOnComplete([&] { note("silent"); });
  Tween::Cancel(a);
  // The cancelled tween would have ended after 16 frames; 20 leave time for a completion that was
  // only postponed to show itself.
  engine.RunFrames(20);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(Tween::IsTweening(a));
}

TEST_F(TweenTest, CancelByIdAndFromInsideAStep) {
  GameObject& a = engine.CreateObject("A");
  auto keep = Tween::Value(a, 0.0f, 1.0f, 0.125f).setOnComplete([&] { note("kept"); });
  auto gone = Tween::Value(a, 0.0f, 1.0f, 0.125f).setOnComplete([&] { note("gone"); });
  // Declared before the chain because the step captures it by reference. The id is filled in when
  // the chain returns, before the frames below run the step.
  uint64_t self = 0;
  self = Tween::Value(a, 0.0f, 1.0f, 0.125f)
             .setOnUpdate([&](float v) {
               if (v >= 1) Tween::Cancel(self);  // cancelled on its last step: no completion
             })
             .setOnComplete([&] { note("self"); })
             .id();
  // The tween to keep has the same owner, so this also shows that cancelling by id does not spread
  // to the owner's other tweens.
  Tween::Cancel(gone.id());
  Tween::Cancel(gone.id(), true);  // already gone: nothing
  EXPECT_TRUE(Tween::IsTweening(keep.id()));
  EXPECT_FALSE(Tween::IsTweening(gone.id()));
  engine.RunFrames(4);
  EXPECT_EQ(log, (Lines{"2:kept"}));
  keep.setDelay(3);  // setters on an ended tween do nothing
}

TEST_F(TweenTest, IgnoreTimeScaleRunsWhileTheWorldIsFrozen) {
  GameObject& a = engine.CreateObject("A");
  Time::setTimeScale(0);
  Tween::Value(a, 0.0f, 1.0f, 0.5f).setIgnoreTimeScale(true).setOnComplete([&] { note("real"); });
  Tween::Value(a, 0.0f, 1.0f, 0.5f).setOnComplete([&] { note("scaled"); });
  engine.RunFrames(20);
  // 0.5 s of real time is 8 frames of 1/16 s. The scaled tween has made no progress in all 20
  // frames.
  EXPECT_EQ(log, (Lines{"8:real"}));
  // At half speed a frame counts as 1/32 s, so the waiting tween needs 16 more frames: 20 + 16 =
  // 36.
  Time::setTimeScale(0.5f);
  engine.RunFrames(16);
  EXPECT_EQ(log, (Lines{"8:real", "36:scaled"}));
}

// Notes the frame in which a real-time wait ends, to compare with the end of a tween. The field
// stays 0 until then, so a routine that never resumes fails the comparison.
class TweenTestWaiter : public Component {
  HC_COMPONENT(TweenTestWaiter, Component)
  Routine WaitThenNote(float s) {
    co_await WaitRealtime(s);
    frame = Time::frameCount();
  }
  int frame = 0;
};
HC_REGISTER_COMPONENT(TweenTestWaiter)

// Screens chain real-time tweens with real-time waits; both must agree on the frame.
TEST_F(TweenTest, RealTimeTweenEndsInTheSameFrameAsARealTimeWait) {
  // Unlike 1/16, 1/60 is not exact in binary, so adding up frames leaves a rounding error. The
  // tween and the wait have to deal with it alike to end together.
  engine.setFrameTime(1.0f / 60.0f);
  GameObject& a = engine.CreateObject("A");
  auto* waiter = a.AddComponent<TweenTestWaiter>();
  // At a tenth of the speed, anything that followed scaled time would need about 720 frames and
  // miss the 80 run below.
  Time::setTimeScale(0.1f);
  engine.Frame();
  int tweenFrame = 0;
  Tween::Value(a, 0.0f, 1.0f, 1.2f).setIgnoreTimeScale(true).setOnComplete([&] {
    tweenFrame = Time::frameCount();
  });
  waiter->StartRoutine(waiter->WaitThenNote(1.2f));
  engine.RunFrames(80);
  // 1.2 s at 60 frames a second is 72 frames, counted from frame 1 where both began.
  EXPECT_EQ(tweenFrame, 73);
  EXPECT_EQ(waiter->frame, 73);
}

TEST_F(TweenTest, DestroyedOwnerStopsSilently) {
  GameObject& a = engine.CreateObject("A");
  int steps = 0;
  Tween::Value(a, 0.0f, 1.0f, 1.0f).setOnUpdate([&](float) { ++steps; }).setOnComplete([&] {
    note("done");
  });
  engine.RunFrames(2);
  Destroy(a);
  engine.Frame();  // destruction happens at the end of this frame; the step still runs
  // Runs well past the 16 frames the tween would have taken, so a late completion would be caught.
  engine.RunFrames(30);
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Tween::Count(), 0);
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// The move must read its start when the delay ends. Starting from the place at creation, its first
// step would give x = 0 + 4 / 4 = 1 instead of 2 + 2 / 4 = 2.5.
TEST_F(TweenTest, TransformTweensStartWhereTheOwnerIsAfterTheDelay) {
  GameObject& a = engine.CreateObject("A");
  GameObject& parent = engine.CreateObject("P");
  parent.transform().setPosition({10, 0, 0});
  GameObject& child = engine.CreateObject("C", &parent.transform());
  Tween::Move(a, {4, 0, 0}, 0.25f).setDelay(0.25f);
  Tween::Scale(a, {3, 3, 3}, 0.125f);
  Tween::MoveLocal(child, {0, 2, 0}, 0.125f);
  Tween::RotateLocal(child, {0, 90, 0}, 0.25f).setEase(Ease::OutBack);
  engine.RunFrames(2);
  a.transform().setPosition({2, 0, 0});  // moved before the delayed move starts
  engine.RunFrames(2);  // the delay ends with frame 4
  EXPECT_EQ(a.transform().position(), Vector3(2, 0, 0));
  engine.Frame();  // first step of the move: a quarter of the way from 2 to 4
  EXPECT_FLOAT_EQ(a.transform().position().x, 2.5f);
  EXPECT_EQ(a.transform().localScale(), Vector3(3, 3, 3));
  // The local target (0, 2, 0) is added to the parent's place at x = 10.
  EXPECT_EQ(child.transform().position(), Vector3(10, 2, 0));
  EXPECT_NEAR(child.transform().localEulerAngles().y, 90, 1e-3);
  engine.RunFrames(3);
  EXPECT_EQ(a.transform().position(), Vector3(4, 0, 0));
}

TEST_F(TweenTest, RotationOvershootsWithBackEasing) {
  GameObject& a = engine.CreateObject("A");
  float maxYaw = 0;
  // The step gets the angles before they are wrapped or limited to the target, so the overshoot
  // past 90 can be measured. The last check shows that the owner is turned as well.
  Tween::Rotate(a, {0, 90, 0}, 0.5f).setEase(Ease::OutBack).setOnUpdate([&](Vector3 e) {
    maxYaw = std::max(maxYaw, e.y);
  });
  engine.RunFrames(8);
  EXPECT_GT(maxYaw, 95.0f);
  EXPECT_NEAR(a.transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(TweenTest, VectorColourAndSizeValues) {
  GameObject& a = engine.CreateObject("A");
  Vector3 v;
  Color c;
  Vector2 size;
  Tween::Value(a, Vector3{0, 0, 0}, Vector3{2, 4, 6}, 0.125f).setOnUpdate([&](Vector3 x) { v = x; });
  Tween::Value(a, Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 0.125f).setOnUpdate([&](Color x) { c = x; });
  Tween::Size(a, {100, 20}, {300, 60}, 0.125f, [&](Vector2 s) { size = s; });
  // One frame of two, so each value is half way: the width is (100 + 300) / 2 = 200.
  engine.Frame();
  EXPECT_EQ(v, Vector3(1, 2, 3));
  EXPECT_EQ(c, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(size, Vector2(200, 40));
  // A colour step on a float tween is reported by the setter itself; no frame runs before the log
  // is checked.
  Tween::Value(a, 0.0f, 1.0f, 1.0f).setOnUpdate([](Color) {});
  EXPECT_TRUE(Log::Contains("does not suit this tween"));
}

struct EaseCase {
  Ease ease;
  float at, expected;
};

TEST(Easing, CurvesPassTheirEndsAndKnownPoints) {
  // Walks the enum by number, so it relies on the values being contiguous between these two. A
  // curve added after the last one here would need a new bound.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 0), 0);
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 1), 1);
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), -3), 0) << "clamped";
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 7), 1) << "clamped";
  }
  // Values worked out by hand, such as InOutCubic at 0.75: 1 - 4 * 0.25 * 0.25 * 0.25 = 0.9375,
  // and InCirc at 0.6: 1 - sqrt(1 - 0.36) = 0.2.
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},     {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},    {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},   {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InSine, 0.5f, 0.29289322f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},   {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.6f, 0.2f},       {Ease::OutBounce, 1 / 2.75f, 1.0f},
      {Ease::InOutBounce, 0.5f, 0.5f},  {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, c.at), c.expected, 1e-5);
  }
  // Progress is clamped but the result is not, so code using these curves must cope with values
  // outside 0 to 1.
  EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0) << "back dips below the start";
  EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1) << "elastic overshoots the end";
}

}  // namespace
}  // namespace platform
