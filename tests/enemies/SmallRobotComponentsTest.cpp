// The object follower and the placeholder components scenes may carry.
#include <gtest/gtest.h>

#include "enemies/PlaceholderComponents.h"
#include "enemies/SimpleFollowObject.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/SceneData.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

// Loads small scenes from JSON text into a fresh engine, finds the objects by name and steps
// frames by hand. One scene shows that a follower keeps copying its target's position while its
// own rotation stays, and what it does with no target or a destroyed one. The other shows that the
// placeholder types can be read from a scene, take field values and run for a few frames without
// logging an error.
class SmallRobotComponentsTest : public testsupport::GameTest {};

TEST_F(SmallRobotComponentsTest, AFollowerTakesItsTargetsPositionAfterTheFrameNotItsRotation) {
  Engine engine;
  LoadResult r = LoadSceneText(R"({"objects": [
    {"name": "Target", "position": [3, 1, -2]},
    {"name": "Marker", "rotation": [0, 90, 0], "components": [
       {"type": "SimpleFollowObject", "objectToFollow": "Target"}]},
    {"name": "Loose", "position": [1, 1, 1], "components": [{"type": "SimpleFollowObject"}]}]})",
                               "follow");
  ASSERT_TRUE(r.ok) << r.error;
  GameObject* target = GameObject::Find("Target");
  GameObject* marker = GameObject::Find("Marker");
  ASSERT_TRUE(target && marker);
  Quaternion turned = marker->transform().rotation();
  engine.Frame();
  EXPECT_FLOAT_EQ(marker->transform().position().x, 3);
  EXPECT_FLOAT_EQ(marker->transform().position().z, -2);
  // Moving the target after a first match shows that the copy is repeated, not made once at load.
  target->transform().setPosition({-5, 0, 4});
  engine.Frame();
  EXPECT_FLOAT_EQ(marker->transform().position().x, -5);
  EXPECT_FLOAT_EQ(marker->transform().position().z, 4);
  // The target is unrotated, so a follower that copied rotation too would show a y of 0 here.
  EXPECT_FLOAT_EQ(marker->transform().rotation().y, turned.y);
  Vector3 loose = GameObject::Find("Loose")->transform().position();
  EXPECT_FLOAT_EQ(loose.x, 1) << "nothing to follow, it stays";
  // The target is gone before the next frame starts, so that frame runs with a dead reference; -5
  // is the last position copied.
  engine.DestroyImmediate(target);
  engine.Frame();
  EXPECT_FLOAT_EQ(marker->transform().position().x, -5) << "a destroyed target leaves it where it was";
}

TEST_F(SmallRobotComponentsTest, ScenesCarryingThePlaceholdersLoad) {
  Engine engine;
  // The final loop reads the whole log, so lines from before this scene must not be in it.
  Log::Clear();
  LoadResult r = LoadSceneText(R"({"objects": [
    {"name": "Probe"},
    {"name": "Drone", "components": [
       {"type": "AI_Agent_Flight", "raycastPoint": "Probe", "maxFlightHeight": 8},
       {"type": "AI_AgentDefense"}, {"type": "AI_Driver"}, {"type": "NPC_TorsoAgent"},
       {"type": "RBodyTrajectory"}, {"type": "A_CopyPosition"}, {"type": "A_CopyRotation"}]}]})",
                               "placeholders");
  ASSERT_TRUE(r.ok) << r.error;
  auto* flight = GameObject::Find("Drone")->GetComponent<AI_Agent_Flight>();
  ASSERT_NE(flight, nullptr);
  EXPECT_FLOAT_EQ(flight->maxFlightHeight, 8);
  // The scene names an object, but the field resolves to that object's transform.
  EXPECT_EQ(flight->raycastPoint.get(), &GameObject::Find("Probe")->transform());
  engine.RunFrames(3);
  for (auto& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
