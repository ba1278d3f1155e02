// The capsule character mover: ramps, walls, steep slopes, steps, grounding,
// velocity, the height clamp, direct position writes and visibility to casts.
#include <cmath>
#include "PhysicsFixture.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterMover.h"

namespace platform::testing {
namespace {

class CharacterMoverTest : public PhysicsTest {
 protected:
  CharacterMover& Mover(Vector3 feet) {
    GameObject& go = Object("Player", feet, 8);
    auto* m = go.AddComponent<CharacterMover>();
    m->setCenter({0, 1, 0});
    m->setRadius(0.4f);
    m->setHeight(2);
    return *m;
  }
  // Walks along `dir` at 3 m/s with gravity for the given frames.
  void Walk(CharacterMover& m, Vector3 dir, int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.Frame();
      m.Move((dir * 3.0f + Vector3{0, -5, 0}) * Time::deltaTime());
    }
  }
};

TEST_F(CharacterMoverTest, WalksUpAThirtyDegreeRampAndStaysGrounded) {
  Floor();
  Ramp(30);
  CharacterMover& m = Mover({0, 0, -2});
  Walk(m, Vector3::forward(), 120);  // 6 m of walking
  Vector3 p = m.transform().position();
  EXPECT_GT(p.z, 2.5f);
  EXPECT_NEAR(p.y, std::tan(30 * 3.14159265f / 180) * p.z, 0.25f);
  EXPECT_TRUE(m.isGrounded());
  EXPECT_GT(m.velocity().z, 1.5f);
}

TEST_F(CharacterMoverTest, StopsAtTheFootOfAFiftyDegreeSlope) {
  Floor();
  Ramp(50);
  CharacterMover& m = Mover({0, 0, -2});
  Walk(m, Vector3::forward(), 120);
  Vector3 p = m.transform().position();
  EXPECT_LT(p.y, 0.35f);
  EXPECT_LT(p.z, 0.3f);
  EXPECT_TRUE(m.isGrounded());
}

TEST_F(CharacterMoverTest, SlidesAlongAWall) {
  Floor();
  Box("Wall", {3, 2, 0}, {1, 4, 40});
  CharacterMover& m = Mover({0, 0, 0});
  Walk(m, Vector3{1, 0, 1}.normalized(), 60);
  Vector3 p = m.transform().position();
  EXPECT_LT(p.x, 2.5f - 0.4f + 1e-3f);
  EXPECT_GT(p.x, 2.0f);
  EXPECT_GT(p.z, 1.8f);  // kept moving along the wall
  EXPECT_TRUE(m.collisionFlags() & CollidedSides);
}

TEST_F(CharacterMoverTest, ClimbsAStepUpToTheStepOffsetOnly) {
  Floor();
  Box("LowStep", {0, 0.1f, 3}, {4, 0.2f, 2});
  Box("HighStep", {6, 0.35f, 3}, {4, 0.7f, 2});
  CharacterMover& low = Mover({0, 0, 0});
  Walk(low, Vector3::forward(), 60);
  EXPECT_NEAR(low.transform().position().y, 0.2f + 0.08f, 0.05f);  // on the step, above its skin
  EXPECT_GT(low.transform().position().z, 2.5f);
  CharacterMover& high = Mover({6, 0, 0});
  Walk(high, Vector3::forward(), 60);
  EXPECT_LT(high.transform().position().y, 0.15f);
  EXPECT_LT(high.transform().position().z, 2.0f);
}

TEST_F(CharacterMoverTest, GroundingHeightClampDirectWritesAndCasts) {
  Floor();
  CharacterMover& m = Mover({0, 3, 0});
  m.Move({0, -0.1f, 0});
  EXPECT_FALSE(m.isGrounded());
  m.setHeight(0.2f);
  EXPECT_FLOAT_EQ(m.height(), 0.2f);  // reads back as set; the shape is a sphere of the radius
  m.setHeight(2);
  m.transform().setPosition({5, 0.5f, 5});  // a direct write sticks
  m.Move({0, -1, 0});
  EXPECT_NEAR(m.transform().position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(m.transform().position().y, 0.08f, 0.03f);  // resting on its skin
  EXPECT_TRUE(m.isGrounded());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 1, -5}, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider.get(), &m);
  m.setDetectCollisions(false);
  EXPECT_FALSE(Physics::Raycast({5, 1, -5}, Vector3::forward(), hit));
}

// The player's posture shapes: each taken from standing on the floor keeps the feet
// on the floor under gravity moves: the low ones are spheres of the radius around
// the centre, which neither reach below the feet nor push the body up. The side
// jump shape only travels forward and stays at its height.
TEST_F(CharacterMoverTest, PostureShapesKeepTheFeetOnTheFloor) {
  struct Case {
    const char* posture;
    Vector3 center;
    float height, skin;
    float top;  // where a ray from above meets the shape, above the feet
  };
  const float r = 0.3f;
  const Case cases[] = {
      {"standing", {0, 1, 0}, 1.4f, 0.3f, 1.7f},
      {"crouching", {0, 0.64f, 0.15f}, 0.7f, 0.3f, 0.99f},
      {"carrying", {0, 1.7f, 0}, 2.85f, 0.3f, 3.125f},
      {"prone, aiming", {0, 0.3f, -0.1f}, 0.3f, 0.15f, 0.3f + r},
      {"prone, not aiming", {0, 0.3f, 0.7f}, 0.3f, 0.15f, 0.3f + r},
      {"side jump", {0, 1.3f, 0}, 0.1f, 0.03f, 1.3f + r},
  };
  Floor();
  float x = -15;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.posture);
    x += 5;
    CharacterMover& m = Mover({x, 0, 0});
    m.setRadius(r);
    m.setCenter({0, 1, 0});
    m.setHeight(1.4f);
    m.setSkinWidth(0.3f);
    for (int i = 0; i < 20; ++i) m.Move({0, -0.05f, 0});
    ASSERT_NEAR(m.transform().position().y, 0, 0.01f);  // standing: the skin holds the capsule 0.3 up

    m.setCenter(c.center);
    m.setHeight(c.height);
    m.setSkinWidth(c.skin);
    EXPECT_FLOAT_EQ(m.height(), c.height);
    const bool sideJump = c.height < 0.2f;
    for (int i = 0; i < 30; ++i) {
      engine.Frame();
      m.Move(sideJump ? Vector3::forward() * 2.5f * Time::deltaTime() : Vector3{0, -1, 0} * Time::deltaTime());
    }
    Vector3 p = m.transform().position();
    EXPECT_GE(p.y, -1e-3f) << "below the feet";
    EXPECT_LT(p.y, 0.02f) << "lifted";
    if (sideJump) {
      EXPECT_GT(p.z, 1.0f);
    } else {
      EXPECT_TRUE(m.isGrounded());  // resting on its skin still touches
    }
    RaycastHit hit;
    Vector3 above{p.x, 5, p.z + c.center.z};
    ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit, 10, 1 << 8));
    EXPECT_NEAR(hit.point.y, p.y + c.top, 0.01f);
  }
}

TEST_F(CharacterMoverTest, TriggersSeeTheCapsule) {
  Floor();
  BoxCollider& zone = Box("Zone", {0, 1, 4}, {2, 2, 2});
  zone.setIsTrigger(true);
  EventRecorder& rec = Record(zone.gameObject());
  CharacterMover& m = Mover({0, 0, 0});
  Walk(m, Vector3::forward(), 60);
  EXPECT_EQ(rec.count("TriggerEnter", "Player"), 1);
}

}  // namespace
}  // namespace platform::testing
