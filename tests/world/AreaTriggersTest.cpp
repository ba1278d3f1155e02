// Buildings and outdoor zones: the start-up sequence, the player's torso going
// in and out, robots woken, reset and put to sleep; the vehicle interior.
#include "world/AreaTriggers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/AI_MainControl.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "state/GameVocabulary.h"
#include "support/TestScene.h"
#include "world/WorldFixture.h"

namespace probe {

// Stands in for the robot's brain and animation driver: answers the two
// handlers the areas send and keeps the combat count as the brain does.
class RobotProbe : public platform::Component {
  HC_COMPONENT(RobotProbe, platform::Component)
 public:
  bool inCombat = false;
  bool sensing = true;
  int resets = 0;
  void JoinCombat() {
    if (!inCombat) ++game::GameDataScript::inCombatCount;
    inCombat = true;
  }
  void ResetFlagsToIdle() {
    ++resets;
    if (inCombat) --game::GameDataScript::inCombatCount;
    inCombat = false;
  }
  void EnableSensingAbility(bool enable) { sensing = enable; }
  void Fields(platform::FieldVisitor& v) override { v("sensing", sensing); }
  static void Register(platform::TypeBuilder<RobotProbe>& t) {
    t.handler("ResetFlagsToIdle", &RobotProbe::ResetFlagsToIdle);
    t.handler("EnableSensingAbility", &RobotProbe::EnableSensingAbility);
  }
};
HC_REGISTER_COMPONENT(RobotProbe)

}  // namespace probe

namespace {

using namespace platform;
using game::AreaTrigger;
using game::DayNightCycle;
using game::GameDataScript;
using game::IndoorEnvironment;
using game::OutdoorEnableTriggers;
using probe::RobotProbe;
using testsupport::Json;
using testsupport::LoadObjects;
using testsupport::SceneObject;

// A building (or, with `outdoor`, a zone) 10 m wide at x = 20 with a lamp, an
// object and two robots (one neutral), and a body that can walk in.
std::vector<SceneObject> AreaScene(bool outdoor) {
  Json area = outdoor ? Json{{"areaObjects", {"Area/Console"}}}
                      : Json{{"indoorLights", {"Area/Lamp"}}, {"childOBjects", {"Area/Console"}}, {"isPitchBlack", true}};
  area["aiRobots"] = {"Robot#AI_MainControl", "Neutral#AI_MainControl"};
  return {SceneObject("Area")
              .At(20, 1, 0)
              .With("BoxCollider", {{"isTrigger", true}, {"size", {10, 4, 10}}})
              .With(outdoor ? "OutdoorEnableTriggers" : "IndoorEnvironment", area)
              .Child(SceneObject("Lamp"))
              .Child(SceneObject("Console")),
          SceneObject("Robot").Tag(game::tag::EnemyBot).At(20, 0, 2).With("AI_MainControl").With("RobotProbe"),
          SceneObject("Neutral")
              .Tag(game::tag::NeutralTag)
              .At(20, 0, -2)
              .With("AI_MainControl")
              .With("RobotProbe", {{"sensing", false}}),
          SceneObject("Player").Layer(game::layer::PlayerBody).At(0, 0, 0).Child(
              SceneObject("ColliderTorso")
                  .Layer(game::layer::PlayerBody)
                  .At(0, 1, 0)
                  .With("BoxCollider", {{"size", {0.5, 0.5, 0.5}}})
                  .With("A_HitCollissions"))};
}

class AreaTriggersTest : public testing_world::WorldTest {
 protected:
  void load(bool outdoor, const char* env = "1,12") {
    ASSERT_NE(loadCycle(env), nullptr);
    LoadResult r = LoadObjects(AreaScene(outdoor), "area");
    ASSERT_TRUE(r.ok) << r.error;
    area = r.roots[0]->GetComponent<AreaTrigger>();
    robot = r.roots[1];
    neutral = r.roots[2];
    player = r.roots[3];
  }
  void walkTo(float x) {
    player->transform().setPosition({x, 0, 0});
    engine->RunFrames(4);
  }
  bool on(const char* child) { return area->transform().Find(child)->gameObject().activeSelf(); }
  RobotProbe* probeOf(GameObject* go) { return go->GetComponent<RobotProbe>(); }
  DayNightCycle* cycle() { return DayNightCycle::instance.get(); }

  AreaTrigger* area = nullptr;
  GameObject* robot = nullptr;
  GameObject* neutral = nullptr;
  GameObject* player = nullptr;
};

TEST_F(AreaTriggersTest, AtStartTheAreaIsDarkAndItsRobotsSleepAfterSixSeconds) {
  load(false);
  engine->Frame();
  EXPECT_FALSE(on("Lamp"));
  EXPECT_FALSE(on("Console"));
  EXPECT_FALSE(area->GetComponent<Collider>()->enabled());
  engine->RunSeconds(5.5f);
  EXPECT_TRUE(area->GetComponent<Collider>()->enabled());
  EXPECT_TRUE(robot->activeSelf());
  engine->RunSeconds(0.6f);
  EXPECT_FALSE(robot->activeSelf());
  EXPECT_FALSE(neutral->activeSelf());
}

TEST_F(AreaTriggersTest, TheSwitchOffWaitsForPlayTime) {
  load(false);
  Time::setTimeScale(0);  // a title screen holding the world
  engine->RunSeconds(8);
  EXPECT_TRUE(robot->activeSelf());
  Time::setTimeScale(1);
  engine->RunSeconds(6.1f);
  EXPECT_FALSE(robot->activeSelf());
}

// A robot that joined combat in the first seconds must not stay counted once
// the area puts it to sleep, or no save would ever be allowed again.
TEST_F(AreaTriggersTest, ARobotInCombatLeavesItBeforeTheStartSwitchOff) {
  load(false);
  probeOf(robot)->JoinCombat();
  EXPECT_EQ(GameDataScript::inCombatCount, 1);
  engine->RunSeconds(6.1f);
  EXPECT_FALSE(robot->activeSelf());
  EXPECT_EQ(GameDataScript::inCombatCount, 0);
  EXPECT_EQ(probeOf(robot)->resets, 1);
}

TEST_F(AreaTriggersTest, EnteringABuildingLightsItAndWakesItsRobots) {
  load(false);
  engine->RunSeconds(6.5f);
  walkTo(20);
  EXPECT_TRUE(area->isPlayerIn);
  EXPECT_TRUE(cycle()->isIndoors);
  EXPECT_TRUE(cycle()->isPitchBlack);
  EXPECT_TRUE(on("Lamp"));
  EXPECT_TRUE(on("Console"));
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_TRUE(neutral->activeSelf());
  EXPECT_TRUE(probeOf(robot)->sensing);
  EXPECT_FALSE(probeOf(neutral)->sensing);  // a neutral robot keeps its senses as they were
  // Something clearing the flags is overruled while the player is inside.
  cycle()->isIndoors = false;
  engine->Frame();
  EXPECT_TRUE(cycle()->isIndoors);
}

TEST_F(AreaTriggersTest, LeavingResetsTheRobotsAndTheySleepTwentyRealSecondsLater) {
  load(false);
  engine->RunSeconds(6.5f);
  walkTo(20);
  probeOf(robot)->JoinCombat();
  walkTo(0);
  EXPECT_FALSE(area->isPlayerIn);
  EXPECT_FALSE(cycle()->isIndoors);
  EXPECT_FALSE(cycle()->isPitchBlack);
  EXPECT_FALSE(on("Lamp"));
  EXPECT_FALSE(on("Console"));
  EXPECT_EQ(probeOf(robot)->resets, 2);  // put to sleep at start, then reset on leaving
  EXPECT_EQ(GameDataScript::inCombatCount, 0);
  EXPECT_FALSE(probeOf(robot)->sensing);
  Time::setTimeScale(0.5f);  // the sleep runs on real time
  engine->RunSeconds(19.8f);
  EXPECT_TRUE(robot->activeSelf());
  engine->RunSeconds(0.3f);
  EXPECT_FALSE(robot->activeSelf());
}

TEST_F(AreaTriggersTest, ReenteringWithinTwentySecondsKeepsTheRobotsAwake) {
  load(false);
  engine->RunSeconds(6.5f);
  walkTo(20);
  walkTo(0);
  engine->RunSeconds(10);
  walkTo(20);
  walkTo(0);  // a new twenty seconds from here
  engine->RunSeconds(15);
  EXPECT_TRUE(robot->activeSelf());
  engine->RunSeconds(5.1f);
  EXPECT_FALSE(robot->activeSelf());
}

TEST_F(AreaTriggersTest, OnlyThePlayersTorsoCounts) {
  load(false);
  engine->RunSeconds(6.5f);
  player->setLayer(9);  // the same body on the robots' side
  walkTo(20);
  EXPECT_FALSE(area->isPlayerIn);
  walkTo(0);
  player->setLayer(8);
  player->transform().Find("ColliderTorso")->gameObject().setName("ColliderHead");
  walkTo(20);
  EXPECT_FALSE(area->isPlayerIn);
  EXPECT_FALSE(cycle()->isIndoors);
}

TEST_F(AreaTriggersTest, StartingInsideTheAreaWakesItWhenTheColliderReturns) {
  load(false);
  player->transform().setPosition({20, 0, 0});
  engine->RunSeconds(4.9f);
  EXPECT_FALSE(area->isPlayerIn);
  engine->RunSeconds(0.3f);
  EXPECT_TRUE(area->isPlayerIn);
  EXPECT_TRUE(on("Lamp"));
  engine->RunSeconds(2);  // the 6-s switch-off leaves the robots of an occupied area
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_TRUE(cycle()->isIndoors);
}

TEST_F(AreaTriggersTest, AnOutdoorZoneWakesAllSensesAndLeavesTheLightingAlone) {
  load(true);
  engine->RunSeconds(6.5f);
  EXPECT_FALSE(on("Console"));
  walkTo(20);
  EXPECT_TRUE(area->isPlayerIn);
  EXPECT_TRUE(on("Console"));
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_TRUE(probeOf(neutral)->sensing);
  EXPECT_FALSE(cycle()->isIndoors);
  walkTo(0);
  EXPECT_FALSE(on("Console"));
  EXPECT_EQ(probeOf(robot)->resets, 2);
}

TEST_F(AreaTriggersTest, ADestroyedRobotIsSkipped) {
  load(false);
  Destroy(*robot);
  engine->RunSeconds(6.5f);
  walkTo(20);
  walkTo(0);
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);
  EXPECT_EQ(probeOf(neutral)->resets, 2);
}

TEST_F(AreaTriggersTest, AVehicleInteriorHidesTheOutside) {
  LoadResult r = LoadObjects(
      {SceneObject("Cabin")
           .At(0, 1, 0)
           .With("BoxCollider", {{"isTrigger", true}, {"size", {4, 4, 4}}})
           .With("OutsideObjectsDisabler", {{"outsideColliders", {"Wall#BoxCollider"}}, {"outsideObjects", {"Tree"}}}),
       SceneObject("Wall").At(30, 0, 0).With("BoxCollider"), SceneObject("Tree").At(40, 0, 0),
       SceneObject("ColliderTorso")
           .Layer(game::layer::PlayerBody)
           .At(10, 1, 0)
           .With("BoxCollider", {{"size", {0.5, 0.5, 0.5}}})},
      "cabin");
  ASSERT_TRUE(r.ok) << r.error;
  GameObject* torso = r.roots[3];
  torso->transform().setPosition({0, 1, 0});
  engine->RunFrames(4);
  EXPECT_TRUE(Log::Contains("Enable Outside Colliders False"));
  EXPECT_FALSE(r.roots[1]->activeSelf());
  EXPECT_FALSE(r.roots[2]->activeSelf());
  // The engine stopping shows them again with the torso still inside.
  r.roots[0]->GetComponent<game::OutsideObjectsDisabler>()->EnableAllColliders();
  EXPECT_TRUE(Log::Contains("Enable Outside Colliders True"));
  EXPECT_TRUE(r.roots[1]->activeSelf());
  EXPECT_TRUE(r.roots[2]->activeSelf());
  torso->transform().setPosition({10, 1, 0});
  engine->RunFrames(4);
  EXPECT_TRUE(r.roots[2]->activeSelf());
}

}  // namespace
