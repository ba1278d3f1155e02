// The bundled game scene's player: a new game's robot, missing a leg, lies
// prone; a shot from the weapon test rig on its torso gives the hit pulse; a
// knock-down locks its actions until the get-up gives them back.
#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterMover.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "scenarios/GameSceneFixture.h"
#include "state/GameVocabulary.h"

namespace {

using namespace platform;
using namespace game;

class PlayerScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  PlayerScenarioTest() : GameSceneTest("hc-player") {}
  void start() {
    SceneManager::LoadScene(1);
    engine->RunSeconds(3);  // past the limb load and its initialisation
    player = GameObject::Find(kMainPlayerName);
    ASSERT_NE(player, nullptr);
    controls = player->GetComponent<ZK_PlayerControls>();
    animator = player->GetComponent<Animator>();
    body = player->GetComponent<HumanoidDamageSys>();
    mover = player->GetComponent<CharacterMover>();
    ASSERT_TRUE(controls && animator && body && mover);
  }
  GameObject* player = nullptr;
  ZK_PlayerControls* controls = nullptr;
  Animator* animator = nullptr;
  HumanoidDamageSys* body = nullptr;
  CharacterMover* mover = nullptr;
};

TEST_F(PlayerScenarioTest, ANewGamesPlayerIsTaggedOnItsLayerAndLiesProneWithoutItsLeftLeg) {
  start();
  EXPECT_EQ(player->tag(), tag::Player);
  EXPECT_EQ(player->layer(), layer::PlayerBody);
  EXPECT_TRUE(IsPlayerBody(*player));
  EXPECT_TRUE(body->isLegLDetached);
  EXPECT_TRUE(body->isArmRDetached);
  EXPECT_TRUE(controls->isProning);
  EXPECT_TRUE(animator->GetBool("IsProneState"));
  EXPECT_FLOAT_EQ(mover->height(), 0.3f) << "the prone capsule";
  EXPECT_LT(player->transform().position().y, 0.5f) << "resting on the ground";
}

TEST_F(PlayerScenarioTest, AShotFromTheTestRigOnThePlayersTorsoGivesTheHitPulse) {
  start();
  // Into the rig's line of fire, in front of its guns, for a moment.
  GameObject* rig = GameObject::Find("WeaponTestRig");
  ASSERT_NE(rig, nullptr);
  Vector3 at = rig->transform().position() + Vector3{-0.2f, 0, 5};
  player->transform().setPosition(at);
  bool pulsed = false;
  for (int i = 0; i < 60 && !pulsed; ++i) {
    engine->Frame();
    pulsed = animator->GetBool("isHitTorso") || animator->GetBool("isHitHead") ||
             animator->GetBool("isHitArmL") || animator->GetBool("isHitLegR");
  }
  EXPECT_TRUE(pulsed) << "a rig bullet reached one of the player's hit colliders";
}

TEST_F(PlayerScenarioTest, AKnockDownSetsTheActionLockAndTheGetUpClearsIt) {
  start();
  body->RagDollImpactHit();
  EXPECT_TRUE(controls->isPButtonActive);
  EXPECT_FALSE(mover->enabled());
  bool back = false;
  for (int i = 0; i < 900 && !back; ++i) {
    engine->Frame();
    back = mover->enabled();
  }
  ASSERT_TRUE(back) << "the get-up within fifteen seconds";
  EXPECT_FALSE(controls->isPButtonActive);
  EXPECT_TRUE(controls->isProning) << "still without its leg, it gets up into the prone state";
}

}  // namespace
