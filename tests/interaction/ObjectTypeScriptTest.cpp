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

namespace {

using namespace platform;
using game::ObjectTypeScript;

class ObjectTypeScriptTest : public ::testing::Test {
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

class ObjectWakeWindowTest : public ObjectTypeScriptTest {
 protected:
  // A resting loose object: a collider without rigid body.
  ObjectTypeScript& Resting(const char* name, Vector3 at, Transform* parent = nullptr) {
    GameObject& go = engine.CreateObject(name, parent);
    go.transform().setPosition(at);
    go.AddComponent<BoxCollider>();
    return *go.AddComponent<ObjectTypeScript>();
  }
  // A falling object that opens its wake window as it is let go.
  ObjectTypeScript& Falling(Vector3 at, float window) {
    GameObject& go = engine.CreateObject("Dropped");
    go.transform().setPosition(at);
    go.AddComponent<BoxCollider>()->setSize({3, 0.2f, 0.2f});
    go.AddComponent<Rigidbody>()->setMass(1);
    auto* ot = go.AddComponent<ObjectTypeScript>();
    ot->WakeUpCollidingBodies(window);
    return *ot;
  }
};

TEST_F(ObjectWakeWindowTest, ADroppedObjectWakesTheLooseObjectsItTouchesWhileItsWindowIsOpen) {
  GameObject& shelf = engine.CreateObject("Shelf");
  ObjectTypeScript& loose = Resting("LooseCrate", {-1, 0, 0});
  ObjectTypeScript& racked = Resting("RackedGun", {1, 0, 0}, &shelf.transform());
  ObjectTypeScript& dropped = Falling({0, 0.8f, 0}, 1);
  engine.RunSeconds(0.5f);
  ASSERT_NE(loose.GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(loose.GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(racked.GetComponent<Rigidbody>(), nullptr);  // objects with a parent stay put
  EXPECT_EQ(dropped.objsToWakeUp.size(), 1u);
  engine.RunSeconds(0.6f);
  EXPECT_FALSE(dropped.wakeUpOtherRBody);
  EXPECT_TRUE(dropped.objsToWakeUp.empty());

  // Once the window has closed, touching wakes nothing.
  ObjectTypeScript& late = Resting("LateCrate", {5, 0, 0});
  ObjectTypeScript& second = Falling({5, 0.8f, 0}, 0.01f);
  engine.RunSeconds(0.5f);
  EXPECT_EQ(late.GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(second.wakeUpOtherRBody);
}

TEST_F(ObjectWakeWindowTest, EnableColliderSwitchesOnlyTheObjectsOwnColliders) {
  ObjectTypeScript& o = Resting("Crate", {0, 0, 0});
  o.gameObject().AddComponent<SphereCollider>();
  GameObject& child = engine.CreateObject("Lid", &o.transform());
  auto* childCollider = child.AddComponent<BoxCollider>();
  o.EnableCollider(false);
  for (Collider* c : o.GetComponents<Collider>()) EXPECT_FALSE(c->enabled());
  EXPECT_TRUE(childCollider->enabled());
  o.EnableCollider(true);
  for (Collider* c : o.GetComponents<Collider>()) EXPECT_TRUE(c->enabled());
}

}  // namespace
