// Scaffolding for the machines' tests: bundled robot bodies on a floor, a
// receiver that records what a mount is told, and a gun mount with its
// detector child built the way the scene builds one.
#pragma once
#include <string>
#include <vector>

#include "enemies/machines/AI_MountedWeaponControl.h"
#include "enemies/machines/MultiEnemyDetector.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/data/SceneData.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavStatic.h"
#include "state/GameVocabulary.h"
#include "weapons/HazardFixture.h"
#include "weapons/MountedWeapon.h"
#include "weapons/WeaponStorage.h"
#include "weapons/WeaponType.h"

namespace machines_test {

using namespace platform;
using namespace game;

// Records every "SetInitialTarget" and "SetInitialTargetRelay" its object gets.
class TargetLog : public Component {
  HC_COMPONENT(TargetLog, Component)
  struct Report {
    Ref<Transform> target;
    float realTime = 0;
  };
  std::vector<Report> reports, relays;
  static void Register(TypeBuilder<TargetLog>& t) {
    t.handler("SetInitialTarget", &TargetLog::OnTarget);
    t.handler("SetInitialTargetRelay", &TargetLog::OnRelay);
  }
  void OnTarget(Transform* t) { reports.push_back({Ref<Transform>(t), Time::unscaledTime()}); }
  void OnRelay(Transform* t) { relays.push_back({Ref<Transform>(t), Time::unscaledTime()}); }
};

class MachinesTest : public hazards_test::HazardTest {
 protected:
  // A detector sphere of `radius` on a child of `parent`, hunting `side`.
  MultiEnemyDetector& Detector(GameObject& parent, float radius, const std::string& side = tag::Player) {
    GameObject& go = engine->CreateObject("EnemyDetector", &parent.transform());
    go.transform().setLocalPosition(Vector3::zero());
    auto* sphere = go.AddComponent<SphereCollider>();
    sphere->setIsTrigger(true);
    sphere->setRadius(radius);
    auto* d = go.AddComponent<MultiEnemyDetector>();
    d->targetTag = side;
    return *d;
  }

  // A gun mount at `at` facing +z: a rack 1.3 m up with one gun per name, the
  // mount controller, the targeting control and a detector of `radius`.
  // With `on` the mount is built on that object and left asleep for the caller to wake.
  AI_MountedWeaponControl& Mount(Vector3 at, const std::vector<std::string>& guns, float radius = 15,
                                 bool vehicle = false, GameObject* on = nullptr) {
    engine->setAwakeSuspended(true);
    GameObject& mountObj = on ? *on : engine->CreateObject("TestMount");
    mountObj.transform().setPosition(at);
    GameObject& rackObj = engine->CreateObject("Rack", &mountObj.transform());
    rackObj.transform().setLocalPosition({0, 1.3f, 0});
    rack = rackObj.AddComponent<WeaponStorage>();
    rack->initialWeapons = "";
    for (size_t i = 0; i < guns.size(); ++i) {
      GameObject& slot = engine->CreateObject("Slot" + std::to_string(i), &rackObj.transform());
      slot.transform().setLocalPosition({static_cast<float>(i) - 0.5f * static_cast<float>(guns.size() - 1), 0, 0.3f});
      rack->positions.emplace_back(&slot.transform());
    }
    mount = mountObj.AddComponent<MountedWeapon>();
    mount->weaponMountStorage = rack;
    control = mountObj.AddComponent<AI_MountedWeaponControl>();
    control->targetingLayers = layer::Bit(layer::Default) | layer::Bit(layer::RobotBody);
    control->vehicleAIuse = vehicle;
    control->laserPointerTemplate = "FX_LaserTargetPointer";
    log = mountObj.AddComponent<TargetLog>();
    detector = &Detector(mountObj, radius);
    control->enemyDetector = detector;
    if (on) return *control;
    engine->setAwakeSuspended(false);
    engine->AwakeObject(mountObj);
    PlaceGuns(guns);
    return *control;
  }

  void PlaceGuns(const std::vector<std::string>& guns) {
    for (size_t i = 0; i < guns.size(); ++i) {
      if (guns[i].empty()) continue;
      GameObject* go = InstantiateTemplate(guns[i], Vector3::zero(), Quaternion::identity());
      EXPECT_NE(go, nullptr) << guns[i];
      if (go) rack->PlaceWeaponToSlot(go->GetComponent<WeaponType>(), static_cast<int>(i));
    }
    mount->UpdateWeaponsReciever();
  }

  // The floor becomes walkable ground for the crawlers.
  void BakeGround() {
    GameObject* ground = GameObject::Find("Ground");
    ASSERT_NE(ground, nullptr);
    ground->AddComponent<NavStatic>();
    ASSERT_TRUE(NavMesh::Bake());
  }

  // Moves a body (root and all its colliders) to `at` and lets physics see it.
  void MoveTo(HumanoidDamageSys& body, Vector3 at) {
    body.transform().setPosition(at);
    engine->RunFrames(2);
  }

  WeaponStorage* rack = nullptr;
  MountedWeapon* mount = nullptr;
  AI_MountedWeaponControl* control = nullptr;
  MultiEnemyDetector* detector = nullptr;
  TargetLog* log = nullptr;
};

}  // namespace machines_test
