// The IK hooks of the player's animator states, and the heavy gun's hands
// reaching the player's IK.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "player/PlayerRig.h"
#include "player/ik/PlayerIKHooks.h"
#include "player/ik/PlayerIKMechanics.h"
#include "player/weapons/PlayerWeapons.h"

namespace {

using namespace platform;
using namespace game;

class PlayerIKHooksTest : public player_testing::PlayerRig {
 protected:
  void SetUp() override {
    PlayerRig::SetUp();
    if (HasFatalFailure()) return;
    ik = player->GetComponent<PlayerIKMechanics>();
    weapons = player->GetComponent<PlayerWeapons>();
    ASSERT_TRUE(ik && weapons);
  }
  AnimatorStateInfo info() const { return animator->GetCurrentAnimatorStateInfo(0); }
  PlayerIKMechanics* ik = nullptr;
  PlayerWeapons* weapons = nullptr;
};

TEST_F(PlayerIKHooksTest, EnterAndLeaveHooksSwitchTheirFlagForTheState) {
  DisableGunIK gun;
  gun.OnStateEnter(*animator, info(), 0);
  EXPECT_TRUE(weapons->pauseWeaponLookTarget);
  gun.OnStateExit(*animator, info(), 0);
  EXPECT_FALSE(weapons->pauseWeaponLookTarget);

  FootIKPBPassEnableDisable pass;
  pass.OnStateEnter(*animator, info(), 0);
  EXPECT_TRUE(anims->footIkPBPass);
  pass.OnStateExit(*animator, info(), 0);
  EXPECT_FALSE(anims->footIkPBPass);

  DisableLeftHandIK left;
  left.OnStateUpdate(*animator, info(), 0);
  EXPECT_TRUE(ik->pauseLeftHandIK);
  left.OnStateExit(*animator, info(), 0);
  EXPECT_FALSE(ik->pauseLeftHandIK);
}

TEST_F(PlayerIKHooksTest, TheRightHandStaysFreeForTheWholeStateEvenWhenTheTiltClearsIt) {
  DisableRightHandIK hook;
  hook.OnStateEnter(*animator, info(), 0);
  EXPECT_TRUE(ik->pauseRightHandIK);
  for (int frame = 0; frame < 3; ++frame) {
    ik->pauseRightHandIK = false;  // the prone tilt on flat ground, earlier in the frame
    hook.OnStateUpdate(*animator, info(), 0);
    EXPECT_TRUE(ik->pauseRightHandIK);
  }
  hook.OnStateExit(*animator, info(), 0);
  EXPECT_FALSE(ik->pauseRightHandIK);
}

TEST_F(PlayerIKHooksTest, TheControllerStatesCarryTheHooks) {
  // Reloading keeps the gun from tracking and frees the left hand; the evade
  // frees the gun hand; the standing core transfer plants the feet.
  animator->Play("Evade");
  engine->Frame();
  ASSERT_EQ(animator->GetCurrentAnimatorStateInfo(0).name(), "Evade");
  EXPECT_TRUE(ik->pauseRightHandIK);
  animator->Play("CoreTransferStand");
  engine->Frame();
  EXPECT_FALSE(ik->pauseRightHandIK);
  EXPECT_TRUE(anims->footIkPBPass);
  animator->Play("Locomotion");
  engine->Frame();
  EXPECT_FALSE(anims->footIkPBPass);
}

}  // namespace
