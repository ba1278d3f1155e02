// The small components around the driver controller: lights, dashboard,
// roll check, motorcycle side wheels and steer limit.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "vehicles/MotorcyclePhysics.h"
#include "vehicles/VehicleDashDisplay.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleLights.h"
#include "vehicles/VehicleOrientationManager.h"
#include "world/DayNightCycle.h"

namespace vehicles_test {
namespace {

using game::MotorcyclePhysics;
using game::VehicleDashDisplay;
using game::VehicleOrientationManager;

TEST(DashRevolutions, EachEighthOfTheRangeAddsAPair) {
  struct Case {
    float fraction;
    const char* text;
  } cases[] = {
      {0.0f, "O"}, {0.1f, "O"}, {0.125f, "<|>"}, {0.2f, "<|>"}, {0.5f, "<<<<|>>>>"},
      {1.0f, "<<<<<<<<|>>>>>>>>"}, {1.7f, "<<<<<<<<|>>>>>>>>"}, {-0.5f, "O"},
  };
  for (const Case& c : cases) EXPECT_EQ(VehicleDashDisplay::RpmText(c.fraction), c.text) << c.fraction;
}

// Without the handbrake the limit is 33 less 1.3 per unit of speed, and at least 1: speed 5 gives
// 26.5, and 24.7 would give 0.89, so it is raised to 1. With the handbrake at 0.5, speed 11 gives
// 16 in place of 18.7, but speed 10 keeps its normal 20. A handbrake of 0.1 changes nothing.
TEST(MotorcycleSteerLimit, NarrowsWithSpeedAndHoldsWithTheHandbrake) {
  struct Case {
    float speed, handbrake, limit;
  } cases[] = {
      {0, 0, 33}, {5, 0, 26.5f}, {24.7f, 0, 1}, {40, 0, 1}, {11, 0.5f, 16}, {10, 0.5f, 20}, {11, 0.1f, 18.7f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(MotorcyclePhysics::SteerLimit(c.speed, c.handbrake), c.limit, 1e-3) << c.speed << " " << c.handbrake;
}

TEST(MotorcycleSideWheels, FullLeftShrinksTheLeftWheelAndRestoresItAtTwoRates) {
  float left = 1, right = 1;
  MotorcyclePhysics::SideWheelRadii(-1, 0.1f, 1, 1, left, right);
  EXPECT_NEAR(left, 1.0f / 11.0f, 1e-4);
  // Both recoveries start from this same shrunken radius, so the only difference between them is
  // the steering value: 0 for letting go, 0.01 for steering the other way.
  const float shrunk = left;
  float slowL = shrunk, slowR = 1;
  MotorcyclePhysics::SideWheelRadii(0, 0.1f, 1, 1, slowL, slowR);
  float fastL = shrunk, fastR = 1;
  MotorcyclePhysics::SideWheelRadii(0.01f, 0.1f, 1, 1, fastL, fastR);
  EXPECT_GT(slowL, shrunk);
  EXPECT_GT(fastL, slowL) << "steering the other way brings it back faster than letting go";
}

class VehicleFittingsTest : public VehicleTest {};

// The limit is strict and works for either direction of roll, as -61 counts like 61. The car is
// also turned by 30 degrees, which must not affect the result.
TEST_F(VehicleFittingsTest, RolledBy61DegreesIsImmobileAtTheNextCheckAnd60IsNot) {
  for (float roll : {60.0f, 61.0f, -61.0f, 180.0f}) {
    GameObject& car = Vehicle("VEH_Roll");
    car.transform().setEulerAngles({0, 30, roll});
    GameObject& pull = engine.CreateObject("PullUp", &car.transform());
    auto* pullCol = pull.AddComponent<BoxCollider>();
    GameObject& drive = engine.CreateObject("Drive", &car.transform());
    auto* driveCol = drive.AddComponent<BoxCollider>();
    auto* o = car.AddComponent<VehicleOrientationManager>();
    o->pullUpColliders.emplace_back(pullCol);
    o->driveInteractColliders.emplace_back(driveCol);
    // Awake is called by hand once the lists are filled, so it sees the colliders and can switch
    // the pull-up one off.
    o->Awake();
    EXPECT_FALSE(pullCol->enabled());
    engine.RunSeconds(0.9f);
    EXPECT_FALSE(o->isUpsideDown) << "not checked before a second has passed";
    engine.RunSeconds(0.2f);
    const bool over = roll != 60.0f;
    EXPECT_EQ(o->isUpsideDown, over) << roll;
    // The two sets of colliders are opposites: a rolled vehicle can be pulled up but not entered
    // to drive, and an upright one the reverse.
    EXPECT_EQ(pullCol->enabled(), over);
    EXPECT_EQ(driveCol->enabled(), !over);
    Destroy(car);
    // The frame lets the destruction take effect before the next roll angle builds its own car.
    engine.Frame();
  }
}

// One object stands for each kind of light, wired into the component by hand. The day and night
// state comes from a DayNightCycle that the fixture installs as the shared instance.
class VehicleLightsTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    GameObject& root = engine.CreateObject("Lights");
    head = &engine.CreateObject("HeadLight", &root.transform());
    lamp = &engine.CreateObject("Lamp", &root.transform());
    brake = &engine.CreateObject("Brake", &root.transform());
    emission = &engine.CreateObject("Emission", &root.transform());
    lights = root.AddComponent<game::VehicleLights>();
    lights->headLights.emplace_back(head);
    lights->headLightMesh.emplace_back(lamp);
    lights->brakeLightEffect.emplace_back(brake);
    lights->emissionMesh = emission;
    // Run again by hand after the lists and the emission mesh are set; the first test relies on it
    // having turned the emission mesh off.
    lights->Awake();
    head->SetActive(false);
    lamp->SetActive(false);
    GameObject& clock = engine.CreateObject("1A_DayNightCycle");
    cycle = clock.AddComponent<game::DayNightCycle>();
    cycle->setEnabled(false);  // the test sets the night itself
    game::DayNightCycle::instance = cycle;
  }
  GameObject *head = nullptr, *lamp = nullptr, *brake = nullptr, *emission = nullptr;
  game::VehicleLights* lights = nullptr;
  game::DayNightCycle* cycle = nullptr;
};

TEST_F(VehicleLightsTest, HeadLightsComeOnWithinASecondAtNightAndStayOffByDay) {
  EXPECT_FALSE(emission->activeSelf());
  cycle->isNightTime = false;
  lights->SetEngineOn(true);
  EXPECT_TRUE(emission->activeSelf());
  // The emission mesh follows the engine at once, but head lights are only looked at about once a
  // second, so each change of day or night is given 1.1 seconds.
  engine.RunSeconds(1.1f);
  EXPECT_FALSE(head->activeSelf());
  cycle->isNightTime = true;
  engine.RunSeconds(1.1f);
  EXPECT_TRUE(head->activeSelf());
  EXPECT_TRUE(lamp->activeSelf());
  // Night-vision aiming keeps the lamps dark until it ends.
  lights->ShowMeshLights(false, true);
  // Longer than two check periods, so the night check has had its chance to relight the lamp and
  // must have left it dark.
  engine.RunSeconds(2.1f);
  EXPECT_FALSE(lamp->activeSelf());
  lights->ShowMeshLights(true, false);
  // Ending the aiming brings the lamp back within the call, without waiting for the next check.
  EXPECT_TRUE(lamp->activeSelf());
  cycle->isNightTime = false;
  engine.RunSeconds(1.1f);
  EXPECT_FALSE(head->activeSelf());
}

TEST_F(VehicleLightsTest, BrakeLightsGoOutOnceTheVehicleIsOff) {
  lights->SetEngineOn(true);
  lights->ShowBrakeLightEffect(true);
  EXPECT_TRUE(brake->activeSelf());
  lights->SetEngineOn(false);
  // Nobody calls ShowBrakeLightEffect(false); the periodic check has to put the light out by
  // itself once the engine is off.
  engine.RunSeconds(1.1f);
  EXPECT_FALSE(brake->activeSelf());
}

}  // namespace
}  // namespace vehicles_test
