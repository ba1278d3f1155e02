// The bundled scene's mini terminal and limb info panel played from the
// shipped input script (assets/input/hudtext.json): F12, a command typed key
// by key and handed over on Return, a held Backspace, Up-arrow recall,
// Escape; a limb tapped off, a long press and the menu's "DETACH". The
// ability row is played through the player's abilities in
// AbilityRowScenarioTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Program.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbInfoActionButtons.h"
#include "body/LimbsPartManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "player/hud/OSD_toggleButtons.h"
#include "scenarios/GameSceneFixture.h"
#include "support/Json.h"

namespace {

using namespace platform;
using game::OSD_toggleButtons;
namespace fs = std::filesystem;

const std::string kScript = std::string(HC_SOURCE_ASSETS) + "/input/hudtext.json";
// The text the script leaves on the terminal: "stopmusic" handed over and
// answered with a new prompt, "show leaders" typed, held Backspace (1 + 10)
// leaves "s", Up recalls the last command, " Now" typed.
const std::string kTyped = "Kallix Terminal\n>>> stopmusic\n>>> sstopmusic Now";

class HudTextsScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  HudTextsScenarioTest() : GameSceneTest("hc-hudtext-scenario") {}
  void runTo(float t) {
    while (Time::unscaledTime() - origin < t) engine->Frame();
  }
  float origin = 0;
};

TEST_F(HudTextsScenarioTest, TerminalAndLimbPanelInTheBundledScene) {
  SceneManager::LoadScene(1);
  engine->Frame();
  auto* hud = FindObjectOfType<OSD_toggleButtons>();
  ASSERT_NE(hud, nullptr);
  GameObject* player = GameObject::Find("MainPlayer");
  ASSERT_NE(player, nullptr);
  auto* parts = player->GetComponent<game::LimbsPartManager>();
  ASSERT_NE(parts, nullptr);
  ASSERT_TRUE(StartInputScript(kScript).ok);
  origin = Time::unscaledTime();
  Log::Clear();

  runTo(4.1f);
  EXPECT_TRUE(Log::Contains("Show Command Terminal"));
  EXPECT_EQ(hud->GetMiniTerminalText(), "Kallix Terminal\n>>> ");
  EXPECT_TRUE(hud->pauseUserInput);
  runTo(5.45f);
  EXPECT_EQ(hud->GetMiniTerminalText(), "Kallix Terminal\n>>> stopmusic") << "typed key by key";
  runTo(5.6f);
  EXPECT_TRUE(Log::Contains("[mini] >>> stopmusic")) << "the completed line, handed over";
  runTo(7.9f);
  EXPECT_EQ(hud->GetMiniTerminalText(), "Kallix Terminal\n>>> stopmusic\n>>> s") << "1 + 10 in a second of Backspace";
  runTo(8.9f);
  EXPECT_EQ(hud->GetMiniTerminalText(), kTyped);
  runTo(9.2f);
  EXPECT_TRUE(Log::Contains("Hide Command Terminal"));
  EXPECT_FALSE(hud->IsMiniTerminalOn());
  EXPECT_FALSE(hud->pauseUserInput) << "input is back";

  runTo(10.7f);
  EXPECT_EQ(parts->partIDs_inUse[2], "None") << "a 0.5 s tap detaches the left arm";
  EXPECT_NE(GameObject::Find("Model_P_00_ArmL (Clone)"), nullptr) << "a loose limb";
  const std::string legR = parts->partIDs_inUse[5];
  ASSERT_NE(legR, "None");
  runTo(11.9f);
  auto* panel = hud->LimbButtons();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isSubActionButtonsEnabled) << "a long press opened the menu";
  EXPECT_EQ(parts->partIDs_inUse[5], legR) << "and did not detach";
  runTo(12.3f);
  EXPECT_EQ(parts->partIDs_inUse[5], "None") << "\"DETACH\"";
  EXPECT_FALSE(panel->isSubActionButtonsEnabled);
}

// Through the program up to just before Escape: the dump holds the exact
// terminal text and its cursor line; a longer run shows the limbs.
TEST_F(HudTextsScenarioTest, TheProgramDumpsTheTerminalAndTheDetachedLimbs) {
  auto run = [&](const char* seconds, const fs::path& dump, std::string& log) {
    std::ostringstream out, err;
    int code = app::RunProgram({"--seconds", seconds, "--seed", "1", "--data-dir", (dir / "data").string(),
                                "--cloud-dir", (dir / "cloud").string(), "--input", kScript, "--dump", dump.string()},
                               out, err);
    ASSERT_EQ(code, 0) << err.str();
    log = out.str();
  };
  auto component = [](const testsupport::Json& j, const std::string& path, const std::string& type) {
    for (auto& o : j["objects"])
      if (o["path"] == path)
        for (auto& c : o["components"])
          if (c["type"] == type) return c;
    return testsupport::Json();
  };
  std::string log;
  run("8.9", dir / "typed.json", log);
  EXPECT_NE(log.find("Show Command Terminal"), std::string::npos);
  EXPECT_NE(log.find("[mini] >>> stopmusic"), std::string::npos);
  EXPECT_EQ(log.find("[mini] >>> s\n"), std::string::npos) << "no line per typed character";
  std::ifstream in(dir / "typed.json");
  testsupport::Json j = testsupport::Json::parse(in);
  EXPECT_EQ(component(j, "HUD/Rig/Canvas/MiniTerminal/Text", "Text")["fields"]["text"], kTyped);
  EXPECT_EQ(component(j, "HUD/Rig/Canvas/MiniTerminal/Cursor", "Text")["fields"]["text"],
            std::string(18, ' ') + "_");
  EXPECT_EQ(component(j, "HUD", "OSD_toggleButtons")["fields"]["pauseUserInput"], true);

  run("14", dir / "limbs.json", log);
  EXPECT_NE(log.find("Hide Command Terminal"), std::string::npos);
  std::ifstream in2(dir / "limbs.json");
  testsupport::Json k = testsupport::Json::parse(in2);
  std::string worn = component(k, "MainPlayer", "LimbsPartManager")["state"]["partIDs_inUse"];
  std::vector<std::string> slots;
  std::stringstream ss(worn);
  for (std::string s; std::getline(ss, s, ',');) slots.push_back(s);
  ASSERT_EQ(slots.size(), 6u) << worn;
  EXPECT_EQ(slots[2], "None");
  EXPECT_EQ(slots[5], "None");
  bool loose = false;
  for (auto& o : k["objects"]) loose |= o["path"] == "Model_P_00_ArmL (Clone)" && o["activeInHierarchy"] == true;
  EXPECT_TRUE(loose) << "the tapped arm lies loose in the world";
  EXPECT_EQ(component(k, "HUD", "OSD_toggleButtons")["fields"]["pauseUserInput"], false);
}

}  // namespace
