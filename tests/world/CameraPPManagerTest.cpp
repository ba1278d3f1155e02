// The camera hub: orbit framing and far clip, the looks and their repeats,
// slow motion, recentring, the scope, the vehicle camera with its listener,
// night-vision aiming and the x-ray overlay's parent.
#include "world/camera/CameraPPManager.h"

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/vehicle/VehicleFollowCamera.h"
#include "world/CameraFixture.h"

namespace {

using namespace platform;
using namespace game;

// Drives the camera hub of a loaded scene and reads the result from the objects it steers: orbit
// rig, lens, cameras, post-processing volumes, mixer, tweens and render settings. Each test starts
// from a hub loaded in SetUp, calls it the way the game would and checks what changed. Calls that
// only write values are checked at once, while eased or tweened ones are given frames first.
// Looks, scope, x-ray and vehicle view share the same cameras, so several tests chain calls on
// purpose and their order matters.
class CameraPPManagerTest : public testing_world::CameraTest {
 protected:
  // The base SetUp has to run first, because loadHub builds on what it prepares.
  void SetUp() override {
    CameraTest::SetUp();
    hub = loadHub();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use hub without
    // checking it for null.
    ASSERT_NE(hub, nullptr);
  }
  CameraPPManager* hub = nullptr;
};

// The rows run on one hub without a reload, so each writes its own field-of-view target first.
// Aiming overrides that target, 60 becoming 40, while without aiming it is kept and selects the
// radius: 40 gives 4.8 and 60 gives 2. The scanline depth goes with the resulting field of view,
// not with the radius: the first two rows both end at 40 and share 0.013 although their radii are
// 3 and 4.8.
TEST_F(CameraPPManagerTest, FramingFollowsAimAndHeadRoom) {
  struct Case {
    const char* what;
    bool aiming;
    float fovTarget;  // what the guide set before the frame
    float fov, radius, damping, scanDepth;
  };
  const Case cases[] = {
      {"aiming", true, 60, 40, 3, 1, 0.013f},
      {"open ground", false, 40, 40, 4.8f, 0.1f, 0.013f},
      {"low roof", false, 60, 60, 2, 0.1f, 0.027f},
  };
  for (const Case& c : cases) {
    hub->fovLerp = c.fovTarget;
    hub->MainCameraUpdates(c.aiming);
    EXPECT_FLOAT_EQ(hub->fovLerp, c.fov) << c.what;
    EXPECT_FLOAT_EQ(hub->orbitRadius, c.radius) << c.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(rig().orbit(i).verticalDamping, c.damping) << c.what << " orbit " << i;
      EXPECT_FLOAT_EQ(rig().orbit(i).depthDamping, c.damping) << c.what << " orbit " << i;
    }
    const Vector3 scan = find("Cams")->transform().Find("Main/Scanlines")->localScale();
    EXPECT_FLOAT_EQ(scan.z, c.scanDepth) << c.what;
    EXPECT_FLOAT_EQ(scan.x, 1) << c.what << ": the other scales stay";
  }
}

// Targets are set at once, but the rig only approaches them, moving 4 * deltaTime of the remaining
// gap per update. With a step of 1/60 s that is 1/15, so the first update takes the middle radius
// from 4.8 to about 4.68.
TEST_F(CameraPPManagerTest, TheMiddleOrbitAndTheLensEaseTowardTheTargets) {
  const float top = rig().topRig.radius, bottom = rig().bottomRig.radius;
  rig().middleRig.radius = 4.8f;
  rig().lens.fieldOfView = 40;
  hub->MainCameraUpdates(true);
  const float k = 4 * Time::deltaTime();
  // With a zero step nothing would move and the easing check below would pass without proving
  // anything.
  ASSERT_GT(k, 0);
  EXPECT_NEAR(rig().middleRig.radius, 4.8f + (3 - 4.8f) * k, 1e-4f);
  // Only the middle orbit follows orbitRadius; the top and bottom ones keep the radii read before
  // the first update.
  EXPECT_FLOAT_EQ(rig().topRig.radius, top);
  EXPECT_FLOAT_EQ(rig().bottomRig.radius, bottom);
  // The gap shrinks by a constant factor and never closes exactly, hence the tolerance: at 1/60 s,
  // 120 updates leave about 0.0005 of the first 1.8.
  for (int i = 0; i < 120; ++i) hub->MainCameraUpdates(true);
  EXPECT_NEAR(rig().middleRig.radius, 3, 1e-3f);
  hub->fovLerp = 60;
  for (int i = 0; i < 240; ++i) {
    // Written again before each update, so the result does not depend on the hub keeping the
    // target from one frame to the next.
    hub->fovLerp = 60;
    hub->MainCameraUpdates(false);
  }
  EXPECT_NEAR(rig().lens.fieldOfView, 60, 1e-3f);
  EXPECT_NEAR(rig().middleRig.radius, 2, 1e-3f);
}

// Either flag alone is enough for the short clip of 100, and both together do not shorten it
// further. The rows switch back and forth on one hub, which shows the clip is chosen again on each
// update.
TEST_F(CameraPPManagerTest, FarClipIsShortIndoorsAndInShortViewVolumesEveryFrame) {
  DayNightCycle& cycle = *DayNightCycle::instance;
  struct Case {
    bool indoors, shortView;
    float far;
  } cases[] = {{false, false, 5000}, {true, false, 100}, {false, true, 100}, {true, true, 100}};
  for (const Case& c : cases) {
    cycle.isIndoors = c.indoors;
    cycle.isShortFarCamera = c.shortView;
    hub->MainCameraUpdates(false);
    EXPECT_FLOAT_EQ(rig().lens.farClipPlane, c.far) << c.indoors << c.shortView;
  }
  // Headless: the orbit lens is framed again from the next frame on, the
  // vehicle and scope cameras keep the short clip until the normal look.
  cycle.isIndoors = cycle.isShortFarCamera = false;
  hub->SetHeadlessPostEffects();
  EXPECT_FLOAT_EQ(rig().lens.farClipPlane, 13);
  hub->MainCameraUpdates(false);
  EXPECT_FLOAT_EQ(rig().lens.farClipPlane, 5000);
  EXPECT_FLOAT_EQ(camera("VehicleRig/VehicleCam")->farClipPlane, 13);
  EXPECT_FLOAT_EQ(find("Cams")->transform().Find("Main/Scope")->GetComponent<Camera>()->farClipPlane, 13);
}

TEST_F(CameraPPManagerTest, HeadlessAndNormalLooksWithRepeatsIgnored) {
  RenderSettingsState& rs = RenderSettings::current();
  auto* pp = find("0A_PPmanager")->GetComponent<PostProcessingManager>();
  // Looks the volume up on each call and reads its own active flag. Transform::Find reaches a
  // switched-off child too, so the result can be false without a null dereference.
  auto headlessVolume = [] { return find("0A_PPmanager")->transform().Find("Headless")->gameObject().activeSelf(); };

  hub->SetHeadlessPostEffects();
  EXPECT_TRUE(hub->IsHeadless());
  EXPECT_FLOAT_EQ(rs.fogDensity, 0.16f);
  ASSERT_NE(rs.skybox.get(), nullptr);
  EXPECT_EQ(rs.skybox->name(), "Sky_NoHead");
  EXPECT_TRUE(headlessVolume());
  EXPECT_TRUE(find("0A_MusicManager")->GetComponent<MusicManager>()->isHeadless);

  // A repeat changes nothing, even what was changed in between.
  rs.fogDensity = 0.5f;
  hub->SetHeadlessPostEffects();
  EXPECT_FLOAT_EQ(rs.fogDensity, 0.5f);
  // The ignored repeat left 0.5 in place, so the headless value is put back by hand; otherwise the
  // fog check after the next call would fail.
  rs.fogDensity = 0.16f;

  // The scope closing, or death, keeps the headless look.
  hub->SetNormalPostEffects(true);
  EXPECT_TRUE(hub->IsHeadless());
  EXPECT_FLOAT_EQ(rs.fogDensity, 0.16f);
  hub->SetDeathCameraSettings();
  EXPECT_TRUE(hub->IsHeadless());

  // A head fitted: the normal look.
  hub->SetNormalPostEffects(false);
  EXPECT_FALSE(hub->IsHeadless());
  EXPECT_FLOAT_EQ(rs.fogDensity, 0.003f);
  EXPECT_EQ(rs.skybox->name(), "Sky_Normal");
  EXPECT_FALSE(headlessVolume());
  EXPECT_TRUE(find("0A_PPmanager")->transform().Find("Main")->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(camera("VehicleRig/VehicleCam")->farClipPlane, 5000);
  EXPECT_FALSE(find("0A_MusicManager")->GetComponent<MusicManager>()->isHeadless);
  (void)pp;
}

// Covers both orders of two looks that use the same scope camera: the head lost while scoped, then
// the scope opened while headless.
TEST_F(CameraPPManagerTest, TheScopeWhileHeadlessAndHeadlessWhileScoped) {
  Camera* main = camera("Cams/Main");
  Camera* scope = find("Cams")->transform().Find("Main/Scope")->GetComponent<Camera>();
  auto scopeVolume = [] { return find("0A_PPmanager")->transform().Find("Scope")->gameObject().activeSelf(); };

  hub->ScopeCameraEffects(12);
  EXPECT_FALSE(main->enabled());
  EXPECT_TRUE(scope->enabled());
  EXPECT_FLOAT_EQ(scope->fieldOfView, 12);
  EXPECT_TRUE(scopeVolume());
  EXPECT_TRUE(scope->renderPostProcessing);

  // Losing the head closes the scope.
  hub->SetHeadlessPostEffects();
  EXPECT_TRUE(main->enabled());
  EXPECT_FALSE(scope->enabled());

  // Opening it headless keeps the scope's own view and volumes.
  hub->ScopeCameraEffects(25);
  EXPECT_TRUE(scope->enabled());
  EXPECT_FLOAT_EQ(scope->fieldOfView, 12);
  EXPECT_FALSE(scopeVolume());

  // Blinding works through the far clip: at 0.11 almost nothing lies inside the view, and ending
  // it writes 5000.
  hub->ScopeBlindEffect(true);
  EXPECT_FLOAT_EQ(scope->farClipPlane, 0.11f);
  hub->ScopeBlindEffect(false);
  EXPECT_FLOAT_EQ(scope->farClipPlane, 5000);
}

// World time drops to a quarter while the player's movement and animator run four times faster; 4
// * 0.25 = 1, so the player keeps normal speed in a slowed world. Repeated requests in either
// direction must leave this balance alone.
TEST_F(CameraPPManagerTest, SlowMotionTwiceAndBack) {
  auto* controls = find("Player")->GetComponent<ZK_PlayerControls>();
  auto* animator = find("Player")->GetComponent<Animator>();
  auto* main = find("0A_PPmanager")->transform().Find("Main")->GetComponent<PostProcessVolume>();
  hub->AbilityTimeDilationEffect(true);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
  EXPECT_FLOAT_EQ(controls->movementTimeScale, 4);
  EXPECT_FLOAT_EQ(animator->speed, 4);
  EXPECT_TRUE(main->chromaticAberration.active);
  EXPECT_TRUE(main->motionBlur.active);
  // Counted after the first request, so a repeat that started the tweens again would show up as a
  // higher number.
  const int tweens = Tween::Count();
  hub->AbilityTimeDilationEffect(true);
  EXPECT_EQ(Tween::Count(), tweens) << "a second request starts nothing";
  engine->RunSeconds(0.6f);
  EXPECT_NEAR(mixerValue("MasterPitch"), 0.25f, 1e-3f) << "the pitch runs in real time";
  EXPECT_LT(main->colorAdjustments.hueShift, 44) << "the picture's tweens run in slowed time";
  // Together with the 0.6 s before, 2.1 real seconds have passed, which is only about 0.53 s of
  // slowed time; that is enough for the hue to reach 44.
  engine->RunSeconds(1.5f);
  EXPECT_NEAR(main->colorAdjustments.hueShift, 44, 1e-3f);

  hub->AbilityTimeDilationEffect(false);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(controls->movementTimeScale, 1);
  EXPECT_FLOAT_EQ(animator->speed, 1);
  // Motion blur stops with the call itself, whereas chromatic aberration is checked only after the
  // pitch has risen again.
  EXPECT_FALSE(main->motionBlur.active);
  engine->Frame();
  EXPECT_LT(mixerValue("MasterPitch"), 0.1f) << "the pitch drops to 0 and rises again";
  engine->RunSeconds(1.1f);
  EXPECT_NEAR(mixerValue("MasterPitch"), 1, 1e-3f);
  EXPECT_FALSE(main->chromaticAberration.active);
  hub->AbilityTimeDilationEffect(false);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// Each request holds recentring on for 1.3 s, and a new one replaces the one before. The second
// starts at 0.8 s and so ends at 2.1 s; the checks at 1.5 s and 2.2 s lie on either side of that
// end.
TEST_F(CameraPPManagerTest, OneRecentringAtATime) {
  hub->RecenterCameraToFront();
  EXPECT_TRUE(rig().recenterToTargetHeading.enabled);
  engine->RunSeconds(0.8f);
  hub->RecenterCameraToFront();
  engine->RunSeconds(0.7f);  // past the first request's 1.3 s
  EXPECT_TRUE(rig().recenterToTargetHeading.enabled) << "the first tween's end must not end the second";
  engine->RunSeconds(0.7f);
  EXPECT_FALSE(rig().recenterToTargetHeading.enabled);

  hub->RecenterCameraToFront();
  hub->CancelRecenterCamera();
  EXPECT_FALSE(rig().recenterToTargetHeading.enabled);
  // Had the cancelled tween still been running, the next request would have replaced it and the
  // count would not have grown by one.
  const int tweens = Tween::Count();
  hub->RecenterCameraToFront();
  EXPECT_EQ(Tween::Count(), tweens + 1) << "the cancelled tween is gone";
}

// A heading of -90 degrees must arrive as 270, since the orbit's horizontal axis is compared in
// the 0 to 360 range.
TEST_F(CameraPPManagerTest, StartHeadingAndTheControlsLink) {
  find("Player")->transform().setRotation(Quaternion::Euler(0, -90, 0));
  hub->MainCamStartRotation();
  EXPECT_FLOAT_EQ(rig().yAxis.value, 0.32f);
  EXPECT_NEAR(rig().xAxis.value, 270, 1e-3f);
}

// Follows one ride from boarding to leaving. At each switch exactly one audio listener may be
// active, and it has to belong to the camera that renders.
TEST_F(CameraPPManagerTest, TheVehicleCameraAndItsListenerTakeOver) {
  EXPECT_EQ(listeners(), "Main");
  Transform* target = &find("Player")->transform();
  // Done before the switch, so the vehicle view starts from where the player's camera stood.
  hub->SyncVehicleCameraToPlayerCam();
  EXPECT_EQ(find("VehicleRig")->transform().position(), camera("Cams/Main")->transform().position());
  hub->EnableVehicleCamera(target, nullptr);
  EXPECT_EQ(listeners(), "VehicleCam");
  EXPECT_FALSE(find("FreeLook") != nullptr) << "the orbit rig's object is off";
  EXPECT_TRUE(camera("VehicleRig/VehicleCam")->enabled());
  auto* follow = find("VehicleRig")->GetComponent<VehicleFollowCamera>();
  EXPECT_EQ(follow->target.get(), target);
  EXPECT_EQ(hub->GetVehicleCamController(), follow);

  hub->LoadVehicleCameraAimingSettings(0, true);
  EXPECT_EQ(follow->mode, 0);
  hub->LoadVehicleCameraSetting(1);
  EXPECT_EQ(follow->mode, 2);
  EXPECT_EQ(find("VehicleRig/VehicleCam")->transform().localPosition(), Vector3::zero());

  // Both syncs at the end start from this heading: 30 + 180 = 210, then 30 + 0 = 30. The second
  // reads the vehicle camera afresh instead of adding to 210.
  find("VehicleRig/VehicleCam")->transform().setRotation(Quaternion::Euler(0, 30, 0));
  hub->EnableMainCamera();
  EXPECT_EQ(listeners(), "Main");
  EXPECT_NE(find("FreeLook"), nullptr);
  EXPECT_FALSE(camera("VehicleRig/VehicleCam")->enabled());
  EXPECT_EQ(follow->target.get(), nullptr);
  // Leaving the walker turns the orbit round; leaving a car does not.
  hub->SyncPlayerCameraToVehicleCam(180);
  EXPECT_NEAR(rig().xAxis.value, 210, 1e-3f);
  hub->SyncPlayerCameraToVehicleCam(0);
  EXPECT_NEAR(rig().xAxis.value, 30, 1e-3f);
}

// The rig may be parented to a level area. Only the rig itself may move; shifting its topmost
// parent instead would drag the area and the parked truck along.
TEST_F(CameraPPManagerTest, TheVehicleRigMovesToTheMainCameraWithoutTheAreaItSitsIn) {
  GameObject& area = engine->CreateObject("Area");
  area.transform().setPosition({50, 0, -20});
  GameObject& parked = engine->CreateObject("ParkedTruck", &area.transform());
  parked.transform().setLocalPosition({3, 0.8f, 0});
  find("VehicleRig")->transform().SetParent(&area.transform(), true);
  camera("Cams/Main")->transform().SetPositionAndRotation({10, 4, 2}, Quaternion::Euler(0, 35, 0));
  hub->SyncVehicleCameraToPlayerCam();
  EXPECT_EQ(find("Area/VehicleRig")->transform().position(), camera("Cams/Main")->transform().position());
  EXPECT_EQ(area.transform().position(), (Vector3{50, 0, -20}));
  EXPECT_EQ(area.transform().rotation(), Quaternion::identity());
  EXPECT_EQ(parked.transform().position(), (Vector3{53, 0.8f, -20}));
}

// Exposure and contrast ease toward night values while it is dark and toward the defaults by day,
// so the call is repeated once per frame. Switching aiming off skips the easing and writes the
// defaults at once.
TEST_F(CameraPPManagerTest, NightVisionAimingApproachesTheNightOrTheDefaults) {
  auto* pp = find("0A_PPmanager")->GetComponent<PostProcessingManager>();
  DayNightCycle::instance->timeOfDay = 23;
  for (int i = 0; i < 600; ++i) {
    // The frame comes first, so the cycle has updated its night flag from the new hour before the
    // hub reads it.
    engine->Frame();
    hub->SetNightVisionAiming(true);
  }
  EXPECT_NEAR(hub->exposureAimingLerp, 3.4f, 0.01f);
  EXPECT_NEAR(hub->contrastAimingLerp, 99, 0.1f);
  EXPECT_NEAR(pp->mainPPVolume->colorAdjustments.postExposure, hub->exposureAimingLerp, 1e-5f);
  ASSERT_TRUE(DayNightCycle::instance->isNightTime);
  DayNightCycle::instance->timeOfDay = 10;
  for (int i = 0; i < 600; ++i) {
    engine->Frame();
    hub->SetNightVisionAiming(true);
  }
  EXPECT_NEAR(hub->exposureAimingLerp, 0.2f, 0.01f);
  hub->exposureAimingLerp = 2;
  hub->SetNightVisionAiming(false);
  EXPECT_FLOAT_EQ(hub->exposureAimingLerp, 0.2f);
  EXPECT_FLOAT_EQ(pp->mainPPVolume->colorAdjustments.contrast, 31);
}

// The x-ray overlay has to share the viewpoint of whichever camera renders, so its parent changes
// between the main and vehicle cameras. A switch of view takes effect in the next
// XrayCameraUpdates.
TEST_F(CameraPPManagerTest, TheXrayCameraSitsUnderTheCameraThatRenders) {
  Camera* xray = camera("Cams/XRay");
  Camera* scope = find("Cams")->transform().Find("Main/Scope")->GetComponent<Camera>();
  hub->EnableXrayCamera(true);
  EXPECT_TRUE(hub->isXrayON);
  EXPECT_TRUE(xray->enabled());
  EXPECT_TRUE(find("XRayUI") != nullptr);
  EXPECT_EQ(xray->transform().parent(), &camera("Cams/Main")->transform());

  // Through the scope: the x-ray copies its view, and the scope renders without post-processing.
  hub->ScopeCameraEffects(15);
  EXPECT_FALSE(scope->renderPostProcessing);
  hub->XrayCameraUpdates();
  EXPECT_FLOAT_EQ(xray->fieldOfView, 15);
  EXPECT_EQ(xray->transform().localPosition(), scope->transform().localPosition());
  hub->SetNormalPostEffects(false);

  hub->EnableVehicleCamera(&find("Player")->transform(), nullptr);
  hub->XrayCameraUpdates();
  EXPECT_EQ(xray->transform().parent(), &find("VehicleRig/VehicleCam")->transform());
  EXPECT_EQ(xray->transform().localPosition(), Vector3::zero());
  hub->EnableXrayCamera(false);
  EXPECT_FALSE(xray->enabled());
  EXPECT_EQ(find("XRayUI"), nullptr);
  hub->EnableXrayCamera(true);
  EXPECT_EQ(xray->transform().parent(), &find("VehicleRig/VehicleCam")->transform());
  hub->EnableMainCamera();
  hub->XrayCameraUpdates();
  EXPECT_EQ(xray->transform().parent(), &camera("Cams/Main")->transform());
}

// The flash is a tween: one frame in, exposure is above 2.5, and within 1.1 s it is back at 0.2.
// The cabin filter needs no frame, as its 600 is read straight after the call.
TEST_F(CameraPPManagerTest, TorsoFlashAndTheCabinFilter) {
  auto* pp = find("0A_PPmanager")->GetComponent<PostProcessingManager>();
  hub->TransferTorsoEffects();
  engine->Frame();
  EXPECT_GT(pp->mainPPVolume->colorAdjustments.postExposure, 2.5f);
  engine->RunSeconds(1.1f);
  EXPECT_NEAR(pp->mainPPVolume->colorAdjustments.postExposure, 0.2f, 1e-3f);
  hub->SetVehicleCabinLowPassFilter(true);
  EXPECT_FLOAT_EQ(mixerValue("GameMasterLPF"), 600);
  hub->SetVehicleCabinLowPassFilter(false);
  EXPECT_TRUE(find("0A_MusicManager")->GetComponent<MusicManager>()->isInVehicle == false);
}

}  // namespace
