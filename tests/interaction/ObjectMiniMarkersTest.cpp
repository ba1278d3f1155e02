// The player's mini markers over loose objects and countdowns over stun
// effects: which objects get one, when they go, and the countdown's text.
#include <gtest/gtest.h>

#include "interaction/ObjectMiniMarkers.h"
#include "interaction/ObjectMiniTimers.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/ZK_PlayerControls.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

// The number is rounded to the nearest second, so 7.4 reads 007 and 4.6 reads 005. The awake face
// shows at 4.6 but not at 5.0, so five seconds exactly still counts as asleep, and at 1000 a
// four-step spinner picked by t replaces the number.
TEST(ObjectMiniTimersText, CountdownAndFaceFollowTheRemainingTime) {
  struct Case {
    float remaining, t;
    const char* text;
  } cases[] = {
      {7.4f, 0.2f, "[007]\n(-_-)"},  {7.4f, 0.6f, "[007]\n(-Z-)"},   {4.6f, 0.6f, "[005]\n(0_0)"},
      {5.0f, 0.2f, "[005]\n(-_-)"},  {0.2f, 1.0f, "[000]\n(0_0)"},   {999.4f, 0.6f, "[999]\n(-Z-)"},
      {1000, 0.1f, "\n[ | ]\n(-_-)"}, {1000, 0.3f, "\n[ / ]\n(-_-)"}, {1000, 0.7f, "\n[---]\n(-Z-)"},
      {1000, 0.9f, "\n[ \\ ]\n(-Z-)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ObjectMiniTimers::TimerText(c.remaining, c.t), c.text) << c.remaining << " at " << c.t;
}

class ObjectMiniMarkersTest : public testsupport::GameTest {
 protected:
  // The sphere's trigger flag and radius are set before the markers component joins it, and one
  // frame runs before each test body, so the tests act on components that have already been
  // through a frame.
  void SetUp() override {
    player = &engine.CreateObject("Player");
    controls = player->AddComponent<ZK_PlayerControls>();
    GameObject& sphereGo = engine.CreateObject("MiniMarkers", &player->transform());
    auto* sphere = sphereGo.AddComponent<SphereCollider>();
    sphere->setIsTrigger(true);
    sphere->setRadius(5);
    markers = sphereGo.AddComponent<ObjectMiniMarkers>();
    engine.Frame();
  }
  Collider& Loose(const char* name, Transform* parent = nullptr) {
    GameObject& go = engine.CreateObject(name, parent);
    // Far from the sphere: only the calls the test makes count.
    if (!parent) go.transform().setPosition({100, 0, 0});
    auto* box = go.AddComponent<BoxCollider>();
    go.AddComponent<ObjectTypeScript>();
    return *box;
  }
  Engine engine;
  GameObject* player = nullptr;
  ZK_PlayerControls* controls = nullptr;
  ObjectMiniMarkers* markers = nullptr;
};

// Four candidates enter and one is kept: RackedGun fails because it has a parent, Passing because
// it was moved to layer 17, and Plain because it carries no ObjectTypeScript.
TEST_F(ObjectMiniMarkersTest, OnlyLooseRootObjectsGetAMarker) {
  Collider& rack = Loose("Rack");
  markers->OnTriggerEnter(rack);
  markers->OnTriggerEnter(Loose("RackedGun", &rack.transform()));
  Collider& passing = Loose("Passing");
  passing.gameObject().setLayer(17);
  markers->OnTriggerEnter(passing);
  GameObject& plain = engine.CreateObject("Plain");
  plain.transform().setPosition({100, 0, 0});
  markers->OnTriggerEnter(*plain.AddComponent<BoxCollider>());
  ASSERT_EQ(markers->markerList.size(), 1u);
  EXPECT_EQ(markers->markerList[0].obj.get(), &rack.gameObject());
  markers->OnTriggerExit(rack);
  EXPECT_TRUE(markers->markerList.empty());
}

TEST_F(ObjectMiniMarkersTest, MarkersGoOnePerFrameAfterTheTimeOutAndANewcomerRestartsIt) {
  for (const char* n : {"A", "B", "C"}) markers->OnTriggerEnter(Loose(n));
  const float frame = engine.frameTime();
  engine.RunSeconds(2.5f);
  // D enters at 2.5 s and the next check falls at 5.4 s, when A, B and C are well past three
  // seconds of their own; all four remain because the clock counts from the latest entry.
  markers->OnTriggerEnter(Loose("D"));
  engine.RunSeconds(2.9f);
  EXPECT_EQ(markers->markerList.size(), 4u) << "the newcomer keeps all four";
  engine.RunSeconds(0.1f + frame);
  // The count is read instead of assumed, because the last run may have removed one marker or
  // more.
  size_t before = markers->markerList.size();
  ASSERT_LT(before, 4u);
  engine.Frame();
  EXPECT_EQ(markers->markerList.size(), before - 1) << "one per frame";
  for (int i = 0; i < 4; ++i) engine.Frame();
  EXPECT_TRUE(markers->markerList.empty());
}

TEST_F(ObjectMiniMarkersTest, EnteringAndLeavingAVehicleClearsTheMarkersOnce) {
  markers->OnTriggerEnter(Loose("A"));
  controls->isDriving = true;
  engine.Frame();
  EXPECT_TRUE(markers->markerList.empty());
  // B enters while the drive is already under way and survives the next frame, so the clearing
  // hangs on isDriving changing, not on its value.
  markers->OnTriggerEnter(Loose("B"));
  engine.Frame();
  EXPECT_EQ(markers->markerList.size(), 1u) << "cleared on the first frame of the drive only";
  controls->isDriving = false;
  engine.Frame();
  EXPECT_TRUE(markers->markerList.empty());
}

}  // namespace
