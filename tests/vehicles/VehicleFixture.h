// Scaffolding for vehicle tests: the bundled project, a vehicle root with a
// part damage model whose parts are boxes with hit colliders, and a recorder
// of the messages the model sends.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "body/A_HitCollissions.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameTest.h"
#include "vehicles/VehicleDamageSys.h"

namespace vehicles_test {

using namespace platform;
using game::A_HitCollissions;
using game::DestructibleBodyPart;
using game::VehicleDamageSys;

// Counts the part messages that reach the vehicle's object.
class PartMessageRecorder : public Component {
  HC_COMPONENT(PartMessageRecorder, Component)
  std::vector<std::string> received;
  static void Register(TypeBuilder<PartMessageRecorder>& t) {
    t.handler("SetCabinOpen", &PartMessageRecorder::Cabin);
    t.handler("SetFrontLightsNG", &PartMessageRecorder::Front);
    t.handler("SetRearLightsNG", &PartMessageRecorder::Rear);
    t.handler("DestroyedPodGlass", &PartMessageRecorder::Callback);
  }
  void Cabin() { received.push_back("SetCabinOpen"); }
  void Front() { received.push_back("SetFrontLightsNG"); }
  void Rear() { received.push_back("SetRearLightsNG"); }
  void Callback() { received.push_back("DestroyedPodGlass"); }
};

class VehicleTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadProjectFile(Application::assetsPath() + "/project.json", error)) << error;
  }

  // A vehicle root at `pos` on the vehicles layer with a rigid body and an empty damage model.
  GameObject& Vehicle(const std::string& name, Vector3 pos = {0, 1, 0}) {
    GameObject& go = engine.CreateObject(name);
    go.transform().setPosition(pos);
    go.setLayer(14);
    go.setTag("VehicleTag");
    go.AddComponent<BoxCollider>()->setSize({2, 1, 4});
    auto* rb = go.AddComponent<Rigidbody>();
    rb->setMass(1000);
    rb->setIsKinematic(true);
    go.AddComponent<VehicleDamageSys>();
    return go;
  }

  // A hit collider box under `vehicle` that reports to it.
  A_HitCollissions& HitCollider(GameObject& vehicle, const std::string& name, Vector3 local, int life = 500, int max = 500) {
    GameObject& go = engine.CreateObject(name, &vehicle.transform());
    go.transform().setLocalPosition(local);
    go.setLayer(14);
    go.AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    auto* hit = go.AddComponent<A_HitCollissions>();
    hit->maxLifeValue = max;
    hit->lifeValue = life;
    hit->rootBody = &vehicle.transform();
    return *hit;
  }

  // A part made of the given colliders, with one display mesh.
  DestructibleBodyPart& Part(GameObject& vehicle, std::vector<A_HitCollissions*> colliders) {
    DestructibleBodyPart part;
    for (A_HitCollissions* h : colliders) part.hitColliders.emplace_back(h);
    GameObject& mesh = engine.CreateObject("Mesh" + std::to_string(Model(vehicle).destructibleParts.size()),
                                           &vehicle.transform());
    part.displayMeshes.emplace_back(&mesh);
    Model(vehicle).destructibleParts.push_back(part);
    return Model(vehicle).destructibleParts.back();
  }

  static VehicleDamageSys& Model(GameObject& vehicle) { return *vehicle.GetComponent<VehicleDamageSys>(); }

  static int CountNamed(const std::string& name) {
    int n = 0;
    for (auto& go : AllObjects())
      if (!go->destroyPending() && go->name().find(name) != std::string::npos) ++n;
    return n;
  }

  Engine engine;
};

}  // namespace vehicles_test
