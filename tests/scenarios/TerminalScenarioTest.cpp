// The bundled game scene's terminal screens with the title on: the boot lines
// at their offsets, a press before the title is ready, play, and one pause
// with and without an interstitial through to the resume.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "scenarios/GameSceneFixture.h"
#include "state/GameDataScript.h"
#include "player/ZK_PlayerControls.h"
#include "terminal/GameOverTerminal.h"
#include "terminal/MobileAdsWrapper.h"
#include "terminal/PauseGameTerminal.h"
#include "terminal/PlayGameTerminal.h"

namespace {

using namespace platform;
using game::GameDataScript;
using game::PlayGameTerminal;

struct Frame {
  float t;
  float timeScale;
  bool paused;
  std::string console;
  std::string gameOverLabel;
  int scene;       // loads of the game scene so far
  bool rectangle;  // the medium rectangle ad on screen
};

class TerminalScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  TerminalScenarioTest() : GameSceneTest("hc-terminal-scenario") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    PlayGameTerminal::bypassForTesting = false;
    sink = Log::AddSink([this](const LogLine& l) { logged.push_back({Time::unscaledTime(), l.text}); });
  }
  void TearDown() override {
    Log::RemoveSink(sink);
    GameSceneTest::TearDown();
  }

  // Loads the game scene and plays `script` (input events) to `until` seconds
  // of real time from the load, recording every frame.
  // `at` runs once its time has come.
  std::vector<Frame> Play(const std::string& script, float until, float atTime = -1,
                          const std::function<void()>& at = {}) {
    std::string path = (dir / "input.json").string();
    std::ofstream(path) << R"({"events": [)" << script << "]}";
    SceneManager::LoadScene(1);
    origin = Time::unscaledTime();
    EXPECT_TRUE(StartInputScript(path).ok);
    std::vector<Frame> out;
    int loads = 0;
    const PlayGameTerminal* title = nullptr;
    while (Time::unscaledTime() - origin < until) {
      if (at && atTime >= 0 && Time::unscaledTime() - origin >= atTime) {
        at();
        atTime = -1;
      }
      engine->Frame();
      if (PlayGameTerminal::Instance() && PlayGameTerminal::Instance() != title) {
        title = PlayGameTerminal::Instance();
        ++loads;
      }
      game::GameOverTerminal* over = game::GameOverTerminal::Instance();
      out.push_back({Time::unscaledTime() - origin, Time::timeScale(), GameDataScript::isGamePaused,
                     PlayGameTerminal::sharedConsoleString,
                     over && over->consoleText ? over->consoleText->text : std::string(), loads,
                     game::MobileAdsWrapper::rectangleView && game::MobileAdsWrapper::rectangleView.IsVisible()});
    }
    return out;
  }
  // When `text` first shows in the shared console text; -1 when never.
  static float FirstSeen(const std::vector<Frame>& run, const std::string& text) {
    for (const Frame& f : run)
      if (f.console.find(text) != std::string::npos) return f.t;
    return -1;
  }
  static float FirstScale(const std::vector<Frame>& run, float from, float scale) {
    for (const Frame& f : run)
      if (f.t >= from && f.timeScale == scale) return f.t;
    return -1;
  }
  // When a log line holding `fragment` was first written, from the load; -1 when never.
  float LogTime(const std::string& fragment) const {
    for (const auto& [t, text] : logged)
      if (text.find(fragment) != std::string::npos) return t - origin;
    return -1;
  }
  float origin = 0;
  int sink = 0;
  std::vector<std::pair<float, std::string>> logged;
  base::ScopedNowOverride clock{*base::DateTime::FromParts(2026, 12, 28, 14, 5)};
};

constexpr float kFrame = 0.04f;  // one frame and rounding

TEST_F(TerminalScenarioTest, TheTitleTypesTheBootLinesAndHoldsTheWorldUntilPlay) {
  // Title lines from 2 s; ready 2 s after; the first press is too early.
  auto run = Play(R"({"t": 3.5, "hold": "PauseGame", "for": 0.1},
                     {"t": 4.3, "hold": "PauseGame", "for": 0.1})",
                  6);
  const std::string user = "\nuser.willow@Kallix:~ $ ";
  struct Line {
    std::string text;
    float at;
  };
  for (const Line& line : std::vector<Line>{{user + "boot -zcore", 2.3f},
                                            {"\n\tLoading save state...", 2.6f},
                                            {"\n\tStarted @ 14:05 12/28/2026", 2.9f},
                                            {"\n\tTap or press (Start) to play...", 3.2f}})
    EXPECT_NEAR(FirstSeen(run, line.text), line.at, kFrame) << line.text;
  EXPECT_EQ(run.front().console.rfind("╔═╔════╗\n", 0), 0u) << "the banner first";
  EXPECT_NEAR(FirstScale(run, 2.1f, 0), 3.2f, kFrame) << "frozen once the play line is typed";
  EXPECT_NEAR(FirstSeen(run, user + "play"), 4.3f, kFrame) << "the press at 3.5 s is ignored";
  EXPECT_NEAR(FirstScale(run, 4.0f, 1), 5.3f, kFrame) << "play 1 s of real time after the press";
  EXPECT_NEAR(LogTime(">>> START PLAY GAME"), 4.3f, kFrame);
  for (const Frame& f : run) {
    if (f.t > 3.3f && f.t < 4.25f) {
      EXPECT_EQ(f.timeScale, 0) << f.t;
    }
    if (f.t > 4.35f && f.t < 5.25f) {
      EXPECT_FLOAT_EQ(f.timeScale, 0.1f) << f.t;
    }
  }
  EXPECT_FALSE(run.back().paused);
  GameObject* canvas = GameObject::Find("HUD/Rig/Canvas");
  ASSERT_NE(canvas, nullptr) << "the touch controls are back";
  EXPECT_FALSE(GameObject::Find("HUD/Terminal/ScreenMask/TitlePanel")) << "the title panel is hidden";
}

TEST_F(TerminalScenarioTest, KeysTypedIntoTheCommandConsoleDoNotPause) {
  // Title passed at 4.3 s; the console opens at 6 s, takes a "p" and closes with Escape.
  auto run = Play(R"({"t": 4.3, "hold": "PauseGame", "for": 0.1},
                     {"t": 6.0, "key": "F12"},
                     {"t": 6.5, "type": "p"},
                     {"t": 7.0, "key": "Escape"})",
                  8.5);
  for (const Frame& f : run) {
    if (f.t > 5.5f) {
      EXPECT_FALSE(f.paused) << f.t;
    }
  }
  EXPECT_LT(LogTime(">>> PAUSE GAME"), 0) << "no pause course started";
  EXPECT_GT(LogTime("Hide Command Terminal"), 6.9f) << "Escape still closes the console";
}

struct PauseCase {
  const char* name;
  const char* fill;
  float adLine, save, resumeAllowed, lastLine;
  friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

class PauseCourseTest : public TerminalScenarioTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseCourseTest, OnePauseFromThePressToTheResume) {
  const PauseCase& c = GetParam();
  ProjectSettings::current().settings["ads.fill"] = c.fill;
  // Play at 4.3 s (in play from 5.3), pause at 6, the button then held.
  constexpr float press = 6;
  auto run = Play(R"({"t": 4.3, "hold": "PauseGame", "for": 0.1},
                     {"t": 6.0, "hold": "PauseGame", "for": 0.1},
                     {"t": 7.0, "press": "PauseGame"})",
                  press + c.lastLine + 1.5f);
  const std::string user = "\nuser.willow@Kallix:~ $ ";
  EXPECT_NEAR(LogTime(">>> PAUSE GAME"), press, kFrame);
  EXPECT_NEAR(FirstSeen(run, user + "pause"), press + 0.1f, kFrame);
  EXPECT_NEAR(FirstSeen(run, "\n\tInitializing pause sequence..."), press + 0.4f, kFrame);
  EXPECT_NEAR(FirstSeen(run, "\n\tPaused @ 14:05 12/28/2026"), press + 0.7f, kFrame);
  EXPECT_NEAR(FirstScale(run, press, 0), press + 1.1f, kFrame) << "frozen";
  if (c.adLine > 0) {
    EXPECT_NEAR(FirstSeen(run, "\n[SYS] <i> SHOWING ADS "), press + c.adLine, kFrame);
    EXPECT_NEAR(FirstSeen(run, "[SYS] <i> SHOWING ADS --->"), press + 2.4f, kFrame);
  } else {
    EXPECT_EQ(FirstSeen(run, "SHOWING ADS"), -1);
  }
  // The save starts at its moment; the commit's own line comes within the second.
  float saved = FirstSeen(run, "[SYS] Game Saved");
  EXPECT_GE(saved, press + c.save - kFrame);
  EXPECT_LE(saved, press + c.save + 1 + kFrame);
  EXPECT_TRUE(std::filesystem::exists(dir / GameDataScript::playerDataFileName));
  // Held since 7 s: the resume comes the moment it is allowed.
  EXPECT_NEAR(LogTime(">>> UNPAUSE GAME"), press + c.resumeAllowed, kFrame);
  EXPECT_NEAR(FirstSeen(run, user + "resume @14:05"), press + c.resumeAllowed, kFrame);
  EXPECT_NEAR(FirstScale(run, press + 1.2f, 1), press + c.resumeAllowed + 0.5f, kFrame);
  EXPECT_FALSE(run.back().paused);
}

INSTANTIATE_TEST_SUITE_P(AdOrNot, PauseCourseTest,
                         ::testing::Values(PauseCase{"WithAnInterstitial", "1", 1.2f, 3.1f, 4.8f, 5.7f},
                                           PauseCase{"WithoutOne", "0", 0, 2.2f, 3.9f, 4.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(TerminalScenarioTest, AGameOverTypesTheHaltLinesAndReloadsIntoTheTitle) {
  // In play from 5.3 s; the player robot is lost at 6 s.
  constexpr float death = 6;
  auto run = Play(R"({"t": 4.3, "hold": "PauseGame", "for": 0.1})", death + 16, death, [] {
    auto* player = FindObjectOfType<game::ZK_PlayerControls>();
    ASSERT_NE(player, nullptr);
    player->ShowGameOverTerminal();
  });
  // The prompt name of the moment: the signed-in player's by now.
  const std::string user = "\n" + GameDataScript::sudoUser + "@Kallix:~ $ ";
  EXPECT_NEAR(FirstSeen(run, "\n \n[SYS] CORE SYSTEMS DAMAGED\n "), death, kFrame) << "the header at once";
  // 8 s of fade, then 1 s of game time at scale 1, then the lines in real time.
  struct Line {
    std::string text;
    float at;
  };
  for (const Line& line : std::vector<Line>{{user + "sudo halt -f -w", 9.1f},
                                            {"\n\tStopping kernel000 process...", 9.5f},
                                            {"\n\tSwitching to secondary cpu...", 9.9f},
                                            {user + "sudo restore -s", 10.3f},
                                            {"\n\tRestoring", 10.8f}})
    EXPECT_NEAR(FirstSeen(run, line.text), death + line.at, kFrame) << line.text;
  EXPECT_NEAR(FirstScale(run, death, 0), death + 9.0f, kFrame) << "frozen once the lines start";
  // The dots are the label's only.
  std::string dots;
  for (const Frame& f : run)
    if (f.scene == 1 && f.gameOverLabel.ends_with("Restoring....")) dots = f.gameOverLabel;
  EXPECT_FALSE(dots.empty()) << "about four dots";
  for (const Frame& f : run) {
    if (f.scene == 1 && f.console.find("Restoring") != std::string::npos) {
      EXPECT_TRUE(f.console.ends_with("\n\tRestoring")) << f.t;
    }
  }
  // The reload opens on the title again, with the rectangle ad 1 s in.
  float reload = -1, rectangle = -1;
  for (const Frame& f : run) {
    if (reload < 0 && f.scene == 2) reload = f.t;
    if (reload >= 0 && rectangle < 0 && f.rectangle) rectangle = f.t;
  }
  ASSERT_GT(reload, death + 12) << "reloaded after the dots";
  EXPECT_NEAR(rectangle - reload, 1, kFrame + 0.02f);
  EXPECT_NE(run.back().console.find(user + "boot -zcore"), std::string::npos) << "the title again";
  EXPECT_EQ(run.back().console.find("Restoring"), std::string::npos) << "the console starts afresh";
}

}  // namespace
