// Joints: measured force under load, limits that hold, and the connected pair's
// collision switch.
#include "PhysicsFixture.h"
#include "platform/physics/Joint.h"

namespace platform::testing {
namespace {

using JointTest = PhysicsTest;

// Hangs bodies on joints, runs the engine until they settle, and compares force, angle or contacts
// with values worked out by hand. A joint sits on the object of the body it holds; without a
// connected body it is tied to the world. Forces are read after stepping, because they are results
// of the simulation.
TEST_F(JointTest, FixedJointToTheWorldCarriesTheWeightOfItsBody) {
  BoxCollider& weight = Box("Weight", {0, 5, 0}, {0.5f, 0.5f, 0.5f});
  Rigidbody& rb = Body(weight, 10);
  auto* joint = weight.gameObject().AddComponent<FixedJoint>();
  engine.RunSeconds(1);
  EXPECT_NEAR(weight.transform().position().y, 5.0f, 0.01f);
  // At rest the joint carries mass times gravity: 10 * 9.81 = 98.1 N.
  EXPECT_NEAR(joint->currentForce().magnitude(), 10 * 9.81f, 2.0f);
  EXPECT_LT(joint->currentTorque().magnitude(), 1.0f);
  (void)rb;
}

TEST_F(JointTest, ConfigurableSeatJointMeasuresAHardPush) {
  BoxCollider& frame = Box("Frame", {0, 2, 0}, {2, 0.2f, 2});
  Rigidbody& car = Body(frame, 100);
  car.setIsKinematic(true);
  BoxCollider& seat = Box("Seat", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
  Rigidbody& s = Body(seat, 20);
  auto* joint = seat.gameObject().AddComponent<ConfigurableJoint>();
  // With all six axes locked, the seat is held rigidly to the frame.
  joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
  joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = JointMotion::Locked;
  joint->setConnectedBody(&car);
  engine.RunSeconds(0.5f);
  float resting = joint->currentForce().magnitude();
  EXPECT_NEAR(resting, 20 * 9.81f, 5.0f);
  // Applied 0.25 m above the seat's centre, the push also turns it: 20000 * 0.25 = 5000 N m of
  // torque for the joint to resist.
  s.AddForceAtPosition({0, 0, 20000}, seat.transform().position() + Vector3{0, 0.25f, 0});
  engine.setFrameTime(0.02f);
  // One frame and no more, so the reading is taken during the push and not after it has died away.
  engine.Frame();
  EXPECT_GT(joint->currentForce().magnitude(), 1000.0f);
  EXPECT_GT(joint->currentTorque().magnitude(), 50.0f);
}

TEST_F(JointTest, CharacterJointKeepsTheLimbWithinItsSwingLimit) {
  BoxCollider& torso = Box("Torso", {0, 5, 0}, {1, 1, 1});
  Rigidbody& t = Body(torso, 33);
  t.setIsKinematic(true);
  BoxCollider& arm = Box("Arm", {1, 5, 0}, {1, 0.3f, 0.3f});
  Rigidbody& a = Body(arm, 20);
  a.setAngularDrag(10);
  auto* joint = arm.gameObject().AddComponent<CharacterJoint>();
  // Half the arm's length to the left is the world point (0.5, 5, 0), on the torso's right face.
  joint->setAnchor({-0.5f, 0, 0});
  joint->setAxis({1, 0, 0});
  joint->setSwingAxis({0, 0, 1});
  joint->setSwing1Limit(30);
  joint->setSwing2Limit(30);
  joint->setConnectedBody(&t);
  engine.RunSeconds(3);
  // Gravity swings the arm down about z; the joint stops it near 30 degrees.
  Vector3 dir = (arm.transform().position() - Vector3{0.5f, 5, 0}).normalized();
  float angle = Vector3::Angle(dir, Vector3::right());
  EXPECT_GT(angle, 20.0f);
  EXPECT_LT(angle, 36.0f);
  // The swing must happen about the anchor; a drift of over 2 cm would mean the joint has pulled
  // apart.
  EXPECT_NEAR(Vector3::Distance(arm.transform().TransformPoint({-0.5f, 0, 0}), {0.5f, 5, 0}), 0.0f, 0.02f);
}

TEST_F(JointTest, ConnectedPairCollidesOnlyWhenAsked) {
  for (bool collide : {false, true}) {
    BoxCollider& base = Box("Base", {0, 0, 0}, {1, 1, 1});
    Body(base).setIsKinematic(true);
    BoxCollider& lid = Box("Lid", {0, 0.5f, 0}, {1, 1, 1});  // overlaps the base by half
    // Without gravity the lid is not pulled into the base, so the contact comes from their
    // starting overlap.
    Body(lid).setUseGravity(false);
    EventRecorder& rec = Record(lid.gameObject());
    auto* joint = lid.gameObject().AddComponent<ConfigurableJoint>();
    joint->setEnableCollision(collide);
    joint->setConnectedBody(base.gameObject().GetComponent<Rigidbody>());
    engine.RunFrames(6);
    EXPECT_EQ(rec.count("CollisionEnter", "Base") > 0, collide) << collide;
    Destroy(base.gameObject());
    Destroy(lid.gameObject());
    // Lets both objects go before the next pass builds a new pair in the same place.
    engine.Frame();
  }
}

}  // namespace
}  // namespace platform::testing
