// The command console on the bundled scene's player: each typed line answers
// in the mini terminal and is followed by a new prompt; limbs drop, the player
// teleports, the save runs, a reboot holds the keyboard for 5 s.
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
#include "platform/services/Files.h"
#include "player/hud/HardControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "scenarios/GameSceneFixture.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "support/Json.h"
#include "terminal/PlayerStatsManager.h"

namespace {

using namespace platform;
using game::GameDataScript;
using game::OSD_toggleButtons;
using game::PlayerStatsManager;
namespace fs = std::filesystem;

// The terminal's whole text right after it opens, a title line and the first prompt. SetUp checks
// for exactly this, and the command table starts each case from it again.
constexpr const char* kOpen = "Kallix Terminal\n>>> ";

// Commands go straight into ProcessTerminalCommand and are judged by the text they add to the
// HUD's mini terminal. Only the last test has them typed key by key, through the whole program.
class CommandConsoleScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  CommandConsoleScenarioTest() : GameSceneTest("hc-console-scenario") {}
  // The lookups depend on the scene being loaded and run first. ShowCommandTerminal toggles, so
  // after this one call the terminal is open, and a test that calls it again closes it.
  void SetUp() override {
    GameSceneTest::SetUp();
    SceneManager::LoadScene(1);
    engine->RunSeconds(2.5f);  // the player's limbs fitted
    hud = FindObjectOfType<OSD_toggleButtons>();
    stats = PlayerStatsManager::Instance();
    player = GameObject::Find("MainPlayer");
    ASSERT_TRUE(hud && stats && player);
    parts = player->GetComponent<game::LimbsPartManager>();
    ASSERT_NE(parts, nullptr);
    keys = game::HardControls::Find();
    ASSERT_NE(keys, nullptr);
    keys->ShowCommandTerminal();
    ASSERT_EQ(hud->GetMiniTerminalText(), kOpen);
  }
  // What the command added to the terminal.
  std::string run(const std::string& command) {
    // The answer is the terminal text minus what stood there before the command. If the old text
    // is no longer the beginning of the new one, the whole new text comes back instead. No frame
    // runs in between, so output that arrives later is not in the result and tests must read it
    // from the HUD.
    const std::string before = hud->GetMiniTerminalText();
    stats->ProcessTerminalCommand(command);
    const std::string after = hud->GetMiniTerminalText();
    return after.rfind(before, 0) == 0 ? after.substr(before.size()) : after;
  }
  void restart() { hud->ShowMiniTerminalDisplay(kOpen, true); }
  // Raw pointers into the loaded scene, found again by SetUp for each test and not owned here.
  OSD_toggleButtons* hud = nullptr;
  PlayerStatsManager* stats = nullptr;
  GameObject* player = nullptr;
  game::LimbsPartManager* parts = nullptr;
  game::HardControls* keys = nullptr;
};

// Each answer is compared whole: the leading newline ends the line of the prompt, and the closing
// prompt must be there too. So a command with nothing to say at once, such as version, still
// yields a newline and a prompt.
TEST_F(CommandConsoleScenarioTest, AnswersAreFollowedByAPrompt) {
  struct Case {
    const char* command;
    const char* answer;
  } const cases[] = {
      {"hello", "\nUnknown Command\n>>> "},
      {"detach", "\nBad operand\n>>> "},
      {"detach toes", "\nBad operand\n>>> "},
      {"delete", "\nBad operand\n>>> "},
      {"delete ../../etc", "\nBad operand\n>>> "},
      {"teleport", "\nBad operand\n>>> "},
      {"teleport 10;2;3", "\nBad operand\n>>> "},
      {"teleport up", "\nBad operand\n>>> "},
      {"playmusic", "\nError: playmusic index\n>>> "},
      {"playmusic two", "\nError: playmusic index\n>>> "},
      {"xplaymusic 99", "\nError: No music at (99)\n>>> "},
      {"show debugbodies", "\nError: no objects\n>>> "},
      {"version", "\n>>> "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    restart();
    EXPECT_EQ(run(c.command), c.answer);
  }
  restart();
  EXPECT_EQ(run(""), "") << "an empty line: no answer, no prompt";
}

// Slot 1 is the torso and slot 2 the left arm. Commands are given in capitals and in small letters
// to show that case does not matter.
TEST_F(CommandConsoleScenarioTest, DetachDropsLimbsInAnyCase) {
  // A new game's player lacks its right arm and left leg from the start.
  const game::LimbList worn = parts->partIDs_inUse;
  EXPECT_EQ(worn[3], "None");
  EXPECT_EQ(worn[4], "None");
  EXPECT_EQ(run("DETACH ARML"), "\n>>> ");
  engine->Frame();
  EXPECT_EQ(parts->partIDs_inUse[2], "None");
  engine->RunSeconds(1);
  // Slots 3 and 4 were empty from the start, so only 0, 1 and 5 can show that nothing else fell
  // off.
  for (int slot : {0, 1, 5})
    EXPECT_EQ(parts->partIDs_inUse[static_cast<size_t>(slot)], worn[static_cast<size_t>(slot)]) << "only the left arm goes";
  EXPECT_EQ(run("detach all"), "\n>>> ");
  engine->Frame();
  // Slot 1 is left out because the torso must survive; its life value is checked below instead.
  // Slot 2 was already seen empty.
  for (int slot : {0, 3, 4, 5}) EXPECT_EQ(parts->partIDs_inUse[static_cast<size_t>(slot)], "None") << slot;
  EXPECT_GT(player->GetComponent<game::HumanoidDamageSys>()->GetLimbLifeValues()[1], 0) << "never the torso";
}

TEST_F(CommandConsoleScenarioTest, TeleportsMoveThePlayerOnlyForAUsableOperand) {
  const Vector3 start = player->transform().position();
  // Spaces around the numbers and a minus sign are accepted. Height is not compared here, since a
  // frame has run and the player may have begun to fall.
  EXPECT_EQ(run("teleport 10, 2.5,-3"), "\n>>> ");
  engine->Frame();
  Vector3 at = player->transform().position();
  EXPECT_NEAR(at.x, 10, 0.05f);
  EXPECT_NEAR(at.z, -3, 0.05f);
  // Doubled commas count as one separator, giving 1, 2, 3. With no frame before the reading, all
  // three axes can be held to a tight tolerance.
  EXPECT_EQ(run("teleport 1,,2,,3"), "\n>>> ");
  at = player->transform().position();
  EXPECT_NEAR(at.x, 1, 1e-4f);
  EXPECT_NEAR(at.y, 2, 1e-4f);
  EXPECT_NEAR(at.z, 3, 1e-4f);
  // The hyphen separates the operand and is not a minus sign: from height 2, up-25 leads to 2 + 25
  // = 27.
  EXPECT_EQ(run("teleport up-25"), "\n>>> ");
  EXPECT_NEAR(player->transform().position().y, 27, 1e-3f);
  // A missing height, a number too large for a float and a missing third coordinate. Height must
  // stay at the 27 reached above.
  for (const char* bad : {"teleport up", "teleport 1e99,0,0", "teleport 1,2"}) {
    EXPECT_EQ(run(bad), "\nBad operand\n>>> ") << bad;
    EXPECT_NEAR(player->transform().position().y, 27, 1e-3f) << bad << " does not move";
  }
  // No save yet: back where the stats manager started, and it says so.
  EXPECT_EQ(run("teleport lastsave"), "\n>>> ");
  at = player->transform().position();
  EXPECT_NEAR(at.x, start.x, 1e-3f);
  EXPECT_NEAR(at.z, start.z, 1e-3f);
  // The message is looked for after some frames, because the command's immediate answer was only
  // the prompt.
  engine->RunSeconds(0.3f);
  EXPECT_NE(hud->GetMiniTerminalText().find("Not saved, go to origin.\n>>> "), std::string::npos);
}

TEST_F(CommandConsoleScenarioTest, SaveGameSavesEvenInCombat) {
  // The count is static and outlives the test, so it is set back to 0 at the end. The checks
  // between are EXPECTs, which let a failing test still reach that line.
  GameDataScript::inCombatCount = 1;
  EXPECT_EQ(run("save game"), "\n>>> ");
  engine->RunSeconds(1.2f);
  EXPECT_TRUE(File::Exists(game::GameFileManager::Instance().GetMainSaveFile()));
  GameDataScript::inCombatCount = 0;
}

TEST_F(CommandConsoleScenarioTest, RebootHoldsTheKeyboardForFiveSeconds) {
  EXPECT_EQ(run("reboot"), "\nRebooting System...") << "no prompt while the reboot runs";
  EXPECT_TRUE(stats->consoleHold);
  // The two waits bracket the five seconds: still held at 4.8 s, released by 5.2 s.
  engine->RunSeconds(4.8f);
  EXPECT_TRUE(stats->consoleHold);
  engine->RunSeconds(0.4f);
  EXPECT_FALSE(stats->consoleHold);
  EXPECT_TRUE(hud->GetMiniTerminalText().ends_with("\nRebooting System...\nReboot Complete\n>>> "));
}

// The info button's readouts: the ammunition typed into the mini terminal in
// two columns, each fitted limb labelled with its name and life.
TEST_F(CommandConsoleScenarioTest, TheInfoButtonTypesTheAmmunitionAndLabelsTheLimbs) {
  keys->ShowCommandTerminal();  // F12 again closes it
  engine->RunSeconds(2);
  EXPECT_FALSE(stats->IsInfoDisplayOn());
  hud->isInfoButton = true;  // as on the frame the info button goes down
  stats->LimbInfoUpdate();
  hud->isInfoButton = false;
  EXPECT_TRUE(stats->IsInfoDisplayOn());
  engine->RunSeconds(1.5f);
  const std::string text = hud->GetMiniTerminalText();
  const size_t block = text.find("\nAmmunition:\n");
  ASSERT_NE(block, std::string::npos) << text;
  const std::string ammo = text.substr(block + 14);
  int lines = 0, values = 0;
  // Newlines count the rows and each equals sign with its tab counts a value: three rows of two
  // and one of one make 7 values in 4 rows.
  for (char c : ammo) lines += c == '\n';
  for (size_t at = 0; (at = ammo.find(" =\t", at)) != std::string::npos; ++at) ++values;
  EXPECT_EQ(lines, 4) << "three pairs and a single item: " << ammo;
  EXPECT_EQ(values, 7);
  auto* panel = hud->LimbButtons();
  ASSERT_NE(panel, nullptr);
  ASSERT_GE(panel->buttons.size(), 2u);
  ASSERT_TRUE(panel->buttons[1].mainInfoText);
  const std::string torso = panel->buttons[1].mainInfoText->text;
  // The label carries its life reading on a second line, in parentheses and with a slash.
  EXPECT_NE(torso.find("\n("), std::string::npos) << torso;
  EXPECT_NE(torso.find("/"), std::string::npos) << torso;

  // A second press within 2 s of the start does nothing; the display closes at its timeout.
  stats->showStatTimeOutSec = 3;
  // With the 1.5 s already run, the display has been up for 3.5 s, past the 3 s timeout.
  engine->RunSeconds(2);
  EXPECT_FALSE(stats->IsInfoDisplayOn());
}

// The sprint meter runs on real time, but not while the game is paused.
TEST_F(CommandConsoleScenarioTest, APausedGameHoldsTheSprintMeter) {
  keys->ShowCommandTerminal();
  stats->sprintValue = 5;
  // Frames keep running while this flag is set, so the exact comparison below shows that the meter
  // took no step at all. The flag is static and must be cleared again for the refill.
  GameDataScript::isGamePaused = true;
  engine->RunSeconds(3);
  EXPECT_EQ(stats->sprintValue, 5);
  GameDataScript::isGamePaused = false;
  engine->RunSeconds(2.1f);
  EXPECT_GT(stats->sprintValue, 5) << "refilling again once play resumes";
}

}  // namespace

namespace {

// Through the program with the shipped console script: the commands typed key
// by key, their answers in the log, the player moved in the dump.
TEST_F(CommandConsoleScenarioTest, TheProgramRunsTypedCommands) {
  // Both runs use the same data and cloud folders, so the second starts with whatever the first
  // left there. The exit code is checked with EXPECT because ASSERT cannot be used in a lambda
  // that returns a value.
  auto run = [&](const char* seconds, const fs::path& dump) {
    std::ostringstream out, err;
    int code = app::RunProgram({"--seconds", seconds, "--seed", "1", "--data-dir", (dir / "data").string(),
                                "--cloud-dir", (dir / "cloud").string(), "--input",
                                std::string(HC_SOURCE_ASSETS) + "/input/console.json", "--dump", dump.string()},
                               out, err);
    EXPECT_EQ(code, 0) << err.str();
    return out.str();
  };
  // This run ends soon after the teleport, so the final dump still shows the player near the
  // target; the later run is long enough for the reboot to finish.
  const std::string out = run("5.2", dir / "moved.json");
  std::ifstream in(dir / "moved.json");
  testsupport::Json j = testsupport::Json::parse(in);
  // Without this flag a dump lacking the player would pass, as the loop would check nothing.
  bool found = false;
  for (auto& o : j["objects"]) {
    if (o["path"] != "MainPlayer") continue;
    found = true;
    EXPECT_NEAR(o["position"][0].get<float>(), 10, 0.05f) << o["position"].dump() << out;
    EXPECT_LE(o["position"][1].get<float>(), 2.55f) << "falling from where it was put";
    EXPECT_NEAR(o["position"][2].get<float>(), -3, 0.05f);
  }
  EXPECT_TRUE(found);

  const std::string log = run("16.5", dir / "rebooted.json");
  for (const char* line : {"[mini] >>> detach arml", "[mini] >>> teleport 10, 2.5,-3", "[mini] >>> save game",
                           "Error: playmusic index", "Unknown Command", "Rebooting System...", "Reboot Complete"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

}  // namespace
