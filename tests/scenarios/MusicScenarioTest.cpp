// The bundled game scene's music: the scene's cues play a looping song (steps
// 0, 1, 2, 1, 2, ... until it is sent to its ending), a song that ends by itself
// (0, 1, 2, 3), a fight in silence (the combat song fades in over 4 s) and a
// fight over the title music (at once), then pause; the mixer's values are in the
// run's dump. In the scene itself a body walking into the workshop ducks the
// large robots and walking out restores them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Program.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/StringUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "scenarios/GameSceneFixture.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "support/Json.h"
#include "terminal/PlayGameTerminal.h"
#include "world/DayNightCycle.h"
#include "world/MusicManager.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace game;

// The clips that started on one stem, between two log lines.
std::vector<std::string> StemClips(const std::string& log, const std::string& stem, const std::string& from,
                                   const std::string& to) {
  std::vector<std::string> out;
  const size_t begin = log.find(from);
  const size_t end = log.find(to, begin == std::string::npos ? 0 : begin);
  if (begin == std::string::npos || end == std::string::npos) return out;
  std::istringstream lines(log.substr(begin, end - begin + to.size()));
  const std::string on = "\" on 0A_MusicManager/" + stem + " ";
  for (std::string line; std::getline(lines, line);) {
    const size_t quote = line.find("Sound \"");
    if (quote == std::string::npos || line.find(on) == std::string::npos) continue;
    const size_t start = quote + 7;
    out.push_back(line.substr(start, line.find('"', start) - start));
  }
  return out;
}

TEST(MusicProgramScenario, CuesPlayTheSongsStepByStepAndTheMixerIsInTheDump) {
  // The songs' timeline starts with the game scene, past the title.
  struct TitleBypass {
    TitleBypass() { game::PlayGameTerminal::bypassForTesting = true; }
    ~TitleBypass() { game::PlayGameTerminal::bypassForTesting = false; }
  } bypass;
  const fs::path dir = fs::temp_directory_path() / ("hc-music-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::ostringstream out, err;
  const int code = app::RunProgram({"--seconds", "25", "--seed", "1", "--log-level", "debug", "--data-dir",
                                    (dir / "data").string(), "--cloud-dir", (dir / "cloud").string(), "--dump",
                                    (dir / "dump.json").string()},
                                   out, err);
  ASSERT_EQ(code, 0) << err.str();
  const std::string log = out.str();
  std::ifstream in(dir / "dump.json");
  const testsupport::Json dump = testsupport::Json::parse(in);
  fs::remove_all(dir);

  // The looping song: back to step 1 after step 2 until sent on to its ending.
  for (const char* line : {"Explore Sequence Restart\n", "Explore Music NEXT >> [3]\n", "Explore Sequence End\n",
                           "Workshop Sequence Ending\n", "Workshop Sequence End\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  using Clips = std::vector<std::string>;
  const std::string bass = "Music_Explore_Bass", keys = "Music_Explore_Keys";
  EXPECT_EQ(StemClips(log, "Track01", "MusicCue play", "Explore Sequence End\n"),
            (Clips{bass, bass, keys, bass, keys, bass, keys, "Music_Explore_End"}));
  // Stem 2's half-length drums repeat under the bass.
  const Clips drums = StemClips(log, "Track02", "MusicCue play", "Explore Sequence End\n");
  EXPECT_GE(std::count(drums.begin(), drums.end(), "Music_Explore_Drums"), 10);
  // Ending by itself: 0, 1, 2 and the ending, once each.
  const std::string hum = "Music_Workshop_Hum";
  EXPECT_EQ(StemClips(log, "Track01", "Explore Sequence End\n", "Workshop Sequence End\n"),
            (Clips{hum, hum, hum, "Music_Workshop_End"}));
  EXPECT_NE(log.find("Combat Music END >> [2]"), std::string::npos);

  // Paused at the end: the master level is down, the songs' snapshot active.
  const testsupport::Json& mixer = dump["engine"]["audioMixers"]["GameMixer"];
  EXPECT_EQ(mixer["snapshot"], "SS_MusicLPOn");
  EXPECT_EQ(mixer["parameters"]["MasterVol"], -80);
  EXPECT_EQ(mixer["parameters"]["LargeRobotsVolume"], 0);
  const testsupport::Json& overridden = mixer["overridden"];
  EXPECT_NE(std::find(overridden.begin(), overridden.end(), "MasterVol"), overridden.end());
}

class MusicSceneScenario : public testing_scenarios::GameSceneTest {
 protected:
  MusicSceneScenario() : GameSceneTest("hc-music-scene") {}
  // Runs frames until `done` or `seconds` of real time pass; true when done.
  bool runUntil(const std::function<bool()>& done, float seconds) {
    const float until = Time::realtimeSinceStartup() + seconds;
    while (!done() && Time::realtimeSinceStartup() < until) engine->Frame();
    return done();
  }
  float param(const char* name) {
    float v = 0;
    EXPECT_TRUE(music->mixer->GetFloat(name, v));
    return v;
  }
  MusicManager* music = nullptr;
};

TEST_F(MusicSceneScenario, FightsSwitchToTheCombatSongAndTheWorkshopDucksTheLargeRobots) {
  SceneManager::LoadScene(1);
  engine->RunFrames(2);
  music = MusicManager::instance.get();
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->mixer.get(), nullptr);

  // A fight in silence: the combat song fades in over 4 s.
  ASSERT_TRUE(runUntil([] { return GameDataScript::inCombatCount > 0; }, 15));
  engine->Frame();
  EXPECT_EQ(music->currentArrangement, MusicManager::kCombatArrangement);
  EXPECT_TRUE(music->isInCombat);
  EXPECT_LT(param("MusicMasterVol"), -70);
  engine->RunSeconds(2);
  EXPECT_GT(param("MusicMasterVol"), -60);
  EXPECT_LT(param("MusicMasterVol"), -20);
  engine->RunSeconds(2.1f);
  EXPECT_FLOAT_EQ(param("MusicMasterVol"), 0);
  ASSERT_TRUE(runUntil([] { return GameDataScript::inCombatCount == 0; }, 6));
  engine->Frame();
  EXPECT_FALSE(music->isInCombat);
  EXPECT_TRUE(runUntil([this] { return !music->isMusicPlaying; }, 4));

  // Over the title music the fight song takes over at once.
  ASSERT_TRUE(runUntil([this] { return music->IsArrangementPlaying(MusicManager::kTitleArrangement); }, 4));
  ASSERT_TRUE(runUntil([] { return GameDataScript::inCombatCount > 0; }, 2));
  engine->Frame();
  EXPECT_EQ(music->currentArrangement, MusicManager::kCombatArrangement);
  EXPECT_FLOAT_EQ(param("MusicMasterVol"), 0);

  // The pause cue: everything silent, the stems held.
  ASSERT_TRUE(runUntil([this] { return music->isMusicPaused; }, 4));
  EXPECT_FLOAT_EQ(param("MasterVol"), -80);

  // Into the workshop and out again.
  DayNightCycle* cycle = DayNightCycle::instance.get();
  ASSERT_NE(cycle, nullptr);
  GameObject* workshop = GameObject::Find("Area_Workshop");
  ASSERT_NE(workshop, nullptr);
  GameObject* body = InstantiateTemplate("RobotBody", {0, 0, -10}, Quaternion::identity());
  ASSERT_NE(body, nullptr);
  std::function<void(GameObject&)> setLayer = [&](GameObject& go) {
    go.setLayer(layer::PlayerBody);
    for (int i = 0; i < go.transform().childCount(); ++i) setLayer(go.transform().GetChild(i)->gameObject());
  };
  setLayer(*body);
  body->setTag("Player");
  engine->RunSeconds(2.5f);  // the pause cue has let go
  ASSERT_FALSE(music->isMusicPaused);
  body->transform().setPosition(workshop->transform().position());
  ASSERT_TRUE(runUntil([cycle] { return cycle->isIndoors; }, 1));
  engine->Frame();
  const float entered = Time::realtimeSinceStartup();
  EXPECT_GT(param("LargeRobotsVolume"), -10);
  ASSERT_TRUE(runUntil([this] { return param("LargeRobotsVolume") <= -60; }, 3));
  EXPECT_NEAR(Time::realtimeSinceStartup() - entered, 2, 3 * engine->frameTime());
  body->transform().setPosition({0, 0, -10});
  ASSERT_TRUE(runUntil([cycle] { return !cycle->isIndoors; }, 1));
  ASSERT_TRUE(runUntil([this] { return param("LargeRobotsVolume") >= 0; }, 3));
}

}  // namespace
