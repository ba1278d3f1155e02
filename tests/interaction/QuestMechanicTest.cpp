// Level scripting: goals reached when their monitored parts are destroyed, the
// goals' delayed consequences, and the quest's own at the last goal.
#include "interaction/QuestMechanic.h"

#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "platform/core/Engine.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

// Runs quests against the engine clock. Part supplies destructible parts, the first two tests wire
// goals and marker objects into QuestMechanic components and advance simulated time to see when
// objects switch, and the last test calls CheckMechanicUpdate directly, with no quest and no
// clock.
class QuestMechanicTest : public testsupport::GameTest {
 protected:
  A_HitCollissions& Part() {
    auto* hit = engine.CreateObject("Part").AddComponent<A_HitCollissions>();
    // Full life on both fields keeps a goal open until a test writes 0 to lifeValue.
    hit->maxLifeValue = hit->lifeValue = 100;
    return *hit;
  }
  Engine engine;
};

TEST_F(QuestMechanicTest, AGoalReachedEarlyActsAtThreeSecondsThenHidesAndShowsItsObjects) {
  A_HitCollissions& a = Part();
  GameObject& guardMarker = engine.CreateObject("Guard");
  GameObject& doneMarker = engine.CreateObject("Done");
  doneMarker.SetActive(false);
  GameObject& reward = engine.CreateObject("Reward");
  reward.SetActive(false);
  auto* quest = engine.CreateObject("Quest").AddComponent<QuestMechanic>();
  GameMechanic goal;
  goal.livesToMonitor = {Ref<A_HitCollissions>(&a)};
  goal.disableOnDeath = {Ref<GameObject>(&guardMarker)};
  goal.activateOnDeath = {Ref<GameObject>(&doneMarker)};
  // push_back copies the goal, so its lists have to be filled before this line.
  quest->mechanics.push_back(goal);
  quest->objectsToShow = {Ref<GameObject>(&reward)};
  a.lifeValue = 0;
  // 2.9 s and then 3.1 s bracket the 3 s mark from both sides.
  engine.RunSeconds(2.9f);
  EXPECT_FALSE(reward.activeSelf()) << "nothing before 3 s";
  engine.RunSeconds(0.2f);
  EXPECT_TRUE(reward.activeSelf());
  EXPECT_FALSE(quest->enabled()) << "the quest stops";
  EXPECT_TRUE(guardMarker.activeSelf());
  // Now at 5.1 s, past 3 + 2 but short of 3 + 6; the next 4 s reach 9.1 s. Both changes arrive
  // although the quest is already disabled.
  engine.RunSeconds(2);
  EXPECT_FALSE(guardMarker.activeSelf()) << "hidden 2 s after the goal";
  EXPECT_FALSE(doneMarker.activeSelf());
  engine.RunSeconds(4);
  EXPECT_TRUE(doneMarker.activeSelf()) << "shown 6 s after the goal";
}

TEST_F(QuestMechanicTest, AnEmptyGoalWaitsForeverAndAQuestWithoutGoalsActsAtThreeSeconds) {
  GameObject& shown = engine.CreateObject("Shown");
  shown.SetActive(false);
  auto* empty = engine.CreateObject("Empty").AddComponent<QuestMechanic>();
  // A default goal monitors no parts, and that must not count as all parts destroyed.
  empty->mechanics.push_back(GameMechanic{});
  empty->objectsToShow = {Ref<GameObject>(&shown)};
  GameObject& other = engine.CreateObject("Other");
  other.SetActive(false);
  auto* none = engine.CreateObject("None").AddComponent<QuestMechanic>();
  none->objectsToShow = {Ref<GameObject>(&other)};
  engine.RunSeconds(3.2f);
  EXPECT_TRUE(other.activeSelf());
  engine.RunSeconds(5);
  EXPECT_FALSE(shown.activeSelf());
  EXPECT_TRUE(empty->enabled());
}

TEST_F(QuestMechanicTest, APartStillAliveHoldsItsGoal) {
  A_HitCollissions& a = Part();
  A_HitCollissions& b = Part();
  GameMechanic goal;
  goal.livesToMonitor = {Ref<A_HitCollissions>(&a), Ref<A_HitCollissions>(&b)};
  a.lifeValue = 0;
  EXPECT_FALSE(goal.CheckMechanicUpdate());
  b.lifeValue = 0;
  EXPECT_TRUE(goal.CheckMechanicUpdate());
  // Reviving a part after the goal was reached must not reopen it.
  b.lifeValue = 50;
  EXPECT_TRUE(goal.CheckMechanicUpdate()) << "latched";
}

}  // namespace
