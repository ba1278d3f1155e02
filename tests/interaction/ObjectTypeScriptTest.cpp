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
  // The time scale is global, so it is put back even when a test stops early on a failed
  // assertion; otherwise later tests would run at the wrong speed.
  void TearDown() override { Time::setTimeScale(1); }

  // A loose object on layer 16 with a child, optionally created with a rigid body.
  ObjectTypeScript& Loose(float mass) {
    // A mass of 0 means no rigid body at all. When there is one it is added before
    // ObjectTypeScript, so the script finds it at creation and isNonRigidBody comes out false. The
    // collider starts disabled so that a restore has something to turn on.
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

// Without a body at creation the mass falls back to 10; the object created with 3 keeps 3. The
// upward push scales with the mass, so 10 units on mass 10 and 3 units on mass 3 both give a speed
// of 1.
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
  // At a quarter speed the 84 frames make 1.4 real seconds but only 0.35 of game time, and 96
  // frames make 1.6 real seconds. A window counted in game time would still be open at the second
  // check.
  Time::setTimeScale(0.25f);
  o.IgnorePlayerLayer(1.5f);
  // The tag is changed after the window has opened, so its return to ObjectTag at the end proves
  // that closing the window writes the tag as well as the layer.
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
  rb->setVelocity(Vector3{1, 0, 0});  // still sliding, so the rest check keeps its body
  auto* info = go.AddComponent<ObjectTypeScript>();
  info->IgnorePlayerLayerUntilKinematic();
  EXPECT_TRUE(info->ignoreLayerUntilKinematic);
  EXPECT_EQ(go.layer(), game::layer::IgnorePlayer);
  EXPECT_EQ(child.layer(), game::layer::IgnorePlayer);
  // At half speed, 5.9 real seconds are 2.95 game seconds and the further 0.2 bring the total to
  // 3.05, one reading on each side of the three-second limit.
  Time::setTimeScale(0.5f);
  engine.RunSeconds(5.9f);  // 2.95 s of game time
  EXPECT_FALSE(rb->isKinematic());
  engine.RunSeconds(0.2f);
  EXPECT_TRUE(rb->isKinematic()) << "stopped where it lies";
  EXPECT_EQ(go.layer(), 16);
  EXPECT_EQ(child.layer(), 16);
  EXPECT_FALSE(info->ignoreLayerUntilKinematic);
  // This test has no fixture to reset the global time scale, so it does so itself; the checks
  // above are EXPECT ones, which do not return early and skip this line.
  Time::setTimeScale(1);
}

}  // namespace

namespace {

using namespace platform;
using game::ObjectTypeScript;

class ObjectRestTest : public testsupport::GameTest {
 protected:
  // A loose object past its start hold, moving at `speed` without gravity.
  ObjectTypeScript& Moving(float speed) {
    // The rigid body is in place before ObjectTypeScript is added, so the object counts as one
    // created with a body. Clearing isInitializing holds only until the first frame, which begins
    // the start hold; a test that calls RestCheck after a frame must clear it again.
    GameObject& go = engine.CreateObject("Prop");
    go.setLayer(16);
    go.AddComponent<BoxCollider>();
    auto* rb = go.AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity(Vector3{speed, 0, 0});
    auto* o = go.AddComponent<ObjectTypeScript>();
    o->isInitializing = false;
    return *o;
  }
  Engine engine;
};

TEST_F(ObjectRestTest, TheOnceASecondCheckDropsTheRigidBodyOnlyBelowTheRestSpeed) {
  struct Case {
    float speed;
    bool rests;
  } cases[] = {{0.39f, true}, {0.4f, false}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    ObjectTypeScript& o = Moving(c.speed);
    // The two steps add up: 0.6 is short of a second, 0.6 plus 0.5 is 1.1 and triggers the check,
    // which zeroes the clock whether or not the body goes. The limit is strict, since 0.39 rests
    // and 0.4 does not.
    o.RestCheck(0.6f);
    EXPECT_NE(o.GetComponent<Rigidbody>(), nullptr) << "no check before a whole second";
    o.RestCheck(0.5f);
    EXPECT_EQ(o.updateTimer, 0);
    engine.Frame();  // the destruction is deferred to the frame's end
    EXPECT_EQ(o.GetComponent<Rigidbody>() == nullptr, c.rests);
    EXPECT_EQ(o.GetComponent<Collider>()->enabled(), !c.rests) << "off for a second, so triggers see it anew";
  }
}

TEST_F(ObjectRestTest, ObjectsWithoutABodyAtCreationDummiesAndTheStartHoldNeverRest) {
  ObjectTypeScript& held = Moving(0);
  held.isInitializing = true;
  held.RestCheck(5);
  EXPECT_EQ(held.updateTimer, 0);

  ObjectTypeScript& dummy = Moving(0);
  dummy.objectID = "Dummy";
  dummy.RestCheck(5);
  EXPECT_EQ(dummy.updateTimer, 0);

  GameObject& go = engine.CreateObject("Bare");
  auto* bare = go.AddComponent<ObjectTypeScript>();
  bare->isInitializing = false;
  // With gravity off the restored body hangs at speed zero, slow enough to rest, so only its
  // origin keeps it.
  bare->RestoreRigidBody(false)->setUseGravity(false);
  bare->RestCheck(5);
  engine.Frame();
  EXPECT_NE(go.GetComponent<Rigidbody>(), nullptr) << "made without a body: never checked";
}

TEST_F(ObjectRestTest, TheStartHoldLastsTwoRealSeconds) {
  ObjectTypeScript& o = Moving(0);
  o.isInitializing = true;
  Time::setTimeScale(0.5f);
  // At half speed 1.9 real seconds are 0.95 game seconds, so a hold that ends by 2.1 real seconds
  // cannot be counting game time.
  engine.RunSeconds(1.9f);
  EXPECT_TRUE(o.isInitializing);
  engine.RunSeconds(0.2f);
  EXPECT_FALSE(o.isInitializing);
  Time::setTimeScale(1);
}

TEST_F(ObjectRestTest, InAVehiclesTransporterTheObjectFollowsTheVehiclesKinematicFlag) {
  GameObject& vehicle = engine.CreateObject("VEH_Truck");
  auto* vrb = vehicle.AddComponent<Rigidbody>();
  vrb->setIsKinematic(true);
  GameObject& bed = engine.CreateObject("VehicleObjectTransporter", &vehicle.transform());
  ObjectTypeScript& o = Moving(0);
  o.transform().SetParent(&bed.transform());
  // The object starts out the opposite of what the check has to leave: not kinematic, without
  // gravity and with the ignore flag raised, so each of the three changes is visible.
  o.ignoreLayerUntilKinematic = true;
  o.RestCheck(1);
  engine.Frame();
  auto* rb = o.GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr) << "kept, not put to rest";
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_TRUE(rb->useGravity());
  EXPECT_FALSE(o.ignoreLayerUntilKinematic);
  vrb->setIsKinematic(false);
  o.isInitializing = false;  // the frame above began the start hold
  o.RestCheck(1);
  EXPECT_FALSE(rb->isKinematic());
}

TEST_F(ObjectRestTest, UpsideDownBeyondSixtyDegreesOfRollEitherWay) {
  struct Case {
    float roll;
    bool upsideDown;
  } cases[] = {{0, false}, {60, false}, {61, true}, {180, true}, {299, true}, {300, false}};
  // Roll is read in the range 0 to 360, so 299 is 61 degrees the other way and 300 is 60, which is
  // still upright. The fixed yaw of 30 must not affect the answer.
  ObjectTypeScript& o = Moving(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    o.transform().setEulerAngles(Vector3{0, 30, c.roll});
    EXPECT_EQ(o.IsUpsideDown(), c.upsideDown);
  }
}

TEST_F(ObjectRestTest, CarriedColliderLayersAreRecordedInOrderAndPutBack) {
  ObjectTypeScript& o = Moving(0);
  GameObject& handle = engine.CreateObject("Handle", &o.transform());
  handle.setLayer(16);
  handle.AddComponent<BoxCollider>();
  GameObject& mesh = engine.CreateObject("Mesh", &o.transform());
  mesh.setLayer(3);
  mesh.AddComponent<BoxCollider>()->setEnabled(false);

  // No collider layers have been recorded yet, so this call must leave the object alone instead of
  // moving it to a layer it could not come back from.
  o.ChangeToIgnorePlayerThenToOriginalLayer(1);
  EXPECT_EQ(o.gameObject().layer(), 16) << "nothing recorded, nothing changed";

  o.ChangeAllCollidersLayer(game::layer::PlayerBody);
  ASSERT_EQ(o.collidersTransform.size(), 2u);
  EXPECT_EQ(o.collidersTransform[0].get(), &o.transform());
  EXPECT_EQ(o.collidersTransform[1].get(), &handle.transform());
  EXPECT_EQ(handle.layer(), game::layer::PlayerBody);
  EXPECT_EQ(mesh.layer(), 3) << "a disabled collider is not carried";

  o.ChangeToIgnorePlayerThenToOriginalLayer(0.5f);
  EXPECT_EQ(handle.layer(), game::layer::IgnorePlayer);
  engine.RunSeconds(0.6f);
  EXPECT_EQ(o.gameObject().layer(), 16);
  EXPECT_EQ(handle.layer(), 16);
  EXPECT_TRUE(o.collidersTransform.empty());
  EXPECT_TRUE(o.collidersOrigLayer.empty());
}

TEST_F(ObjectRestTest, AFrozenRotationThawsAfterItsRealSecondsAndRestartsTheRestClock) {
  ObjectTypeScript& o = Moving(0);
  auto* rb = o.GetComponent<Rigidbody>();
  o.FreezeRotation(0.5f);
  EXPECT_EQ(rb->constraints() & RigidbodyConstraints::FreezeRotation, RigidbodyConstraints::FreezeRotation);
  // The clock may have counted again since the thaw, so the check below asks for less than 0.7 and
  // not for zero; a clock left alone would still read 0.7.
  o.updateTimer = 0.7f;
  Time::setTimeScale(0.1f);
  engine.RunSeconds(0.6f);
  EXPECT_EQ(rb->constraints() & RigidbodyConstraints::FreezeRotation, 0);
  EXPECT_LT(o.updateTimer, 0.7f);
  Time::setTimeScale(1);
}

}  // namespace
