// Scaffolding for weapon tests: the bundled project and templates, a shooter
// holding a weapon, robot bodies made of hit colliders, and sound records.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "body/A_HitCollissions.h"
#include "body/SoundSensingFlags.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Collider.h"
#include "support/GameTest.h"
#include "weapons/WeaponType.h"
#include "world/AudioTools.h"

namespace weapons_test {

using namespace platform;
using game::A_HitCollissions;
using game::WeaponType;

// Gives weapon tests a loaded project, a running engine and short builders for the objects a shot
// involves. A test makes a holder first, then hangs a weapon template on it, and may stand robots
// in the way. It then fires and steps the engine, and reads the results from the weapon, the limbs
// or the recorded sounds. Objects go into the engine member, while the random seed, log, time
// scale and listener are global state that set-up and tear-down put back.
class WeaponTest : public testsupport::GameTest {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs without the project's
  // templates. The fixed seed repeats the same random sequence in each test, and the cleared log
  // keeps Log::Contains from matching lines of an earlier test.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadProjectFile(Application::assetsPath() + "/project.json", error)) << error;
    Random::InitState(7);
    Log::Clear();
  }
  void TearDown() override {
    // Some tests stop time with a scale of 0, and the setting is global, so it would otherwise
    // carry over into the next test.
    Time::setTimeScale(1);
    game::AudioTools::listenerPosition = nullptr;
  }

  // A weapon holder (the object of a weapon handler) with its noise templates.
  GameObject& Holder(const std::string& name, Vector3 pos, const std::string& tag = "Player", int layer = 0) {
    GameObject& go = engine.CreateObject(name);
    go.transform().setPosition(pos);
    go.setTag(tag);
    go.setLayer(layer);
    auto* noise = go.AddComponent<game::SoundSensingFlags>();
    noise->soundTagGunSound = "NoiseTagGunShot";
    noise->soundTagBulletHit = "NoiseTagBulletHit";
    return go;
  }

  // A weapon template held by `holder`, aimed along +z.
  WeaponType& Weapon(const std::string& templateName, GameObject& holder) {
    GameObject* go = InstantiateTemplate(templateName, &holder.transform());
    EXPECT_NE(go, nullptr) << templateName;
    go->transform().setLocalPosition(Vector3(0, 1.2f, 0));
    auto* w = go->GetComponent<WeaponType>();
    // Parenting alone does not name the user. The user is set last, once the weapon hangs under
    // the holder at its final local position.
    w->SetWeaponUser(&holder.transform());
    return *w;
  }

  // A robot body: limb colliders with hit colliders reporting to the root.
  struct Body {
    GameObject* root = nullptr;
    A_HitCollissions* head = nullptr;
    A_HitCollissions* torso = nullptr;
    A_HitCollissions* armL = nullptr;
    A_HitCollissions* armR = nullptr;
  };
  A_HitCollissions* Limb(GameObject& root, const std::string& name, Vector3 local, Vector3 size, int life = 500) {
    GameObject& go = engine.CreateObject(name, &root.transform());
    go.transform().setLocalPosition(local);
    // The limb copies the root's layer at this moment, so the root's layer must be set before its
    // limbs are made, as Robot does.
    go.setLayer(root.layer());
    go.AddComponent<BoxCollider>()->setSize(size);
    auto* hit = go.AddComponent<A_HitCollissions>();
    hit->maxLifeValue = hit->lifeValue = life;
    hit->isHumanoid = true;
    hit->rootBody = &root.transform();
    return hit;
  }
  Body Robot(const std::string& name, Vector3 pos, const std::string& tag = "EnemyBot") {
    Body b;
    b.root = &engine.CreateObject(name);
    b.root->transform().setPosition(pos);
    b.root->setTag(tag);
    b.root->setLayer(9);
    b.head = Limb(*b.root, "ColliderHead", {0, 1.75f, 0}, {0.3f, 0.3f, 0.3f});
    b.torso = Limb(*b.root, "ColliderTorso", {0, 1.2f, 0}, {0.5f, 0.7f, 0.3f});
    b.armL = Limb(*b.root, "ColliderArmL", {-0.5f, 1.2f, 0}, {0.2f, 0.6f, 0.2f});
    b.armR = Limb(*b.root, "ColliderArmR", {0.5f, 1.2f, 0}, {0.2f, 0.6f, 0.2f});
    return b;
  }

  int Plays(const std::string& clip) const {
    int n = 0;
    for (const PlayRecord& r : AudioSystem::current().plays())
      if (r.clip == clip) ++n;
    return n;
  }
  // Gives the earliest matching record, or null when the clip never played, so a caller must check
  // before reading it.
  const PlayRecord* FirstPlay(const std::string& clip) const {
    for (const PlayRecord& r : AudioSystem::current().plays())
      if (r.clip == clip) return &r;
    return nullptr;
  }

  Engine engine;
};

}  // namespace weapons_test
