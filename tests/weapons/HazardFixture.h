// Scaffolding for hazard tests: bundled robot bodies (with their limb catalogue)
// and effect objects made of a trigger sphere and one effect component.
#pragma once
#include <string>

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/BodyTestSupport.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace hazards_test {

using namespace platform;
using namespace game;

class HazardTest : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    loadCatalogue();
    GameObject& ground = engine->CreateObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>()->setSize({200, 1, 200});
  }

  // A robot body standing at `at`, facing +z.
  HumanoidDamageSys& Robot(const std::string& name, Vector3 at, const std::string& tag = "EnemyBot") {
    HumanoidDamageSys* body = makeBody(name, tag, at);
    EXPECT_NE(body, nullptr) << name;
    return *body;
  }

  // An effect: a trigger sphere of `radius` with the effect component on it.
  template <class T>
  T& Effect(Vector3 at, float radius, Quaternion rotation = Quaternion::identity()) {
    GameObject& go = engine->CreateObject(std::string(T::StaticType().name) + "Effect");
    go.transform().setPosition(at);
    go.transform().setRotation(rotation);
    auto* sphere = go.AddComponent<SphereCollider>();
    sphere->setIsTrigger(true);
    sphere->setRadius(radius);
    return *go.AddComponent<T>();
  }

  static bool Knocked(const HumanoidDamageSys& body) {
    return body.basicRagdoll && body.basicRagdoll->isRagdollState;
  }
  static int Lost(const A_HitCollissions* part) { return part->maxLifeValue - part->lifeValue; }
};

}  // namespace hazards_test
