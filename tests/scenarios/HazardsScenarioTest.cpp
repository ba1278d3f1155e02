// The bundled game scene's hazard range and turret: the drone turret under its
// own targeting, the shell, cutting and stun rigs at their robots, the heat zone and
// the mine under a falling crate, watched frame by frame through one run.
#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "enemies/machines/AI_MountedWeaponControl.h"
#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "scenarios/GameSceneFixture.h"
#include "state/GameDataScript.h"
#include "weapons/LandMine.h"
#include "weapons/MountedWeapon.h"
#include "weapons/WeaponAnimations.h"
#include "weapons/WeaponType.h"

namespace {

using namespace platform;
using namespace game;

class HazardsScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  HazardsScenarioTest() : GameSceneTest("hc-hazards-scenario") {}
  void TearDown() override {
    GameDataScript::disableSPbulletImmunities = false;
    GameSceneTest::TearDown();
  }
  // The area places its robots as top-level objects.
  static HumanoidDamageSys& Body(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go->GetComponent<HumanoidDamageSys>();
  }
  static int TorsoLost(HumanoidDamageSys& b) { return b.colliderTorso->maxLifeValue - b.colliderTorso->lifeValue; }
};

TEST_F(HazardsScenarioTest, TheTurretTheRigsTheZoneAndTheMineDoTheirWork) {
  // As the console's "disable immunities" would: the stun robot's torso is EMP-proof.
  GameDataScript::disableSPbulletImmunities = true;
  SceneManager::LoadScene(1);
  engine->Frame();
  GameObject* turretObj = GameObject::Find("DRONE_Turret01");
  ASSERT_NE(turretObj, nullptr);
  auto* turret = turretObj->GetComponent<MountedWeapon>();
  auto* targeting = turretObj->GetComponent<AI_MountedWeaponControl>();
  Ref<A_HitCollissions> turretTargetTorso = Body("TurretTarget").colliderTorso;
  ASSERT_NE(targeting, nullptr);
  HumanoidDamageSys& heat = Body("HeatBot");
  HumanoidDamageSys& stunned = Body("StunBot");
  auto* stunLife = stunned.GetComponent<LifeSys>();
  Ref<LandMine> mine = GameObject::Find("Area_Hazards/LandMine01/MineTrigger")->GetComponent<LandMine>();
  Ref<A_HitCollissions> mineBody = GameObject::Find("Area_Hazards/LandMine01")->GetComponent<A_HitCollissions>();

  float activeAt = -1, readyAt = -1, fullSpinAt = -1, spinStopAt = -1, burstAt = -1;
  float targetDeadAt = -1, foldAt = -1;
  float stunAt = -1, wokeAt = -1;
  int heatAt79 = -1, heatAt81 = -1, heatAt101 = -1;
  bool mineFired = false, mineBlown = false;
  const char* shellBots[] = {"HazardBot1m", "HazardBot4m", "HazardBot8m", "HazardBot9m"};
  std::vector<bool> knockedAt4;
  std::vector<int> lifeBefore;
  std::vector<float> bulletsBefore;
  WeaponType* minigun = nullptr;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    engine->Frame();
    float t = Time::time();
    if (activeAt < 0 && turret->isWeaponsActive) {
      activeAt = t;
      for (auto& w : turret->weapons) {
        lifeBefore.push_back(w->GetWeaponLife());
        bulletsBefore.push_back(w->remainingBullets);
        if (w->GetComponent<WeaponAnimations>()) minigun = w.get();
      }
    }
    if (readyAt < 0 && turret->hasFinishedActivation) readyAt = t;
    if (activeAt >= 0 && burstAt < 0)
      for (size_t i = 0; i < lifeBefore.size(); ++i)
        if (turret->weapons[i]->GetWeaponLife() < lifeBefore[i]) burstAt = t;
    if (minigun) {
      auto* spin = minigun->GetComponent<WeaponAnimations>();
      if (fullSpinAt < 0 && spin->shootAnimSpeed >= 1) fullSpinAt = t;
      if (foldAt >= 0 && spinStopAt < 0 && !minigun->GetComponent<Animation>()->IsPlaying("Minigun_BarrelSpin"))
        spinStopAt = t;
    }
    if (targetDeadAt < 0 && (!turretTargetTorso || turretTargetTorso->lifeValue <= 0)) targetDeadAt = t;
    if (activeAt >= 0 && foldAt < 0 && !turret->isWeaponsActive) foldAt = t;
    if (stunAt < 0 && stunLife->isStunned) stunAt = t;
    if (stunAt >= 0 && wokeAt < 0 && !stunLife->isStunned) wokeAt = t;
    if (knockedAt4.empty() && t >= 4)
      for (const char* b : shellBots) knockedAt4.push_back(Body(b).basicRagdoll->isRagdollState);
    if (mine && mine->isTriggered) mineFired = true;
    if (!mineBody || mineBody->lifeValue == 0) mineBlown = true;
    if (heatAt79 < 0 && t >= 7.9f) heatAt79 = TorsoLost(heat);
    if (heatAt81 < 0 && t >= 8.1f) heatAt81 = TorsoLost(heat);
    if (heatAt101 < 0 && t >= 10.1f) heatAt101 = TorsoLost(heat);
  }

  // The turret: armed 6 s after start to hunt the player's side; the allied
  // robot ahead enters its detector anew a second later and the guns go up.
  ASSERT_GE(activeAt, 0);
  EXPECT_GT(activeAt, 7);
  EXPECT_LT(activeAt, 7.5f);
  EXPECT_NEAR(readyAt - activeAt, 0.5f, 0.05f);
  // The detector's report (1 s after the entry) restarts the aim 1 s later: 2 s of lasers, then fire.
  EXPECT_NEAR(burstAt, 11.05f, 0.1f);
  ASSERT_EQ(lifeBefore.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    WeaponType* w = turret->weapons[i].get();
    int worn = lifeBefore[i] - w->GetWeaponLife();
    EXPECT_GT(worn, 0) << w->GetCleanName();
    EXPECT_EQ(worn % (2 * w->useDamagePerShot), 0) << "twice the wear per shot on a mount";
    EXPECT_EQ(w->remainingBullets, bulletsBefore[i]) << "a mount spends no bullets";
    EXPECT_EQ(w->transform().localRotation(), Quaternion::identity()) << "back home";
  }
  // The bursts kill the robot; the mount finds it dead at its next once-a-second
  // check and folds its guns 3 s after that.
  ASSERT_GE(targetDeadAt, 0) << "the bursts killed their robot";
  EXPECT_LT(targetDeadAt, burstAt + 6);
  ASSERT_GE(foldAt, 0);
  EXPECT_GE(foldAt - targetDeadAt, 3);
  EXPECT_LE(foldAt - targetDeadAt, 4.1f);
  EXPECT_FALSE(turret->isWeaponsActive);
  EXPECT_FALSE(targeting->isAIWeaponsControlActive);
  // The minigun's barrel: full speed after its 2 s charge, still about 1.8 s after the fold's reset.
  ASSERT_NE(minigun, nullptr);
  EXPECT_NEAR(fullSpinAt - burstAt, 2, 0.1f);
  EXPECT_NEAR(spinStopAt - foldAt, 1.8f, 0.1f);

  // The shell: level damage by distance; the far robots stay on their feet.
  const int shellLost[] = {300, 150, 50, 50};
  const bool shellKnocked[] = {true, true, false, false};
  ASSERT_EQ(knockedAt4.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(TorsoLost(Body(shellBots[i])), shellLost[i]) << shellBots[i];
    EXPECT_EQ(knockedAt4[i], shellKnocked[i]) << shellBots[i] << " half a second after the blast";
  }

  // The cuts: five limbs off the torso hit, the head off the head hit.
  for (const char* limb : {"head", "left arm", "right arm", "left leg", "right leg"})
    EXPECT_TRUE(Log::Contains("CutTorsoBot lost " + std::string(limb))) << limb;
  EXPECT_TRUE(Log::Contains("Dismember Head"));
  EXPECT_TRUE(Log::Contains("CutHeadBot lost head"));

  // The stun: 20 s of stun, then the get-up a second later.
  ASSERT_GE(stunAt, 0);
  ASSERT_GE(wokeAt, 0) << "the robot wakes";
  EXPECT_NEAR(wokeAt - stunAt, 21, 0.2f);

  // The heat zone: nothing before 6 s, then 200 per tick every 2 s.
  EXPECT_EQ(heatAt79 % 200, 0);
  EXPECT_EQ(heatAt81, heatAt79 + 200);
  EXPECT_EQ(heatAt101, heatAt81 + 200);

  // The mine: the crate set it off once; its body took the blast hit.
  EXPECT_TRUE(mineFired);
  EXPECT_TRUE(mineBlown) << "its body took the blast hit";
}

}  // namespace
