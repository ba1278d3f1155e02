// Which colliders the navigation bake takes: static, solid ones under a
// NavStatic marker, each as a box in world space.
#include <gtest/gtest.h>

#include <algorithm>
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavStatic.h"
#include "platform/nav/internal/NavBuild.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

// Builds one marked parent whose children each differ in a single property, then compares the
// boxes collected for the bake with a table. Floor, Lift, Ball and Post must come back; Trigger,
// Crate and Unmarked must not. Each child has its own x, which serves as its identity in the
// result.
TEST(NavStaticTest, TakesStaticSolidCollidersUnderTheMarker) {
  Engine engine;
  GameObject& level = engine.CreateObject("Level");
  level.AddComponent<NavStatic>();
  auto child = [&](const char* name, Vector3 at) -> GameObject& {
    GameObject& go = engine.CreateObject(name, &level.transform());
    go.transform().setPosition(at);
    return go;
  };
  child("Floor", {1, 0, 0}).AddComponent<BoxCollider>()->setSize({4, 1, 2});
  child("Trigger", {2, 0, 0}).AddComponent<BoxCollider>()->setIsTrigger(true);
  GameObject& crate = child("Crate", {3, 0, 0});
  crate.AddComponent<BoxCollider>();
  crate.AddComponent<Rigidbody>();
  GameObject& lift = child("Lift", {4, 0, 0});
  lift.AddComponent<BoxCollider>();
  // A kinematic body still counts as static geometry, unlike the dynamic one on Crate.
  lift.AddComponent<Rigidbody>()->setIsKinematic(true);
  GameObject& ball = child("Ball", {5, 0, 0});
  // Scale must reach the box: radius 0.5 times 2 gives a half extent of 1.
  ball.transform().setLocalScale({2, 2, 2});
  ball.AddComponent<SphereCollider>()->setRadius(0.5f);
  auto* post = child("Post", {6, 0, 0}).AddComponent<CapsuleCollider>();
  post->setRadius(0.25f);
  post->setHeight(3);
  engine.CreateObject("Unmarked").AddComponent<BoxCollider>();

  std::vector<NavBuildBox> boxes = CollectNavigationGeometry();
  // Collection order is not part of the contract, so sorting by x lines the boxes up with the
  // table.
  std::sort(boxes.begin(), boxes.end(), [](auto& a, auto& b) { return a.center.x < b.center.x; });
  struct Expect {
    float x;
    // Half extents: the capsule of radius 0.25 and height 3 becomes {0.25, 1.5, 0.25}.
    Vector3 half;
  } expected[] = {{1, {2, 0.5f, 1}}, {4, {0.5f, 0.5f, 0.5f}}, {5, {1, 1, 1}}, {6, {0.25f, 1.5f, 0.25f}}};
  ASSERT_EQ(boxes.size(), std::size(expected));
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_FLOAT_EQ(boxes[i].center.x, expected[i].x);
    EXPECT_TRUE(Vector3::Equals(boxes[i].halfExtents, expected[i].half)) << expected[i].x;
  }

  // Switching off the parent's marker drops all its children, with no change to the colliders.
  level.GetComponent<NavStatic>()->setEnabled(false);
  EXPECT_TRUE(CollectNavigationGeometry().empty());
}

}  // namespace
}  // namespace platform
