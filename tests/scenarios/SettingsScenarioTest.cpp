// The bundled pause screen's settings panel: one step of the render-scale row
// is applied, reported and stored; the delete-all countdown cancels, or ends
// with the save and its backups gone and a new game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/PlayerPrefs.h"
#include "scenarios/GameSceneFixture.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "terminal/PauseGameTerminal.h"
#include "terminal/PlayGameTerminal.h"

namespace {

using namespace platform;
using game::GameDataScript;

class SettingsScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  SettingsScenarioTest() : GameSceneTest("hc-settings-scenario") {}
  // Pauses at 3.5 s (the pause is allowed 3 s after the load), opens the
  // panel at 5 s, then plays `events` to `until`.
  void Play(const std::string& events, float until) {
    std::string path = (dir / "input.json").string();
    std::ofstream(path) << R"({"events": [{"t": 3.5, "key": "Escape"}, {"t": 5.0, "hold": "OPT_Settings", "for": 0.1})"
                        << events << "]}";
    SceneManager::LoadScene(1);
    ASSERT_TRUE(StartInputScript(path).ok);
    engine->RunSeconds(until);
  }
  static std::string Console() { return game::PlayGameTerminal::sharedConsoleString; }
};

TEST_F(SettingsScenarioTest, OneRightArrowStepOnTheRenderingRowIsAppliedReportedAndStored) {
  Play(R"(, {"t": 5.6, "hold": "touch:SettingRenderingRight", "for": 0.05})", 6.5f);
  EXPECT_NE(Console().find("[SYS] Graphics Rendering set to 07"), std::string::npos) << Console();
  EXPECT_EQ(PlayerPrefs::GetString("Settings", ""), "07,04,10,10,10,00,00");
  EXPECT_FLOAT_EQ(RenderPipeline::current().renderScale, 0.7f);
}

TEST_F(SettingsScenarioTest, TheDeleteAllCountdownCancelsOnAPress) {
  Play(R"(, {"t": 5.6, "hold": "touch:SettingDeleteAllSelect", "for": 0.05},
          {"t": 7.8, "key": "Escape"})",
       9);
  EXPECT_NE(Console().find("[SYS] TAP or Press (START) to CANCEL, "), std::string::npos) << Console();
  EXPECT_TRUE(Log::Contains(">>> DELETE DATA CANCELED"));
  EXPECT_NE(Console().find("[SYS] DELETE DATA CANCELED"), std::string::npos);
  EXPECT_FALSE(GameDataScript::isDeletingAllData);
  EXPECT_TRUE(std::filesystem::exists(game::GameFileManager::Instance().GetMainSaveFile())) << "kept";
}

TEST_F(SettingsScenarioTest, TheDeleteAllCountdownEndsWithTheGameDataGoneAndANewGame) {
  PlayerPrefs::SetString("Settings", "08,04,10,10,10,00,00");
  // Selected once the pause's save has committed and reported, so its status
  // line does not land inside the countdown.
  Play(R"(, {"t": 7.5, "hold": "touch:SettingDeleteAllSelect", "for": 0.05})", 9.9f);
  game::PauseGameTerminal* pause = game::PauseGameTerminal::Instance();
  ASSERT_TRUE(pause && pause->consoleText);
  EXPECT_TRUE(pause->consoleText->text.ends_with("\n\tDeleting in... 3 sec")) << "the label counts down";
  EXPECT_TRUE(GameDataScript::isDeletingAllData);
  engine->RunSeconds(4.5f);
  EXPECT_NE(Console().find("[SYS] ALL GAME DATA DELETED.\n\tStarting new game."), std::string::npos) << Console();
  game::GameFileManager& files = game::GameFileManager::Instance();
  EXPECT_FALSE(std::filesystem::exists(files.GetMainSaveFile()));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::filesystem::exists(files.GetBackUpFile(i))) << i;
  EXPECT_EQ(PlayerPrefs::GetString("Settings", ""), "08,04,10,10,10,00,00") << "settings are not game data";
  engine->RunSeconds(2);
  EXPECT_FALSE(GameDataScript::isDeletingAllData);
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
