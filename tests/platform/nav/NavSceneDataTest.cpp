// Navigation and the orbit rig from scene data: a floor, a wall, an agent
// sent round it and a rig following the agent, all from one scene text.
#include <gtest/gtest.h>

#include <cmath>
#include "platform/camera/OrbitRig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavObstacle.h"
#include "platform/render/Camera.h"

namespace platform {
namespace {

// Loads one scene text through the normal loader, bakes the navigation mesh from its two static
// boxes, and lets the engine run until the agent has walked round the wall. The objects are wired
// by name: the rig finds its target as "Walker" and its camera as "Main Camera", so renaming one
// breaks the link. The checks first read back loaded fields, then judge the end state of agent and
// camera, which depends on the load, the bake, SetDestination and the engine run happening in that
// order.
constexpr const char* kScene = R"({"objects": [
  {"name": "NavFloor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "NavStatic"}]},
  {"name": "NavWall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 12]}, {"type": "NavStatic"}]},
  {"name": "Crate", "position": [-5, 0.5, 7], "components": [
    {"type": "NavObstacle", "shape": 1, "size": [1, 1, 1], "carving": true}]},
  {"name": "Walker", "position": [-5, 0, 0], "components": [
    {"type": "NavAgent", "speed": 3.5, "angularSpeed": 120, "acceleration": 8, "stoppingDistance": 0.5,
     "radius": 0.5, "height": 2, "updateRotation": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "FreeLook", "components": [
    {"type": "OrbitRig", "follow": "Walker", "camera": "Main Camera",
     "topRig": {"height": 4.5, "radius": 1.75, "verticalDamping": 0.1, "depthDamping": 0.1},
     "middleRig": {"height": 2.5, "radius": 4.8, "verticalDamping": 0.1, "depthDamping": 0.1},
     "bottomRig": {"height": 0.4, "radius": 1.3, "verticalDamping": 0.1, "depthDamping": 0.1},
     "xAxis": {"value": 90, "maxSpeed": 300}, "yAxis": {"value": 0.5, "maxSpeed": 2},
     "recenterToTargetHeading": {"enabled": false, "waitTime": 0, "recenteringTime": 0.5},
     "lens": {"fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 5000}}]}
]})";

TEST(NavSceneDataTest, SceneTextBuildsAWalkingAgentAndItsCamera) {
  // Settings are shared by the whole process, and the bake reads its agent sizes from them, so
  // values set by another test would change this mesh.
  ProjectSettings::current().reset();
  Engine engine;
  const LoadResult r = LoadSceneText(kScene, "nav-scene");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_TRUE(NavMesh::Bake());  // a scene load bakes through the module

  auto* crate = GameObject::Find("Crate")->GetComponent<NavObstacle>();
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->shape, NavObstacleShape::Box);
  EXPECT_TRUE(crate->carving());
  auto* rig = GameObject::Find("FreeLook")->GetComponent<OrbitRig>();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->middleRig.radius, 4.8f);

  auto* agent = GameObject::Find("Walker")->GetComponent<NavAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->stoppingDistance, 0.5f);
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  // The wall ends at z = 6 or -6, so the way round is about 2 * hypot(5, 6) = 15.6 m. At 3.5 m/s
  // that takes under 5 s, which leaves time for braking and for the camera to settle.
  engine.RunSeconds(15);
  const Vector3 p = agent->transform().position();
  // The stopping distance of 0.5 plus 0.1 of slack.
  EXPECT_LE(std::hypot(p.x - 5, p.z), 0.6f);

  // The camera follows the agent on the middle orbit, heading +x.
  const Vector3 cam = GameObject::Find("Main Camera")->transform().position();
  EXPECT_NEAR(cam.y - p.y, 2.5f, 0.05f);
  // An xAxis value of 90 looks along +x, so the camera hangs back by the middle radius of 4.8.
  EXPECT_NEAR(cam.x - p.x, -4.8f, 0.05f);
  // The Camera entry in the scene sets no clip plane; 5000 is the value in the rig's lens.
  EXPECT_EQ(GameObject::Find("Main Camera")->GetComponent<Camera>()->farClipPlane, 5000);
}

}  // namespace
}  // namespace platform
