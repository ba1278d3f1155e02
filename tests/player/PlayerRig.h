// The bundled player on a floor: the MainPlayer template with the limb
// catalogue, past its load, with a frame time of 0.01 s.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body/BodyTestSupport.h"
#include "body/LifeSys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneData.h"
#include "platform/physics/CharacterMover.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "state/GameDataScript.h"
#include "support/TestScene.h"

namespace player_testing {

class PlayerRig : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    engine->setFrameTime(0.01f);
    loadCatalogue();
    game::GameDataScript::SavePlayerLimbs(limbs);
    game::GameDataScript::SavePlayerLife(lives);
    platform::LoadResult floor = testsupport::LoadObjects(
        {testsupport::SceneObject("Floor").At(0, -0.5f, 0).With("BoxCollider", {{"size", {200, 1, 200}}})}, "floor");
    ASSERT_TRUE(floor.ok) << floor.error;
    player = platform::InstantiateTemplate("MainPlayer", {}, platform::Quaternion::identity());
    if (!player)
      for (auto& l : platform::Log::Lines()) ADD_FAILURE() << l.text;
    ASSERT_NE(player, nullptr);
    player->setName("MainPlayer");
    controls = player->GetComponent<game::ZK_PlayerControls>();
    anims = player->GetComponent<game::A_PlayerAnimations>();
    animator = player->GetComponent<platform::Animator>();
    mover = player->GetComponent<platform::CharacterMover>();
    body = player->GetComponent<game::HumanoidDamageSys>();
    life = player->GetComponent<game::LifeSys>();
    engine->RunSeconds(2.5f);  // past the limb load, its initialisation and the start-up lock release
  }

  // A whole body (a new game's player starts without its right arm and left
  // leg); a fixture may set another before SetUp.
  std::vector<std::string> limbs{"Model_P_00-head", "Model_P_00-torso", "Model_P_00-armL",
                                 "Model_P_00-armR", "Model_P_00-legL",  "Model_P_00-legR"};
  std::vector<int> lives{210, 400, 210, 210, 210, 210};

  platform::GameObject* player = nullptr;
  game::ZK_PlayerControls* controls = nullptr;
  game::A_PlayerAnimations* anims = nullptr;
  platform::Animator* animator = nullptr;
  platform::CharacterMover* mover = nullptr;
  game::HumanoidDamageSys* body = nullptr;
  game::LifeSys* life = nullptr;
};

}  // namespace player_testing
