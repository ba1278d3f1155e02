// The development scene's player test actions: the delayed loss of the right
// leg, dropped as a loose limb or destroyed in place, on game time.
#include "terminal/PlayerTests.h"

#include "body/BodyTestSupport.h"

namespace {

using namespace platform;
using namespace game;

class PlayerTestsTest : public body_testing::BodyTest {};

TEST_F(PlayerTestsTest, TheRightLegGoesAfterTheDelayDroppedOrDestroyed) {
  for (bool detach : {true, false}) {
    SCOPED_TRACE(detach ? "dropped" : "destroyed");
    engine.reset();
    ResetGameState();  // the first case's saved limb lives stay out of the second
    engine = std::make_unique<Engine>();
    loadCatalogue();
    HumanoidDamageSys* body = makeBody("Player");
    ASSERT_NE(body, nullptr);
    ASSERT_GT(body->colliderLegRU->lifeValue, 0);
    auto* actions = body->gameObject().AddComponent<PlayerTests>();
    actions->damageSys = body;
    actions->detachLimb = detach;
    actions->KillLeftLegDelay(0.5f);
    {
      testsupport::ScopedTimeScale frozen(0);
      engine->RunSeconds(1);
      EXPECT_GT(body->colliderLegRU->lifeValue, 0) << "the delay is game time";
    }
    engine->RunSeconds(0.6f);
    EXPECT_EQ(body->colliderLegRU->lifeValue, 0);
    EXPECT_TRUE(body->isLegRDetached);
    EXPECT_FALSE(body->isLegLDetached) << "the right leg, whatever the name says";
  }
}

TEST_F(PlayerTestsTest, WithoutABodyOrAnimationDriverTheActionsDoNothing) {
  GameObject& o = engine->CreateObject("Tests");
  auto* actions = o.AddComponent<PlayerTests>();
  actions->KillLeftLegDelay(0);
  actions->PushBackSequence(1);
  actions->BreakAnim();
  engine->RunFrames(3);
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

}  // namespace
