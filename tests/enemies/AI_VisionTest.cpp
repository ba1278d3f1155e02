// Robot sight on real bodies: how far by light, head ability and scope, the
// field of view, the line of sight over the targeting layers, rear sensing.
#include <gtest/gtest.h>

#include "body/BodyTestSupport.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "enemies/AI_MainControl.h"
#include "enemies/AI_SensingAbility.h"
#include "enemies/AI_Weapons.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/walker/VehiclePedCFinput.h"
#include "weapons/WeaponType.h"
#include "world/DayNightCycle.h"

namespace {

using namespace platform;
using namespace game;

// Checks what a robot can see, using full bodies made by the body test support. Some tests ask the
// brain or its senses directly, which gives an answer without running a frame; others run the
// engine for 0.45 s, enough for a sensing pass, and read the brain's state and target. A body's
// targeting layers decide what its sight can hit, and the default ones see nothing. Tests that
// need sight therefore set this mask first, and leaving it out serves as a way to keep robots
// blind during preparation.
constexpr int kSightLayers = (1 << layer::Default) | (1 << layer::PlayerBody) | (1 << layer::RobotBody);

class AI_VisionTest : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    loadCatalogue();
  }
  // Returns null when no body could be made, so callers assert the result before using it. The
  // side is the body's tag and decides who counts as its enemy.
  AI_MainControl* robot(const std::string& name, Vector3 at, const std::string& side = "EnemyBot") {
    HumanoidDamageSys* body = makeBody(name, side, at);
    return body ? body->GetComponent<AI_MainControl>() : nullptr;
  }
  // A target body with its brain and senses off.
  Transform* target(Vector3 at) {
    // The target is a robot body on the player's side. With brain and senses off it neither hunts
    // the robot under test nor walks away from its place.
    AI_MainControl* b = robot("MainPlayer", at, "Player");
    if (!b) return nullptr;
    b->setEnabled(false);
    b->GetComponentInChildren<AI_SensingAbility>()->setEnabled(false);
    return &b->transform();
  }
};

TEST_F(AI_VisionTest, VisionDistanceByLightHeadAndScope) {
  AI_MainControl* brain = robot("Robot", {});
  ASSERT_NE(brain, nullptr);
  GameObject& world = engine->CreateObject("World");
  auto* cycle = world.AddComponent<DayNightCycle>();
  GameObject& gun = engine->CreateObject("Gun");
  auto* weapon = gun.AddComponent<WeaponType>();
  // Light scales the reach after the scope has set it: 20 x 0.7 = 14 at night and 20 x 0.6 = 12 in
  // pitch black, and likewise 70 x 0.7 = 49 and 70 x 0.6 = 42 with the long scope. Indoors the
  // night flag has no effect, and night vision restores the full 20.
  struct Case {
    const char* what;
    bool night, indoors, pitchBlack, nightVision;
    ScopeKind scope;
    float distance;
  } cases[] = {
      {"day", false, false, false, false, ScopeKind::None, 20},
      {"night outdoors", true, false, false, false, ScopeKind::None, 14},
      {"indoors, pitch black", false, true, true, false, ScopeKind::None, 12},
      {"indoors, lit", true, true, false, false, ScopeKind::None, 20},
      {"night vision at night", true, false, false, true, ScopeKind::None, 20},
      {"short scope by day", false, false, false, false, ScopeKind::Short, 50},
      {"long scope by day", false, false, false, false, ScopeKind::Long, 70},
      {"long scope at night", true, false, false, false, ScopeKind::Long, 49},
      {"long scope pitch black", false, true, true, false, ScopeKind::Long, 42},
  };
  auto* weapons = brain->GetComponent<AI_Weapons>();
  auto* limbs = brain->GetComponent<LimbsPartManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cycle->isNightTime = c.night;
    cycle->isIndoors = c.indoors;
    cycle->isPitchBlack = c.pitchBlack;
    limbs->abilityManager.activeHeadAbilities.hd_NightVision = c.nightVision;
    weapon->scopeType = c.scope;
    // Rows without a scope also run without a weapon, so they cover the null weapon as well.
    weapons->currentWeaponType = c.scope == ScopeKind::None ? nullptr : weapon;
    EXPECT_NEAR(brain->GetExtendedVisionDist(), c.distance, 1e-4f);
  }
  engine->DestroyImmediate(&world);
  // The last row left the long scope in place; without this the result would be 70 and not the
  // plain 20.
  weapons->currentWeaponType = nullptr;
  EXPECT_FLOAT_EQ(brain->GetExtendedVisionDist(), 20) << "no world clock: day, outdoors";
}

TEST_F(AI_VisionTest, FieldOfViewIs85DegreesWithinTheVisionDistance) {
  AI_MainControl* brain = robot("Robot", {});
  ASSERT_NE(brain, nullptr);
  // Sight is measured from the head and not from the root at the feet, so the test points are laid
  // out around it.
  Vector3 head = brain->headTransform->position();
  struct Case {
    float degrees, distance;
    bool seen;
  } cases[] = {{0, 10, true}, {80, 10, true}, {90, 10, false}, {0, 19.5f, true}, {0, 20.5f, false}, {180, 5, false}};
  GameObject& t = engine->CreateObject("Point");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    // Turns a forward offset about the vertical axis. The point stays at head height, so its
    // distance from the head is exactly the one in the row.
    t.transform().setPosition(head + Quaternion::Euler(0, c.degrees, 0) * Vector3{0, 0, c.distance});
    EXPECT_EQ(brain->IsOnFieldOfView(&t.transform()), c.seen);
  }
  EXPECT_FALSE(brain->IsOnFieldOfView(nullptr));
}

// Seen at the next tick 15 ahead, and only over the targeting layers.
TEST_F(AI_VisionTest, AnEnemyAheadIsPursuedOnlyOverTheTargetingLayers) {
  AI_MainControl* brain = robot("Robot", {});
  Transform* player = target({0, 0, 15});
  ASSERT_TRUE(brain && player);
  // A full second covers more than one sensing pass, so staying idle is not a matter of bad
  // timing.
  engine->RunSeconds(1);
  EXPECT_EQ(brain->aiState, AI_State::Idle) << "the default layers see nothing";
  brain->targetingLayers = kSightLayers;
  // Asked before the next pass, this separates a failure of the sight line from one of the pass
  // that should act on it.
  EXPECT_TRUE(brain->IsTargetVisible(player, false));
  engine->RunSeconds(0.45f);
  EXPECT_EQ(brain->aiState, AI_State::InPursuit);
  EXPECT_EQ(brain->currentTarget.get(), player);
}

TEST_F(AI_VisionTest, AWallHidesTheEnemyAndNightShortensSight) {
  AI_MainControl* brain = robot("Robot", {});
  Transform* player = target({0, 0, 15});
  ASSERT_TRUE(brain && player);
  brain->targetingLayers = kSightLayers;
  GameObject& wall = engine->CreateObject("Wall");
  // The wall covers z from 6.75 to 7.25 and is 4 wide, which puts it across the line from the
  // robot at 0 to the player at 15.
  wall.transform().setPosition({0, 1, 7});
  wall.AddComponent<BoxCollider>()->setSize({4, 4, 0.5f});
  EXPECT_FALSE(brain->IsTargetVisible(player, false));
  // Removed at once, because the checks below run without a frame in between.
  engine->DestroyImmediate(&wall);
  GameObject& world = engine->CreateObject("World");
  auto* cycle = world.AddComponent<DayNightCycle>();
  cycle->isNightTime = true;
  auto* senses = brain->GetComponentInChildren<AI_SensingAbility>();
  // The player at 15 is beyond the night reach of 14 but within the 20 of daylight, so switching
  // the flag is enough to bring it back.
  EXPECT_EQ(senses->FindClosestVisibleEnemy(), nullptr) << "14 at night";
  cycle->isNightTime = false;
  EXPECT_EQ(senses->FindClosestVisibleEnemy(), player);
}

TEST_F(AI_VisionTest, RearSensingNoticesAnEnemyCloseBehindWithoutSight) {
  struct Case {
    // Both positions lie 180 degrees off the view direction, far outside the field of view, so
    // only rear sensing can notice the enemy. The limit lies between the two distances.
    float behind;
    bool pursued;
  } cases[] = {{0.5f, true}, {1.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behind);
    AI_MainControl* brain = robot("Robot", {});
    Transform* player = target({0, 0, -c.behind});
    ASSERT_TRUE(brain && player);
    brain->targetingLayers = kSightLayers;
    engine->RunSeconds(0.45f);
    EXPECT_EQ(brain->aiState == AI_State::InPursuit, c.pursued);
    // Both bodies go before the next row builds its own at the same places; a leftover target
    // would still be sensed.
    engine->DestroyImmediate(&brain->gameObject());
    engine->DestroyImmediate(&player->gameObject());
  }
}

// While pursuing one enemy, a nearer one becomes the target; a farther one not.
TEST_F(AI_VisionTest, ANearerRivalTakesOverThePursuit) {
  AI_MainControl* brain = robot("Robot", {});
  Transform* far = target({0, 0, 12});
  ASSERT_TRUE(brain && far);
  brain->targetingLayers = kSightLayers;
  engine->RunSeconds(0.45f);
  ASSERT_EQ(brain->currentTarget.get(), far);
  // Set off to the side so that the bodies do not hide one another. From the start point it is
  // about 16.3 away, against 12 for the current target.
  Transform* farther = target({3, 0, 16});
  engine->RunSeconds(0.45f);
  EXPECT_EQ(brain->currentTarget.get(), far);
  // About 6.3 from the start point, nearer than the current target, so the pursuit must switch.
  Transform* near = target({-2, 0, 6});
  engine->RunSeconds(0.45f);
  EXPECT_EQ(brain->currentTarget.get(), near);
  (void)farther;
}

// An allied robot and an enemy robot see each other by their side tags.
TEST_F(AI_VisionTest, AlliesAndEnemiesHuntEachOther) {
  AI_MainControl* enemy = robot("Enemy", {});
  AI_MainControl* ally = robot("Ally", {0, 0, 12}, "Player");
  ASSERT_TRUE(enemy && ally);
  // Turned round to face the enemy at the origin, which would otherwise be behind it.
  ally->transform().setRotation(Quaternion::Euler(0, 180, 0));
  engine->RunSeconds(2.1f);  // the ally was tagged after it woke: its side is refreshed
  ASSERT_EQ(ally->aiState, AI_State::Idle) << "a robot never hunts itself";
  // Sight is opened for both at the same moment, after the sides have settled, so neither gets an
  // earlier pass than the other.
  enemy->targetingLayers = ally->targetingLayers = kSightLayers;
  engine->RunSeconds(0.45f);
  EXPECT_EQ(enemy->currentTarget.get(), &ally->transform());
  EXPECT_EQ(ally->currentTarget.get(), &enemy->transform());
  EXPECT_EQ(ally->enemyTag, "EnemyBot");
}


// A driver is seen through a vehicle whose engine runs; a parked one is ignored.
TEST_F(AI_VisionTest, ADriverIsSeenOnlyWhileTheEngineRuns) {
  AI_MainControl* brain = robot("Robot", {});
  Transform* driver = target({0, 0, 12});
  ASSERT_TRUE(brain && driver);
  GameObject& area = engine->CreateObject("Area");
  // With a parent above it the car is not the root of its hierarchy, so looking for the vehicle at
  // the driver's root would find the area instead.
  GameObject& car = engine->CreateObject("Car", &area.transform());  // parked inside an area
  car.setLayer(layer::Vehicles);
  car.setTag("Player");
  car.transform().setPosition({0, 0, 12});
  auto* controller = car.AddComponent<VehicleCFInput>();
  driver->SetParent(&car.transform());
  controller->driverObject = &driver->gameObject();
  brain->targetingLayers = kSightLayers;
  auto* senses = brain->GetComponentInChildren<AI_SensingAbility>();
  EXPECT_EQ(senses->FindClosestVisibleEnemy(), nullptr) << "engine off";
  // Nothing but the engine flag changes between the two checks, so it alone makes the driver
  // visible.
  controller->isEngineON = true;
  EXPECT_EQ(senses->FindClosestVisibleEnemy(), driver);
  // Turning this off hides the driver even though the engine is still running.
  senses->senseInsideVehicles = false;
  EXPECT_EQ(senses->FindClosestVisibleEnemy(), nullptr);
}

// The walker's pilot is seen through the walker; an empty walker shows nobody.
TEST_F(AI_VisionTest, AWalkersPilotIsSeenThroughTheWalker) {
  AI_MainControl* brain = robot("Robot", {});
  Transform* pilot = target({0, 0, 12});
  ASSERT_TRUE(brain && pilot);
  GameObject& walker = engine->CreateObject("Walker_Mk1");
  walker.setLayer(layer::Walker);
  walker.setTag("Player");
  walker.transform().setPosition({0, 0, 12});
  auto* controller = walker.AddComponent<VehiclePedCFinput>();
  brain->targetingLayers = kSightLayers;
  auto* senses = brain->GetComponentInChildren<AI_SensingAbility>();
  // Being a child of the walker is not enough to be seen; the pilot is found only once the
  // controller names it as its driver. Unlike the car, no engine flag is set here.
  pilot->SetParent(&walker.transform());
  EXPECT_EQ(senses->FindClosestVisibleEnemy(), nullptr) << "no pilot set";
  controller->driverObject = &pilot->gameObject();
  EXPECT_EQ(senses->FindClosestVisibleEnemy(), pilot);
}

}  // namespace
