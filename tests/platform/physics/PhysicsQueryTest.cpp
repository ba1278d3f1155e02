// Scene queries: nearest and all hits, sphere casts, overlaps, masks, triggers,
// and casts that start inside a collider.
#include "PhysicsFixture.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "support/ScratchFolder.h"

namespace platform::testing {
namespace {

using PhysicsQueryTest = PhysicsTest;

// Checks what scene queries report, using boxes, spheres, capsules and hulls placed on the axes so
// that each expected distance is simple arithmetic. Casts leave out a collider they start inside,
// while overlap checks count it. Most tests query straight after building the scene, with no frame
// in between; those that move a transform run a frame before asking again. Names and distances
// together show which collider answered and which face was hit.
TEST_F(PhysicsQueryTest, RaycastFindsTheNearestAndIgnoresTheColliderItStartsIn) {
  Box("Shooter", {0, 0, 0}, {2, 2, 2});
  Box("Near", {5, 0, 0}, {1, 1, 1});
  Box("Far", {10, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  // The ray starts at the centre of Shooter, which is therefore left out. Near is centred at 5
  // with half width 0.5, so its face is met at 4.5 with the normal pointing back along the ray.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_EQ(hit.transform(), &hit.collider->transform());
  // A reach of 4.0 ends before the face at 4.5.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right(), 4.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::left(), hit));  // only the shooter lies that way

  auto all = Physics::RaycastAll({0, 0, 0}, Vector3::right());
  // Hits are expected nearest first and again without Shooter. Far is met at 10 - 0.5 = 9.5, since
  // the ray does not stop at Near.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->gameObject().name(), "Near");
  EXPECT_EQ(all[1].collider->gameObject().name(), "Far");
  EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, LayerMasksMatrixAndTriggersFilterHits) {
  // Three boxes stand in line on the ray: IgnoreRaycast is met at 0.9, Trigger at 1.5 and OnLayer8
  // at 2.5. The nearest one that passes the filters wins, so the name returned tells which were
  // skipped.
  Box("OnLayer8", {3, 0, 0}, {1, 1, 1}, 8);
  BoxCollider& trig = Box("Trigger", {2, 0, 0}, {1, 1, 1});
  trig.setIsTrigger(true);
  Box("IgnoreRaycast", {1, 0, 0}, {0.2f, 1, 1}, 2);
  // A null expected name means no hit. The second row shows that the default mask leaves out layer
  // 2, as Trigger at 1.5 is returned and not the box at 0.9. In the fourth row the trigger is
  // allowed by type but sits on layer 0, which the mask 1 << 8 excludes.
  struct Case {
    int mask;
    QueryTriggerInteraction q;
    const char* expected;
  } cases[] = {
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "OnLayer8"},
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, "Trigger"},
      {Physics::AllLayers, QueryTriggerInteraction::Ignore, "IgnoreRaycast"},
      {1 << 8, QueryTriggerInteraction::Collide, "OnLayer8"},
      {1 << 5, QueryTriggerInteraction::Collide, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool any = Physics::Raycast({0, 0, 0}, Vector3::right(), hit, 100, c.mask, c.q);
    if (!c.expected) {
      EXPECT_FALSE(any) << c.mask;
      continue;
    }
    ASSERT_TRUE(any) << c.mask;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected) << c.mask;
  }
  // Changed only after the loop, because the first row needs the global setting to skip triggers.
  // With it on, a call without a mask or trigger argument stops at Trigger.
  Physics::setQueriesHitTriggers(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Trigger");
}

TEST_F(PhysicsQueryTest, SphereCastDistanceIsHowFarTheCentreTravelled) {
  Floor();
  RaycastHit hit;
  // The centre travels from y = 5 to 0.5, where the sphere touches the floor, so the distance is
  // 4.5 while the contact point lies at y = 0.
  ASSERT_TRUE(Physics::SphereCast({0, 5, 0}, 0.5f, Vector3::down(), hit));
  EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 0.01f);
  // After 4.0 the underside is still 0.5 above the floor.
  EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, 0.5f, Vector3::down(), hit, 4.0f));
  // Overlapping the floor at the start: the floor is not reported.
  EXPECT_FALSE(Physics::SphereCast({0, 0.3f, 0}, 0.5f, Vector3::down(), hit));
  Box("Post", {0, 1, 6}, {1, 2, 1});
  // The sphere moves level at y = 1, its underside 0.4 above the floor's top, and meets the post's
  // face at z = 5.5. The centre stops a radius earlier: 5.5 - 0.6 = 4.9.
  auto all = Physics::SphereCastAll({0, 1, 0}, 0.6f, Vector3::forward(), 20);
  ASSERT_EQ(all.size(), 1u);  // the floor is overlapped from the start
  EXPECT_NEAR(all[0].distance, 4.9f, 0.01f);
}

TEST_F(PhysicsQueryTest, OverlapAndCheckSphereAndLinecast) {
  Box("A", {0, 0, 0}, {1, 1, 1});
  Sphere("B", {2, 0, 0}, 0.5f);
  Box("C", {10, 0, 0}, {1, 1, 1}, 9);
  // The sphere spans x from 0.2 to 1.8, reaching A, which ends at 0.5, and B, which starts at 1.5.
  // The checks below also depend on A being returned before B.
  auto found = Physics::OverlapSphere({1, 0, 0}, 0.8f);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->gameObject().name(), "A");
  EXPECT_EQ(found[1]->gameObject().name(), "B");
  EXPECT_TRUE(Physics::CheckSphere({10, 0, 0}, 0.1f));  // deep inside
  // Same place as above, but the mask admits layer 0 only and C is on layer 9.
  EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 0.1f, 1 << 0));
  EXPECT_FALSE(Physics::CheckSphere({5, 0, 0}, 1.0f));
  RaycastHit hit;
  EXPECT_TRUE(Physics::Linecast({5, 0, 0}, {12, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // The segment ends at x = 9, short of C's face at 9.5.
  EXPECT_FALSE(Physics::Linecast({5, 0, 0}, {9, 0, 0}));
}

TEST_F(PhysicsQueryTest, SizeChangesAndMovesAreSeenByTheNextQuery) {
  BoxCollider& box = Box("Box", {5, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // The new size counts without a frame in between: half width 1.5 brings the face to 5 - 1.5 =
  // 3.5.
  box.setSize({3, 1, 1});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  box.transform().setPosition({8, 0, 0});
  engine.Frame();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  box.gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right()));
}

// Only changed transforms are read again: a move of a parent, of a link between
// a body and its collider, or a layer change must still count as a change.
TEST_F(PhysicsQueryTest, MovesOfParentsLinksAndLayersAreSeenByTheNextQuery) {
  GameObject& rack = Object("Rack", {5, 0, 0});
  BoxCollider& shelf = Box("Shelf", {5, 0, 0}, {1, 1, 1});
  // Parenting keeps the world position: the shelf stays at x = 5, as the 4.5 below confirms, and
  // so has no offset from the rack.
  shelf.transform().SetParent(&rack.transform());
  GameObject& robot = Object("Robot", {0, 0, 5});
  robot.AddComponent<Rigidbody>()->setIsKinematic(true);
  // Arm has neither body nor collider; it is only a link between Robot's body and Hand's collider.
  GameObject& arm = Object("Arm", {0, 0, 5});
  arm.transform().SetParent(&robot.transform());
  Box("Hand", {0, 0, 5}, {1, 1, 1}).transform().SetParent(&arm.transform());
  engine.Frame();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

  for (int frame = 0; frame < 2; ++frame) {  // the same answers when nothing moves
    engine.Frame();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  }
  // Neither collider's own transform is written here. The rack takes the shelf to x = 7, and the
  // arm's offset of 2 from the robot at z = 5 takes the hand to z = 7, so both faces are met at
  // 6.5.
  rack.transform().setLocalPosition({7, 0, 0});
  arm.transform().setLocalPosition({0, 0, 2});
  engine.Frame();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

  shelf.gameObject().setLayer(2);  // Ignore Raycast
  engine.Frame();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit, 20.0f, Physics::DefaultRaycastLayers));
}

TEST_F(PhysicsQueryTest, CapsuleAndConvexShapesAreHit) {
  GameObject& pillar = Object("Pillar", {0, 0, 5});
  auto* cap = pillar.AddComponent<CapsuleCollider>();
  cap->setRadius(0.5f);
  cap->setHeight(4);
  GameObject& rock = Object("Rock", {0, 0, -5});
  auto* mesh = rock.AddComponent<MeshCollider>();
  mesh->setPoints({{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}});
  RaycastHit hit;
  // At height 4 and radius 0.5 the straight part ends at y = 1.5, so this ray meets the rounded
  // cap. The surface there is about 0.49 from the axis, giving 4.51, within the tolerance of 4.5.
  ASSERT_TRUE(Physics::Raycast({0, 1.6f, 0}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::back(), hit));
  EXPECT_EQ(hit.collider.get(), mesh);
  // The points are the corners of a cube with side 2, so its near face is at z = -4.
  EXPECT_NEAR(hit.distance, 4.0f, 0.05f);
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, Vector3::back(), hit));  // from inside the hull
}

// Hull points may come from a file under physics/ in the assets; a file that
// is missing or not JSON is reported by name.
TEST_F(PhysicsQueryTest, AMeshFileGivesTheHullAndABadFileIsReportedByName) {
  testsupport::ScratchFolder assets("hc-mesh");
  std::filesystem::create_directories(assets / "physics");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // setMesh reads it.
  std::ofstream(assets / "physics" / "Rock.json")
      << R"({"points": [[-1, -1, -1], [1, -1, -1], [-1, 1, -1], [1, 1, -1], [-1, -1, 1], [1, -1, 1], [-1, 1, 1], [1, 1, 1]]})";
  std::ofstream(assets / "physics" / "Broken.json") << "{\"points\": [";
  testsupport::ScopedAssetsPath path(assets.path().string());
  auto* rock = Object("Rock", {0, 0, -5}).AddComponent<MeshCollider>();
  // The bare name is enough: the physics folder and the .json ending are added in the lookup.
  ASSERT_TRUE(rock->setMesh("Rock"));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::back(), hit));
  EXPECT_EQ(hit.collider.get(), rock);
  EXPECT_NEAR(hit.distance, 4.0f, 0.05f);

  auto* broken = Object("Broken", {0, 0, 5}).AddComponent<MeshCollider>();
  EXPECT_FALSE(broken->setMesh("Broken"));
  EXPECT_TRUE(Log::Contains("MeshCollider: " + (assets / "physics" / "Broken.json").string() + ": not valid JSON"));
  EXPECT_FALSE(broken->setMesh("Missing"));
  EXPECT_TRUE(Log::Contains("Missing.json: cannot open the file"));
}

}  // namespace
}  // namespace platform::testing
