// Routines: synchronous start, each kind of wait, due order, the time scale,
// and stopping (from outside, from inside, by deactivation and by destruction).
#include <gtest/gtest.h>

#include "Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

namespace tr = testing_trace;

// The frame count is read when the line is recorded, so the tag tells in which frame a routine
// resumed. The first frame is 1, and code run between frames still sees the number of the last
// one.
std::string frameTag(const char* what) { return std::string(what) + "@" + std::to_string(Time::frameCount()); }

class Runner : public Component {
  HC_COMPONENT(Runner, Component)
  static void Register(TypeBuilder<Runner>& t) {
    // Only these two can be started by name. The other routines are called directly and the
    // Routine they return is passed to StartRoutine.
    t.routine("FireAfter", &Runner::FireAfter).routine("Tick", &Runner::Tick);
  }
  bool flag = false;
  bool startInUpdate = false;
  // Set by the test once StartRoutine has returned, so a routine may read it only after its first
  // wait.
  RoutineHandle self;

  void Update() override {
    if (startInUpdate) {
      // Cleared before the start, so later updates do not start the routine again.
      startInUpdate = false;
      StartRoutine(WaitZeroTwice());
    }
  }
  // Marks every frame the component lives through; routineLines filters these marks out where only
  // routines matter.
  void LateUpdate() override { tr::add(frameTag("late")); }

  Routine WaitZeroTwice() {
    tr::add(frameTag("begin"));
    co_await Wait(0);
    tr::add(frameTag("after0"));
    co_await NextFrame();
    tr::add(frameTag("afterNext"));
  }
  Routine FireAfter(float seconds) {
    co_await Wait(seconds);
    tr::add(frameTag("fired"));
  }
  // Never finishes by itself, so it ends only by being stopped or with its component or object.
  Routine Tick() {
    for (;;) {
      co_await NextFrame();
      tr::add(frameTag("tick"));
    }
  }
  // Only the pointer is kept across the wait, so label must point to text that outlives the
  // routine, as a string literal does.
  Routine Scaled(const char* label, float seconds) {
    co_await Wait(seconds);
    tr::add(frameTag(label));
  }
  Routine Real(const char* label, float seconds) {
    co_await WaitRealtime(seconds);
    tr::add(frameTag(label));
  }
  Routine FreezeAfter(float seconds) {
    co_await Wait(seconds);
    tr::add("freezer");
    Time::setTimeScale(0);
  }
  // With frames of 0.25 s the first wait ends in frame 2 and the second in frame 4, the same frame
  // as a single wait of 1 s.
  Routine TwoHalves(const char* label) {
    co_await Wait(0.5f);
    co_await Wait(0.5f);
    tr::add(label);
  }
  Routine StopsItself() {
    co_await NextFrame();
    tr::add("before-stop");
    // Stopping the running routine does not cut it off here: it goes on to its next wait and is
    // not resumed from there.
    StopRoutine(self);
    tr::add("still-runs-to-the-wait");
    co_await NextFrame();
    tr::add("never");
  }
  Routine WaitFlag() {
    // The named local lives in the routine's own frame and so lasts through the wait. It captures
    // this, so each check reads the current flag.
    auto raised = [this] { return flag; };
    co_await Until(raised);
    tr::add(frameTag("until"));
  }
  Routine AfterFixedStep() {
    co_await NextFixedStep();
    tr::add(frameTag("afterFixed"));
  }
  Routine AtEndOfFrame() {
    co_await EndOfFrame();
    tr::add(frameTag("end"));
  }
};
HC_REGISTER_COMPONENT(Runner)

// Records its FixedUpdate so routines waiting for the fixed step can be placed.
class FixedMark : public Component {
  HC_COMPONENT(FixedMark, Component)
  void FixedUpdate() override { tr::add(frameTag("fixed")); }
};
HC_REGISTER_COMPONENT(FixedMark)

// Waits on another object through a Ref captured by the predicate.
class RefWaiter : public Component {
  HC_COMPONENT(RefWaiter, Component)
 public:
  Ref<GameObject> other;
  void Start() override { StartRoutine(WaitForOther()); }
  Routine WaitForOther() {
    Ref<GameObject> watched = other;
    // The null test must come first: once the object is destroyed, the Ref is empty and activeSelf
    // could not be called through it.
    auto gone = [watched] { return !watched || !watched->activeSelf(); };
    co_await Until(gone);
    tr::add("other gone");
  }
};
HC_REGISTER_COMPONENT(RefWaiter)

// Only named predicates are taken (a temporary lambda in the co_await is
// destroyed twice by GCC 12).
template <class P>
concept UntilTakes = requires(P&& p) { Until(std::forward<P>(p)); };
struct AlwaysTrue {
  bool operator()() const { return true; }
};
// AlwaysTrue& stands for a named object and plain AlwaysTrue for a temporary, so the pair fails to
// compile if Until starts taking temporaries or stops taking named predicates.
static_assert(UntilTakes<AlwaysTrue&>);
static_assert(!UntilTakes<AlwaysTrue>);

class RoutineTest : public EngineTest {
 protected:
  // runner is made from go, so go has to stay declared before it.
  RoutineTest() : go(engine.CreateObject("R")), runner(*go.AddComponent<Runner>()) {}
  // Only the routine lines, without the LateUpdate marks.
  static std::string routineLines() {
    std::string out;
    for (const auto& s : tr::lines())
      if (s.rfind("late@", 0) != 0) out += (out.empty() ? "" : " ") + s;
    tr::clear();
    return out;
  }
  GameObject& go;
  Runner& runner;
};

TEST_F(RoutineTest, RunsSynchronouslyUntilItsFirstWaitAndWaitZeroMeansNextFrame) {
  engine.Frame();
  tr::clear();
  RoutineHandle h = runner.StartRoutine(runner.WaitZeroTwice());
  EXPECT_TRUE(h);
  EXPECT_EQ(tr::take(), "begin@1");  // before StartRoutine returned
  engine.RunFrames(3);
  // Wait(0) and NextFrame each cost one frame: started after frame 1, the routine resumes in
  // frames 2 and 3 and is then finished.
  EXPECT_EQ(routineLines(), "after0@2 afterNext@3");
  EXPECT_FALSE(engine.routines().isRunning(h));
}

TEST_F(RoutineTest, WaitZeroStartedDuringUpdateStillWaitsForTheNextFrame) {
  runner.startInUpdate = true;
  // Routines are resumed after Update within a frame, so a wait of 0 begun in Update could have
  // ended in frame 1; it must still end in frame 2.
  engine.RunFrames(3);
  EXPECT_EQ(routineLines(), "begin@1 after0@2 afterNext@3");
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleWhileRealWaitsCountFrames) {
  struct Case {
    float scale;
    const char* expect;  // after 20 frames of 0.25 s: both waits are 1 s
  };
  // At scale 0.5 a frame adds 0.125 s of scaled time, so 1 s takes 8 frames; at scale 2 it takes
  // 2. The real wait takes 4 throughout.
  const Case cases[] = {{1.0f, "scaled@4 real@4"}, {0.5f, "real@4 scaled@8"}, {2.0f, "scaled@2 real@4"},
                        {0.0f, "real@4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    Engine own;  // a fresh clock per case
    own.setFrameTime(0.25f);
    Time::setTimeScale(c.scale);
    auto* r = own.CreateObject("R").AddComponent<Runner>();
    r->StartRoutine(r->Scaled("scaled", 1.0f));
    r->StartRoutine(r->Real("real", 1.0f));
    own.RunFrames(20);
    EXPECT_EQ(routineLines(), c.expect);
    if (c.scale == 0) {  // frozen, not lost: it runs once time moves again
      Time::setTimeScale(1);
      own.RunFrames(4);
      // Nothing was counted during the 20 frozen frames, so the full second is still to come: 4
      // more frames of 0.25 s end in frame 24.
      EXPECT_EQ(routineLines(), "scaled@24");
    }
  }
}

TEST_F(RoutineTest, AllDueRoutinesFireInStartOrderEvenIfOneFreezesTime) {
  engine.setFrameTime(0.25f);
  runner.StartRoutine(runner.FreezeAfter(1.0f));
  runner.StartRoutine(runner.Real("real", 1.0f));
  runner.StartRoutine(runner.TwoHalves("halves"));  // its last wait was scheduled latest
  runner.StartRoutine(runner.Scaled("scaled", 1.0f));
  engine.RunFrames(3);
  EXPECT_EQ(routineLines(), "");
  engine.Frame();
  // All four fall due in frame 4. The first sets the time scale to 0, yet the scaled waits behind
  // it still fire. halves comes before scaled because start order counts, not when the last wait
  // began.
  EXPECT_EQ(routineLines(), "freezer real@4 halves scaled@4");
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(RoutineTest, StartedByRegisteredNameWithAWholeNumber) {
  engine.setFrameTime(0.25f);
  // The whole number 2 is converted to the float FireAfter takes. Two seconds at 0.25 s a frame
  // end in frame 8, so 7 frames must show nothing.
  RoutineHandle h = runner.StartRoutine("FireAfter", 2);
  EXPECT_TRUE(h);
  engine.RunFrames(7);
  EXPECT_EQ(routineLines(), "");
  engine.Frame();
  EXPECT_EQ(routineLines(), "fired@8");

  EXPECT_FALSE(runner.StartRoutine("NoSuchRoutine", 1));
  EXPECT_TRUE(Log::Contains("Routine 'NoSuchRoutine' is not registered on Runner"));
}

TEST_F(RoutineTest, StopFromOutsideAndFromInside) {
  RoutineHandle tick = runner.StartRoutine("Tick");
  engine.RunFrames(2);
  runner.StopRoutine(tick);
  runner.StopRoutine(tick);  // stopping twice is harmless
  engine.RunFrames(2);
  EXPECT_EQ(routineLines(), "tick@1 tick@2");
  EXPECT_FALSE(engine.routines().isRunning(tick));

  // The routine waits a frame before it reads self, so the handle is already stored by then.
  runner.self = runner.StartRoutine(runner.StopsItself());
  engine.RunFrames(3);
  EXPECT_EQ(routineLines(), "before-stop still-runs-to-the-wait");
  EXPECT_FALSE(engine.routines().isRunning(runner.self));
  // The component's own list of routines must be emptied too, not only the engine's.
  EXPECT_TRUE(runner.routineIds().empty());
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndInactiveObjectsStartNone) {
  RoutineHandle tick = runner.StartRoutine("Tick");
  engine.Frame();
  go.SetActive(false);
  engine.RunFrames(2);
  go.SetActive(true);
  engine.RunFrames(2);
  // Deactivation ends the routine rather than pausing it: no tick follows after the object is
  // active again.
  EXPECT_EQ(routineLines(), "tick@1");
  EXPECT_FALSE(engine.routines().isRunning(tick));

  go.SetActive(false);
  // An inactive object gets an empty handle, and nothing is left behind in the engine.
  EXPECT_FALSE(runner.StartRoutine("Tick"));
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, ParentDeactivationStopsRoutinesBelowIt) {
  GameObject& parent = engine.CreateObject("P");
  go.transform().SetParent(&parent.transform());
  runner.StartRoutine("Tick");
  parent.SetActive(false);
  // Checked without running a frame: the routines below the parent stop inside SetActive.
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, DestroyingTheComponentOrItsObjectEndsItsRoutines) {
  GameObject& other = engine.CreateObject("Other");
  auto* second = other.AddComponent<Runner>();
  runner.StartRoutine("Tick");
  // The wait of 100 s cannot fall due in this test, so its end shows only in the count below.
  second->StartRoutine(second->Scaled("late", 100.0f));
  engine.Frame();
  Destroy(&runner);
  Destroy(other);
  engine.Frame();  // the frame of destruction still runs them
  EXPECT_EQ(routineLines(), "tick@1 tick@2");
  EXPECT_EQ(engine.routines().count(), 0u);
  engine.RunFrames(3);
  EXPECT_EQ(routineLines(), "");
}

TEST_F(RoutineTest, UntilResumesInTheFrameItsConditionTurnsTrue) {
  runner.StartRoutine(runner.WaitFlag());
  engine.RunFrames(3);
  runner.flag = true;
  engine.Frame();
  // The flag is raised between frames 3 and 4, and the condition is checked again in frame 4, with
  // no extra frame of delay.
  EXPECT_EQ(routineLines(), "until@4");
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  engine.Frame();
  tr::clear();
  runner.StartRoutine(runner.AtEndOfFrame());
  engine.Frame();
  // Uses take rather than routineLines because the LateUpdate mark is what the routine's position
  // is measured against.
  EXPECT_EQ(tr::take(), "late@2 end@2");
}

TEST_F(RoutineTest, NextFixedStepWaitsForAStepAndNoneComeAtTimeScaleZero) {
  go.AddComponent<FixedMark>();
  engine.setFrameTime(0.02f);  // one fixed step per frame
  Time::setTimeScale(0);
  runner.StartRoutine(runner.AfterFixedStep());
  engine.RunFrames(3);
  EXPECT_EQ(routineLines(), "");
  Time::setTimeScale(1);
  engine.Frame();
  // Three frames passed without a fixed step, so the wait lasts until frame 4, and the routine
  // resumes after that step's FixedUpdate.
  EXPECT_EQ(routineLines(), "fixed@4 afterFixed@4");
}

// The handle the predicate holds outlives neither engine shutdown (in either
// creation order) nor the watched object being destroyed while it waits.
TEST(RoutineRefTest, APredicateHoldingARefSurvivesShutdownAndTheTargetsDestruction) {
  // This test has no fixture and builds its own engines, so it resets the shared state itself,
  // before and after.
  testsupport::ResetEngineState();
  for (bool destroyFirst : {false, true})
    for (bool watchedFirst : {true, false}) {
      tr::clear();
      auto engine = std::make_unique<Engine>();
      GameObject& early = engine->CreateObject("early");
      GameObject& late = engine->CreateObject("late");
      GameObject& watched = watchedFirst ? early : late;
      // The waiter goes on whichever object is not watched, so the two loops cover both creation
      // orders, each with and without destruction.
      auto* waiter = (watchedFirst ? late : early).AddComponent<RefWaiter>();
      waiter->other = &watched;
      engine->RunFrames(3);
      if (destroyFirst) {
        engine->Destroy(&watched);
        // Two frames are needed: routines run before objects are destroyed within a frame, so the
        // predicate can see the empty Ref only in the second.
        engine->RunFrames(2);
        EXPECT_EQ(tr::take(), "other gone");
      }
      engine.reset();  // ASan reports a double release here
    }
  testsupport::ResetEngineState();
}

}  // namespace
}  // namespace platform
