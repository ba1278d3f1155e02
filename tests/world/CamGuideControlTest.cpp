// The camera guide: the low-roof test and what it does to the view, and the
// order of its rules (torso, scope, info display, head room).
#include "world/camera/CamGuideControl.h"

#include <gtest/gtest.h>

#include "platform/data/SceneData.h"
#include "world/CameraFixture.h"

namespace {

using namespace platform;
using namespace game;

class CamGuideControlTest : public testing_world::CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // These tests run without a day and night cycle, which the guide's rules do not need.
    hub = loadHub(false);
    ASSERT_NE(hub, nullptr);
    // The scene loads this component disabled; the tests set its driving and scope flags by hand.
    controls = find("Player")->GetComponent<ZK_PlayerControls>();
  }
  // A thin roof whose underside the guide's cast reaches after `distance`.
  void roofAt(float distance) {
    // The sum starts from a fixed 1.5, not from where the guide stands: the first test moves the
    // guide to 0.2 and expects the same answers. A distance of 1.4 puts the underside at y 3.
    const float underside = 1.5f + 0.1f + distance;
    const std::string text = R"({"objects": [{"name": "Roof", "layer": 10, "position": [0, )" +
                             std::to_string(underside + 0.05f) +
                             R"(, 0], "components": [{"type": "BoxCollider", "size": [4, 0.1, 4]}]}]})";
    LoadResult r = LoadSceneText(text, "roof");
    ASSERT_TRUE(r.ok) << r.error;
    // One frame passes before a cast looks for the new roof.
    engine->Frame();
  }
  CameraPPManager* hub = nullptr;
  ZK_PlayerControls* controls = nullptr;
};

TEST_F(CamGuideControlTest, ALowRoofWidensTheViewAndLowersTheGuide) {
  struct Case {
    float distance;
    bool low;
    float fov;
    Vector3 target;
  } cases[] = {{1.4f, true, 60, {0, -0.5f, 0}}, {1.6f, false, 40, {0, 0, 0}}};
  // The rows lie on either side of the limit: 1.4 counts as low, 1.6 does not.
  for (const Case& c : cases) {
    roofAt(c.distance);
    guide().raycastHeadRoom = true;
    // A height that is the target of neither row, so the guide has to move in both, down to -0.5
    // or back to 0.
    guide().transform().setLocalPosition({0, 0.2f, 0});
    EXPECT_EQ(guide().RaycastCheckHeadRoomTooLow(), c.low) << c.distance;
    // The guide glides to its target, so it gets 200 frames to come within the 0.001 tolerance.
    for (int i = 0; i < 200; ++i) engine->Frame();
    EXPECT_FLOAT_EQ(hub->fovLerp, c.fov) << c.distance;
    EXPECT_NEAR(Vector3::Distance(guide().transform().localPosition(), c.target), 0, 1e-3f) << c.distance;
    // The old roof must be gone before the next one is added, or the lower one would still be hit.
    Destroy(*find("Roof"));
    engine->Frame();
  }
}

TEST_F(CamGuideControlTest, DrivingNeverFindsALowRoof) {
  roofAt(0.5f);
  // Checked first without driving, so the false below is known to come from the driving flag and
  // not from a roof that was missed.
  EXPECT_TRUE(guide().RaycastCheckHeadRoomTooLow());
  controls->isDriving = true;
  EXPECT_FALSE(guide().RaycastCheckHeadRoomTooLow());
}

TEST_F(CamGuideControlTest, TheTorsoWinsOverTheScopeAndTheScopeOverHeadRoom) {
  roofAt(0.5f);
  CamGuideControl& g = guide();
  g.raycastHeadRoom = true;
  // Scope: at once, no damping, and the head room is not looked at.
  controls->isScope = true;
  // Set to the normal view on purpose: under this low roof the head room rule would raise it, so
  // an unchanged 40 shows the rule was skipped.
  hub->fovLerp = 40;
  engine->Frame();
  // Exact equality after a single frame leaves no room for a glide.
  EXPECT_EQ(g.transform().localPosition(), Vector3(0, -0.28f, 0));
  EXPECT_FLOAT_EQ(hub->fovLerp, 40);
  // Following the torso: the scope no longer moves the guide.
  g.followTorso = true;
  find("Player/Torso")->transform().setPosition({2, 0.3f, 1});
  engine->Frame();
  // The guide is held 0.5 below the torso in world space, here at y -0.2, although the scope flag
  // is still on.
  EXPECT_NEAR(Vector3::Distance(g.transform().position(), {2, 0.3f - 0.5f, 1}), 0, 1e-4f);
  g.followTorso = false;
  controls->isScope = false;
  engine->Frame();
  EXPECT_FLOAT_EQ(hub->fovLerp, 60) << "out of the scope the head room counts again";
}

TEST_F(CamGuideControlTest, UprightDampedHeightAndTheTorsoGlide) {
  CamGuideControl& g = guide();
  g.keepUpright = g.heightDamping = true;
  Transform& player = find("Player")->transform();
  // The body is both tilted and turned, to show that keepUpright drops the tilt of 20 degrees but
  // keeps the heading of 45.
  player.setRotation(Quaternion::Euler(20, 45, 0));
  player.setPosition({0, 2, 0});
  engine->Frame();
  EXPECT_NEAR(g.transform().eulerAngles().x, 0, 1e-3f);
  EXPECT_NEAR(g.transform().eulerAngles().y, 45, 1e-3f);
  // After one frame the guide must be somewhere between the old height and the new one; the 120
  // frames further down let it arrive.
  EXPECT_LT(g.transform().position().y, 2) << "the height follows the body with damping";
  EXPECT_GT(g.transform().position().y, 0);
  for (int i = 0; i < 120; ++i) engine->Frame();
  EXPECT_NEAR(g.transform().position().y, 2, 1e-3f);

  // Loads the damped height with that of the old position, so the guide starts from 5 and sinks
  // from there instead of jumping to the body's height.
  g.SmoothMoveFrom({1, 5, 0});
  EXPECT_FLOAT_EQ(g.yPosDammped, 5);
  engine->Frame();
  EXPECT_GT(g.transform().position().y, 4) << "the view glides from the old torso";
  // A torso resting at the guide's height: grounded.
  find("Player/Torso")->transform().setPosition(g.transform().position() + Vector3{0, 0.5f, 0});
  EXPECT_TRUE(g.IsTorsoGrounded());
  // The controls have to give the same answer as the guide.
  EXPECT_TRUE(controls->IsTorsoGrounded());
}

}  // namespace
