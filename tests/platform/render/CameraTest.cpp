// World <-> screen conversion, rays and the main camera.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "support/EngineTest.h"

using namespace platform;

namespace {

// Places cameras in the fixture's engine and checks how they map between world space, pixels and
// viewport, how they cast rays, and which one counts as the main camera. Most checks go through a
// camera from makeCamera, which sets position and rotation before adding the component, and
// compare vectors component by component within a tolerance. Unless a target texture or another
// resolution is set, the expected numbers rest on a 1920 by 1080 screen.
void expectNear(Vector3 a, Vector3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public testsupport::EngineTest {
 protected:
  Camera& makeCamera(Vector3 pos, Vector3 euler) {
    auto& go = engine.CreateObject("Cam");
    go.transform().setPosition(pos);
    go.transform().setEulerAngles(euler);
    return *go.AddComponent<Camera>();
  }
  Engine engine;
};

TEST_F(CameraTest, WorldScreenRoundTrip) {
  struct Setup {
    Vector3 pos, euler;
    bool ortho;
    float fov;
    int texW, texH;  // 0: the screen
  };
  const Setup setups[] = {
      {{0, 0, 0}, {0, 0, 0}, false, 60, 0, 0},
      {{5, 2, -10}, {20, 135, 10}, false, 40, 0, 0},
      {{-3, 8, 1}, {90, 0, 0}, false, 90, 256, 512},
      {{1, 1, 1}, {0, -45, 0}, true, 60, 0, 0},
  };
  const Vector3 points[] = {{0, 0, 10}, {3, -2, 25}, {-40, 7, 3}, {0.5f, 0.5f, -8}};
  for (const Setup& s : setups) {
    Camera& cam = makeCamera(s.pos, s.euler);
    cam.orthographic = s.ortho;
    cam.fieldOfView = s.fov;
    // A width of 0 leaves the camera on the screen; the 256 by 512 case checks a view that is
    // taller than wide.
    if (s.texW) cam.setTargetTexture(&RenderSystem::current().AddTexture("RT", s.texW, s.texH));
    for (Vector3 p : points) {
      const Vector3 screen = cam.WorldToScreenPoint(p);
      // The round trip holds only for points in front. From the first camera, which looks along
      // +Z, the point at z -8 has negative depth and is skipped.
      if (screen.z <= 0.01f) continue;  // behind the camera
      SCOPED_TRACE(testing::Message() << "point " << p.x << "," << p.y << "," << p.z);
      expectNear(cam.ScreenToWorldPoint(screen), p, 1e-3f);
      // The tolerance is wider here because the difference is in pixels, not world units.
      expectNear(cam.ViewportToScreenPoint(cam.WorldToViewportPoint(p)), screen, 1e-2f);
    }
  }
}

TEST_F(CameraTest, ScreenPointsFollowTheLeftHandedYUpConvention) {
  Camera& cam = makeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(cam.pixelWidth(), 1920);
  EXPECT_EQ(cam.pixelHeight(), 1080);
  // A point straight ahead lands at the centre, 1920 / 2 and 1080 / 2, and z carries its depth in
  // world units.
  expectNear(cam.WorldToScreenPoint({0, 0, 10}), {960, 540, 10}, 1e-3f);
  // The top edge of a 60 degree view at depth 10 is tan(30) * 10 up.
  expectNear(cam.WorldToScreenPoint({0, std::tan(0.5236f) * 10, 10}), {960, 1080, 10}, 0.2f);
  // Turned 90 degrees about Y the camera looks along +X, and its right is -Z.
  Camera& side = makeCamera({0, 0, 0}, {0, 90, 0});
  expectNear(side.WorldToScreenPoint({10, 0, 0}), {960, 540, 10}, 1e-3f);
  EXPECT_GT(side.WorldToScreenPoint({10, 0, -1}).x, 960);
  // Orthographic: half the height is the size.
  cam.orthographic = true;
  cam.orthographicSize = 5;
  expectNear(cam.WorldToScreenPoint({0, 5, 3}), {960, 1080, 3}, 1e-3f);
}

TEST_F(CameraTest, RaysStartOnTheNearPlane) {
  Camera& cam = makeCamera({1, 2, 3}, {0, 90, 0});
  const Ray r = cam.ScreenPointToRay({960, 540, 0});
  expectNear(r.origin, {1 + cam.nearClipPlane, 2, 3}, 1e-4f);
  expectNear(r.direction, {1, 0, 0}, 1e-4f);
  const Ray corner = cam.ScreenPointToRay({0, 0, 0});
  // A ray through a pixel must cover that same pixel at any depth, so a point 50 units along the
  // corner ray projects back to 0,0.
  const Vector3 back = cam.WorldToScreenPoint(corner.GetPoint(50));
  EXPECT_NEAR(back.x, 0, 1e-2f);
  EXPECT_NEAR(back.y, 0, 1e-2f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOne) {
  Camera& other = makeCamera({}, {});
  Camera& a = makeCamera({}, {});
  Camera& b = makeCamera({}, {});
  a.gameObject().setTag("MainCamera");
  b.gameObject().setTag("MainCamera");
  // The first camera created has no tag, so it is passed over although it is older than both
  // tagged ones.
  EXPECT_EQ(Camera::main(), &a);
  a.setEnabled(false);
  EXPECT_EQ(Camera::main(), &b);
  b.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // A disabled component and an inactive object both drop out of the list, which leaves the
  // untagged camera.
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&other});
}

TEST_F(CameraTest, ScreenSizeComesFromTheSettings) {
  auto& settings = ProjectSettings::current().settings;
  settings.insert_or_assign("screen.width", std::string("1280"));
  settings.insert_or_assign("screen.height", std::string("720"));
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  settings.insert_or_assign("screen.width", std::string("0"));  // nonsense falls back to the default
  EXPECT_EQ(Screen::width(), 1920);
  settings.erase("screen.width");
  settings.erase("screen.height");
  Screen::SetResolution(800, 600);
  // With both keys erased, the size set at run time decides the aspect: 800 / 600, about 1.33.
  EXPECT_EQ(makeCamera({}, {}).aspect(), 800.0f / 600.0f);
}

}  // namespace
