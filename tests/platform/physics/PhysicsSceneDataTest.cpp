// Physics and particle components built from scene data: authored fields reach
// the simulation (a dropped crate, a trigger, a joint by reference, a bullet).
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/data/SceneData.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/physics/Joint.h"

namespace platform::testing {
namespace {

using PhysicsSceneDataTest = PhysicsTest;

// Loads a scene from JSON text, runs it for four seconds and checks that the authored numbers
// shaped the outcome. The scene holds independent setups: a crate falling through a trigger onto a
// floor, a lamp jointed to a kinematic hook, and an emitter that fires one particle at the crate.
// Lamp names Hook, which comes later in the list, so references must be resolved once both objects
// exist. Objects are looked up by name, so the names in the text and in the test must match.
constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Crate", "position": [0, 4, 0], "rotation": [0, 30, 0],
   "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                  {"type": "Rigidbody", "mass": 12, "angularDrag": 0.5}]},
  {"name": "Zone", "position": [0, 1, 0],
   "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1.5}]},
  {"name": "Lamp", "position": [6, 5, 0],
   "components": [{"type": "SphereCollider", "radius": 0.3},
                  {"type": "Rigidbody", "mass": 2},
                  {"type": "ConfigurableJoint", "connectedBody": "Hook", "xMotion": 0, "yMotion": 0, "zMotion": 0}]},
  {"name": "Hook", "position": [6, 6, 0],
   "components": [{"type": "Rigidbody", "isKinematic": true}]},
  {"name": "Gun", "position": [-10, 0.5, 0], "rotation": [0, 90, 0],
   "components": [{"type": "ParticleEmitter", "looping": false, "startDelay": 2, "emissionRate": 0, "startSpeed": 80,
                   "shapeAngle": 0, "simulationSpace": 1, "collisionEnabled": true,
                   "bursts": [{"time": 0, "count": 1}]}]}
]})";

TEST_F(PhysicsSceneDataTest, AuthoredPhysicsFieldsReachTheSimulation) {
  LoadResult r = LoadSceneText(kScene, "physics-test.json");
  ASSERT_TRUE(r.ok) << r.error;
  GameObject* crate = GameObject::Find("Crate");
  GameObject* zone = GameObject::Find("Zone");
  ASSERT_TRUE(crate && zone);
  // Added before the first frame: the crate's underside starts at y = 3.5, above the zone's top at
  // 2.5, so the entry is still to come.
  EventRecorder& rec = Record(*zone);
  EXPECT_FLOAT_EQ(crate->GetComponent<Rigidbody>()->mass(), 12);
  // Long enough for the slowest part: the crate lands in under a second, and the emitter fires
  // after its 2 second delay, when the crate already rests in the line of fire.
  engine.RunSeconds(4);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_EQ(rec.count("TriggerEnter", "Crate"), 1);  // it fell through the zone and rests in it
  EXPECT_EQ(rec.count("TriggerExit"), 0);
  GameObject* lamp = GameObject::Find("Lamp");
  auto* joint = lamp->GetComponent<ConfigurableJoint>();
  ASSERT_EQ(joint->connectedBody(), GameObject::Find("Hook")->GetComponent<Rigidbody>());
  EXPECT_TRUE(lamp->GetComponent<Rigidbody>()->IsSleeping());
  // The joint carries the lamp's weight: 2 kg x 9.81 = 19.62.
  EXPECT_NEAR(joint->currentForce().magnitude(), 2 * 9.81f, 1.0f);  // the last reading stays
  // The bullet crossed the room at 80 m/s: the crate stopped it.
  auto* gun = GameObject::Find("Gun")->GetComponent<ParticleEmitter>();
  EXPECT_EQ(gun->particleCount(), 0);
}

}  // namespace
}  // namespace platform::testing
