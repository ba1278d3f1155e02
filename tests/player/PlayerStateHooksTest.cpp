// The hooks on the player's animator states: the lock for a state's length,
// the crawl flag, the aim layer, the readiness rules and the idle chooser.
#include "player/PlayerStateHooks.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "player/PlayerRig.h"

namespace {

using namespace platform;
using namespace game;

TEST(WeaponReadinessTest, LeavingAStateKeepsOrDropsReadinessByTheFireHeldWhileAiming) {
  struct Case {
    bool readyState, firingWhileAiming;
    bool fire, reload;
  } cases[] = {{true, true, true, false},
               {true, false, false, false},
               {false, true, false, true},
               {false, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.readyState << c.firingWhileAiming);
    WeaponReadiness r = c.readyState ? WeaponReadiness::LeavingReadyState(c.firingWhileAiming)
                                     : WeaponReadiness::LeavingNotReadyState(c.firingWhileAiming);
    EXPECT_EQ(r.fire, c.fire);
    EXPECT_EQ(r.reload, c.reload);
  }
}

class PlayerStateHooksTest : public player_testing::PlayerRig {
 protected:
  std::string state() const { return animator->GetCurrentAnimatorStateInfo(0).name(); }
};

TEST_F(PlayerStateHooksTest, ALockStateInterruptedByAnotherStillReleasesTheLock) {
  animator->Play("Hit_Flat_Back_GetUp");
  engine->Frame();
  ASSERT_EQ(state(), "Hit_Flat_Back_GetUp");
  EXPECT_TRUE(controls->isPButtonActive);
  animator->Play("Locomotion");
  engine->Frame();
  EXPECT_FALSE(controls->isPButtonActive);
}

TEST_F(PlayerStateHooksTest, TheCrawlStateFlagsTheCrawlAndTheBaseLayerOnlyHoldsTheAimLayerDown) {
  animator->SetLayerWeight(1, 1);
  animator->Play("Prone_Move_Blend");
  anims->SetProneStateNoAnim(true);
  engine->Frame();
  EXPECT_TRUE(controls->proneCrawlState);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
  anims->SetProneStateNoAnim(false);
  engine->RunSeconds(0.6f);
  EXPECT_FALSE(controls->proneCrawlState);
}

TEST_F(PlayerStateHooksTest, TheRagdollCheckBreaksAnActionOnceTheBodyLies) {
  life->isRagdollPose = true;
  engine->Frame();
  EXPECT_TRUE(animator->GetBool("BreakAnim"));
  life->isRagdollPose = false;
}

TEST_F(PlayerStateHooksTest, TheIdleChooserWithNoWeaponOnlyLogs) {
  IdleStandAnimScript hook;
  Log::Clear();
  hook.OnStateEnter(*animator, animator->GetCurrentAnimatorStateInfo(0), 0);
  engine->Frame();
  EXPECT_EQ(state(), "Locomotion");
  bool logged = false;
  for (auto& l : Log::Lines()) logged = logged || l.text == "Idle state enter 0";
  EXPECT_TRUE(logged);
}

TEST_F(PlayerStateHooksTest, TheDelayedReleaseCountsScaledTime) {
  controls->isPButtonActive = true;
  DisablePButtonHoldOnEnterDelay hook;
  hook.OnStateEnter(*animator, animator->GetCurrentAnimatorStateInfo(0), 0);
  engine->RunSeconds(1.5f);
  EXPECT_TRUE(controls->isPButtonActive);
  engine->RunSeconds(0.2f);
  EXPECT_FALSE(controls->isPButtonActive);
}

}  // namespace
