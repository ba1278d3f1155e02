// The bundled game scene's motor pool over two runs on one data folder: the
// test gun shoots out the parked truck's headlights, the test driver takes the
// wheel and leaves it, the save keeps the broken part and the pose; the next
// run brings the part back broken without effects, and the truck is driven
// through a crate and a robot into the repair bay, then left to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>

#include "app/Program.h"
#include "body/LifeSys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Files.h"
#include "platform/ui/Graphics.h"
#include "scenarios/GameSceneFixture.h"
#include "state/DESEncryption.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/GameStateReset.h"
#include "state/PlayerData.h"
#include "support/Json.h"
#include "terminal/PlayerStatsManager.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/VehicleDamageSys.h"
#include "vehicles/VehicleTesting.h"

namespace {

using namespace platform;
using namespace game;

// Drives one parked truck through the bundled scene and reads the outcome from live components,
// the log, the decrypted save and the program's dump. The helpers look everything up again on each
// call instead of caching pointers, so they still work after nextRun() has replaced the engine and
// its objects. Time accumulates through RunSeconds and Frame calls, so lengthening one step moves
// the later checks along the scene's timeline.
class MotorpoolScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  MotorpoolScenarioTest() : GameSceneTest("hc-motorpool") {}

  // Takes a path relative to Area_Motorpool; objects elsewhere need GameObject::Find directly, as
  // the run-over robot does.
  GameObject& find(const std::string& path) {
    GameObject* go = GameObject::Find("Area_Motorpool/" + path);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
  VehicleCFInput& truck() { return *find("VEH_DL-01_Truck").GetComponent<VehicleCFInput>(); }
  Rigidbody& truckBody() { return *find("VEH_DL-01_Truck").GetComponent<Rigidbody>(); }
  // Counts effect objects alive right now; those already marked for destruction are skipped, since
  // they can still be in the object list.
  static int Effects() {
    int n = 0;
    for (auto& go : AllObjects())
      if (!go->destroyPending() && go->name().find("FX_Vehicle") != std::string::npos) ++n;
    return n;
  }
  // Counts matching lines since the last Log::Clear(), so the result depends on where the caller
  // cleared the log.
  static int Logged(const std::string& text) {
    int n = 0;
    for (const auto& l : Log::Lines())
      if (l.text.find(text) != std::string::npos) ++n;
    return n;
  }
  // Decrypts the main save with the project's keyWord setting. A missing file is read as empty
  // text, and a failed decrypt fails the test without stopping it.
  std::string savedStore() {
    std::string saved;
    EXPECT_TRUE(DESEncryption().TryDecrypt(File::ReadAllText(GameFileManager::Instance().GetMainSaveFile()).value_or(""),
                                           ProjectSettings::current().getString("keyWord", ""), saved));
    return saved;
  }
  // Order matters: the old engine is destroyed before the shared state is reset and before its
  // successor is built, so two engines never coexist. The log is cleared before the scene loads,
  // which keeps the new run's loading messages.
  void nextRun() {
    engine.reset();
    ResetGameState();
    engine = std::make_unique<Engine>();
    InstallSceneBuilder(*engine);
    Log::Clear();
    SceneManager::LoadScene(1);
  }
};

TEST_F(MotorpoolScenarioTest, TheTruckIsShotSavedReloadedDrivenThroughTheYardAndRepaired) {
  // ---- run 1 ----
  SceneManager::LoadScene(1);
  engine->RunSeconds(5.5f);
  EXPECT_FALSE(truck().isFrontLightsOK) << "the test gun shot out the headlights";
  EXPECT_TRUE(find("VEH_DL-01_Truck").GetComponent<VehicleDamageSys>()->destructibleParts[2].IsDead());
  EXPECT_TRUE(truck().isRearLightsOk);
  engine->RunSeconds(1.0f);  // the rig takes the wheel at 6 s
  EXPECT_EQ(truck().GetDriverObject(), &find("VehicleTestDriver"));
  EXPECT_EQ(find("VEH_DL-01_Truck").tag(), "Player");
  EXPECT_EQ(Logged(">>> Save Vehicle Tranform: VEH_DL-01"), 1);
  engine->RunSeconds(1.0f);
  EXPECT_TRUE(truck().isEngineON);
  EXPECT_EQ(truck().cameraCrosshair.get(), &find("VehicleCameraRig/VehicleCamera/Crosshair").transform());
  find("VehicleTestRig").GetComponent<VehicleTesting>()->Exit();
  EXPECT_EQ(find("VEH_DL-01_Truck").tag(), "VehicleTag");
  // The main save raises the broadcast through the scene's stats manager; a
  // scene without one gets the broadcast here, as the stats manager would.
  if (!PlayerStatsManager::Instance()) {
    // The flag is up for a single frame; the count of 3 below allows this save just one more line.
    GameDataScript::isSaving = true;
    engine->Frame();
    GameDataScript::isSaving = false;
  }
  PlayerStatsManager::MainSaveGame(false);
  engine->RunSeconds(2.0f);
  EXPECT_EQ(Logged(">>> Save Vehicle Tranform: VEH_DL-01"), 3) << "entry, exit and the save";
  PlayerData saved;
  saved.LoadFileData(savedStore());
  // The third value, 0, is the same part as destructibleParts[2], whose death was checked above.
  EXPECT_EQ(saved.GetString("VEHLIFE-VEH_DL-01"), "500,50,0,200") << "windshield, cabin, headlights, rear lights";
  EXPECT_NE(saved.GetString("TRNSFRM-VEH_DL-01").find("+("), std::string::npos);

  // ---- run 2, on the same data folder ----
  nextRun();
  // Sums over frames, so one effect living ten frames would add ten; zero is the meaningful value.
  // Sampling after each frame also catches effects that vanish before the three seconds are up.
  int effects = 0;
  for (float t = 0; t < 3.0f; t += engine->frameTime()) {
    engine->Frame();
    effects += Effects();
  }
  EXPECT_EQ(effects, 0) << "the saved broken part dies again silently";
  EXPECT_TRUE(find("VEH_DL-01_Truck").GetComponent<VehicleDamageSys>()->destructibleParts[2].IsDead());
  engine->RunSeconds(4.2f);  // re-marked after the settle; the rig enters at 6 s, the engine starts a second later
  EXPECT_FALSE(truck().isFrontLightsOK);
  // About 7.2 s into the run: entry at 6 s plus one second for the engine. The drive below depends
  // on it, hence the assert.
  ASSERT_TRUE(truck().isEngineON);

  auto* robot = GameObject::Find("RunOverRobot")->GetComponent<LifeSys>();
  auto& crate = *find("WakeCrate").GetComponent<Rigidbody>();
  auto& monitor = *find("RepairMonitor").GetComponent<Text>();
  auto& speedText = *find("VehicleHUD/Speed").GetComponent<Text>();
  // At least three digits in brackets, matched against the whole text: [007] passes, [48] does
  // not.
  const std::regex speedForm(R"(\[\d{3,}\])");
  InputSystem& input = InputSystem::current();
  // The error check at the end of the test covers the log from here on.
  Log::Clear();
  input.PressButton("P2");
  // Negative means not yet recorded, so each keeps the speed of the first frame that shows the
  // event.
  float speedAtRunOver = -1, speedAtWake = -1;
  bool braking = false, sawPartial = false, sawDone = false, poppedUp = false;
  int engineTags = 0;  // live at once: one every 0.75 s, each for 2 s
  for (float t = 0; t < 12.0f; t += engine->frameTime()) {
    engine->Frame();
    const float speed = truck().vehicleSpeed;
    if (speedAtRunOver < 0 && robot->isRagdollPose) speedAtRunOver = speed;
    // The crate counts as woken once it stops being kinematic.
    if (speedAtWake < 0 && !crate.isKinematic()) speedAtWake = speed;
    // The braking flag makes this switch from P2 to P3 happen once.
    if (!braking && find("VEH_DL-01_Truck").transform().position().z > -58) {
      input.ReleaseButton("P2");
      input.PressButton("P3");
      braking = true;
    }
    if (braking && speed < 3) input.ReleaseButton("P3");
    EXPECT_TRUE(std::regex_match(speedText.text, speedForm)) << speedText.text;
    int tags = 0;
    for (auto& go : AllObjects()) tags += !go->destroyPending() && go->name() == "SoundTagEngine-VEH_DL-01_Truck";
    engineTags = std::max(engineTags, tags);
    if (monitor.text == "Vehicle:\nTruck\nRepairing...037%") sawPartial = true;
    // The upward velocity is read one frame after the text first appears; sawDone keeps this from
    // repeating.
    if (!sawDone && monitor.text == "Vehicle:\nTruck\nRepair DONE...100%") {
      sawDone = true;
      engine->Frame();
      poppedUp = truckBody().velocity().y > 0.1f;
    }
  }
  // Tags started at 0, 0.75 and 1.5 s overlap until the first ends at 2 s; the fourth comes at
  // 2.25 s.
  EXPECT_EQ(engineTags, 3);
  EXPECT_GE(speedAtWake, 13);
  EXPECT_GE(speedAtRunOver, 48);
  EXPECT_TRUE(sawPartial);
  EXPECT_TRUE(sawDone);
  EXPECT_TRUE(poppedUp) << "the finished truck is popped up";

  find("VehicleTestRig").GetComponent<VehicleTesting>()->Exit();
  engine->RunSeconds(4.5f);
  EXPECT_FALSE(truck().isEngineON);
  EXPECT_TRUE(truckBody().isKinematic()) << "the left truck comes to rest";
  for (const auto& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// Runs the whole program in-process, with data and cloud folders under the fixture's directory,
// and judges the result from the dump alone. Six seconds is enough, as the headlights are already
// out at 5.5 s in the test above.
TEST_F(MotorpoolScenarioTest, TheProgramsDumpShowsTheShotOutHeadlights) {
  std::ostringstream out, err;
  const std::string dump = (dir / "dump.json").string();
  ASSERT_EQ(app::RunProgram({"--seconds", "6", "--seed", "1", "--data-dir", (dir / "data").string(), "--cloud-dir",
                             (dir / "cloud").string(), "--dump", dump},
                            out, err),
            0)
      << err.str();
  // If the dump can't be read, the empty object yields nothing to loop over and the final check on
  // seen fails.
  const testsupport::Json objects = testsupport::Json::parse(File::ReadAllText(dump).value_or("{}"))["objects"];
  // Without this flag, a dump lacking the truck or its component would pass with no field
  // compared.
  bool seen = false;
  for (const auto& o : objects) {
    if (o["path"] != "Area_Motorpool/VEH_DL-01_Truck") continue;
    for (const auto& c : o["components"])
      if (c["type"] == "VehicleCFInput") {
        seen = true;
        EXPECT_EQ(c["fields"]["isFrontLightsOK"], false);
        EXPECT_EQ(c["fields"]["isRearLightsOk"], true);
      }
  }
  EXPECT_TRUE(seen);
}

}  // namespace
