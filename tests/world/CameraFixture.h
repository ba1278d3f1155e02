// A player root carrying the camera hub and its guide, the orbit rig, the main
// camera (scope camera and scan lines under it), the vehicle follow camera, the
// x-ray camera and its overlay, the post-processing manager and a music manager.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/OrbitRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tween.h"
#include "player/ZK_PlayerControls.h"
#include "world/DayNightCycle.h"
#include "world/MusicManager.h"
#include "world/PostProcessingManager.h"
#include "world/WorldFixture.h"
#include "world/camera/CamGuideControl.h"
#include "world/camera/CameraPPManager.h"

namespace testing_world {

// The scene that loadHub loads. A reference is an object path, and "#Type" after it picks a
// component on that object. The helpers and tests below find objects by these same names, so a
// rename has to be made in both places. The scope, vehicle and x-ray cameras start disabled, as
// does the vehicle's listener, which leaves Main as the one live view and the one live ear. The
// player controls are disabled as well, so tests can set their flags directly.
inline constexpr const char* kCameraScene = R"({"objects": [
  {"name": "Player", "tag": "Player", "position": [0, 0, 0], "components": [
    {"type": "Animator"},
    {"type": "ZK_PlayerControls", "enabled": false},
    {"type": "CameraPPManager",
     "mainCamera": "Cams/Main#Camera", "scopeCamera": "Cams/Main/Scope#Camera",
     "vehicleCamera": "VehicleRig/VehicleCam#Camera", "xRayCamera": "Cams/XRay#Camera",
     "playerCamGuide": "Player/Guide#CamGuideControl", "orbitRig": "FreeLook#OrbitRig",
     "ppManager": "0A_PPmanager#PostProcessingManager", "xRayCameraUI": "XRayUI",
     "musicManager": "0A_MusicManager#MusicManager", "mainScanlinesEffect": "Cams/Main/Scanlines",
     "skyboxNormal": "Sky_Normal", "skyboxNoHead": "Sky_NoHead"}],
   "children": [
     {"name": "Guide", "position": [0, 1.5, 0], "components": [{"type": "CamGuideControl", "torsoBone": "Player/Torso"}]},
     {"name": "Torso", "position": [0, 1, 0]}]},
  {"name": "FreeLook", "components": [
    {"type": "OrbitRig", "follow": "Player/Guide", "camera": "Cams/Main",
     "middleRig": {"height": 2.5, "radius": 4.8}, "lens": {"fieldOfView": 40, "farClipPlane": 5000}}]},
  {"name": "Cams", "children": [
    {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "AudioListener"}], "children": [
      {"name": "Scope", "position": [0.1, 0, 0.3], "components": [{"type": "Camera", "enabled": false}]},
      {"name": "Scanlines", "scale": [1, 1, 0.013]}]},
    {"name": "XRay", "components": [{"type": "Camera", "enabled": false}]}]},
  {"name": "VehicleRig", "components": [{"type": "VehicleFollowCamera"}], "children": [
    {"name": "VehicleCam", "position": [0, 1, -2], "components": [
      {"type": "Camera", "enabled": false}, {"type": "AudioListener", "enabled": false}]}]},
  {"name": "XRayUI", "active": false},
  {"name": "0A_PPmanager", "components": [
    {"type": "PostProcessingManager", "PPVolumeMain": "0A_PPmanager/Main", "PPVolumeScope": "0A_PPmanager/Scope",
     "PPVolumeHeadless": "0A_PPmanager/Headless", "PPVolumeNightVision": "0A_PPmanager/NightVision"}],
   "children": [
     {"name": "Main", "components": [{"type": "PostProcessVolume",
       "colorAdjustments": {"active": true, "postExposure": 0.2, "contrast": 31}}]},
     {"name": "Scope", "active": false, "components": [{"type": "PostProcessVolume"}]},
     {"name": "Headless", "active": false, "components": [{"type": "PostProcessVolume"}]},
     {"name": "NightVision", "active": false, "components": [{"type": "PostProcessVolume"}]}]},
  {"name": "0A_MusicManager", "components": [{"type": "AudioSource", "playOnAwake": false},
                                             {"type": "MusicManager", "audioMixer": "GameMixer"}]}
]})";

// Shared base for camera tests: a test calls loadHub and then reaches the parts of the scene
// through the static helpers. These look the object up again on each call and keep no pointer, so
// they hold no state between tests.
class CameraTest : public WorldTest {
 protected:
  void SetUp() override {
    // The base comes first, so the materials go into the render system that belongs to this test's
    // world.
    WorldTest::SetUp();
    // The hub names these two materials in skyboxNormal and skyboxNoHead, so they are added before
    // the scene that refers to them is loaded.
    platform::RenderSystem::current().AddMaterial("Sky_Normal");
    platform::RenderSystem::current().AddMaterial("Sky_NoHead");
  }
  // The hub scene, with a day and night cycle unless told otherwise.
  game::CameraPPManager* loadHub(bool withCycle = true) {
    // The cycle is loaded ahead of the hub. If that fails the result is null, so callers check it
    // before use.
    if (withCycle && !loadCycle()) return nullptr;
    platform::LoadResult r = platform::LoadSceneText(kCameraScene, "camera");
    // An ASSERT cannot be used in a function that returns a value, so the error text is reported
    // here and the early return is written out below.
    EXPECT_TRUE(r.ok) << r.error;
    if (!r.ok) return nullptr;
    // One frame runs before the hub is handed out, so its components have been through a first
    // update when the test begins.
    engine->Frame();
    return find("Player")->GetComponent<game::CameraPPManager>();
  }
  static platform::GameObject* find(const std::string& path) { return platform::GameObject::Find(path); }
  static platform::Camera* camera(const std::string& path) {
    platform::GameObject* go = find(path);
    // A missing object gives null rather than a crash, so a test can check the result itself.
    return go ? go->GetComponent<platform::Camera>() : nullptr;
  }
  // Unlike camera(), this and guide() dereference what they find, so they may be called only after
  // loadHub has succeeded.
  static platform::OrbitRig& rig() { return *find("FreeLook")->GetComponent<platform::OrbitRig>(); }
  static game::CamGuideControl& guide() { return *find("Player/Guide")->GetComponent<game::CamGuideControl>(); }
  static float mixerValue(const char* param) {
    // The -1 is what the caller gets when there is no mixer to ask, so a test expecting another
    // value fails instead of reading garbage.
    float v = -1;
    if (auto* m = platform::AudioSystem::current().FindMixer("GameMixer")) m->GetFloat(param, v);
    return v;
  }
  // The live listeners (enabled, on an active object), by object name.
  static std::string listeners() {
    std::string s;
    // The order is fixed, so the result can be compared as text: "Main", "VehicleCam",
    // "Main,VehicleCam" or an empty string. The scene as written gives "Main".
    for (auto [root, child] : {std::pair{"Cams", "Main"}, std::pair{"VehicleRig", "VehicleCam"}}) {
      // The child is searched from its parent's transform, which also finds it while it is
      // switched off.
      platform::Transform* t = find(root)->transform().Find(child);
      auto* l = t->GetComponent<platform::AudioListener>();
      // Both conditions are needed: a listener can be enabled while its object, or a parent of it,
      // is inactive, and then it does not count as live.
      if (l->enabled() && t->gameObject().activeInHierarchy()) s += (s.empty() ? "" : ",") + std::string(child);
    }
    return s;
  }
};

}  // namespace testing_world
