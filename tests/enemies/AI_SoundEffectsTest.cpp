// A robot's sounds: footsteps by gait, noise left by allies, calls and the
// delayed death sound.
#include "enemies/AI_SoundEffects.h"

#include <gtest/gtest.h>

#include "body/SoundBroadcastNotify.h"
#include "enemies/RobotRig.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace {

using namespace platform;
using namespace game;

// Checks a robot's sounds by reading the audio system's record of played clips. For footsteps the
// fixture runs the engine frame by frame, calls the update of one gait after each frame and notes
// when the clip's play count rises. The same loop counts the noise tags those calls leave in the
// world, which only an allied robot should do. The remaining tests trigger detection calls and the
// death sound directly.
class AI_SoundEffectsTest : public enemies_testing::RobotRig {
 protected:
  // Counts live objects that carry a noise tag; empty slots in the engine's object list are
  // skipped.
  int noiseTags() const {
    int n = 0;
    for (auto& o : engine->objects())
      if (o && o->GetComponent<SoundBroadcastNotify>()) ++n;
    return n;
  }
  // Adds up over the calls of stepTimes within one test and is not reset between them.
  int tagsPlaced = 0;
  // Frame times at which `step` played its clip over `seconds`.
  enum Gait { Walk, Run, Sprint };
  // Detects a step by comparing the clip's play count with that of the previous frame, so two
  // plays within one frame would give one entry. Earlier plays of the clip are left out by the
  // count taken first.
  std::vector<float> stepTimes(Gait gait, const std::string& clip, float seconds) {
    std::vector<float> at;
    int before = plays(clip);
    for (float t = 0; t < seconds; t += 0.01f) {
      engine->Frame();
      // Taken after the frame and right before the gait call, so tags that appear or vanish during
      // the frame itself do not change the total.
      int tagsBefore = noiseTags();
      if (gait == Walk) sounds->PlayWalkSoundUpdate();
      else if (gait == Run) sounds->PlayRunSoundUpdate();
      else sounds->PlaySprintSoundUpdate();
      tagsPlaced += noiseTags() - tagsBefore;
      if (plays(clip) > before) at.push_back(Time::time());
      before = plays(clip);
    }
    return at;
  }
};

TEST_F(AI_SoundEffectsTest, FootstepIntervalsByGait) {
  // Sprint shares the run clip and differs only in its interval. The factor divides the interval:
  // 0.28 / 1.4 = 0.2.
  struct Case {
    Gait gait;
    const char* clip;
    float factor, interval;
  } cases[] = {{Walk, "Robot_Step_Walk", 1, 0.74f},
               {Run, "Robot_Step_Run", 1, 0.43f},
               {Sprint, "Robot_Step_Run", 1, 0.28f},
               {Sprint, "Robot_Step_Run", 1.4f, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    // Rebuilds the rig for each row, so that plays and step timers of the previous gait do not
    // carry over.
    TearDown();
    SetUp();
    GameObject& root = makeRobot();
    Tween::Cancel(root);  // keep the gait factor the case sets
    anims->SetMovementAnimSpeed(c.factor);
    // Long enough for two steps of the slowest gait, 2 x 0.74 = 1.48 s.
    std::vector<float> at = stepTimes(c.gait, c.clip, 2.05f);
    ASSERT_GE(at.size(), 2u);
    // A step can only be seen on a frame, so the gap may be off by one frame of 0.01 s.
    EXPECT_NEAR(at[1] - at[0], c.interval, 0.011f);
    EXPECT_EQ(tagsPlaced, 0) << "a hostile robot leaves no noise";
  }
}

TEST_F(AI_SoundEffectsTest, AnAllyLeavesOneWalkTagPerStep) {
  makeRobot("Player");
  // At 0.74 s apart, 1.6 s holds two steps as long as the first does not fall at the very start:
  // 0.74 and 1.48, with the next at 2.22.
  std::vector<float> at = stepTimes(Walk, "Robot_Step_Walk", 1.6f);
  EXPECT_EQ(at.size(), 2u);
  EXPECT_EQ(tagsPlaced, 2);
}

TEST_F(AI_SoundEffectsTest, ADeadRobotTakesNoSteps) {
  makeRobot();
  life->isDead = true;
  // A normal gait factor makes sure the silence comes from death and not from a robot that stands
  // still.
  anims->SetMovementAnimSpeed(1);
  EXPECT_TRUE(stepTimes(Walk, "Robot_Step_Walk", 1).empty());
  EXPECT_TRUE(stepTimes(Run, "Robot_Step_Run", 1).empty());
}

TEST_F(AI_SoundEffectsTest, DetectionCallsByAlertType) {
  makeRobot();
  // The values on either side of the range 0 to 2 go first, while the record of plays is still
  // empty and can be checked as a whole.
  sounds->PlayDetectionVocalization(3);
  sounds->PlayDetectionVocalization(-1);
  EXPECT_TRUE(AudioSystem::current().plays().empty());
  sounds->PlayDetectionVocalization(0);
  sounds->PlayDetectionVocalization(1);
  sounds->PlayDetectionVocalization(2);
  EXPECT_EQ(plays("Robot_Detect_Minor"), 1);
  EXPECT_EQ(plays("Robot_Detect_Heavy"), 1);
  EXPECT_EQ(plays("Robot_Detect_Major"), 1);
}

TEST_F(AI_SoundEffectsTest, TheDeathSoundWaitsOnGameTimeAndTakesARandomPitch) {
  makeRobot();
  sounds->PlayDeathSoundEffect(0.4f);
  // One second passes with game time stopped, well over the delay of 0.4 s, so a timer on real
  // time would have fired.
  Time::setTimeScale(0);
  engine->RunSeconds(1);
  EXPECT_EQ(plays("Robot_Death"), 0) << "a frozen world holds the death sound";
  Time::setTimeScale(1);
  // Game time reaches 0.3 s here and 0.45 s after the next run, on either side of the 0.4 s delay.
  engine->RunSeconds(0.3f);
  EXPECT_EQ(plays("Robot_Death"), 0);
  engine->RunSeconds(0.15f);
  ASSERT_EQ(plays("Robot_Death"), 1);
  // The pitch is random, so only its bounds can be checked.
  for (auto& p : AudioSystem::current().plays())
    if (p.clip == "Robot_Death") {
      EXPECT_GE(p.pitch, 0.7f);
      EXPECT_LE(p.pitch, 1.5f);
    }
}

}  // namespace
