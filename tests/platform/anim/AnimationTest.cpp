// The legacy clip player: one-shots ending, per-clip speed and start time,
// cross-fades, queued clips and their events.
#include "platform/anim/Animation.h"

#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "support/EngineTest.h"

namespace platform::animtest {
namespace {

using Lines = std::vector<std::string>;

// At 1/16 s per frame, LDoor lasts 8 frames while LIdle and LWave last 4 each, so every clip ends
// exactly on a frame.
class AnimationTest : public testsupport::EngineTest, public AnimFixture {
 protected:
  void SetUp() override {
    addClip(R"({"name": "LDoor", "length": 0.5, "events": [
        {"time": 0, "function": "Mark", "string": "door-start"},
        {"time": 0.5, "function": "Mark", "string": "door-end"}]})");
    addClip(R"({"name": "LIdle", "length": 0.25, "loop": true,
        "events": [{"time": 0, "function": "Mark", "string": "idle"}]})");
    addClip(R"({"name": "LWave", "length": 0.25})");
    GameObject& go = engine.CreateObject("Prop");
    // The clips' events call handlers on the same object, so the receiver sits beside the player.
    go.AddComponent<AnimTestEventSink>();
    engine.setAwakeSuspended(true);  // set the fields first, as the scene loader does
    player = go.AddComponent<Animation>();
    player->clips = {"LDoor", "LIdle", "LWave"};
    player->playAutomatically = false;
    engine.setAwakeSuspended(false);
    // Awake was held back when the component was added, so it has to be run by hand once the
    // fields are filled in.
    engine.AwakeObject(go);
  }
  Animation* player = nullptr;
};

TEST_F(AnimationTest, OneShotPlaysToItsEndThenStopsAndRewinds) {
  EXPECT_EQ(player->clipCount(), 3);
  player->Play("LDoor");
  // Seven frames reach 0.4375 s, just short of the end. The eighth reaches 0.5 s, which sends the
  // last event and stops the clip.
  engine.RunFrames(7);
  EXPECT_TRUE(player->IsPlaying("LDoor"));
  engine.Frame();
  EXPECT_FALSE(player->IsPlaying("LDoor"));
  EXPECT_FLOAT_EQ((*player)["LDoor"]->time, 0);
  EXPECT_EQ(Journal(), (Lines{"1:event door-start", "8:event door-end"}));
}

TEST_F(AnimationTest, SpeedAndStartTimeArePerClip) {
  AnimationState* door = player->state("LDoor");
  door->speed = 2;
  door->time = 0.25f;  // Play does not rewind, so it starts here
  player->Play("LDoor");
  // Each frame advances 2/16 s, so two frames go from 0.25 to 0.5 s. Time 0 is never crossed,
  // which is why "door-start" is absent.
  engine.RunFrames(2);
  EXPECT_FALSE(player->IsPlaying("LDoor"));
  EXPECT_EQ(Journal(), (Lines{"2:event door-end"}));
}

TEST_F(AnimationTest, CrossFadeBlendsAndStopsTheOthers) {
  player->Play("LIdle");
  engine.Frame();
  // The fade takes two frames: after one both weights are 0.5, and after the second the old clip
  // is stopped.
  player->CrossFade("LWave", 0.125f);
  engine.Frame();
  EXPECT_FLOAT_EQ(player->state("LIdle")->weight, 0.5f);
  EXPECT_FLOAT_EQ(player->state("LWave")->weight, 0.5f);
  EXPECT_TRUE(player->IsPlaying("LIdle"));
  engine.Frame();
  EXPECT_FALSE(player->IsPlaying("LIdle"));
  EXPECT_TRUE(player->IsPlaying("LWave"));
  EXPECT_FLOAT_EQ(player->state("LWave")->weight, 1);
}

TEST_F(AnimationTest, QueuedClipStartsWhenThePlayingOneEnds) {
  player->Play("LDoor");
  AnimationState* queued = player->PlayQueued("LIdle");
  ASSERT_NE(queued, nullptr);
  // This sets the speed of the queued copy alone; the clip's own state keeps its speed.
  queued->speed = 2;
  engine.RunFrames(7);
  EXPECT_FALSE(player->IsPlaying("LIdle"));
  engine.Frame();  // the door ends in frame 8 and hands over
  EXPECT_TRUE(player->IsPlaying("LIdle"));
  EXPECT_FALSE(player->state("LIdle")->enabled()) << "the queued copy plays, not the clip's own state";
  engine.RunFrames(4);  // at speed 2 the 0.25 s loop wraps every 2 frames
  // The copy takes its first step in frame 9, which sends the event at time 0. It then wraps at
  // 0.25 s in frame 10 and again in frame 12.
  EXPECT_EQ(Journal(), (Lines{"1:event door-start", "8:event door-end", "9:event idle",
                              "10:event idle", "12:event idle"}));
  player->Play("LWave");
  EXPECT_FALSE(player->IsPlaying("LIdle"));
  // Play also removes the queued copy, so the count is back to the three clips.
  EXPECT_EQ(player->clipCount(), 3);
}

TEST_F(AnimationTest, QueueBehindALoopWaitsForTheEndOfItsCycle) {
  player->Play("LIdle");
  // Two frames put the loop at 0.125 s, half way through its cycle, leaving two more to wait.
  engine.RunFrames(2);
  player->PlayQueued("LWave");
  engine.Frame();
  EXPECT_FALSE(player->IsPlaying("LWave"));
  engine.Frame();  // frame 4 ends the idle cycle
  EXPECT_TRUE(player->IsPlaying("LWave"));
  EXPECT_FALSE(player->IsPlaying("LIdle"));
  // With nothing playing, a queued clip starts at once.
  player->Stop();
  player->PlayQueued("LDoor");
  EXPECT_TRUE(player->IsPlaying("LDoor"));
}

// Both events sit at time 0. The first starts another clip, so the second must be dropped although
// it was due in the same step.
TEST_F(AnimationTest, HandlerSwitchingClipsStopsTheRestOfTheOldClipsEvents) {
  addClip(R"({"name": "LChain", "length": 0.5, "events": [
      {"time": 0, "function": "PlayWave"}, {"time": 0, "function": "Mark", "string": "never"}]})");
  // Adding a clip to the library does not give it to the player; this call does.
  player->AddClip("LChain");
  player->PlayQueued("LChain", QueueMode::PlayNow);
  engine.RunFrames(2);
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(player->IsPlaying("LChain"));
  EXPECT_TRUE(player->IsPlaying("LWave"));
  EXPECT_EQ(player->clipCount(), 4) << "the queued copy is gone, the clips stay";
}

TEST_F(AnimationTest, UnknownClipsWarnAndDefaultClipPlaysAutomatically) {
  EXPECT_FALSE(player->Play("Nope"));
  EXPECT_EQ(player->PlayQueued("Nope"), nullptr);
  EXPECT_TRUE(Log::Contains("no clip 'Nope'"));

  GameObject& go = engine.CreateObject("Auto");
  engine.setAwakeSuspended(true);
  auto* autoPlayer = go.AddComponent<Animation>();
  // Neither the clip list nor playAutomatically is set here, so the default clip alone is enough
  // to start playback on Awake.
  autoPlayer->clip = "LIdle";
  engine.setAwakeSuspended(false);
  engine.AwakeObject(go);
  EXPECT_TRUE(autoPlayer->IsPlaying("LIdle"));
}

}  // namespace
}  // namespace platform::animtest
