// The body state's player side: a knock-down locks the actions and the get-up
// gives them back; a lost leg drops the player prone; death switches the
// controls off.
#include <gtest/gtest.h>

#include "body/BasicRagdoll.h"
#include "platform/core/Time.h"
#include "player/PlayerRig.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

class PlayerBodyTest : public player_testing::PlayerRig {};

TEST_F(PlayerBodyTest, AKnockDownLocksTheActionsAndTheGetUpClearsTheLock) {
  controls->isAiming = true;
  body->RagDollImpactHit();
  EXPECT_TRUE(controls->isPButtonActive);
  EXPECT_FALSE(controls->isAiming);
  EXPECT_FALSE(animator->enabled());
  EXPECT_FALSE(anims->enabled());
  EXPECT_FALSE(mover->enabled());
  bool gotUp = false;
  for (int i = 0; i < 1200 && !gotUp; ++i) {
    engine->Frame();
    gotUp = mover->enabled();
  }
  ASSERT_TRUE(gotUp) << "back on its feet within twelve seconds";
  EXPECT_FALSE(controls->isPButtonActive);
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(anims->enabled());
  EXPECT_TRUE(controls->enabled());
}

TEST_F(PlayerBodyTest, KnockDownsAreIgnoredWhileDrivingOrInSlowMotion) {
  controls->isDriving = true;
  body->RagDollImpactHit();
  EXPECT_FALSE(controls->isPButtonActive);
  controls->isDriving = false;
  {
    testsupport::ScopedTimeScale slow(0.25f);
    body->RagDollStunHit(2);
  }
  EXPECT_FALSE(controls->isPButtonActive);
  EXPECT_FALSE(life->isStunned);
}

TEST_F(PlayerBodyTest, LosingALegDropsThePlayerProne) {
  body->colliderLegLL->lifeValue = 0;
  engine->RunFrames(2);
  EXPECT_TRUE(body->isLegLDetached);
  EXPECT_TRUE(controls->isProning);
  EXPECT_TRUE(animator->GetBool("isLegLdetached"));
  EXPECT_TRUE(animator->GetBool("IsProneState"));
}

TEST_F(PlayerBodyTest, DeathSwitchesTheControlsOffAndMarksTheBody) {
  body->colliderTorso->lifeValue = 0;
  engine->RunFrames(2);
  EXPECT_TRUE(life->isDead);
  EXPECT_FALSE(controls->enabled());
  EXPECT_FALSE(mover->enabled());
  EXPECT_EQ(player->tag(), "DeadTag");
}

TEST_F(PlayerBodyTest, LosingTheHeadTurnsOnTheHeadlessLook) {
  body->colliderHead->lifeValue = 0;
  engine->RunFrames(2);
  EXPECT_TRUE(animator->GetBool("isHeadDetached"));
  body->AttachHeadCameraEffects();
  EXPECT_FALSE(animator->GetBool("isHeadDetached"));
}

}  // namespace
