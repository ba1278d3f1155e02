// Songs on the shared stems, the combat switch and the mixer looks of the music manager.
#include "world/MusicManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "state/GameDataScript.h"
#include "world/UISoundEffects.h"
#include "world/WorldFixture.h"

namespace {

using namespace platform;
using namespace game;

// Songs: 0 four 1 s steps looping back to 1; 1 the same ending by itself;
// 2 stems of unequal length, a two-play first step closing stem 2's low-pass;
// 3 the combat song.
constexpr const char* kMusicJson = R"({"objects": [
  {"name": "0A_MusicManager", "components": [
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "OtherSoundEffects", "subEffectsHeadlessNoise": "Noise", "gameOverMusic": "GameOver"},
    {"type": "UISoundEffects", "basicButtonSound": "Click"},
    {"type": "MusicManager", "audioMixer": "GameMixer",
     "track01AudSrc": "0A_MusicManager/Track01#AudioSource", "track02AudSrc": "0A_MusicManager/Track02#AudioSource",
     "track03AudSrc": "0A_MusicManager/Track03#AudioSource",
     "musicSequence": [
       {"name": "Loop", "volumeDb": {"Track01": -3, "Track02": -6, "Track03": -9}, "trackSequence": [
         {"name": "Intro", "track01Audio": "A0"}, {"name": "Verse", "track01Audio": "A1"},
         {"name": "Chorus", "track01Audio": "A2"}, {"name": "Outro", "track01Audio": "A3"}]},
       {"name": "Ends", "autoEnd": true, "trackSequence": [
         {"track01Audio": "A0"}, {"track01Audio": "A1"}, {"track01Audio": "A2"}, {"track01Audio": "A3"}]},
       {"name": "Stems", "trackSequence": [
         {"track01Audio": "S8", "track02Audio": "S4", "seqLoop": 2, "lpfFadeOut": {"Track02": true}},
         {"track01Audio": "S2", "track02Audio": "S2b"},
         {"track03Audio": "A3"}]},
       {"name": "Combat", "loopBackIndex": 0, "trackSequence": [{"track01Audio": "C0"}, {"track01Audio": "C1"}]}]}],
   "children": [
     {"name": "Track01", "components": [{"type": "AudioSource", "playOnAwake": false, "outputGroup": "Track01"}]},
     {"name": "Track02", "components": [{"type": "AudioSource", "playOnAwake": false, "outputGroup": "Track02"}]},
     {"name": "Track03", "components": [{"type": "AudioSource", "playOnAwake": false, "outputGroup": "Track03"}]}]}
]})";

// Loads the music scene and reads the results from three places: the mixer parameters, the stems'
// audio sources and the audio system's record of started plays. The tests mostly compare that
// record, since it shows which clip began on which stem and in what order.
class MusicManagerTest : public testing_world::WorldTest {
 protected:
  // The clips are only names with a length in seconds, and those lengths set when a step ends. The
  // mixer is fetched here and not in load(), because one test has to change its parameters before
  // the manager exists.
  void SetUp() override {
    testing_world::WorldTest::SetUp();
    engine->setFrameTime(0.125f);  // exact in binary: playheads land on clip ends
    AudioClipCatalogue& clips = AudioSystem::current().clips();
    for (const char* n : {"A0", "A1", "A2", "A3", "C0", "C1"}) clips.Add(n, 1);
    clips.Add("S8", 8);
    clips.Add("S4", 4);
    clips.Add("S2", 2);
    clips.Add("S2b", 2);
    clips.Add("Noise", 3);
    clips.Add("GameOver", 20);
    clips.Add("Click", 0.1f);
    mixer = AudioSystem::current().FindMixer("GameMixer");
    ASSERT_NE(mixer, nullptr);
  }
  // Focus belongs to the application and outlives the scene, so it is given back here even when a
  // test stops while it is away. Otherwise the next test would begin unfocused.
  void TearDown() override {
    Application::setFocused(true);
    testing_world::WorldTest::TearDown();
  }
  // The frame lets the manager start, which is when it becomes the instance returned here. EXPECT
  // is used because ASSERT does not compile in a function that returns a value.
  MusicManager* load() {
    LoadResult r = LoadSceneText(kMusicJson, "music");
    EXPECT_TRUE(r.ok) << r.error;
    engine->Frame();
    return MusicManager::instance.get();
  }
  void run(float seconds) { engine->RunSeconds(seconds); }
  // A parameter the mixer does not know fails the test and reads as 0.
  float param(const char* name) const {
    float v = 0;
    EXPECT_TRUE(mixer->GetFloat(name, v)) << name;
    return v;
  }
  // Counts from 0 while the objects count from 1: stem 0 is "Track01".
  static AudioSource* stem(int i) {
    return GameObject::Find("0A_MusicManager/Track0" + std::to_string(i + 1))->GetComponent<AudioSource>();
  }
  // The clips started on one stem, in order.
  static std::vector<std::string> played(int stemIndex) {
    // The record holds the plays of all sources, so it is filtered by the object's path. Clips
    // from the manager's own source, such as noise or clicks, are left out this way.
    std::vector<std::string> out;
    const std::string object = "0A_MusicManager/Track0" + std::to_string(stemIndex + 1);
    for (const PlayRecord& r : AudioSystem::current().plays())
      if (r.object == object) out.push_back(r.clip);
    return out;
  }
  AudioMixer* mixer = nullptr;
};

using Clips = std::vector<std::string>;

TEST_F(MusicManagerTest, StepsLoopBackOrEndAsTheSongSays) {
  MusicManager* music = load();
  ASSERT_NE(music, nullptr);
  // Looping: 0, 1, 2, 1, 2 ...; the end plays the current step out, then the ending once.
  ASSERT_TRUE(music->PlayArrangement(0, 0, 0));
  // The steps last one second each, so seven of them start before 7 s are over. The last step, A3,
  // is kept for the ending and does not appear in the loop.
  run(6.9f);
  EXPECT_EQ(played(0), (Clips{"A0", "A1", "A2", "A1", "A2", "A1", "A2"}));
  EXPECT_TRUE(Log::Contains("Loop Sequence Restart"));
  EXPECT_FALSE(Log::Contains("Loop Sequence Ending"));
  music->EndSequence();
  EXPECT_TRUE(Log::Contains("Loop Music END >> [3]"));
  // The requested song is dropped at once, while the sound goes on until the ending step is over.
  // playArrangement and isMusicPlaying therefore differ for a while.
  EXPECT_EQ(music->playArrangement, MusicManager::kNoArrangement);
  // Covers the rest of A2 and the one second of A3, with time to spare to show that nothing starts
  // after it.
  run(3);
  EXPECT_EQ(played(0), (Clips{"A0", "A1", "A2", "A1", "A2", "A1", "A2", "A3"}));
  EXPECT_TRUE(Log::Contains("Loop Sequence End"));
  EXPECT_FALSE(music->isMusicPlaying);
  run(0.3f);  // the stop's mixer reset: sources silent and empty
  EXPECT_EQ(stem(0)->clip(), nullptr);
  EXPECT_FALSE(mixer->IsOverridden("MusicT01Volume"));

  // Ending by itself: 0, 1, 2, 3 and stop.
  AudioSystem::current().clearPlays();
  ASSERT_TRUE(music->PlayArrangement(1, 0, 0));
  // The four steps take 4 s; the other two would reveal a loop back or a second ending.
  run(6);
  EXPECT_EQ(played(0), (Clips{"A0", "A1", "A2", "A3"}));
  EXPECT_TRUE(Log::Contains("Ends Sequence Ending"));
  EXPECT_TRUE(Log::Contains("Ends Sequence End"));
  EXPECT_FALSE(music->isMusicPlaying);
}

TEST_F(MusicManagerTest, ALongestStemLeadsShorterOnesRepeatAndTheLastPlayClosesItsLowPass) {
  MusicManager* music = load();
  ASSERT_TRUE(music->PlayArrangement(2, 0, 0));
  MusicArranger& song = *music->arrangement(2);
  // The longest stem leads and decides when the step is over: S8 on stem 0 has 8 s, S4 only 4 s.
  EXPECT_EQ(song.loopMainTrackIndex, 0);
  EXPECT_FLOAT_EQ(param("MusicT01Volume"), 0);  // the song's own levels, set on every step
  run(7.9f);
  EXPECT_EQ(played(1), (Clips{"S4", "S4"}));  // restarted under the 8 s master
  EXPECT_EQ(song.seqLoopCount, 1);
  EXPECT_FALSE(mixer->IsOverridden("MusicT02LPF"));  // first play: open
  // 8.15 s in, so the first play of 8 s is over and the second and last has begun. That is when
  // the flagged stem gets its closing target of 100.
  run(0.25f);
  EXPECT_EQ(song.seqLoopCount, 2);
  EXPECT_FLOAT_EQ(song.t2_LPF_value, 100);
  // Now 15.65 s in, shortly before the second play ends at 16 s. The filter is far down from 22000
  // but has not arrived at 100.
  run(7.5f);
  const float closing = param("MusicT02LPF");
  EXPECT_LT(closing, 5000);
  EXPECT_GT(closing, 100);
  EXPECT_FLOAT_EQ(param("MusicT01LPF"), 22000);  // only flagged stems close
  run(0.5f);
  // Next step: two equal stems, the first leads; the low-passes open again.
  EXPECT_EQ(song.currentSeqIndex, 1);
  // S2 and S2b both last 2 s; with equal lengths the lower index leads.
  EXPECT_EQ(song.loopMainTrackIndex, 0);
  EXPECT_FALSE(mixer->IsOverridden("MusicT02LPF"));
  EXPECT_EQ(played(1).back(), "S2b");
}

TEST_F(MusicManagerTest, JumpsWaitForTheMasterStemAndIgnoreTheCurrentStep) {
  MusicManager* music = load();
  ASSERT_TRUE(music->PlayArrangement(0, 0, 0));
  MusicArranger& song = *music->arrangement(0);
  // 0 is the step being played, and -1 and 4 lie just outside the steps 0 to 3. None of them may
  // leave a jump waiting.
  for (int ignored : {0, -1, 4}) {
    music->JumpSequence(ignored);
    EXPECT_FALSE(song.forceSequence) << ignored;
  }
  EXPECT_FALSE(Log::Contains("Music JUMP"));
  run(0.5f);
  music->JumpSequence(3);
  EXPECT_TRUE(Log::Contains("Loop Music JUMP >> [3]"));
  EXPECT_EQ(played(0), (Clips{"A0"}));  // the play is not cut
  // 1.1 s in, A0 has ended by itself and the waiting jump is taken, passing over A1 and A2. Step 3
  // is the last one, so arriving there also marks the song as ending.
  run(0.6f);
  EXPECT_EQ(played(0), (Clips{"A0", "A3"}));
  EXPECT_TRUE(song.isEnding);
  music->NextSequence();  // past the ending: nothing
  EXPECT_FALSE(Log::Contains("Music NEXT"));
  // A3 runs from 1 s to 2 s, and this run reaches 2.3 s.
  run(1.2f);
  EXPECT_TRUE(Log::Contains("Loop Sequence End"));
}

TEST_F(MusicManagerTest, CombatStartsTheFightSongAndItsEndFollowsTheCount) {
  MusicManager* music = load();
  // In silence the fight song fades in over 4 s.
  GameDataScript::inCombatCount = 1;
  engine->Frame();
  EXPECT_TRUE(music->isInCombat);
  EXPECT_EQ(music->playArrangement, 3);
  // Halfway through the 4 s fade the level has left -80 but is still clearly below 0.
  run(2);
  EXPECT_GT(param("MusicMasterVol"), -80);
  EXPECT_LT(param("MusicMasterVol"), -1);
  run(2.1f);
  EXPECT_FLOAT_EQ(param("MusicMasterVol"), 0);
  EXPECT_FLOAT_EQ(param("MusicMasterLPF"), 22000);
  EXPECT_EQ(mixer->currentSnapshot()->name(), "SS_MusicLPOn");
  // The fight over: the song ends through its ending step.
  GameDataScript::inCombatCount = 0;
  engine->Frame();
  EXPECT_FALSE(music->isInCombat);
  EXPECT_EQ(music->playArrangement, MusicManager::kNoArrangement);
  EXPECT_TRUE(Log::Contains("Combat Music END >> [1]"));
  // Enough for the worst case: up to 1 s left of C0 and then 1 s of C1.
  run(2.1f);
  EXPECT_FALSE(music->isMusicPlaying);

  // Over playing music the switch is at once.
  ASSERT_TRUE(music->PlayArrangement(0, 7, 0));
  run(1);
  GameDataScript::inCombatCount = 2;
  engine->Frame();
  EXPECT_EQ(music->currentArrangement, 3);
  EXPECT_FLOAT_EQ(param("MusicMasterVol"), 0);
  run(1);
  EXPECT_FLOAT_EQ(param("MusicMasterVol"), 0);  // the title's 7 s fade-in was cancelled
}

TEST_F(MusicManagerTest, WithoutAFightSongTheCombatRuleClaimsNothing) {
  MusicManager* music = load();
  // Drops song 3, the one the combat rule would start. Since nothing can be started, the manager
  // must not mark itself as in combat either.
  music->musicSequence.resize(3);
  GameDataScript::inCombatCount = 1;
  // Several frames, because the count stays at 1 and the rule meets the same situation again on
  // the later ones.
  engine->RunFrames(3);
  EXPECT_FALSE(music->isInCombat);
  EXPECT_EQ(music->playArrangement, MusicManager::kNoArrangement);
}

TEST_F(MusicManagerTest, IndexesThatNameNoSongOrStepChangeNothing) {
  MusicManager* music = load();
  // With four songs, 4 is the first index past the end.
  EXPECT_FALSE(music->PlayArrangement(4, 0, 0));
  EXPECT_FALSE(music->PlayArrangement(-1, 0, 0));
  music->PlayArrangementDelay(9, 0.5f, 1);
  EXPECT_EQ(music->currentArrangement, 0);
  // Gives a delayed start the time to go off, had the request for song 9 been accepted.
  run(1);
  EXPECT_FALSE(music->isMusicPlaying);
  // A manager without songs takes every request quietly.
  music->musicSequence.clear();
  music->EndSequence();
  music->StopSequence();
  music->MuteTrack(0, true);
  music->JumpSequence(1);
  music->NextSequence();
  EXPECT_FALSE(music->IsArrangementPlaying(0));
  // Lets the manager's frames run with no songs at all, after the direct calls above.
  run(0.5f);
}

TEST_F(MusicManagerTest, ASongStartedAgainBeginsAtTheFirstPlayOfItsFirstStep) {
  MusicManager* music = load();
  ASSERT_TRUE(music->PlayArrangement(2, 0, 0));
  run(9);  // the second play of the two-play step
  MusicArranger& song = *music->arrangement(2);
  ASSERT_EQ(song.seqLoopCount, 2);
  // Stopping with a jump still waiting and the play count at 2 leaves as much old state as
  // possible for the next start to clear.
  music->JumpSequence(2);
  music->StopSequence();
  AudioSystem::current().clearPlays();
  ASSERT_TRUE(music->PlayArrangement(2, 0, 0));
  EXPECT_EQ(song.seqLoopCount, 1);
  EXPECT_FALSE(song.forceSequence);
  EXPECT_FALSE(song.isEnding);
  // The two plays end at 16 s, and S2 follows. A count left at 2 would have moved on after a
  // single S8.
  run(16.5f);  // two plays of step 0, then step 1
  EXPECT_EQ(played(0), (Clips{"S8", "S8", "S2"}));
}

TEST_F(MusicManagerTest, AStopOrFadeOutLapsesWhenANewSongStarts) {
  MusicManager* music = load();
  // The title's fade-out, and a fight starting during it.
  ASSERT_TRUE(music->PlayArrangement(0, 0, 0));
  run(1);
  // The fade takes 2 s and would stop the music at its end. The new song starts after one of them.
  music->StopSequenceFade(2, 0);
  run(1);
  ASSERT_TRUE(music->PlayArrangement(3, 0, 0));
  // Passes the moment, one second after the new start, at which the old fade would have stopped
  // the music. The level must also be back at 0, not left partly faded.
  run(2);
  EXPECT_TRUE(music->isMusicPlaying);
  EXPECT_TRUE(music->arrangement(3)->isPlaying);
  EXPECT_FLOAT_EQ(param("MusicMasterVol"), 0);
  // A stop right before a start: the stop's delayed reset leaves the new song alone.
  music->StopSequence();
  ASSERT_TRUE(music->PlayArrangement(0, 0, 0));
  // Long enough for the delayed reset, which would otherwise empty and silence the sources the new
  // song is using.
  run(0.5f);
  EXPECT_EQ(stem(0)->clip()->name(), "A0");
  EXPECT_TRUE(stem(0)->isPlaying());
  EXPECT_FALSE(stem(0)->mute);
  // The song's own level for stem 1. The reset would have removed it.
  EXPECT_FLOAT_EQ(param("MusicT01Volume"), -3);
  // Without a new song the fade-out stops the music it faded.
  music->StopSequenceFade(1, 0);
  // The fade of 1 s is over, and with it the song is stopped, not just silent.
  run(1.2f);
  EXPECT_FLOAT_EQ(param("MusicMasterVol"), -80);
  EXPECT_FALSE(music->isMusicPlaying);
}

TEST_F(MusicManagerTest, ATitleStartKeepsItsTrackTime) {
  MusicManager* music = load();
  // The arguments are the song, the fade-in in seconds and the track time to start at. The time
  // applies to the stems alike, so they stay in step with each other.
  ASSERT_TRUE(music->PlayArrangement(2, 7, 3));
  EXPECT_FLOAT_EQ(stem(0)->time(), 3);
  EXPECT_FLOAT_EQ(stem(1)->time(), 3);
  // A start with a fade begins from silence and with the low-pass closed, before any frame has
  // run.
  EXPECT_FLOAT_EQ(param("MusicMasterVol"), -80);
  EXPECT_FLOAT_EQ(param("MusicMasterLPF"), 100);
  run(5.1f);  // the master ends 5 s in: the second play
  EXPECT_EQ(music->arrangement(2)->seqLoopCount, 2);
}

TEST_F(MusicManagerTest, ParametersLeftByTheLastSceneAreClearedWhenTheManagerStarts) {
  // Set before load(), to stand for values from an earlier scene: the mixer belongs to the audio
  // system and keeps them when a scene goes away.
  mixer->SetFloat("LargeRobotsVolume", -60);
  mixer->SetFloat("MasterVol", -80);
  mixer->SetFloat("MusicT02LPF", 100);
  load();
  for (const char* p : {"LargeRobotsVolume", "MasterVol", "MusicT02LPF"}) EXPECT_FALSE(mixer->IsOverridden(p)) << p;
  EXPECT_FLOAT_EQ(param("LargeRobotsVolume"), 0);
  // Starting the manager also fills in the static weapons group, which is then the one
  // WeaponsGroup() hands out.
  EXPECT_EQ(MusicManager::weaponsMixer->path(), "Master/Game/Weapons");
  EXPECT_EQ(MusicManager::WeaponsGroup(), MusicManager::weaponsMixer.get());
}

TEST_F(MusicManagerTest, HeadlessFiltersWinOverTheCabin) {
  MusicManager* music = load();
  AudioSource* internal = music->internalSounds.get();
  // The rows are run in order on one manager, so each begins in the state the row before it left.
  // The two requests are separate, and -1 makes no call at all.
  struct Step {
    const char* what;
    int headless;  // -1 none, 0 off, 1 on
    int vehicle;   // -1 none, 0 off, 1 on with 600
    // The low-pass values expected after the step. Headless gives 400 and 200 whatever the cabin
    // asks for; the cabin alone gives its own 600 for the game and 3000 for the music.
    float game, music;
    bool isHeadless, isInVehicle;
  } steps[] = {
      {"cabin on", -1, 1, 600, 3000, false, true},
      {"headless in the cabin", 1, -1, 400, 200, true, true},
      {"leave the cabin headless", -1, 0, 400, 200, true, false},
      {"enter a cabin headless", -1, 1, 400, 200, true, false},
      {"head back", 0, -1, 22000, 22000, false, false},
      {"head back again", 0, -1, 22000, 22000, false, false},
      {"cabin off", -1, 0, 22000, 22000, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.headless >= 0) music->PlayHeadlessNoise(s.headless == 1);
    if (s.vehicle >= 0) music->VehicleAudioEffects(s.vehicle == 1, 600);
    EXPECT_FLOAT_EQ(param("GameMasterLPF"), s.game);
    EXPECT_FLOAT_EQ(param("MusicMasterLPF"), s.music);
    EXPECT_EQ(music->isHeadless, s.isHeadless);
    EXPECT_EQ(music->isInVehicle, s.isInVehicle);
    // Only a row that switches the look on checks the noise source, which then loops quietly at a
    // lowered pitch.
    if (s.headless == 1) {
      EXPECT_TRUE(internal->isPlaying());
      EXPECT_TRUE(internal->loop);
      EXPECT_FLOAT_EQ(internal->volume, 0.3f);
      EXPECT_FLOAT_EQ(internal->pitch, 0.7f);
      EXPECT_EQ(internal->clip()->name(), "Noise");
    }
  }
  EXPECT_FALSE(internal->isPlaying());
  // The source is shared with other sounds, so the 0.7 pitch must not stay behind when the noise
  // stops.
  EXPECT_FLOAT_EQ(internal->pitch, 1);
}

TEST_F(MusicManagerTest, AHeadlessLookAskedForWhilePausedStartsWithPlay) {
  MusicManager* music = load();
  GameDataScript::isGamePaused = true;
  music->PlayHeadlessNoise(true);
  // A frame during the pause must leave the request waiting: neither the flag nor the filter may
  // change yet.
  engine->Frame();
  EXPECT_FALSE(music->isHeadless);
  EXPECT_FALSE(mixer->IsOverridden("GameMasterLPF"));
  GameDataScript::isGamePaused = false;
  // The first frame after the pause applies it, flag and filters together.
  engine->Frame();
  EXPECT_TRUE(music->isHeadless);
  EXPECT_FLOAT_EQ(param("GameMasterLPF"), 400);
  EXPECT_FLOAT_EQ(param("MusicMasterLPF"), 200);
  // The last request while paused is the one applied.
  GameDataScript::isGamePaused = true;
  music->PlayHeadlessNoise(false);
  music->PlayHeadlessNoise(true);
  GameDataScript::isGamePaused = false;
  engine->Frame();
  EXPECT_TRUE(music->isHeadless);
}

TEST_F(MusicManagerTest, PauseSilencesAllAndHoldsTheStemsFocusHoldsOnlyTheStems) {
  MusicManager* music = load();
  ASSERT_TRUE(music->PlayArrangement(2, 0, 0));
  run(1);
  music->PauseAll(true);
  EXPECT_FLOAT_EQ(param("MasterVol"), -80);
  EXPECT_TRUE(music->isMusicPaused);
  // Silence alone would let the song run on unheard, so the stems are held as well.
  EXPECT_TRUE(stem(0)->isPaused());
  run(10);  // the song does not move on
  EXPECT_FLOAT_EQ(stem(0)->time(), 1);
  music->PauseAll(false);
  EXPECT_FLOAT_EQ(param("MasterVol"), 0);
  run(1);
  EXPECT_FLOAT_EQ(stem(0)->time(), 2);  // resumed where it was held
  // Acts at once, without a frame. The stems are paused as in PauseAll, but the master level stays
  // at 0.
  Application::setFocused(false);
  EXPECT_TRUE(stem(0)->isPaused());
  EXPECT_TRUE(music->isMusicPaused);
  EXPECT_FLOAT_EQ(param("MasterVol"), 0);
  run(1);
  Application::setFocused(true);
  EXPECT_FALSE(music->isMusicPaused);
  run(1);
  // Three seconds of play in all: one before the pause, one after it and one after focus came
  // back. The 10 s paused and the second without focus do not count.
  EXPECT_FLOAT_EQ(stem(0)->time(), 3);
}

TEST_F(MusicManagerTest, LevelFadesRunWhileTheWorldIsFrozen) {
  MusicManager* music = load();
  // At scale 0 a fade measured in game time would stand still. These have to use real time, since
  // they also run while the game is frozen.
  Time::setTimeScale(0);
  music->FadeInGameMasterVolume(1, 0.3f);
  EXPECT_FLOAT_EQ(param("GameMasterVol"), -80);
  // The two arguments make 1.3 s together, so 0.75 s lies within the fade and 1.5 s after it.
  run(0.75f);
  EXPECT_GT(param("GameMasterVol"), -80);
  EXPECT_LT(param("GameMasterVol"), 0);
  run(0.75f);
  EXPECT_FLOAT_EQ(param("GameMasterVol"), 0);
  music->FadeOutGameMasterVolume(3, 2);
  // Again past the sum of the two arguments, 3 + 2 = 5 s.
  run(5.25f);
  EXPECT_FLOAT_EQ(param("GameMasterVol"), -80);
  // From pitch 1 to 0.25 in one second.
  music->SetMasterPitchFrom(1, 0.25f, 1);
  run(1.25f);
  EXPECT_FLOAT_EQ(param("MasterPitch"), 0.25f);
  // The time scale is global, so it is put back for whatever runs next.
  Time::setTimeScale(1);
}

TEST_F(MusicManagerTest, GameOverMusicPlaysAtTheMusicVolumeSetting) {
  MusicManager* music = load();
  ASSERT_TRUE(music->PlayArrangement(0, 0, 0));
  music->SetMusicPlaybackVolume(4 / 10.0f);
  EXPECT_FLOAT_EQ(music->GetMusicPlaybackVolume(), 0.4f);
  Time::setTimeScale(0);
  // The song plays on for the 2 s asked for, counted in real time because the world is frozen. At
  // 1.9 s it is still the current one, at 2.1 s it has been given up.
  music->PlayGameOverMusic(2);
  run(1.9f);
  EXPECT_EQ(music->playArrangement, 0);
  run(0.2f);
  EXPECT_EQ(music->playArrangement, MusicManager::kNoArrangement);
  const PlayRecord& last = AudioSystem::current().plays().back();
  EXPECT_EQ(last.clip, "GameOver");
  // Played by the manager's own source and not by a stem, so the volume setting has to be passed
  // on with the play itself.
  EXPECT_EQ(last.object, "0A_MusicManager");
  EXPECT_FLOAT_EQ(last.volume, 0.4f);
  Time::setTimeScale(1);
}

TEST_F(MusicManagerTest, IndoorsTheLargeRobotsDuckOverTwoSeconds) {
  // Loaded before the music scene, so that the manager finds a day cycle to follow.
  DayNightCycle* cycle = loadCycle();
  ASSERT_NE(cycle, nullptr);
  load();
  cycle->isIndoors = true;
  run(1);
  // A straight fade from 0 to -60 would be at -30 after one of the two seconds. Easing out puts it
  // below that.
  EXPECT_LT(param("LargeRobotsVolume"), -30);  // eases out: most of the way at half time
  EXPECT_GT(param("LargeRobotsVolume"), -60);
  run(1.25f);
  EXPECT_FLOAT_EQ(param("LargeRobotsVolume"), -60);
  cycle->isIndoors = false;
  run(2.25f);
  EXPECT_FLOAT_EQ(param("LargeRobotsVolume"), 0);
}

TEST_F(MusicManagerTest, InterfaceClicksPlayOnceOnTheirSource) {
  load();
  auto* ui = GameObject::Find("0A_MusicManager")->GetComponent<UISoundEffects>();
  ui->PlayBasicButton();
  ui->PlayMapButton();  // no clip: silent
  const PlayRecord& last = AudioSystem::current().plays().back();
  EXPECT_EQ(last.clip, "Click");
  EXPECT_EQ(last.kind, PlayKind::OneShot);
  // Counting the whole record shows that the map button left no play behind.
  EXPECT_EQ(AudioSystem::current().plays().size(), 1u);
}

}  // namespace
