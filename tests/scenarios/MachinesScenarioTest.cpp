// The bundled game scene's machine yard: the crawler droid lies dormant, wakes
// when an allied robot walks into its detector, lights it with its laser and
// fires; the robot at its legs sets off a slam whose wave throws one robot and
// pushes back another; a burrowed crawler bomb wakes under a robot's step,
// gallops after it, blows and is spent.
#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "enemies/machines/AI_CrawlerBomb.h"
#include "enemies/machines/AI_CrawlerDroid.h"
#include "enemies/machines/AI_MountedWeaponControl.h"
#include "enemies/machines/CrawlerMineTrigger.h"
#include "enemies/machines/GroundSlamHitEffect.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "scenarios/GameSceneFixture.h"
#include "state/GameDataScript.h"
#include "weapons/LandMine.h"
#include "weapons/MountedWeapon.h"
#include "weapons/WeaponType.h"

namespace {

using namespace platform;
using namespace game;

class MachinesScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  MachinesScenarioTest() : GameSceneTest("hc-machines-scenario") {}
  static GameObject& Find(const std::string& name) {
    GameObject* go = GameObject::Find("Area_Machines/" + name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
  }
  // The area places its bodies as top-level objects.
  static HumanoidDamageSys& Body(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go->GetComponent<HumanoidDamageSys>();
  }
  static bool Knocked(const HumanoidDamageSys& b) { return b.basicRagdoll && b.basicRagdoll->isRagdollState; }
  // Walks a body toward `to` a little each frame for `seconds`, calling `watch` after each frame.
  template <class F>
  void Walk(Transform& body, Vector3 to, float seconds, F&& watch) {
    Vector3 from = body.position();
    int frames = static_cast<int>(seconds * 60);
    for (int i = 1; i <= frames; ++i) {
      body.setPosition(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
      engine->Frame();
      watch();
    }
  }
  template <class F>
  void Run(float seconds, F&& watch) {
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
      engine->Frame();
      watch();
    }
  }
};

TEST_F(MachinesScenarioTest, TheDroidWakesFiresAndSlamsAndTheBombBlows) {
  SceneManager::LoadScene(1);
  engine->Frame();
  GameObject* droidObj = GameObject::Find("CrawlerDroid01");
  ASSERT_NE(droidObj, nullptr);
  auto* droid = droidObj->GetComponent<AI_CrawlerDroid>();
  ASSERT_NE(droid, nullptr);
  AI_MountedWeaponControl* mount = droid->weaponControl.get();
  ASSERT_NE(mount, nullptr);
  auto& bait = Body("DroidBait");
  auto& near = Body("SlamDummyNear");
  auto& far = Body("SlamDummyFar");
  auto* bomb = Find("CrawlerBomb01").GetComponent<AI_CrawlerBomb>();
  auto& bombBait = Body("BombBait");
  Ref<MountedWeapon> guns = mount->mountedWeapon;
  ASSERT_TRUE(guns);
  int gunLife = -1;  // read once the rack has placed its gun
  Vector3 home = droid->transform().position();

  float relayAt = -1, lasersAt = -1, firstShotAt = -1, jumpAt = -1, waveAt = -1;
  float nearKnockedAt = -1, farPushedAt = -1, bombWokeAt = -1, bombBlownAt = -1;
  float bombTopSpeed = 0;
  bool farKnocked = false;
  auto watch = [&] {
    float t = Time::time();
    if (relayAt < 0 && droid->target) relayAt = t;
    if (lasersAt < 0 && mount->isLasersOn) lasersAt = t;
    WeaponType* gun = guns->weapons.empty() ? nullptr : guns->weapons[0].get();
    if (gun && gunLife < 0) gunLife = gun->GetWeaponLife();
    if (gun && firstShotAt < 0 && gun->GetWeaponLife() < gunLife) firstShotAt = t;
    if (jumpAt < 0 && droid->hasJumped) jumpAt = t;
    if (waveAt < 0 && FindObjectOfType<GroundSlamHitEffect>()) waveAt = t;
    if (nearKnockedAt < 0 && Knocked(near)) nearKnockedAt = t;
    if (auto* wave = FindObjectOfType<GroundSlamHitEffect>(); wave && wave->isMoveTarget && farPushedAt < 0)
      farPushedAt = t;
    farKnocked = farKnocked || Knocked(far);
    if (bombWokeAt < 0 && bomb->target) bombWokeAt = t;
    if (bombWokeAt >= 0 && bomb->agent) bombTopSpeed = std::max(bombTopSpeed, bomb->agent->speed);
    if (bombBlownAt < 0 && bomb->IsSpent()) bombBlownAt = t;
  };

  // Dormant: burrowed, its animator off once the 8 s start-up has passed.
  Run(8.5f, watch);
  EXPECT_TRUE(droid->initialized);
  EXPECT_TRUE(droid->isburrowed);
  EXPECT_FALSE(droid->anim->enabled());
  EXPECT_LT(relayAt, 0) << "the dummies by its legs are of no side it hunts";

  // The allied robot walks into the detector.
  Walk(bait.transform(), home + Vector3(0, 0, -9), 1, watch);
  float enteredAt = Time::time() - 0.4f;  // crossed the 12 m edge a little before the end of the walk
  Run(3.5f, watch);
  ASSERT_GE(relayAt, 0) << "woken by the detector's report";
  EXPECT_NEAR(relayAt - enteredAt, 1, 0.5f) << "the detector answers a second after the arrival";
  EXPECT_TRUE(droid->anim->enabled());
  ASSERT_GE(lasersAt, 0);
  EXPECT_NEAR(lasersAt - relayAt, AI_CrawlerDroid::kWakeFromBurrow, 0.1f) << "guns up 2 s after a burrowed wake";

  // Now it steps up to the droid's rear legs: the droid jumps and slams.
  Walk(bait.transform(), home + Vector3(0, 0, -2), 0.5f, watch);
  Run(3, watch);
  ASSERT_GE(firstShotAt, 0);
  EXPECT_NEAR(firstShotAt - lasersAt, 2, 0.2f) << "2 s of laser before the first shot";
  ASSERT_GE(jumpAt, 0);
  ASSERT_GE(waveAt, 0);
  EXPECT_GT(waveAt, jumpAt);
  ASSERT_GE(nearKnockedAt, 0) << "3.9 m: d = 0.78, thrown into ragdoll";
  EXPECT_GE(farPushedAt, 0) << "4.1 m: d = 0.82, pushed back";
  EXPECT_FALSE(farKnocked);
  EXPECT_LT(far.colliderTorso->lifeValue, far.colliderTorso->maxLifeValue) << "and still damaged";

  // The bomb: a robot steps into its wake trigger; it unburrows, gallops after it and blows.
  Walk(bombBait.transform(), bomb->transform().position() + Vector3(0, 0, 2.5f), 1, watch);
  Run(6, watch);
  ASSERT_GE(bombWokeAt, 0);
  EXPECT_FLOAT_EQ(bombTopSpeed, 8) << "a mine gallops even when near";
  ASSERT_GE(bombBlownAt, 0) << "its mine volume set it off";
  EXPECT_GT(bombBlownAt, bombWokeAt);
  EXPECT_FALSE(bomb->anim->enabled());
  Vector3 spentAt = bomb->transform().position();
  Run(1, watch);
  EXPECT_LT(Vector3::Distance(bomb->transform().position(), spentAt), 0.05f) << "a spent bomb stays put";
}

}  // namespace
