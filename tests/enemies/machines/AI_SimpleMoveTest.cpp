// The scripted wake-up walker: it wakes once, only while the world clock lies
// in its window, and its walk flag stays on for the walk's duration.
#include "enemies/machines/AI_SimpleMove.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneData.h"
#include "support/GameTest.h"
#include "world/DayNightCycle.h"

namespace machines_test {
namespace {

using namespace platform;
using namespace game;

class AI_SimpleMoveTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadProjectFile(Application::assetsPath() + "/project.json", error)) << error;
    engine = std::make_unique<Engine>();
  }
  void TearDown() override { engine.reset(); }

  // A clock held at `hour` (its own ticking switched off) and a walker.
  AI_SimpleMove& Walker(float hour, bool withClock = true) {
    if (withClock) {
      GameObject& c = engine->CreateObject("1A_DayNightCycle");
      clock = c.AddComponent<DayNightCycle>();
      clock->setEnabled(false);
      clock->timeOfDay = hour;
    }
    GameObject& w = engine->CreateObject("Sleeper");
    anim = w.AddComponent<Animator>();
    anim->setController("ScriptedSleeper");
    anim->setEnabled(false);
    auto* src = w.AddComponent<AudioSource>();
    src->playOnAwake = false;
    walker = w.AddComponent<AI_SimpleMove>();
    walker->audioSourceMain = src;
    return *walker;
  }

  std::unique_ptr<Engine> engine;
  DayNightCycle* clock = nullptr;
  Animator* anim = nullptr;
  AI_SimpleMove* walker = nullptr;
};

TEST_F(AI_SimpleMoveTest, ItWakesOnlyWhileTheClockIsInItsWindow) {
  struct Case {
    float hour;
    bool wakes;
  } cases[] = {{4.99f, false}, {5, true}, {5.5f, true}, {5.99f, true}, {6, false}, {13, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.hour);
    Walker(c.hour);
    engine->RunFrames(2);
    EXPECT_EQ(walker->hasTriggered, c.wakes);
    Destroy(walker->gameObject());
    Destroy(clock->gameObject());
    engine->RunFrames(1);
  }
}

TEST_F(AI_SimpleMoveTest, TheWalkStartsASecondLaterOnceAndLastsItsDuration) {
  Walker(5.5f);
  walker->walkDuration = 3;
  engine->RunFrames(2);
  ASSERT_TRUE(walker->hasTriggered);
  EXPECT_FALSE(anim->enabled());
  engine->RunSeconds(1);
  EXPECT_TRUE(anim->enabled());
  EXPECT_TRUE(anim->GetBool("Start"));
  // A clock leaving and re-entering the window does not start it again.
  clock->timeOfDay = 7;
  engine->RunSeconds(2.9f);
  EXPECT_TRUE(anim->GetBool("Start"));
  engine->RunSeconds(0.2f);
  EXPECT_FALSE(anim->GetBool("Start"));
  walker->PauseAnimator();
  EXPECT_FALSE(anim->enabled());
  clock->timeOfDay = 5.5f;
  engine->RunSeconds(2);
  EXPECT_FALSE(anim->enabled());
}

TEST_F(AI_SimpleMoveTest, WithoutAClockItNeverWakes) {
  Walker(5.5f, false);
  engine->RunSeconds(2);
  EXPECT_FALSE(walker->hasTriggered);
  EXPECT_FALSE(anim->enabled());
  walker->PlayMechanicalSound(3);  // out of the list: nothing
}

}  // namespace
}  // namespace machines_test
