// Orbit rig: camera placement on the blended orbit for given axis values, axis
// input, damping, heading recentring and the camera object it drives.
#include <gtest/gtest.h>

#include <cmath>
#include "platform/camera/OrbitRig.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/EngineTest.h"

namespace platform {
namespace {

class OrbitRigTest : public testsupport::EngineTest {
 protected:
  Engine engine;
  GameObject& player = engine.CreateObject("Player");
  GameObject& cam = engine.CreateObject("Main Camera");
  OrbitRig* rig = nullptr;

  void SetUp() override {
    player.transform().setPosition({1, 0, 2});
    GameObject& go = engine.CreateObject("FreeLook");
    rig = go.AddComponent<OrbitRig>();
    rig->follow = &player.transform();
    rig->camera = &cam;
    rig->topRig = {4.5f, 1.75f};
    rig->middleRig = {2.5f, 3.0f};
    rig->bottomRig = {0.4f, 1.3f};
  }
  Vector3 offset() const { return cam.transform().position() - player.transform().position(); }
};

TEST_F(OrbitRigTest, CameraSitsOnTheOrbitForTheAxisValues) {
  struct Case {
    float x, y;
    float height, radius;
    Vector3 direction;  // from the target to the camera, horizontally
  } cases[] = {
      {0, 1, 4.5f, 1.75f, {0, 0, -1}},     // top orbit, behind along +z
      {90, 0.5f, 2.5f, 3.0f, {-1, 0, 0}},  // middle orbit, heading +x
      {180, 0, 0.4f, 1.3f, {0, 0, 1}},     // bottom orbit, heading -z
      {-90, 0.75f, 3.5f, 2.375f, {1, 0, 0}},  // halfway between middle and top
  };
  for (const Case& c : cases) {
    rig->xAxis.value = c.x;
    rig->yAxis.value = c.y;
    engine.Frame();
    const Vector3 o = offset();
    EXPECT_NEAR(o.y, c.height, 1e-4f) << c.x << "/" << c.y;
    EXPECT_NEAR(std::hypot(o.x, o.z), c.radius, 1e-4f) << c.x << "/" << c.y;
    EXPECT_NEAR(o.x, c.direction.x * c.radius, 1e-4f);
    EXPECT_NEAR(o.z, c.direction.z * c.radius, 1e-4f);
    // Looks at the follow target (no look-at set).
    const Vector3 toTarget = (player.transform().position() - cam.transform().position()).normalized();
    EXPECT_GT(Vector3::Dot(cam.transform().forward(), toTarget), 0.9999f);
    EXPECT_EQ(rig->transform().position(), cam.transform().position());
  }
}

TEST_F(OrbitRigTest, LooksAtTheLookAtTarget) {
  GameObject& guide = engine.CreateObject("Guide", &player.transform());
  guide.transform().setLocalPosition({0, 2, 0});
  rig->lookAt = &guide.transform();
  engine.Frame();
  const Vector3 toGuide = (guide.transform().position() - cam.transform().position()).normalized();
  EXPECT_GT(Vector3::Dot(cam.transform().forward(), toGuide), 0.9999f);
}

TEST_F(OrbitRigTest, DrivesTheMainCameraAndItsLens) {
  rig->camera = nullptr;
  GameObject& main = engine.CreateObject("Main");
  main.setTag("MainCamera");
  auto* lensCam = main.AddComponent<Camera>();
  rig->lens.fieldOfView = 52;
  rig->lens.farClipPlane = 100;
  rig->yAxis.value = 1;
  engine.Frame();
  EXPECT_NEAR(main.transform().position().y - player.transform().position().y, 4.5f, 1e-4f);
  EXPECT_EQ(lensCam->fieldOfView, 52);
  EXPECT_EQ(lensCam->farClipPlane, 100);
  EXPECT_EQ(lensCam->nearClipPlane, rig->lens.nearClipPlane);
}

TEST_F(OrbitRigTest, InputAxesMoveAtTheirMaximumSpeed) {
  rig->xAxis.inputAxisValue = 1;  // 300 degrees a second
  rig->yAxis.inputAxisValue = 1;  // 2 a second, clamped at the top
  engine.RunFrames(60);
  EXPECT_NEAR(rig->xAxis.value, -60, 0.05f);  // 300 wraps to -60
  EXPECT_EQ(rig->yAxis.value, 1);
  rig->xAxis.inputAxisValue = -0.5f;
  rig->yAxis.inputAxisValue = -1;
  engine.RunFrames(30);
  EXPECT_NEAR(rig->xAxis.value, -135, 0.05f);  // -60 - 0.5 * 300 * 0.5
  EXPECT_NEAR(rig->yAxis.value, 0, 1e-5f);
}

TEST_F(OrbitRigTest, DampingLagsAndCatchesUp) {
  rig->yAxis.value = 0.5f;
  rig->middleRig.verticalDamping = 1;
  engine.Frame();
  player.transform().setPosition({1, 1, 2});
  engine.Frame();
  EXPECT_LT(offset().y, 2.5f - 0.8f);  // still near the old height
  engine.RunFrames(120);
  EXPECT_NEAR(offset().y, 2.5f, 0.01f);
  // Without damping the camera follows within the frame.
  rig->middleRig.verticalDamping = 0;
  player.transform().setPosition({1, 3, 2});
  engine.Frame();
  EXPECT_NEAR(offset().y, 2.5f, 1e-4f);
}

TEST_F(OrbitRigTest, RecentringSwingsToTheTargetHeadingAfterTheWait) {
  player.transform().setEulerAngles({0, 90, 0});
  rig->recenterToTargetHeading = {true, 0.5f, 0.5f};
  rig->xAxis.inputAxisValue = 0.1f;
  engine.RunFrames(10);
  const float moved = rig->xAxis.value;
  rig->xAxis.inputAxisValue = 0;
  engine.RunFrames(20);  // within the wait: nothing changes
  EXPECT_NEAR(rig->xAxis.value, moved, 1e-4f);
  engine.RunFrames(60);
  EXPECT_NEAR(rig->xAxis.value, 90, 0.5f);
  rig->recenterToTargetHeading.enabled = false;
  player.transform().setEulerAngles({0, 0, 0});
  engine.RunFrames(60);
  EXPECT_NEAR(rig->xAxis.value, 90, 0.5f);
}

TEST_F(OrbitRigTest, NoFollowTargetLeavesTheCamera) {
  cam.transform().setPosition({7, 7, 7});
  rig->follow = nullptr;
  engine.Frame();
  EXPECT_EQ(cam.transform().position(), Vector3(7, 7, 7));
  rig->follow = &player.transform();
  Destroy(&player);
  engine.Frame();  // the player goes at the end of this frame
  cam.transform().setPosition({7, 7, 7});
  engine.Frame();
  EXPECT_EQ(cam.transform().position(), Vector3(7, 7, 7));
}

}  // namespace
}  // namespace platform
