// Loose objects let go: the rigid body they get back, and the windows in which
// they ignore the player or the robots.
#include "interaction/ObjectTypeScript.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using game::ObjectTypeScript;

class ObjectTypeScriptTest : public testsupport::GameTest {
 protected:
  void TearDown() override { Time::setTimeScale(1); }

  // A loose object on layer 16 with a child, optionally created with a rigid body.
  ObjectTypeScript& Loose(float mass) {
    GameObject& go = engine.CreateObject("Crate");
    go.setLayer(16);
    go.setTag("ObjectTag");
    GameObject& child = engine.CreateObject("Lid", &go.transform());
    child.setLayer(16);
    go.AddComponent<BoxCollider>()->setEnabled(false);
    if (mass > 0) go.AddComponent<Rigidbody>()->setMass(mass);
    return *go.AddComponent<ObjectTypeScript>();
  }
  static int Layer(ObjectTypeScript& o, const char* child) {
    return o.transform().Find(child)->gameObject().layer();
  }

  Engine engine;
};

TEST_F(ObjectTypeScriptTest, ARestoredRigidBodyFallsWithItsRecordedMass) {
  struct Case {
    float massAtCreation;
    bool upForce;
    float mass;
    float upSpeed;
  } cases[] = {{0, false, 10, 0}, {0, true, 10, 1}, {3, true, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.massAtCreation);
    ObjectTypeScript& o = Loose(c.massAtCreation);
    EXPECT_EQ(o.isNonRigidBody, c.massAtCreation == 0);
    o.updateTimer = 0.7f;
    Rigidbody* rb = o.RestoreRigidBody(c.upForce);
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb, o.GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(rb->mass(), c.mass);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(rb->useGravity());
    EXPECT_EQ(static_cast<int>(rb->collisionDetectionMode()),
              static_cast<int>(game::GameDataScript::activeCollisionType));
    EXPECT_NEAR(rb->velocity().y, c.upSpeed, 1e-4f) << "a push of one unit per unit of mass";
    EXPECT_TRUE(o.GetComponent<Collider>()->enabled());
    EXPECT_EQ(o.updateTimer, 0);
  }
}

TEST_F(ObjectTypeScriptTest, IgnoringThePlayerLastsRealSecondsAndRestoresLayerAndTag) {
  ObjectTypeScript& o = Loose(0);
  Time::setTimeScale(0.25f);
  o.IgnorePlayerLayer(1.5f);
  o.gameObject().setTag("Untagged");
  EXPECT_EQ(o.gameObject().layer(), game::layer::IgnorePlayer);
  EXPECT_EQ(Layer(o, "Lid"), game::layer::IgnorePlayer) << "descendants too";
  engine.RunFrames(84);  // 1.4 s of real frames
  EXPECT_EQ(o.gameObject().layer(), game::layer::IgnorePlayer);
  engine.RunFrames(12);
  EXPECT_EQ(o.gameObject().layer(), 16);
  EXPECT_EQ(Layer(o, "Lid"), 16);
  EXPECT_EQ(o.gameObject().tag(), "ObjectTag");
  EXPECT_EQ(o.updateTimer, 2) << "the rest check comes next frame";
}

TEST_F(ObjectTypeScriptTest, IgnoringTheRobotsMovesOnlyTheObjectItself) {
  ObjectTypeScript& o = Loose(2);
  o.IgnoreAILayer(1);
  EXPECT_EQ(o.gameObject().layer(), game::layer::IgnoreRobots);
  EXPECT_EQ(Layer(o, "Lid"), 16);
  engine.RunFrames(61);
  EXPECT_EQ(o.gameObject().layer(), 16);
}

}  // namespace

namespace {

using namespace platform;
using game::ObjectTypeScript;

// A limb dropped from a body ignores the player while it falls; 3 s of game
// time later a body still moving is stopped and the window ends.
TEST(ObjectTypeScriptDropTest, IgnoringThePlayerUntilStoppedLastsThreeGameSeconds) {
  Engine engine;
  GameObject& go = engine.CreateObject("Limb");
  go.setLayer(16);
  go.setTag("ObjectTag");
  GameObject& child = engine.CreateObject("Mesh", &go.transform());
  child.setLayer(16);
  go.AddComponent<BoxCollider>();
  auto* rb = go.AddComponent<Rigidbody>();
  rb->setUseGravity(false);
  auto* info = go.AddComponent<ObjectTypeScript>();
  info->IgnorePlayerLayerUntilKinematic();
  EXPECT_TRUE(info->ignoreLayerUntilKinematic);
  EXPECT_EQ(go.layer(), game::layer::IgnorePlayer);
  EXPECT_EQ(child.layer(), game::layer::IgnorePlayer);
  Time::setTimeScale(0.5f);
  engine.RunSeconds(5.9f);  // 2.95 s of game time
  EXPECT_FALSE(rb->isKinematic());
  engine.RunSeconds(0.2f);
  EXPECT_TRUE(rb->isKinematic()) << "stopped where it lies";
  EXPECT_EQ(go.layer(), 16);
  EXPECT_EQ(child.layer(), 16);
  EXPECT_FALSE(info->ignoreLayerUntilKinematic);
  Time::setTimeScale(1);
}

}  // namespace
