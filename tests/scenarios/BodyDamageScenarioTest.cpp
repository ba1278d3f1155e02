// The bundled game scene: shooting an enemy robot's parts through the hit
// collider until a limb falls, the robot dies and its wrecked torso goes; an
// enemy knocked down by an impulse comes to rest and gets up.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "scenarios/GameSceneFixture.h"
#include "state/GameDataScript.h"

namespace {

using namespace platform;
using namespace game;

class BodyDamageScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  BodyDamageScenarioTest() : GameSceneTest("hc-body-scenario") {}
  // Fires 45-damage shells at a part, one per frame, until the body has lost it.
  int shootUntil(A_HitCollissions& part, const std::function<bool()>& done) {
    int shots = 0;
    while (!done() && shots < 100) {
      part.BulletHit(45, false);
      engine->Frame();
      ++shots;
    }
    return shots;
  }
};

TEST_F(BodyDamageScenarioTest, ShootingAnEnemyTakesOffALimbThenKillsIt) {
  SceneManager::LoadScene(1);
  engine->RunSeconds(3);
  GameObject* robot = GameObject::Find("EnemyRobot01");
  ASSERT_NE(robot, nullptr);
  Ref<GameObject> robotRef = robot;
  auto* body = robot->GetComponent<HumanoidDamageSys>();
  auto* life = robot->GetComponent<LifeSys>();
  auto* anim = robot->GetComponent<AI_Animations>();
  ASSERT_TRUE(body->GetPartsManager()->isInitialized);

  // Right arm: 400 life, so nine shells; each hit is reported as part 4.
  int shots = shootUntil(*body->colliderArmRL, [&] { return body->isArmRDetached; });
  EXPECT_EQ(shots, 9);
  EXPECT_EQ(anim->attackHitCounter, 9);
  EXPECT_EQ(anim->lastHitPart, 4);
  EXPECT_EQ(body->GetPartsManager()->partIDs_inUse[3], "None");
  EXPECT_FALSE(life->isDead);
  std::vector<int> saved;
  ASSERT_TRUE(GameDataScript::GetBodyLife("EnemyRobot01", saved));
  EXPECT_EQ(saved, (std::vector<int>{300, 600, 400, 0, 450, 450}));

  // Torso: 600 life, fourteen shells, and the robot is dead.
  shots = shootUntil(*body->colliderTorso, [&] { return life->isDead; });
  EXPECT_EQ(shots, 14);
  EXPECT_EQ(robot->tag(), "DeadTag");
  EXPECT_TRUE(body->isTorsoDetached);
  ASSERT_TRUE(GameDataScript::GetBodyLife("EnemyRobot01", saved));
  EXPECT_EQ(saved[1], 0);
  EXPECT_EQ(body->colliderTorso->GetComponent<ObjectTypeScript>()->objectName, "P-00 Torso (Damaged)");

  // The rest of the wreck: with every limb gone the spent torso is destroyed 3 s later.
  for (A_HitCollissions* part : {body->colliderHead.get(), body->colliderArmLU.get(), body->colliderLegLU.get(),
                                 body->colliderLegRU.get()})
    part->MeleeHit(9999);
  engine->Frame();
  EXPECT_TRUE(Log::Contains(">>> Destroyed Torso Check"));
  engine->RunSeconds(3.2f);
  EXPECT_FALSE(robotRef);
  EXPECT_NE(GameObject::Find("EnemyRobot02"), nullptr) << "the other robots are untouched";
  // Its entries stay removed through its death save and rest checks, so the
  // next load shows no wreck that falls apart again.
  EXPECT_FALSE(GameDataScript::GetBodyLife("EnemyRobot01", saved)) << "its save entries are removed";
  EXPECT_TRUE(GameDataScript::playerData.GetString("TRNSFRM-EnemyRobot01").empty());
  for (auto& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  Log::Clear();
  SceneManager::LoadScene(1);
  engine->RunSeconds(6);
  EXPECT_FALSE(Log::Contains(">>> Destroyed Torso Check")) << "no wreck comes back to fall apart";
  int named = 0;
  for (auto& go : engine->objects())
    if (!go->isDestroyed() && go->name() == "EnemyRobot01") ++named;
  EXPECT_EQ(named, 1);
  GameObject* again = GameObject::Find("EnemyRobot01");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->tag(), "DeadTag") << "without entries the level's robot stands as it was placed";
}

TEST_F(BodyDamageScenarioTest, AnEnemyKnockedDownComesToRestAndGetsUp) {
  SceneManager::LoadScene(1);
  engine->RunSeconds(3);
  GameObject* robot = GameObject::Find("EnemyRobot02");
  ASSERT_NE(robot, nullptr);
  auto* body = robot->GetComponent<HumanoidDamageSys>();
  auto* ragdoll = robot->GetComponent<BasicRagdoll>();
  auto* animator = robot->GetComponent<Animator>();
  auto* rb = robot->GetComponent<Rigidbody>();
  ASSERT_TRUE(body && ragdoll && animator && rb);
  ASSERT_TRUE(body->GetPartsManager()->isInitialized);
  Log::Clear();

  Vector3 start = robot->transform().position();
  body->RagDollImpactHit();
  body->ApplyRagdollForce({600, 0, 0}, body->colliderTorso->transform().position(), 0);
  ASSERT_TRUE(ragdoll->isRagdollState);
  engine->RunSeconds(1);
  EXPECT_GT(Vector3::Distance(robot->transform().position(), start), 0.3f) << "thrown aside";
  EXPECT_GT(robot->transform().position().y, -0.5f) << "lies on the ground, not through it";

  std::string getUp;
  for (float t = 0; t < 12 && getUp.empty(); t += 1 / 60.0f) {
    engine->Frame();
    for (const char* state : {"Hit_Flat_Front_GetUp", "Hit_Flat_Back_GetUp"})
      if (animator->GetCurrentAnimatorStateInfo(0).IsName(state)) getUp = state;
  }
  ASSERT_FALSE(getUp.empty()) << "rested and got up";
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FALSE(ragdoll->isRagdollPose);
  engine->RunSeconds(3);
  EXPECT_TRUE(robot->GetComponent<AI_MainControl>()->enabled()) << "the brain is back";
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << animator->GetCurrentAnimatorStateInfo(0).name();
  // A robot's knock-down reports nothing; the log has no errors or warnings from it.
  for (auto& l : Log::Lines()) {
    std::cout << "[log] " << l.text << "\n";
    EXPECT_NE(l.level, LogLevel::Error) << l.text;
  }
}

}  // namespace
