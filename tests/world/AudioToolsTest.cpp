// Positional sound helpers: speed-of-sound delay, pitches, one-shots.
#include "world/AudioTools.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

// Gives each test its own engine with a listener at the origin, so the length of a position passed
// to AudioTools is also its distance from the listener.
class AudioToolsTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameObject& l = engine.CreateObject("Listener");
    // Set again for each test, because one of them takes the listener away.
    AudioTools::SetListenerPosition(&l.transform());
  }
  Engine engine;
};

TEST_F(AudioToolsTest, DistanceGivesDelayAndPitch) {
  // The delay is distance / 350, held at 7 s; the pitch is 1 - delay and the distance pitch 1 -
  // distance / 300, both held at 0.1 from below. For 150: 0.4286 s, 0.5714 and 0.5. For 3000 the
  // division gives 8.57, so the 7 s limit applies.
  struct Case {
    float distance, delay, pitch, distancePitch;
  } cases[] = {{0, 0, 1, 1}, {35, 0.1f, 0.9f, 0.8833333f}, {150, 0.4285714f, 0.5714286f, 0.5f},
               {315, 0.9f, 0.1f, 0.1f}, {3000, 7, 0.1f, 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // Starts at a value that is in no row, so the check fails if the call leaves its output
    // argument alone.
    float pitch = 0;
    EXPECT_NEAR(AudioTools::GetSpeedOfSoundDelay({c.distance, 0, 0}, pitch), c.delay, 1e-5);
    EXPECT_NEAR(pitch, c.pitch, 1e-5);
    // The offset is vertical here and sideways above, so both axes count towards distance.
    EXPECT_NEAR(AudioTools::GetSoundPitchByDistance({0, c.distance, 0}), c.distancePitch, 1e-5);
  }
}

TEST_F(AudioToolsTest, WithoutAListenerAnErrorIsLogged) {
  AudioTools::SetListenerPosition(nullptr);
  float pitch = 0;
  // With no listener the sound falls back to no delay and normal pitch, and the output argument is
  // still written.
  EXPECT_EQ(AudioTools::GetSpeedOfSoundDelay({10, 0, 0}, pitch), 0);
  EXPECT_EQ(pitch, 1);
  EXPECT_TRUE(Log::Contains("AUDIO TOOLS: No Listener Position"));
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

TEST_F(AudioToolsTest, SofterSurfacesLowerThePitch) {
  EXPECT_FLOAT_EQ(AudioTools::GetSoundPitchBasedOnSurfaceType(0), 0.4f);
  EXPECT_FLOAT_EQ(AudioTools::GetSoundPitchBasedOnSurfaceType(1), 0.6f);
  EXPECT_FLOAT_EQ(AudioTools::GetSoundPitchBasedOnSurfaceType(2), 1);
  GameObject& ground = engine.CreateObject("Ground");
  ground.setTag("SurfaceSoft");
  // This overload takes the surface from the object's tag: SurfaceSoft gives the pitch of type 0
  // and SurfaceHard that of type 2.
  EXPECT_FLOAT_EQ(AudioTools::GetSoundPitchBasedOnSurfaceType(ground.transform()), 0.4f);
  ground.setTag("SurfaceHard");
  EXPECT_FLOAT_EQ(AudioTools::GetSoundPitchBasedOnSurfaceType(ground.transform()), 1);
}

TEST_F(AudioToolsTest, OneShotLivesTheClipsRealTimeAtAnyTimeScale) {
  AudioClip& clip = AudioSystem::current().clips().Add("Bang", 2);
  // A null clip yields no object, so callers have to expect a null result.
  EXPECT_EQ(AudioTools::PlayClipAtPoint(nullptr, {}, 1, nullptr, 1), nullptr);
  Time::setTimeScale(0.25f);
  GameObject* go = AudioTools::PlayClipAtPointWide(&clip, {1, 2, 3}, 0.7f, nullptr, 0.5f);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "AudioTools PlayClipAtPoint Bang");
  auto* src = go->GetComponent<AudioSource>();
  EXPECT_FLOAT_EQ(src->spread, 180);
  EXPECT_FLOAT_EQ(src->maxDistance, 1000);
  EXPECT_TRUE(src->isPlaying());
  // The Ref turns false once the object is destroyed, whereas the plain pointers above must not be
  // used after that.
  Ref<GameObject> ref = go;
  engine.RunSeconds(3.9f);  // 2 s / 0.5 pitch x 0.25 = 1 s of scaled time = 4 s real
  EXPECT_TRUE(ref);
  // The two runs add up to 4.1 s, so the end of life is pinned between 3.9 s and 4.1 s of real
  // time.
  engine.RunSeconds(0.2f);
  EXPECT_FALSE(ref);
}

}  // namespace
