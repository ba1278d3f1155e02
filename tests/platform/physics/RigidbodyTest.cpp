// Rigid bodies: falling, resting and sleeping, collisions with their relative
// speed, forces in each mode, constraints, kinematic switch and transform writes.
#include <cmath>
#include "PhysicsFixture.h"

namespace platform::testing {
namespace {

using RigidbodyTest = PhysicsTest;

// Drives rigid bodies through falls, hits, pushes and teleports and compares the motion with
// values worked out by hand. A test typically builds colliders, adds bodies, sets gravity or
// velocity, runs the engine, then reads transforms, velocities or recorded calls. Many switch
// gravity off so that only the effect under test moves the body. Tests that loop over cases reuse
// the same spot in one scene, so each pass destroys its objects and runs a frame before the next
// begins.
TEST_F(RigidbodyTest, DroppedBoxComesToRestOnTheFloorAndSleeps) {
  Floor();
  BoxCollider& box = Box("Crate", {0, 3, 0}, {1, 1, 1});
  Rigidbody& rb = Body(box, 5);
  EventRecorder& rec = Record(box.gameObject());
  BoxCollider& restless = Box("Restless", {5, 3, 0}, {1, 1, 1});
  Rigidbody& never = Body(restless, 5);
  // With a threshold of 0 this body stays awake even at rest, in contrast to the otherwise equal
  // crate.
  never.setSleepThreshold(0);
  // In 0.3 s the crate falls about 0.44 m, so it is still in the air and must be awake.
  engine.RunSeconds(0.3f);
  EXPECT_LT(box.transform().position().y, 3.0f);
  EXPECT_FALSE(rb.IsSleeping());
  engine.RunSeconds(5);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_LT(rb.velocity().magnitude(), 0.01f);
  EXPECT_FALSE(never.IsSleeping());
  // Asleep on the floor: the contact lasts, with no new enter and no stay calls.
  EXPECT_EQ(rec.count("CollisionEnter", "Floor"), 1);
  int stays = rec.count("CollisionStay", "Floor");
  engine.RunSeconds(1);
  EXPECT_EQ(rec.count("CollisionStay", "Floor"), stays);
  EXPECT_EQ(rec.count("CollisionEnter", "Floor"), 1);
  EXPECT_EQ(rec.count("CollisionExit"), 0);
  rb.WakeUp();
  EXPECT_FALSE(rb.IsSleeping());
}

TEST_F(RigidbodyTest, BodyHittingAWallReportsItsRelativeSpeedToBothSides) {
  engine.CreateObject("unused");
  Physics::setGravity(Vector3::zero());
  BoxCollider& wall = Box("Wall", {5, 0, 0}, {1, 10, 10});
  SphereCollider& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  Rigidbody& rb = Body(ball, 1);
  EventRecorder& wallRec = Record(wall.gameObject());
  EventRecorder& ballRec = Record(ball.gameObject());
  // The gap between the ball's surface and the wall's face is 4.5 - 0.5 = 4 m, crossed in 0.5 s at
  // 8 m/s. The rest of the second leaves time for stay calls.
  rb.setVelocity({8, 0, 0});
  engine.RunSeconds(1);
  ASSERT_EQ(ballRec.count("CollisionEnter", "Wall"), 1);
  ASSERT_EQ(wallRec.count("CollisionEnter", "Ball"), 1);
  // Refers into the recorder's list, so it is read before the engine runs again and more events
  // are added.
  const Collision& c = ballRec.first("CollisionEnter")->collision;
  EXPECT_NEAR(c.relativeVelocity.magnitude(), 8.0f, 0.2f);
  EXPECT_EQ(c.collider.get(), &wall);
  // The wall has no body, so the ball's side sees null here, while the wall's side sees the ball's
  // body.
  EXPECT_EQ(c.rigidbody.get(), nullptr);
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.x, -1.0f, 0.05f);  // from the wall towards the ball
  EXPECT_NEAR(c.contacts[0].point.x, 4.5f, 0.05f);
  EXPECT_GT(c.impulse.magnitude(), 1.0f);
  const Collision& w = wallRec.first("CollisionEnter")->collision;
  EXPECT_EQ(w.rigidbody.get(), &rb);
  EXPECT_NEAR(w.contacts[0].normal.x, 1.0f, 0.05f);
  EXPECT_GT(ballRec.count("CollisionStay", "Wall"), 0);  // pressed against the wall
  EXPECT_EQ(ballRec.count("CollisionExit"), 0);
  // Moving off at 3 m/s for 0.2 s opens a gap of about 0.6 m, enough to end the contact.
  rb.setVelocity({-3, 0, 0});
  engine.RunSeconds(0.2f);
  EXPECT_EQ(ballRec.count("CollisionExit", "Wall"), 1);
  EXPECT_EQ(wallRec.count("CollisionExit", "Ball"), 1);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
  // Force and Impulse are divided by the mass; Force and Acceleration are multiplied by the step
  // time. The four speeds are therefore 0.1, 0.2, 5 and 10.
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step, mass 2, push 10
  } cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  Physics::setGravity(Vector3::zero());
  for (const Case& k : cases) {
    BoxCollider& box = Box("B", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = Body(box, 2);
    // Makes one frame last exactly one fixed step, so Force and Acceleration act for 0.02 s.
    engine.setFrameTime(0.02f);
    rb.AddForce({10, 0, 0}, k.mode);
    engine.Frame();
    EXPECT_NEAR(rb.velocity().x, k.expectedSpeed, 1e-3f) << static_cast<int>(k.mode);
    Destroy(box.gameObject());
    engine.Frame();
  }
}

TEST_F(RigidbodyTest, PushesAtAPointTurnAndExplosionsFadeWithDistance) {
  Physics::setGravity(Vector3::zero());
  BoxCollider& box = Box("B", {0, 0, 0}, {1, 1, 1});
  Rigidbody& rb = Body(box, 1);
  // The impulse changes the velocity at once, without a frame. Its arm of 0.5 gives a turning
  // impulse of 0.5 about y, and a uniform unit cube of mass 1 has inertia 1/6, so the spin is
  // about 3 rad/s.
  rb.AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-4f);
  EXPECT_GT(std::fabs(rb.angularVelocity().y), 1.0f);  // pushed off centre: it spins about y

  // The push fades linearly with the distance from the blast to the body's centre: with radius 4,
  // a distance of 2 gives 10 x (1 - 2/4) = 5, a distance of 4 gives 0, and at the centre the full
  // 10 remains.
  struct Case {
    Vector3 at;
    float expectedSpeed;
  } cases[] = {{{10, 0, -2}, 5.0f}, {{10, 0, -4}, 0.0f}, {{10, 0, 0}, 10.0f}};
  for (const Case& c : cases) {
    BoxCollider& target = Box("T", c.at, {1, 1, 1});
    Rigidbody& t = Body(target, 1);
    t.AddExplosionForce(10, {10, 0, 0}, 4, 0, ForceMode::VelocityChange);
    EXPECT_NEAR(t.velocity().magnitude(), c.expectedSpeed, 1e-3f) << c.at.z;
    // Direction is checked only for the offset case: a body at the blast's centre has no direction
    // away from it, and one at the edge does not move.
    if (c.expectedSpeed > 0 && c.at.z < 0) {
      EXPECT_LT(t.velocity().z, 0.0f);  // away from the blast
    }
    Destroy(target.gameObject());
    engine.Frame();
  }
}

TEST_F(RigidbodyTest, ConstraintsGravityAndDragApply) {
  BoxCollider& box = Box("B", {0, 10, 0}, {1, 1, 1});
  Rigidbody& rb = Body(box);
  // Freezing y cancels gravity and freezing rotation cancels the torque below, while x stays free
  // and covers 1 m in the second.
  rb.setConstraints(FreezePositionY | FreezeRotation);
  rb.AddTorque({0, 0, 5}, ForceMode::VelocityChange);
  rb.setVelocity({1, 0, 0});
  engine.RunSeconds(1);
  EXPECT_NEAR(box.transform().position().y, 10.0f, 1e-4f);
  EXPECT_NEAR(box.transform().position().x, 1.0f, 0.05f);
  EXPECT_LT(Quaternion::Angle(box.transform().rotation(), Quaternion::identity()), 0.01f);

  BoxCollider& floating = Box("F", {5, 10, 0}, {1, 1, 1});
  Rigidbody& f = Body(floating);
  f.setUseGravity(false);
  // Drag of 5 shrinks the speed roughly as e^(-5t): after 1 s about 0.03 m/s is left of 4, and the
  // body has drifted about 0.8 m.
  f.setDrag(5);
  f.setVelocity({0, 0, 4});
  engine.RunSeconds(1);
  EXPECT_NEAR(floating.transform().position().y, 10.0f, 1e-4f);
  EXPECT_LT(f.velocity().z, 0.1f);
  EXPECT_GT(floating.transform().position().z, 0.3f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
  Floor();
  BoxCollider& pusher = Box("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
  Rigidbody& k = Body(pusher);
  k.setIsKinematic(true);
  BoxCollider& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  Body(crate);
  engine.RunSeconds(0.5f);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f);  // no gravity on kinematic bodies
  for (int i = 0; i < 60; ++i) {
    // The target is taken from the current transform, so the pusher advances by at most 60 x 0.05
    // = 3 m. The first 2 m only close the gap between the two boxes.
    k.MovePosition(pusher.transform().position() + Vector3{0.05f, 0, 0});
    engine.Frame();
  }
  EXPECT_GT(crate.transform().position().x, 0.5f);
  // Now gravity acts on the pusher too, and the floor has to hold it at its resting height.
  k.setIsKinematic(false);
  engine.RunSeconds(1);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
  struct Case {
    CollisionDetectionMode mode;
    bool stopped;
  } cases[] = {{CollisionDetectionMode::Discrete, false}, {CollisionDetectionMode::Continuous, true}};
  Physics::setGravity(Vector3::zero());
  for (const Case& c : cases) {
    BoxCollider& wall = Box("Wall", {3, 0, 0}, {0.1f, 4, 4});
    SphereCollider& ball = Sphere("Ball", {0, 0, 0}, 0.1f);
    Rigidbody& rb = Body(ball);
    rb.setCollisionDetectionMode(c.mode);
    // In discrete mode the ball lands at x = 8 after the first step and never overlaps the wall,
    // which spans 2.95 to 3.05. Continuous mode must catch the crossing within the step.
    rb.setVelocity({400, 0, 0});  // 8 m per step
    engine.RunSeconds(0.1f);
    EXPECT_EQ(ball.transform().position().x < 3, c.stopped) << static_cast<int>(c.mode);
    Destroy(wall.gameObject());
    Destroy(ball.gameObject());
    engine.Frame();
  }
}

TEST_F(RigidbodyTest, WritingTheTransformTeleportsTheBody) {
  Physics::setGravity(Vector3::zero());
  BoxCollider& box = Box("B", {0, 0, 0}, {1, 1, 1});
  Rigidbody& rb = Body(box);
  rb.setVelocity({1, 0, 0});
  engine.RunSeconds(0.5f);
  box.transform().setPosition({20, 5, 0});
  engine.RunSeconds(0.5f);
  // Motion continues from the written position with the old velocity: 20 + 1 x 0.5 = 20.5.
  EXPECT_NEAR(box.transform().position().x, 20.5f, 0.05f);
  EXPECT_NEAR(box.transform().position().y, 5.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ChildCollidersJoinTheBodyAndGoStaticWhenItIsRemoved) {
  Floor();
  GameObject& root = Object("Root", {0, 3, 0});
  GameObject& child = engine.CreateObject("Child", &root.transform());
  child.transform().setLocalPosition({2, 0, 0});
  child.AddComponent<BoxCollider>();
  root.AddComponent<BoxCollider>();
  // Added after both colliders, so the body has to take over those already on its object and on
  // the child; the next check expects this without a frame.
  Rigidbody* rb = root.AddComponent<Rigidbody>();
  EXPECT_EQ(child.GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  engine.RunSeconds(3);
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(child.transform().position().y, 0.5f, 0.05f);  // carried along
  // Removal is checked after a frame. The child's collider must then remain in the scene without a
  // body, which the ray from 5 m above it confirms.
  Destroy(rb);
  engine.Frame();
  EXPECT_EQ(child.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(child.transform().position() + Vector3{0, 5, 0}, Vector3::down(), hit));
  EXPECT_EQ(&hit.collider->gameObject(), &child);
}

TEST_F(RigidbodyTest, LayerMatrixLetsBodiesPassThrough) {
  // Floor is on layer 0, so only Ghost on layer 9 loses contact with it. Solid on layer 8 shows
  // that other pairs still collide.
  ProjectSettings::current().setLayersCollide(0, 9, false);
  Floor();
  BoxCollider& ghost = Box("Ghost", {0, 2, 0}, {1, 1, 1}, 9);
  Body(ghost);
  BoxCollider& solid = Box("Solid", {3, 2, 0}, {1, 1, 1}, 8);
  Body(solid);
  engine.RunSeconds(1.5f);
  // Free fall for 1.5 s covers about 11 m, far past the floor.
  EXPECT_LT(ghost.transform().position().y, -2.0f);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace platform::testing
