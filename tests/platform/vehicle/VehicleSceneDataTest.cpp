// A car and its follow camera built from scene text drive off under throttle.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFollowCamera.h"
#include "platform/vehicle/VehicleWheel.h"

namespace platform {
namespace {

// Loads a whole scene from JSON text and drives the car in it, which exercises the component names
// and field names of the scene format together with the vehicle physics. The ground's top is at y
// = 0, the front wheels steer, the rear ones are driven, and the camera rig names its target by
// object name. The test loads the text, lets the car settle, applies throttle and compares
// positions.
constexpr const char* kScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "Car", "position": [0, 0.8, 0], "components": [
    {"type": "Rigidbody", "mass": 1000},
    {"type": "BoxCollider", "center": [0, 0.3, 0], "size": [1.8, 0.6, 4]},
    {"type": "VehicleController", "maxSteerAngle": 33, "maxMotorForce": 6000, "engineRunning": true},
    {"type": "VehicleEngineAudio", "maxRPM": 7000},
    {"type": "VehicleTyreEffects"}],
   "children": [
    {"name": "WheelFL", "position": [-0.8, 0, 1.3], "components": [{"type": "VehicleWheel", "radius": 0.35, "steers": true}]},
    {"name": "WheelFR", "position": [0.8, 0, 1.3], "components": [{"type": "VehicleWheel", "radius": 0.35, "steers": true}]},
    {"name": "WheelRL", "position": [-0.8, 0, -1.3], "components": [{"type": "VehicleWheel", "radius": 0.35, "driven": true, "handbrake": true}]},
    {"name": "WheelRR", "position": [0.8, 0, -1.3], "components": [{"type": "VehicleWheel", "radius": 0.35, "driven": true, "handbrake": true}]}]},
  {"name": "VehicleCameraRig", "components": [{"type": "VehicleFollowCamera", "mode": 2, "target": "Car", "distance": 6, "height": 2}],
   "children": [{"name": "VehicleCamera"}]}
]})";

TEST(VehicleSceneDataTest, SceneTextBuildsADrivableCar) {
  // There is no fixture here to clear settings left by other tests, so they are reset before the
  // engine is built.
  ProjectSettings::current().reset();
  Engine engine;
  const LoadResult r = LoadSceneText(kScene, "vehicle-scene");
  // Stops the test on a failed load, because the lookups below use the found objects directly.
  ASSERT_TRUE(r.ok) << r.error;
  auto* car = GameObject::Find("Car")->GetComponent<VehicleController>();
  ASSERT_NE(car, nullptr);
  // The car starts above its resting height; a second lets it drop onto its wheels.
  engine.RunSeconds(1);
  EXPECT_EQ(car->wheelCount(), 4);
  EXPECT_EQ(car->groundedWheelCount(), 4);
  car->setThrottleInput(1);
  engine.RunSeconds(2);
  EXPECT_GT(car->speed(), 15);
  const Vector3 rig = GameObject::Find("VehicleCameraRig")->transform().position();
  // The rig is set to follow 6 behind, and half of that leaves room for lag while the car speeds
  // up.
  EXPECT_LT(rig.z, car->transform().position().z - 3);
}

}  // namespace
}  // namespace platform
