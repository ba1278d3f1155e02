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
#include "platform/core/ProjectSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/services/Files.h"
#include "state/DESEncryption.h"
#include "state/GameFileManager.h"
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

// A saved whole body walks, runs, sprints, crouches, jumps and aims as the
// player's script drives the on-screen controls by the input map's names.
class PlayerMovesScenarioTest : public PlayerScenarioTest {
 protected:
  void SetUp() override {
    PlayerScenarioTest::SetUp();
    std::string store =
        "PlayerLimbs|Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,"
        "Model_P_00-legR\nPlayerLife|210,400,210,210,210,210";
    std::string key = ProjectSettings::current().getString("keyWord", "");
    ASSERT_TRUE(File::WriteAllText(GameFileManager::Instance().GetMainSaveFile(),
                                   *DESEncryption().Encrypt(store, key)));
  }
  // Runs the script to `t` seconds from its start.
  void runTo(float t) { engine->RunSeconds(t - ran_); ran_ = t; }
  float ran_ = 0;
};

TEST_F(PlayerMovesScenarioTest, TheScriptWalksRunsSprintsCrouchesJumpsAndAims) {
  start();
  ASSERT_FALSE(controls->isProning) << "the saved body has both legs";
  ASSERT_TRUE(StartInputScript(std::string(HC_SOURCE_ASSETS) + "/input/player.json").ok);
  Vector3 p0 = player->transform().position();
  runTo(1.2f);
  EXPECT_FLOAT_EQ(controls->moveSpeed, 1) << "Vertical 0.5 walks";
  runTo(3.2f);
  EXPECT_FLOAT_EQ(controls->moveSpeed, 4) << "Vertical 1 runs";
  EXPECT_EQ(player->GetComponent<A_PlayerAnimations>()->blendTreeAnimationMatch, 2);
  runTo(5.2f);
  EXPECT_FLOAT_EQ(controls->moveSpeed, 8) << "P2 held sprints";
  EXPECT_EQ(player->GetComponent<A_PlayerAnimations>()->blendTreeAnimationMatch, 3);
  runTo(6.6f);
  EXPECT_TRUE(controls->isCrouching);
  EXPECT_FLOAT_EQ(controls->moveSpeed, 1);
  EXPECT_FLOAT_EQ(mover->height(), 0.7f) << "the crouching capsule";
  runTo(7.5f);
  EXPECT_FALSE(controls->isCrouching);
  EXPECT_FLOAT_EQ(mover->height(), 1.4f);
  runTo(8.7f);
  EXPECT_TRUE(controls->isJumping) << "P3 jumps";
  runTo(11.35f);
  EXPECT_TRUE(controls->isAiming);
  runTo(13);
  EXPECT_FALSE(controls->isAiming);
  EXPECT_GT((player->transform().position() - p0).magnitude(), 20) << "it went places";
}

}  // namespace
