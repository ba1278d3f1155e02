// Navigation: baking from boxes, paths with status and corners, sampling,
// carving obstacles at run time, and agents walking, stopping and warping.
#include <gtest/gtest.h>

#include <cmath>
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavStatic.h"
#include "platform/physics/Collider.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavObstacle.h"
#include "support/EngineTest.h"

namespace platform {
namespace {

// Exercises the mesh, its obstacles and its agents against small levels made of box colliders. The
// helpers only place objects: static geometry enters the mesh when NavMesh::Bake runs, so a test
// lays its floor and walls first and bakes afterwards. Carving obstacles then change the baked
// mesh without another bake, and engine frames move the agents over it. Expected distances follow
// from the layout: the floor reaches 10 m from the origin along x and z, and walkable ground keeps
// about half a metre, the agent radius, away from edges and walls.
class NavTest : public testsupport::EngineTest {
 protected:
  Engine engine;

  // The position is the centre of the box, so a floor 1 m thick must sit at y = -0.5 to have its
  // top at 0.
  GameObject& box(const char* name, Vector3 center, Vector3 size) {
    GameObject& go = engine.CreateObject(name);
    go.transform().setPosition(center);
    go.AddComponent<BoxCollider>()->setSize(size);
    go.AddComponent<NavStatic>();
    return go;
  }
  // A 20 x 20 floor with its top at y = 0.
  void floor() { box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
  // A wall along z at x = 0 from edge to edge, with doors at z = 0 and z = 8.
  void wallWithTwoDoors() {
    // Centre and size give the spans along z: -10 to -1, 1 to 7, and 9 to 10. The gaps between
    // them are the two doors, each 2 m wide.
    box("WallA", {0, 1, -5.5f}, {1, 2, 9});
    box("WallB", {0, 1, 4}, {1, 2, 6});
    box("WallC", {0, 1, 9.5f}, {1, 2, 1});
  }
  // A box obstacle filling the door at z = 0, not carving yet.
  NavObstacle& doorBlock() {
    GameObject& go = engine.CreateObject("DoorBlock");
    go.transform().setPosition({0, 1, 0});
    auto* o = go.AddComponent<NavObstacle>();
    // 2.5 m along z overlaps the 2 m door by 0.25 m on each side, so no strip stays open beside
    // it.
    o->size = {1, 2, 2.5f};
    return *o;
  }
  // The object is placed before the component is added, so the agent starts from its intended
  // position.
  NavAgent& agent(Vector3 at) {
    GameObject& go = engine.CreateObject("Agent");
    go.transform().setPosition(at);
    return *go.AddComponent<NavAgent>();
  }
};

TEST_F(NavTest, BakeNeedsWalkableGeometry) {
  EXPECT_FALSE(NavMesh::Bake());
  EXPECT_FALSE(NavMesh::isBaked());
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, path));
  // The failed query still writes the status, so a caller may read it without checking the return
  // value.
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  floor();
  EXPECT_TRUE(NavMesh::Bake());
  EXPECT_TRUE(NavMesh::isBaked());
}

TEST_F(NavTest, BadGeometryIsSkippedOrRefused) {
  Log::Clear();
  // One unusable collider costs only itself: it is logged by name and the floor still bakes.
  box("Broken", {0, 0, 0}, {NAN, 1, 1});
  floor();
  EXPECT_TRUE(NavMesh::Bake());
  EXPECT_TRUE(Log::Contains("Broken"));
  // A level too large to bake is refused as a whole. The mesh from the successful bake above is
  // gone too, so isBaked turns false instead of leaving old data in use.
  box("Huge", {0, -1, 0}, {1e7f, 1, 10});
  EXPECT_FALSE(NavMesh::Bake());
  EXPECT_FALSE(NavMesh::isBaked());
  EXPECT_TRUE(Log::Contains("Navigation bake failed"));
}

TEST_F(NavTest, AbsurdAgentSettingsRefuseTheBake) {
  floor();
  for (const char* setting : {"nav.agentRadius=1e30", "nav.agentRadius=inf", "nav.agentHeight=1e30", "nav.stepHeight=1e30"}) {
    std::string s = setting;
    // Resetting inside the loop leaves one absurd value at a time, so each failure belongs to the
    // setting named in the message.
    ProjectSettings::current().reset();
    // Splits at the equals sign: "nav.agentRadius=inf" stores "inf" under "nav.agentRadius".
    ProjectSettings::current().settings[s.substr(0, s.find('='))] = s.substr(s.find('=') + 1);
    Log::Clear();
    EXPECT_FALSE(NavMesh::Bake()) << setting;
    EXPECT_TRUE(Log::Contains("Navigation bake failed")) << setting;
  }
}

TEST_F(NavTest, PathGoesRoundAWall) {
  floor();
  box("Wall", {0, 1, 0}, {1, 2, 12});
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Start, end and at least one turn between them; a straight line through the wall would have two
  // corners.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -5, 0.01f);
  EXPECT_NEAR(path.corners.back().x, 5, 0.01f);
  bool roundTheEnd = false;
  // The wall spans z = -6 to 6, so a corner that far out lies beside or beyond one of its ends.
  // Either end will do, as both routes are equally long.
  for (const Vector3& c : path.corners) roundTheEnd = roundTheEnd || std::abs(c.z) >= 6.0f;
  EXPECT_TRUE(roundTheEnd);
  // Round the wall's end: at least the two legs to a point beside it.
  EXPECT_GT(path.length(), 2 * std::hypot(5.0f, 6.0f) - 0.1f);
}

TEST_F(NavTest, UnreachableTargetsArePartialOrInvalid) {
  floor();
  // The island starts at x = 28, which leaves an 18 m gap after the floor's edge at x = 10.
  box("Island", {30, -0.5f, 0}, {4, 1, 4});
  ASSERT_TRUE(NavMesh::Bake());
  struct Case {
    Vector3 target;
    NavMeshPathStatus status;
    bool found;
  } cases[] = {
      {{30, 0, 0}, NavMeshPathStatus::PathPartial, true},     // separate island
      {{500, 0, 0}, NavMeshPathStatus::PathInvalid, false},   // nowhere near the mesh
      {{0, 50, 0}, NavMeshPathStatus::PathInvalid, false},    // high above it
  };
  for (const Case& c : cases) {
    NavMeshPath path;
    // A partial path counts as found, so the return value alone does not tell that the target can
    // be reached; the status does.
    EXPECT_EQ(NavMesh::CalculatePath({-5, 0, 0}, c.target, path), c.found) << c.target.x;
    EXPECT_EQ(path.status, c.status) << c.target.x;
    if (c.status == NavMeshPathStatus::PathPartial) {
      // Ends at the floor's edge nearest the island, short of the target.
      ASSERT_FALSE(path.corners.empty());
      // The floor stops at x = 10 and the mesh is drawn in by the agent radius, so the last corner
      // falls between 9 and 10.
      EXPECT_GT(path.corners.back().x, 9.0f);
      EXPECT_LT(path.corners.back().x, 10.0f);
    } else {
      EXPECT_TRUE(path.corners.empty());
    }
  }
}

TEST_F(NavTest, SamplingFindsTheNearestMeshPoint) {
  floor();
  box("Wall", {0, 1, 0}, {1, 2, 12});
  ASSERT_TRUE(NavMesh::Bake());
  // The rows come in hit and miss pairs around the true distance. From {2, 3, 2} the floor is 3 m
  // down, so a reach of 5 hits and 2 misses; from x = 11 the eroded edge at 9.5 is 1.5 m away, so
  // 3 hits and 1 misses.
  struct Case {
    Vector3 point;
    float maxDistance;
    bool hit;
    Vector3 expected;
    float tolerance;
  } cases[] = {
      {{2, 3, 2}, 5, true, {2, 0, 2}, 0.15f},        // straight down onto the floor
      {{2, 3, 2}, 2, false, {}, 0},                  // floor out of reach
      {{11, 0, 3}, 3, true, {9.5f, 0, 3}, 0.3f},     // beside the floor: its eroded edge
      {{11, 0, 3}, 1, false, {}, 0},
      {{0.2f, 0, 3}, 2, true, {1.0f, 0, 3}, 0.3f},   // in the wall: its near side
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance), c.hit) << c.point.x << "," << c.point.y;
    EXPECT_EQ(hit.hit, c.hit);
    // The remaining fields are compared for hits alone; a miss row has no expected position.
    if (!c.hit) continue;
    EXPECT_NEAR(hit.position.x, c.expected.x, c.tolerance);
    EXPECT_NEAR(hit.position.y, c.expected.y, c.tolerance);
    EXPECT_NEAR(hit.position.z, c.expected.z, c.tolerance);
    // The distance is the straight line in three dimensions, height included, not the distance
    // across the ground.
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
  }
  NavMeshHit hit;
  // A negative reach and a NaN coordinate are answered with a miss, although the mesh is there.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, -1));
  EXPECT_FALSE(NavMesh::SamplePosition({NAN, 0, 0}, hit, 5));
}

TEST_F(NavTest, CarvingADoorwayReroutesAndUncarvingRestores) {
  floor();
  wallWithTwoDoors();
  NavObstacle* boxObstacle = &doorBlock();
  GameObject& farBlock = engine.CreateObject("FarBlock");
  // A radius of 1 around z = 8 covers 7 to 9, the full width of the far door.
  farBlock.transform().setPosition({0, 0, 8});
  auto* capsule = farBlock.AddComponent<NavObstacle>();
  capsule->shape = NavObstacleShape::Capsule;
  capsule->radius = 1.0f;
  capsule->height = 2.0f;
  ASSERT_TRUE(NavMesh::Bake());

  // Each call plans afresh with no frame in between, so the checks below also require that carving
  // takes effect by the next query.
  auto route = [] {
    NavMeshPath path;
    NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path);
    return path;
  };
  NavMeshPath direct = route();
  ASSERT_EQ(direct.status, NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(direct.length(), 10, 0.2f);

  // The far door at z = 8 makes the route about 2 * hypot(5, 8) = 18.9 m, against 10 m straight
  // through.
  boxObstacle->setCarving(true);  // the near door closes: round by the far one
  NavMeshPath detour = route();
  EXPECT_EQ(detour.status, NavMeshPathStatus::PathComplete);
  EXPECT_GT(detour.length(), 2 * std::hypot(5.0f, 8.0f) - 0.5f);

  capsule->setCarving(true);  // both doors closed
  // With both doors shut the two halves of the floor are cut apart, and the path can only approach
  // the goal.
  EXPECT_EQ(route().status, NavMeshPathStatus::PathPartial);

  boxObstacle->setCarving(false);
  capsule->setCarving(false);
  NavMeshPath again = route();
  EXPECT_EQ(again.status, NavMeshPathStatus::PathComplete);
  // Comparing with the first length shows that the hole closes fully and leaves no lasting bend in
  // the route.
  EXPECT_NEAR(again.length(), direct.length(), 0.01f);

  // Disabling a carving obstacle opens its door too.
  boxObstacle->setCarving(true);
  // 14 lies between the direct 10 m and the detour of nearly 19 m, so it tells the two routes
  // apart.
  EXPECT_GT(route().length(), 14);
  boxObstacle->setEnabled(false);
  EXPECT_NEAR(route().length(), direct.length(), 0.01f);
}

TEST_F(NavTest, MovedObstacleCarvesAgainWhenItComesToRest) {
  floor();
  wallWithTwoDoors();
  ASSERT_TRUE(NavMesh::Bake());
  // The middle of an open door is walkable even after erosion, so a sample finds mesh within 0.3
  // m. Once carved, the nearest mesh is farther away and the sample misses.
  auto doorShut = [](float z) {
    NavMeshHit hit;
    return !NavMesh::SamplePosition({0, 0, z}, hit, 0.3f);
  };
  struct Case {
    bool onlyStationary;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    NavObstacle& o = doorBlock();
    // Set before carving starts, so that the mode is in place when the obstacle first cuts the
    // mesh.
    o.carveOnlyStationary = c.onlyStationary;
    o.setCarving(true);
    ASSERT_TRUE(doorShut(0));
    o.transform().setPosition({0, 1, 8});
    // The old hole closes as soon as the obstacle moves, in both modes. The modes differ in when
    // the new hole appears: at once, or after a rest when carveOnlyStationary is set.
    EXPECT_FALSE(doorShut(0)) << c.onlyStationary;
    EXPECT_EQ(doorShut(8), !c.onlyStationary);
    // The two runs bracket the rest time: at 0.3 s the stationary mode must still be waiting, and
    // at 0.7 s in total it must have carved.
    engine.RunSeconds(0.3f);
    EXPECT_EQ(doorShut(8), !c.onlyStationary);
    engine.RunSeconds(0.4f);
    EXPECT_TRUE(doorShut(8));
    EXPECT_FALSE(doorShut(0));
    // The next pass builds a new block at z = 0 and needs both doors open. The frame lets the
    // destruction go through before the door is tested.
    Destroy(&o.gameObject());
    engine.Frame();
    EXPECT_FALSE(doorShut(8));
  }
}

TEST_F(NavTest, RotatedBoxObstacleCarvesItsOwnFootprint) {
  floor();
  GameObject& bar = engine.CreateObject("Bar");
  bar.transform().setPosition({0, 0.5f, 0});
  bar.transform().setEulerAngles({0, 30, 0});
  auto* o = bar.AddComponent<NavObstacle>();
  o->size = {0.5f, 1, 8};
  // Carving is on before any mesh exists, so the bake itself has to apply obstacles that are
  // already there.
  o->setCarving(true);
  ASSERT_TRUE(NavMesh::Bake());
  // Turned 30 degrees, the bar's far end lies toward +x at +z.
  const Vector3 alongBar = Quaternion::Euler(0, 30, 0) * Vector3(0, 0, 3.5f);
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(alongBar, hit, 3));
  // The point lies on the bar's centre line, 3.5 m out of a half length of 4. The nearest free
  // ground is about 0.75 m off: half the width, 0.25, plus the agent radius.
  EXPECT_GT(hit.distance, 0.4f);  // carved out
  // alongBar is roughly (1.75, 0, 3.03). A carve turned the wrong way would cut this mirrored
  // point instead, so the pair of checks fixes the direction of the rotation.
  const Vector3 mirrored(-alongBar.x, 0, alongBar.z);
  ASSERT_TRUE(NavMesh::SamplePosition(mirrored, hit, 3));
  EXPECT_LT(hit.distance, 0.15f);  // the mirror image is untouched (a voxel up)
}

TEST_F(NavTest, AgentWalksRoundAWallAndRestsAtItsStoppingDistance) {
  floor();
  box("Wall", {0, 1, 0}, {1, 2, 12});
  ASSERT_TRUE(NavMesh::Bake());
  struct Case {
    float stoppingDistance;
  } cases[] = {{0.0f}, {2.0f}};
  for (const Case& c : cases) {
    NavAgent& a = agent({-5, 0, 0});
    a.stoppingDistance = c.stoppingDistance;
    ASSERT_TRUE(a.isOnNavMesh());
    const Vector3 goal(5, 0, 0);
    ASSERT_TRUE(a.SetDestination(goal));
    EXPECT_TRUE(a.hasPath());
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
    // The remaining distance is measured along the path, about 15.6 m here, while the straight
    // line to the goal is 10 m.
    EXPECT_GT(a.remainingDistance(), 14);
    bool crossedWall = false, facedMotion = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
      engine.Frame();
      const Vector3 p = a.transform().position();
      // Tested on every frame, since the final position alone would not show a shortcut through
      // the wall.
      crossedWall = crossedWall || (std::abs(p.x) < 0.5f && std::abs(p.z) < 6.0f);
      const Vector3 v = a.velocity();
      // The facing is sampled once, after 60 frames, when the agent should be well under way. If
      // it is barely moving the flag stays false and the check after the loop fails.
      if (frame == 60 && v.magnitude() > 1)
        facedMotion = Vector3::Dot(a.transform().forward(), v.normalized()) > 0.9f;
    }
    const Vector3 p = a.transform().position();
    const float d = Vector3::Distance({p.x, 0, p.z}, goal);  // the mesh sits a voxel above the floor
    EXPECT_FALSE(crossedWall);
    EXPECT_TRUE(facedMotion);
    EXPECT_LE(d, c.stoppingDistance + 0.1f) << c.stoppingDistance;
    // Together with the line above, a stopping distance of 2 must end between 1.5 and 2.1 m from
    // the goal. For 0 this lower bound is negative and the upper one does the work.
    EXPECT_GE(d, c.stoppingDistance - 0.5f) << "braked near the stopping distance";
    EXPECT_LT(a.velocity().magnitude(), 0.1f);
    EXPECT_NEAR(p.y, 0, 0.2f);
    Destroy(&a.gameObject());
    engine.Frame();
  }
}

TEST_F(NavTest, StoppedAgentBrakesAndResumesItsPath) {
  floor();
  ASSERT_TRUE(NavMesh::Bake());
  NavAgent& a = agent({-8, 0, 0});
  ASSERT_TRUE(a.SetDestination({8, 0, 0}));
  engine.RunFrames(60);
  EXPECT_GT(a.velocity().magnitude(), 3);
  a.setStopped(true);
  engine.RunFrames(60);
  EXPECT_LT(a.velocity().magnitude(), 0.01f);
  // Stopping brakes the agent but keeps its path, which is why setStopped(false) below resumes
  // without a new SetDestination.
  EXPECT_TRUE(a.hasPath());
  const float x = a.transform().position().x;
  engine.RunFrames(30);
  // Thirty more frames must not let the agent creep while it is stopped.
  EXPECT_NEAR(a.transform().position().x, x, 1e-3f);
  a.setStopped(false);
  // The full route is 16 m and part of it is already walked; at more than 3 m/s, six seconds cover
  // the rest.
  engine.RunFrames(60 * 6);
  EXPECT_NEAR(a.transform().position().x, 8, 0.1f);

  a.ResetPath();
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.remainingDistance(), 0);
}

TEST_F(NavTest, WarpMoveAndOffMeshAgents) {
  floor();
  box("Wall", {0, 1, 0}, {1, 2, 12});
  ASSERT_TRUE(NavMesh::Bake());
  NavAgent& a = agent({-5, 0, 0});
  ASSERT_TRUE(a.SetDestination({5, 0, 0}));
  // A warp drops the current path and puts the agent on the mesh, so the height of 0.3 falls to
  // about 0.
  ASSERT_TRUE(a.Warp({4, 0.3f, 4}));
  EXPECT_FALSE(a.hasPath());
  EXPECT_NEAR(a.transform().position().x, 4, 0.01f);
  EXPECT_NEAR(a.transform().position().y, 0, 0.15f);
  EXPECT_FALSE(a.Warp({300, 0, 0}));

  // A move into the wall ends at its edge.
  ASSERT_TRUE(a.Warp({2, 0, 0}));
  // The move aims for x = -1, on the other side of the wall. It is stopped by the mesh edge near x
  // = 1: the face at 0.5 plus the agent radius.
  a.Move({-3, 0, 0});
  EXPECT_NEAR(a.transform().position().x, 1.1f, 0.2f);  // wall face + agent radius

  // Moving the object by hand carries the agent along.
  a.transform().setPosition({-6, 0, -3});
  // The agent takes over the written position during the frame. The jump crosses the wall, so it
  // must be accepted as a new place and not clamped at the edge as Move does.
  engine.Frame();
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_NEAR(a.transform().position().z, -3, 0.01f);
  // A small nudge while walking keeps the path.
  ASSERT_TRUE(a.SetDestination({-6, 0, 6}));
  engine.Frame();
  const Vector3 before = a.transform().position();
  // The path runs along z, so a sideways push of 0.5 m shows up in x almost unchanged after one
  // frame.
  a.transform().setPosition(before + Vector3(0.5f, 0, 0));
  engine.Frame();
  EXPECT_TRUE(a.hasPath());
  EXPECT_NEAR(a.transform().position().x, before.x + 0.5f, 0.05f);

  // 40 m above the floor no mesh is in reach, so the agent stays off it and refuses destinations.
  NavAgent& lost = agent({0, 40, 0});
  EXPECT_FALSE(lost.isOnNavMesh());
  EXPECT_FALSE(lost.SetDestination({5, 0, 0}));
  EXPECT_FALSE(lost.hasPath());
  EXPECT_EQ(lost.velocity(), Vector3::zero());
}

TEST_F(NavTest, AgentToUnreachablePointHasPartialPath) {
  floor();
  box("Island", {30, -0.5f, 0}, {4, 1, 4});
  ASSERT_TRUE(NavMesh::Bake());
  NavAgent& a = agent({0, 0, 0});
  // A reachable part is enough for success; the island gives a partial path, while the point at x
  // = 500 has no mesh near it and is refused.
  ASSERT_TRUE(a.SetDestination({30, 0, 0}));
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_FALSE(a.SetDestination({500, 0, 0}));
}

TEST_F(NavTest, AgentsMadeBeforeTheBakeJoinIt) {
  NavAgent& a = agent({1, 0, 1});
  EXPECT_FALSE(a.isOnNavMesh());
  floor();
  // The bake has to pick up agents that already exist; no frame runs before the check.
  ASSERT_TRUE(NavMesh::Bake());
  EXPECT_TRUE(a.isOnNavMesh());
  // Disabling takes the agent off the mesh, and enabling puts it back without a new bake.
  a.setEnabled(false);
  EXPECT_FALSE(a.isOnNavMesh());
  a.setEnabled(true);
  EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(NavTest, AgentReplansWhenADoorIsCarvedShut) {
  floor();
  wallWithTwoDoors();
  NavObstacle* o = &doorBlock();
  ASSERT_TRUE(NavMesh::Bake());
  NavAgent& a = agent({-5, 0, 0});
  ASSERT_TRUE(a.SetDestination({5, 0, 0}));
  // Long enough to set off along the straight route, but far too short to cover the 4.5 m to the
  // wall.
  engine.RunFrames(10);
  // SetDestination is not called again, so the agent must notice by itself that its planned route
  // is blocked.
  o->setCarving(true);
  bool usedFarDoor = false;
  for (int i = 0; i < 60 * 20; ++i) {
    engine.Frame();
    const Vector3 p = a.transform().position();
    EXPECT_FALSE(std::abs(p.x) < 0.4f && std::abs(p.z) < 1.0f) << "walked through the carved door";
    // Within the wall's thickness, a z above 7 can only be the far door, which spans 7 to 9.
    usedFarDoor = usedFarDoor || (std::abs(p.x) < 0.5f && p.z > 7);
  }
  EXPECT_TRUE(usedFarDoor);
  EXPECT_LT(Vector3::Distance(a.transform().position(), {5, 0, 0}), 0.2f);
}

}  // namespace
}  // namespace platform
