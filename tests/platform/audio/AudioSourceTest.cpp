// Playheads, one-shots, delayed play, pauses and the play record.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "support/EngineTest.h"

using namespace platform;

namespace {

// Drives sources through fixed 0.125 s frames and checks their playheads, their playing state and
// the records of what was played. The two clips last whole numbers of frames, 4 for Half and 2 for
// Quarter, so the expected values can be counted by hand. A test typically calls a source, runs
// frames on the engine, then reads the source or the current audio system's plays(). That list
// gathers records across calls, so tests that count them clear it first. The catalogue test at the
// end needs no engine and loads its own text.
class AudioSourceTest : public testsupport::EngineTest {
 protected:
  AudioSourceTest() {
    engine.setFrameTime(0.125f);  // exact in binary, so playheads land on clip ends exactly
    audio().clips().Add("Half", 0.5f);
    audio().clips().Add("Quarter", 0.25f);
  }
  static AudioSystem& audio() { return AudioSystem::current(); }
  // Turning playOnAwake off before the clip is set keeps the source silent until the test itself
  // starts it.
  AudioSource& makeSource(const std::string& clip, const std::string& name = "Speaker") {
    auto& go = engine.CreateObject(name);
    auto* s = go.AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->setClip(clip);
    return *s;
  }
  // Members are built before the constructor body runs, so the frame time and the clips set there
  // reach a live engine.
  Engine engine;
};

TEST_F(AudioSourceTest, PlayheadRunsOnUnscaledTimeTimesPitchAndStopsAtClipEnd) {
  struct Case {
    float pitch, timeScale;
    int framesPlaying;  // frames after Play that still report playing
  };
  // Each count is 0.5 / (0.125 * pitch) - 1, because the frame that reaches the clip end already
  // reports stopped: pitch 1 gives 4 - 1 = 3, pitch 2 gives 2 - 1 = 1 and pitch 0.5 gives 8 - 1 =
  // 7. The time scale has no part in it, even at 0.
  const Case cases[] = {{1, 1, 3}, {1, 0, 3}, {2, 1, 1}, {0.5f, 0.25f, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " time scale " << c.timeScale);
    Time::setTimeScale(c.timeScale);
    AudioSource& s = makeSource("Half");
    s.pitch = c.pitch;
    s.Play();
    for (int f = 1; f <= c.framesPlaying; ++f) {
      engine.Frame();
      EXPECT_TRUE(s.isPlaying()) << "frame " << f;
      EXPECT_FLOAT_EQ(s.time(), 0.125f * c.pitch * f);
    }
    engine.Frame();  // the playhead reaches 0.5
    EXPECT_FALSE(s.isPlaying());
    // A clip that ends puts the playhead back to 0 and does not leave it at 0.5.
    EXPECT_FLOAT_EQ(s.time(), 0);
    engine.RunFrames(3);
    EXPECT_FALSE(s.isPlaying());
  }
  Time::setTimeScale(1);
}

TEST_F(AudioSourceTest, LoopingPlayheadWraps) {
  AudioSource& s = makeSource("Half");
  s.loop = true;
  s.Play();
  engine.RunFrames(5);  // 0.625 s into a 0.5 s clip
  EXPECT_TRUE(s.isPlaying());
  // The fourth frame reaches 0.5 and wraps to 0, then the fifth adds 0.125.
  EXPECT_FLOAT_EQ(s.time(), 0.125f);
}

TEST_F(AudioSourceTest, GlobalPauseHaltsEverySourceAndDelayedStart) {
  AudioSource& a = makeSource("Half", "A");
  AudioSource& delayed = makeSource("Half", "B");
  AudioSource& exempt = makeSource("Half", "C");
  exempt.ignoreListenerPause = true;
  a.Play();
  exempt.Play();
  delayed.PlayDelayed(0.25f);
  // One frame before the pause puts a at 0.125 and leaves 0.125 s of the delay still to run.
  engine.Frame();
  AudioListener::setPause(true);
  engine.RunFrames(10);
  // A source halted by the global pause still counts as playing, unlike one stopped by its own
  // Pause(), which reports false.
  EXPECT_TRUE(a.isPlaying());
  EXPECT_FLOAT_EQ(a.time(), 0.125f);
  EXPECT_TRUE(delayed.isScheduled());  // still waiting: the delay does not count down either
  EXPECT_FALSE(exempt.isPlaying());   // ran to its end through the pause
  AudioListener::setPause(false);
  // This frame uses up the last 0.125 s of the delay. The delayed clip starts as it runs out and
  // does not advance in the same frame, so its playhead is still 0.
  engine.Frame();
  EXPECT_FLOAT_EQ(a.time(), 0.25f);
  EXPECT_TRUE(delayed.isPlaying());
  EXPECT_FLOAT_EQ(delayed.time(), 0);
}

TEST_F(AudioSourceTest, PauseAndUnPauseKeepThePlayhead) {
  AudioSource& s = makeSource("Half");
  s.Play();
  engine.Frame();
  s.Pause();
  // Four frames would carry the playhead past the clip end if the pause did not hold it at 0.125.
  engine.RunFrames(4);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.125f);
  s.UnPause();
  engine.Frame();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.25f);
}

TEST_F(AudioSourceTest, PlayFromASetPositionAndRestartWhilePlaying) {
  AudioSource& s = makeSource("Half");
  // A position set on a stopped source is where the next Play begins, so one frame takes it from
  // 0.375 to the end at 0.5.
  s.setTime(0.375f);
  s.Play();
  engine.Frame();
  EXPECT_FALSE(s.isPlaying());  // started 0.125 s before the end
  s.setTime(9);                 // clamped to the clip
  EXPECT_FLOAT_EQ(s.time(), 0.5f);
  // The clamped call above left the position at the clip end; this moves it back so that Play has
  // the whole clip ahead of it.
  s.setTime(0);
  s.Play();
  engine.Frame();
  EXPECT_FLOAT_EQ(s.time(), 0.125f);
  s.Play();  // again while playing: from the start
  EXPECT_FLOAT_EQ(s.time(), 0);
}

// Music steps set the shared stems' playheads and play them, playing or not.
TEST_F(AudioSourceTest, PlayOnAPlayingSourceKeepsATimeSetSinceItStarted) {
  AudioSource& s = makeSource("Half");
  s.Play();
  engine.Frame();
  s.setTime(0.25f);
  // This Play uses up the position set just before it. The later Play finds no newer setTime, so
  // it goes back to 0 even though the playhead has reached 0.375.
  s.Play();
  EXPECT_FLOAT_EQ(s.time(), 0.25f);
  engine.Frame();
  EXPECT_FLOAT_EQ(s.time(), 0.375f);
  s.Play();  // no time set since that start: from 0 again
  EXPECT_FLOAT_EQ(s.time(), 0);
}

TEST_F(AudioSourceTest, PlayOnAPausedSourceResumesWhereItPaused) {
  AudioSource& s = makeSource("Half");
  s.Play();
  engine.Frame();
  s.Pause();
  engine.RunFrames(2);
  // Play acts here like UnPause: the playhead goes on from 0.125, and the next frame brings it to
  // 0.25 where a restart would give 0.125.
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  engine.Frame();
  EXPECT_FLOAT_EQ(s.time(), 0.25f);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheMainVoiceAndAreRecorded) {
  AudioSource& s = makeSource("Half");
  s.transform().setPosition({1, 2, 3});
  s.volume = 0.5f;
  s.pitch = 1;
  audio().clearPlays();
  s.PlayOneShot("Quarter", 0.5f);
  // isPlaying also covers one-shots, while time() follows the main voice alone, which has not
  // started.
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0);
  ASSERT_EQ(audio().plays().size(), 1u);
  const PlayRecord& r = audio().plays()[0];
  EXPECT_EQ(r.clip, "Quarter");
  EXPECT_EQ(r.object, "Speaker");
  EXPECT_EQ(r.position, Vector3(1, 2, 3));
  // The recorded volume is the source's 0.5 times the 0.5 passed to PlayOneShot.
  EXPECT_FLOAT_EQ(r.volume, 0.25f);
  EXPECT_EQ(r.kind, PlayKind::OneShot);
  engine.Frame();
  EXPECT_TRUE(s.isPlaying());
  engine.Frame();
  EXPECT_FALSE(s.isPlaying());

  // An unknown clip name starts nothing and leaves no record, so the count stays at 1.
  s.PlayOneShot("NoSuchClip");
  EXPECT_EQ(audio().plays().size(), 1u);
}

// With plays not kept (the program's runs) nothing is held in memory, the
// sound still plays and its line still goes to the log.
TEST_F(AudioSourceTest, PlaysNotKeptStillPlayAndReachTheLog) {
  AudioSource& s = makeSource("Half");
  audio().clearPlays();
  audio().setKeepPlays(false);
  Log::Clear();
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_TRUE(audio().plays().empty());
  EXPECT_TRUE(Log::Contains("Sound \"Half\" on Speaker"));
  // Records are kept again from here on; the count of 1 shows that the earlier play is not added
  // afterwards.
  audio().setKeepPlays(true);
  s.PlayOneShot("Quarter");
  ASSERT_EQ(audio().plays().size(), 1u);
  EXPECT_EQ(audio().plays()[0].clip, "Quarter");
}

TEST_F(AudioSourceTest, DelayedPlayIsRecordedWhenItStarts) {
  AudioSource& s = makeSource("Half");
  audio().clearPlays();
  s.PlayDelayed(0.25f);
  engine.Frame();
  EXPECT_TRUE(audio().plays().empty());
  // Waiting counts as playing, so "play when silent" callers do not restart the delay.
  EXPECT_TRUE(s.isPlaying());
  EXPECT_TRUE(s.isScheduled());
  engine.Frame();
  ASSERT_EQ(audio().plays().size(), 1u);
  EXPECT_EQ(audio().plays()[0].kind, PlayKind::Delayed);
  // Two frames of 0.125 s have passed, so the record carries the moment the sound started and not
  // that of the PlayDelayed call.
  EXPECT_FLOAT_EQ(audio().plays()[0].time, 0.25f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(s.isScheduled());
}

TEST_F(AudioSourceTest, PlayWhenSilentCallerStartsTheDelayedPlayOnce) {
  AudioSource& s = makeSource("Half");
  audio().clearPlays();
  // The clip would fall silent only in the sixth frame, so five passes leave no reason for a
  // second start. If a waiting play did not count as playing, each pass would restart the 0.25 s
  // delay after 0.125 s and the clip would never begin.
  for (int frame = 0; frame < 5; ++frame) {  // 2 frames of delay, then the 0.5 s clip
    if (!s.isPlaying()) s.PlayDelayed(0.25f);
    engine.Frame();
  }
  ASSERT_EQ(audio().plays().size(), 1u);
  EXPECT_EQ(audio().plays()[0].kind, PlayKind::Delayed);
}

TEST_F(AudioSourceTest, StopOrPauseOfAWaitingPlay) {
  AudioSource& s = makeSource("Half");
  s.PlayDelayed(0.25f);
  // Pausing keeps the schedule but makes isPlaying false, and UnPause returns the source to
  // waiting. Stop is what drops the schedule.
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isScheduled());
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FALSE(s.isScheduled());
  audio().clearPlays();
  // Thirty frames are 3.75 s, well past the 0.25 s delay, so a schedule that outlived Stop would
  // leave a record.
  engine.RunFrames(30);
  EXPECT_TRUE(audio().plays().empty());
}

TEST_F(AudioSourceTest, OneShotsRunOnWhileADelayedPlayWaits) {
  AudioSource& s = makeSource("Quarter");
  // The one-shot needs four frames, the same as two of delay plus two of Quarter. Had the wait
  // held it back, it would still be sounding after the fourth.
  s.PlayOneShot("Half");
  s.PlayDelayed(0.25f);
  engine.RunFrames(4);  // 2 frames waiting, then the quarter clip; the one-shot ends with it
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDeactivationStop) {
  auto& go = engine.CreateObject("Auto");
  go.SetActive(false);
  auto* s = go.AddComponent<AudioSource>();
  // The clip is named while the object is inactive, so it is there when activation triggers
  // playOnAwake, which is on unless cleared.
  s->clipName = "Half";
  go.SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  engine.Frame();
  go.SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0);
  s->Play();  // silent while inactive
  s->PlayOneShot(s->clip());
  EXPECT_FALSE(s->isPlaying());
  go.SetActive(true);
  s->setEnabled(false);
  // A disabled source refuses a delayed play even on an active object. The two frames, 0.25 s,
  // outlast the 0.1 s delay, so a late start would show.
  s->PlayDelayed(0.1f);
  engine.RunFrames(2);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedClipStopsTheSourceQuietly) {
  AudioSource& s = makeSource("Half");
  s.Play();
  audio().clips().Add("Half", 2);  // replaces the clip the source held
  // The source sees the loss as a null clip straight away, but it is the next frame that ends its
  // playing state.
  EXPECT_EQ(s.clip(), nullptr);
  engine.Frame();
  EXPECT_FALSE(s.isPlaying());
}

TEST(AudioClipCatalogueTest, BadFilesNameTheEntryAndAddNothing) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"{\"clips\": [{\"name\": \"A\", \"length\": 1e12}]}", "clips.json: clip 0 'A': \"length\" must be from 0 to 1e9 seconds"},
      {"{\"clip\": []}", "clips.json: expected an object with a \"clips\" array"},
      {"{\"clips\": [{\"name\": \"A\", \"length\": 1}, {\"length\": 1}]}", "clips.json: clip 1: needs a non-empty \"name\""},
      {"{\"clips\": [{\"name\": \"A\", \"length\": \"1\"}]}", "clips.json: clip 0 'A': needs a numeric \"length\""},
      {"{\"clips\": [{\"name\": \"A\", \"length\": -1}]}", "clips.json: clip 0 'A': \"length\" must be from 0 to 1e9 seconds"},
  };
  for (const Case& c : cases) {
    AudioClipCatalogue cat;
    EXPECT_EQ(cat.LoadText(c.text, "clips.json").error, c.error);
    // Loading is all or nothing: in the third case entry 0 is valid, yet it is not added because
    // entry 1 fails.
    EXPECT_EQ(cat.size(), 0u);
  }
  AudioClipCatalogue cat;
  EXPECT_TRUE(cat.LoadText("{\"clips\": [{\"name\": \"Shot\", \"length\": 1.25}]}", "clips.json"));
  // rfind from position 0 tests only the start of the message, leaving the detail after it free to
  // vary. The failed load also leaves the earlier Shot entry in place.
  EXPECT_EQ(cat.LoadText("{", "clips.json").error.rfind("clips.json: not valid JSON", 0), 0u);
  ASSERT_NE(cat.Find("Shot"), nullptr);
  EXPECT_FLOAT_EQ(cat.Find("Shot")->length(), 1.25f);
  EXPECT_EQ(cat.LoadFile("/nonexistent/clips.json").error, "/nonexistent/clips.json: cannot open the clip catalogue");
}

}  // namespace
