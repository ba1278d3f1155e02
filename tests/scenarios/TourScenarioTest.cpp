// The program's own demo run (assets/input/demo.json) tours the level as a
// player would: the title, a new game's robot crawling without its right arm
// and left leg, a core transfer into the limb lab's whole host body and an arm
// fitted from the bench, the armory rack's pistol, the motor pool's truck
// boarded, driven and left with a gamepad, and a save from the pause screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/Program.h"
#include "platform/base/DateTime.h"
#include "platform/base/StringUtil.h"
#include "platform/core/ProjectSettings.h"
#include "platform/data/SceneData.h"
#include "platform/services/Files.h"
#include "state/DESEncryption.h"
#include "support/GameTest.h"
#include "support/Json.h"
#include "terminal/PlayGameTerminal.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Json;

const char* kSeconds = "78";

struct TourRun {
  std::string out;                     // what the program printed
  std::string dumpText;                // the final dump as written
  std::map<std::string, Json> objects;  // dump objects by path (the first of a repeated path)
  std::string store;                   // the save file's clean text
};

// One plain run of the program, as `hollow-circuit --seed 1 --seconds 78`
// starts it: the default input script, the title screen in front of the game.
// The terminals print the wall clock ("Started @ 09:45"): the run reads a
// fixed one, so two runs can be compared whatever minute they start in.
TourRun RunTheTour(const fs::path& dir) {
  fs::remove_all(dir);
  game::PlayGameTerminal::bypassForTesting = false;
  platform::base::DateTime::SetNowOverride(platform::base::DateTime::FromParts(2026, 12, 28, 9, 30, 0));
  std::ostringstream out, err;
  const fs::path dump = dir / "dump.json";
  const int code = app::RunProgram({"--seconds", kSeconds, "--seed", "1", "--data-dir", (dir / "data").string(),
                                    "--cloud-dir", (dir / "cloud").string(), "--dump", dump.string()},
                                   out, err);
  EXPECT_EQ(code, 0) << err.str();
  platform::base::DateTime::SetNowOverride(std::nullopt);
  TourRun run;
  run.out = out.str();
  run.dumpText = platform::File::ReadAllText(dump.string()).value_or("");
  if (!run.dumpText.empty()) {
    const Json dumped = Json::parse(run.dumpText);
    for (const Json& o : dumped["objects"]) run.objects.emplace(o["path"].get<std::string>(), o);
  }
  std::string error;
  EXPECT_TRUE(platform::LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error)) << error;
  const std::string file = platform::File::ReadAllText((dir / "data" / "qzvt_00.sav").string()).value_or("");
  const std::string key = platform::ProjectSettings::current().getString("keyWord", "");
  EXPECT_TRUE(game::DESEncryption().TryDecrypt(file, key, run.store)) << "the save file opens";
  return run;
}

class TourScenarioTest : public testsupport::GameTest {
 protected:
  static fs::path Folder(const std::string& name) {
    return fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  }
  static void SetUpTestSuite() {
    testsupport::ResetProcessState();
    tour_ = RunTheTour(Folder("hc-tour"));
    testsupport::ResetProcessState();
  }
  static void TearDownTestSuite() { fs::remove_all(Folder("hc-tour")); }

  static bool printed(const std::string& text) { return tour_.out.find(text) != std::string::npos; }
  static std::string Entry(const std::string& key) {
    for (const std::string& line : platform::base::Split(tour_.store, '\n'))
      if (line.rfind(key + "|", 0) == 0) return line.substr(key.size() + 1);
    return "<absent>";
  }
  static const Json* Object(const std::string& path) {
    auto it = tour_.objects.find(path);
    return it == tour_.objects.end() ? nullptr : &it->second;
  }
  // A component's field or run-time state in the dump; null when absent.
  static Json Value(const std::string& path, const std::string& type, const std::string& name) {
    const Json* o = Object(path);
    if (!o) return nullptr;
    for (const Json& c : (*o)["components"]) {
      if (c["type"] != type) continue;
      if (c.contains("state") && c["state"].contains(name)) return c["state"][name];
      if (c.contains("fields") && c["fields"].contains(name)) return c["fields"][name];
    }
    return nullptr;
  }
  static TourRun tour_;
};
TourRun TourScenarioTest::tour_;

const char* kWholeP02 =
    "Model_P_02-head,Model_P_02-torso,Model_P_02-armL,Model_P_02-armR,Model_P_02-legL,Model_P_02-legR";

// The tour's steps, each printed after the one before.
TEST_F(TourScenarioTest, TheStepsComeInTheirOrder) {
  const std::vector<std::string> steps = {
      "[title] [SYS] <?> Missing Right Arm",     // a new game's robot
      "[title] [SYS] <?> Missing Left Leg",
      ">>> START PLAY GAME",                     // the play button on the title
      "[mini] >>> version",                      // the command console
      "[mini] >>> teleport -80, 0.2, 12",        // to the limb lab
      "Full Torso Transfer from Pose, Type:0",   // into the lab's host body
      "MainPlayer lost right arm",               // the host's arm into the hand for the bench's
      "Weapon Storage WeaponIsRemovedReciecer",  // the rack's pistol taken
      "[mini] >>> teleport 116, 0.2, -79.6",     // to the motor pool
      ">>> Profile = STANDARD PAD",              // a gamepad plugged in
      ">>> Unparent Vehicle",                    // out of the truck again
      ">>> PAUSE GAME",
      "[pause] [SYS] Saving...",
      "[pause] [SYS] Game Saved",
      ">>> UNPAUSE GAME",
  };
  size_t at = 0;
  for (const std::string& step : steps) {
    const size_t found = tour_.out.find(step, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << step << "\n" << tour_.out.substr(at, 3000);
    at = found + step.size();
  }
  EXPECT_FALSE(printed("In combat, game not saved")) << "the pause saved";
  EXPECT_FALSE(printed("error:")) << tour_.out;
}

TEST_F(TourScenarioTest, TheRobotEndsWholeInTheHostsLimbsWithTheBenchArmFitted) {
  EXPECT_EQ(Entry("PlayerLimbs"), kWholeP02) << "saved whole";
  EXPECT_EQ(Value("MainPlayer", "LimbsPartManager", "partIDs_inUse"), kWholeP02);
  EXPECT_EQ(Value("MainPlayer", "HumanoidDamageSys", "isImmobilized"), false) << "on its feet";
  EXPECT_EQ(Object("LabHost"), nullptr) << "the host body went with the transfer";
  EXPECT_EQ(Object("Area_LimbLab/LabArmR"), nullptr) << "the bench's arm was fitted";
  // The arm it replaced fell from the hand by the bench.
  const Json* dropped = Object("Model_P_02_ArmR (Clone)");
  ASSERT_NE(dropped, nullptr);
  const Json& p = (*dropped)["position"];
  EXPECT_LT(std::hypot(p[0].get<float>() - (-78), p[2].get<float>() - 0), 3) << p.dump();
}

TEST_F(TourScenarioTest, ThePistolFromTheRackIsCarriedAndTheRackShowsTheGap) {
  const std::string weapons = Entry("PlayerWeapons");
  EXPECT_NE(weapons.find("W_Pistol_P9"), std::string::npos) << weapons;
  EXPECT_EQ(Entry("STORGE-Armory_Rack01").rfind("W_Knife_PlasmaEdge,None,W_Rifle_AR556,W_Rifle_PlasmaLance:", 0), 0u)
      << Entry("STORGE-Armory_Rack01");
  EXPECT_EQ(Value("Area_Armory/WeaponStorage_Armory01", "ObjectTypeScript", "description"), "Storage (3/4)");
  EXPECT_NE(Object("MainPlayer/Joints/SpineJoint/PistolHolster/W_Pistol_P9"), nullptr)
      << "holstered while driving, and there still";
}

TEST_F(TourScenarioTest, TheTruckWasDrivenAwayAndLeftWithItsEngineOff) {
  const Json* truck = Object("Area_Motorpool/VEH_DL-01_Truck");
  ASSERT_NE(truck, nullptr);
  const Json& p = (*truck)["position"];
  EXPECT_GT(std::hypot(p[0].get<float>() - 120, p[2].get<float>() - (-80)), 15) << "driven off: " << p.dump();
  EXPECT_EQ(Value("Area_Motorpool/VEH_DL-01_Truck", "VehicleCFInput", "isEngineON"), false);
  EXPECT_TRUE(Value("Area_Motorpool/VEH_DL-01_Truck", "VehicleCFInput", "driverObject").is_null());
  EXPECT_EQ((*truck)["tag"], "VehicleTag");
  const Json* player = Object("MainPlayer");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ((*player)["tag"], "Player");
  EXPECT_EQ(Value("MainPlayer", "ZK_PlayerControls", "isDriving"), false);
  const Json& at = (*player)["position"];
  EXPECT_LT(std::hypot(at[0].get<float>() - p[0].get<float>(), at[2].get<float>() - p[2].get<float>()), 5)
      << "the player stands by the truck it left";
}

TEST_F(TourScenarioTest, ThePauseScreenSavedWhereThePlayerStood) {
  EXPECT_EQ(Entry("SAVEGAMEPOINTS-"), "<absent>") << "no save point on the way: the pause screen saved";
  // "(x, y, z)+(rotation)": where the player stood when the pause saved.
  const std::string saved = Entry("TRNSFRM-MainPlayer");
  float x = 0, y = 0, z = 0;
  ASSERT_EQ(std::sscanf(saved.c_str(), "(%f, %f, %f)", &x, &y, &z), 3) << saved;
  const Json* player = Object("MainPlayer");
  ASSERT_NE(player, nullptr);
  const Json& at = (*player)["position"];
  EXPECT_LT(std::hypot(x - at[0].get<float>(), z - at[2].get<float>()), 0.5f) << saved << " vs " << at.dump();
}

// The same seeded run dumps the same text, the whole tour long.
TEST_F(TourScenarioTest, TheTourRepeatsExactly) {
  const TourRun again = RunTheTour(Folder("hc-tour-again"));
  fs::remove_all(Folder("hc-tour-again"));
  ASSERT_FALSE(tour_.dumpText.empty());
  EXPECT_TRUE(again.dumpText == tour_.dumpText) << "the dumps differ";
}

}  // namespace
