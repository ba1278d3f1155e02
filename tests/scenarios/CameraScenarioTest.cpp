// The bundled game scene's player camera: the orbit framing on open ground,
// aiming, under the low roof and in the short-view alley; slow motion and
// back; the headless look when the head is shot off and the normal look when
// a head is fitted; the truck's camera and listener while the player drives;
// the map readouts; and through the program, the full map zoomed and panned
// from the input script with "Add Map PIN" while P1 is held.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Program.h"
#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/OrbitRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Graphics.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "scenarios/GameSceneFixture.h"
#include "support/Json.h"
#include "platform/vehicle/VehicleFollowCamera.h"
#include "vehicles/VehicleCFInput.h"
#include "world/DayNightCycle.h"
#include "world/camera/CameraPPManager.h"
#include "world/map/MapReadouts.h"

namespace {

using namespace platform;
using namespace game;
namespace fs = std::filesystem;

class CameraScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  CameraScenarioTest() : GameSceneTest("hc-camera-scenario") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    SceneManager::LoadScene(1);
    engine->RunFrames(2);
    player = GameObject::Find("MainPlayer");
    ASSERT_NE(player, nullptr);
    hub = player->GetComponent<CameraPPManager>();
    ASSERT_NE(hub, nullptr);
    controls = player->GetComponent<ZK_PlayerControls>();
  }
  OrbitRig& rig() { return *hub->orbitRig; }
  // Puts the player down at a spot and lets the camera settle there.
  void placeAt(Vector3 p, float seconds = 1.5f) {
    player->transform().setPosition(p);
    engine->RunSeconds(seconds);
  }
  static float mixer(const char* param) {
    float v = -1;
    if (auto* m = AudioSystem::current().FindMixer("GameMixer")) m->GetFloat(param, v);
    return v;
  }
  static std::string listeners() {
    std::string s;
    for (AudioListener* l : FindObjectsOfType<AudioListener>(true))
      if (l->enabled() && l->gameObject().activeInHierarchy()) s += (s.empty() ? "" : ",") + l->gameObject().name();
    return s;
  }
  GameObject* player = nullptr;
  CameraPPManager* hub = nullptr;
  ZK_PlayerControls* controls = nullptr;
};

TEST_F(CameraScenarioTest, FramingAimingLowRoofAndShortView) {
  // Open ground: the wide orbit and the long view.
  engine->RunSeconds(1);
  EXPECT_FLOAT_EQ(hub->orbitRadius, 4.8f);
  EXPECT_FLOAT_EQ(rig().lens.farClipPlane, 5000);
  EXPECT_EQ(hub->osdButtons->mainCamera.get(), hub->mainCamera.get()) << "the hub hands its cameras to the controls";
  EXPECT_EQ(controls->freeLookCamera.get(), &rig()) << "the player steers the hub's orbit";

  // Aiming.
  InputSystem& in = InputSystem::current();
  in.PressButton("Aim");
  engine->Frame();
  in.ReleaseButton("Aim");
  engine->RunSeconds(1);
  ASSERT_TRUE(controls->isAiming);
  EXPECT_FLOAT_EQ(hub->fovLerp, 40);
  EXPECT_FLOAT_EQ(hub->orbitRadius, 3);
  EXPECT_NEAR(rig().middleRig.radius, 3, 0.05f);
  in.PressButton("Aim");
  engine->Frame();
  in.ReleaseButton("Aim");
  engine->RunSeconds(0.5f);
  ASSERT_FALSE(controls->isAiming);

  // Under the low roof of the passage: a wider lens and a tight orbit.
  placeAt({12, 0, -140});
  EXPECT_FLOAT_EQ(hub->fovLerp, 60);
  EXPECT_FLOAT_EQ(hub->orbitRadius, 2);
  EXPECT_FLOAT_EQ(hub->mainScanlinesEffect->localScale().z, 0.027f);
  EXPECT_NEAR(rig().lens.fieldOfView, 60, 0.5f);

  // The short-view alley next to it: a short far clip every frame.
  placeAt({0, 0, -140});
  EXPECT_TRUE(DayNightCycle::instance->isShortFarCamera);
  EXPECT_FLOAT_EQ(rig().lens.farClipPlane, 100);
  EXPECT_FLOAT_EQ(hub->fovLerp, 40);
  EXPECT_FLOAT_EQ(hub->orbitRadius, 4.8f);
  placeAt({0, 0, -100}, 0.5f);
  EXPECT_FALSE(DayNightCycle::instance->isShortFarCamera);
  EXPECT_FLOAT_EQ(rig().lens.farClipPlane, 5000);
}

TEST_F(CameraScenarioTest, SlowMotionAndBack) {
  engine->RunSeconds(0.5f);
  hub->AbilityTimeDilationEffect(true);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
  EXPECT_FLOAT_EQ(controls->movementTimeScale, 4);
  engine->RunSeconds(0.6f);
  EXPECT_NEAR(mixer("MasterPitch"), 0.25f, 1e-3f);
  hub->AbilityTimeDilationEffect(false);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  engine->RunSeconds(1.1f);
  EXPECT_NEAR(mixer("MasterPitch"), 1, 1e-3f);
  EXPECT_FLOAT_EQ(controls->movementTimeScale, 1);
}

TEST_F(CameraScenarioTest, TheHeadlessLookComesAndGoesWithTheHead) {
  engine->RunSeconds(2.6f);  // the limbs are loaded 1.3 s in and watched from 1 s later
  auto* body = player->GetComponent<HumanoidDamageSys>();
  ASSERT_NE(body, nullptr);
  A_HitCollissions* head = body->colliderHead.get();
  ASSERT_NE(head, nullptr);
  head->BulletHit(head->lifeValue + 100, false);
  engine->RunSeconds(0.5f);
  ASSERT_TRUE(body->isHeadDetached);
  EXPECT_TRUE(hub->IsHeadless());
  EXPECT_FLOAT_EQ(RenderSettings::current().fogDensity, 0.16f);
  EXPECT_EQ(RenderSettings::current().skybox->name(), "Sky_NoHead");
  EXPECT_FLOAT_EQ(hub->scopeCamera->farClipPlane, 0.11f) << "without a head the controls blind the scope";
  EXPECT_FLOAT_EQ(hub->vehicleCamera->farClipPlane, 13);

  body->AttachHeadCameraEffects();  // what fitting a head does to the camera
  EXPECT_FALSE(hub->IsHeadless());
  EXPECT_FLOAT_EQ(RenderSettings::current().fogDensity, 0.003f);
  EXPECT_EQ(RenderSettings::current().skybox->name(), "Demo_Skybox");
  EXPECT_FLOAT_EQ(hub->vehicleCamera->farClipPlane, 5000);
}

TEST_F(CameraScenarioTest, TheTrucksCameraAndListenerTakeOverWhileThePlayerDrives) {
  engine->RunSeconds(0.5f);
  EXPECT_EQ(listeners(), "Main Camera");
  auto* truck = GameObject::Find("VEH_DL-01_Truck")->GetComponent<VehicleCFInput>();
  ASSERT_NE(truck, nullptr);
  engine->RunSeconds(4);  // the test driver's own ride is over
  ASSERT_EQ(truck->GetDriverObject(), nullptr);
  truck->SetDriver(player);
  player->transform().SetParent(&truck->transform());
  player->transform().setLocalPosition(Vector3());
  controls->isDriving = true;
  truck->StartEngine(true);
  engine->RunSeconds(0.5f);
  EXPECT_EQ(truck->camPPManager.get(), hub);
  EXPECT_EQ(listeners(), "VehicleCamera");
  EXPECT_TRUE(hub->vehicleCamera->enabled());
  EXPECT_FALSE(hub->mainCamera->gameObject().activeSelf());
  EXPECT_EQ(truck->cameraCrosshair.get(), &hub->vehicleCamera->transform().Find("Crosshair")->transform());

  truck->StartEngine(false);
  player->transform().SetParent(nullptr);
  truck->SetDriver(nullptr);
  controls->isDriving = false;
  engine->Frame();
  EXPECT_EQ(listeners(), "Main Camera");
  EXPECT_TRUE(hub->mainCamera->enabled());
  EXPECT_FALSE(hub->vehicleCamera->enabled());
}

// Aiming from the driver's seat: the truck hands the hub the aiming framing
// every frame (the follow camera in its aiming mode, no gun crosshair without
// a mounted gun), night-vision aiming while the cabin holds, and the driving
// framing again once the aim toggle is off.
TEST_F(CameraScenarioTest, AimingFromTheTruckLoadsTheAimingFramingEachFrame) {
  engine->RunSeconds(4.5f);  // the test driver's own ride is over
  auto* truck = GameObject::Find("VEH_DL-01_Truck")->GetComponent<VehicleCFInput>();
  ASSERT_NE(truck, nullptr);
  ASSERT_EQ(truck->GetDriverObject(), nullptr);
  truck->SetDriver(player);
  player->transform().SetParent(&truck->transform());
  player->transform().setLocalPosition(Vector3());
  controls->isDriving = true;
  hub->osdButtons->isInVehicle = true;
  hub->osdButtons->vehicleHasWeapon = true;  // so that the truck's answer shows
  truck->hasNightVisionAiming = true;
  DayNightCycle::instance->timeOfDay = 23;
  truck->StartEngine(true);
  engine->RunSeconds(0.3f);
  VehicleFollowCamera* follow = hub->GetVehicleCamController();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->mode, VehicleFollowCamera::kDrivingMode);
  const float dayExposure = hub->exposureAimingLerp;

  auto toggleAim = [&] {
    InputSystem::current().PressButton("Aim");
    engine->Frame();
    InputSystem::current().ReleaseButton("Aim");
    engine->RunSeconds(0.2f);
  };
  toggleAim();
  ASSERT_TRUE(truck->isAiming) << "the on-screen aim toggle aims from the seat";
  EXPECT_EQ(follow->mode, 0) << "the follow camera's aiming mode";
  EXPECT_FALSE(hub->osdButtons->vehicleHasWeapon) << "the truck has no mounted gun";
  EXPECT_EQ(hub->vehicleCamera->transform().localPosition(), hub->vehicleCamDefaultPosition);
  engine->RunSeconds(2);
  ASSERT_TRUE(DayNightCycle::instance->isNightTime);
  EXPECT_GT(hub->exposureAimingLerp, dayExposure + 1) << "night-vision aiming brightens toward 3.4";

  toggleAim();
  EXPECT_FALSE(truck->isAiming);
  EXPECT_EQ(follow->mode, VehicleFollowCamera::kDrivingMode);
  EXPECT_FLOAT_EQ(hub->exposureAimingLerp, dayExposure) << "the driving framing restores the exposure";

  truck->StartEngine(false);
  player->transform().SetParent(nullptr);
  truck->SetDriver(nullptr);
  controls->isDriving = false;
  hub->osdButtons->isInVehicle = false;
}

TEST_F(CameraScenarioTest, TheMinimapReadsTheClockAndColoursTheTemperature) {
  DayNightCycle* cycle = DayNightCycle::instance.get();
  GameObject* panel = GameObject::Find("HUD/Rig/Canvas/MiniMapPanel");
  ASSERT_NE(panel, nullptr);
  Text* clock = panel->transform().Find("Clock")->GetComponent<Text>();
  Text* temp = panel->transform().Find("Temperature")->GetComponent<Text>();
  cycle->timeOfDay = 6;
  engine->Frame();
  EXPECT_EQ(clock->text.substr(0, 3), "06:");
  struct Case {
    float c;
    const char* text;
    Color colour;
  } cases[] = {{-1, "-1C", map::kFreezing}, {0, "0C", map::kMild}, {41, "41C", map::kWarm}, {91, "91C", map::kHot}};
  cycle->setEnabled(false);  // holds the temperature where the case puts it
  for (const Case& k : cases) {
    cycle->ambientTemperature = k.c;
    engine->Frame();
    EXPECT_EQ(temp->text, k.text);
    EXPECT_EQ(temp->color, k.colour) << k.text;
  }
}

// Through the program: the script opens the full map, zooms in past the limit,
// pans, holds P1 and then zooms out past the other limit.
TEST_F(CameraScenarioTest, TheProgramZoomsAndPansTheFullMapFromTheScript) {
  fs::path dump = dir / "dump.json";
  std::ostringstream out, err;
  int code = app::RunProgram({"--seconds", "7", "--seed", "1", "--data-dir", (dir / "data").string(), "--cloud-dir",
                              (dir / "cloud").string(), "--input", std::string(HC_SOURCE_ASSETS) + "/input/camera.json",
                              "--dump", dump.string()},
                             out, err);
  ASSERT_EQ(code, 0) << err.str();
  EXPECT_NE(out.str().find("Add Map PIN"), std::string::npos);
  const testsupport::Json j = testsupport::ReadJsonFile(dump.string());
  auto component = [&](const std::string& path, const std::string& type) {
    return testsupport::DumpComponent(j, path, type);
  };
  testsupport::Json map = component("HUD/Rig/Canvas/MiniMapPanel", "MiniMapManager");
  ASSERT_FALSE(map.is_null());
  EXPECT_EQ(map["fields"]["isFullMapOn"], true);
  testsupport::Json cam = component("Area_Cameras/FullMapPivot/Full Map Camera", "Camera");
  ASSERT_FALSE(cam.is_null());
  EXPECT_EQ(cam["fields"]["orthographicSize"], 150);
  EXPECT_LT(testsupport::DumpObject(j, "Area_Cameras/FullMapPivot/Full Map Camera")["position"][0].get<float>(), -1)
      << "Mouse X panned the map";
  testsupport::Json hubJson = component("MainPlayer", "CameraPPManager");
  ASSERT_FALSE(hubJson.is_null());
  EXPECT_FLOAT_EQ(hubJson["fields"]["orbitRadius"].get<float>(), 4.8f);
  EXPECT_FLOAT_EQ(hubJson["fields"]["fovLerp"].get<float>(), 40);
  testsupport::Json lens = component("Area_Cameras/FreeLook", "OrbitRig");
  EXPECT_EQ(lens["fields"]["lens"]["farClipPlane"], 5000);
  testsupport::Json listener = component("Main Camera", "AudioListener");
  EXPECT_EQ(listener["enabled"], true);
}

}  // namespace
