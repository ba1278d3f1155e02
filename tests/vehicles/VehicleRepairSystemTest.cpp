// The repair bay: steps at its rate, the monitor's text, the finished
// vehicle's pop, and names too short for the monitor.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Graphics.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleRepairSystem.h"

namespace vehicles_test {
namespace {

using game::TextMonitor;
using game::VehicleRepairSystem;

// Parks damaged cars in a repair bay, lets engine time pass and reads the progress from the
// monitor's text and the repair component's fields. SetUp builds the bay as a trigger box 6 by 4
// by 8 around (0, 1, 0) and joins it to a monitor whose Text the tests keep as a raw pointer.
// DamagedCar supplies a vehicle with a single part on a single collider, so that one life value
// decides how damaged it is. Engine frames must run between placing or moving a car and checking
// the bay, because the bay learns of it through the trigger.
class VehicleRepairSystemTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    GameObject& bay = engine.CreateObject("RepairBay");
    bay.transform().setPosition({0, 1, 0});
    auto* box = bay.AddComponent<BoxCollider>();
    box->setSize({6, 4, 8});
    box->setIsTrigger(true);
    bay.AddComponent<AudioSource>();
    GameObject& monitor = engine.CreateObject("Monitor");
    auto* m = monitor.AddComponent<TextMonitor>();
    m->monitorText = monitor.AddComponent<Text>();
    repair = bay.AddComponent<VehicleRepairSystem>();
    repair->textMonitor = m;
    repair->repairCompleteSound = "Vehicle_Repair_Done";
    text = m->monitorText.get();
  }
  // The default position is the bay's own centre, so the car overlaps the trigger as soon as
  // physics runs.
  GameObject& DamagedCar(const std::string& name, int life, int max, Vector3 at = {0, 1, 0}) {
    GameObject& car = Vehicle(name, at);
    A_HitCollissions& h = HitCollider(car, "Body", {0, 0, 0}, life, max);
    Part(car, {&h});
    return car;
  }
  VehicleRepairSystem* repair = nullptr;
  Text* text = nullptr;
};

TEST_F(VehicleRepairSystemTest, MonitorTextTable) {
  struct Case {
    const char* name;
    float fraction;
    bool done;
    const char* expected;
  } cases[] = {
      {"Truck", 0.374f, false, "Vehicle:\nTruck\nRepairing...037%"},
      {"Truck", 1.0f, true, "Vehicle:\nTruck\nRepair DONE...100%"},
      {"Bike", 0.0f, false, "Vehicle:\nBike\nRepairing...000%"},
      {"Bike", 0.996f, false, "Vehicle:\nBike\nRepairing...100%"},
  };
  // The percentage is rounded and padded to three digits: 0.374 gives 037. At 0.996 it already
  // reads 100 while the wording stays "Repairing", because the wording follows the done flag.
  for (const Case& c : cases)
    EXPECT_EQ(VehicleRepairSystem::MonitorText(c.name, c.fraction, c.done), c.expected) << c.name << " " << c.fraction;
  // The shown name is the third piece between underscores, so a fourth piece such as "Red" is
  // dropped.
  EXPECT_EQ(VehicleRepairSystem::DisplayName("VEH_DL-01_Truck"), "Truck");
  EXPECT_EQ(VehicleRepairSystem::DisplayName("VEH_DL-01_Truck_Red"), "Truck");
  EXPECT_EQ(VehicleRepairSystem::DisplayName("VEH_Bike"), "VEH_Bike") << "a short name is shown whole";
  EXPECT_EQ(VehicleRepairSystem::DisplayName(""), "");
}

TEST_F(VehicleRepairSystemTest, ADamagedVehicleIsRepairedStepByStepThenPoppedUp) {
  GameObject& car = DamagedCar("VEH_DL-01_Truck", 1000, 10000);
  auto* rb = car.GetComponent<Rigidbody>();
  // Without gravity, the upward speed checked at the end has to come from the pop.
  rb->setUseGravity(false);
  engine.RunSeconds(0.5f);
  ASSERT_EQ(repair->vehicleToRepair.get(), &Model(car));
  engine.RunSeconds(0.6f);
  // Life began at 1000 of 10000, which is 10%, and 1.1 s after the start the text has climbed to
  // 30%.
  EXPECT_EQ(text->text, "Vehicle:\nTruck\nRepairing...030%");
  engine.RunSeconds(4.3f);
  EXPECT_EQ(text->text, "Vehicle:\nTruck\nRepair DONE...100%");
  EXPECT_TRUE(repair->isRepairDone);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_GT(rb->velocity().y, 0.1f) << "the impulse of 400 lifts the finished vehicle";
  EXPECT_TRUE(repair->holdTriggerEnter);
  engine.RunSeconds(2.1f);
  EXPECT_FALSE(repair->holdTriggerEnter);
}

TEST_F(VehicleRepairSystemTest, AnIntactVehicleIsDoneAtTheFirstStep) {
  DamagedCar("VEH_X_Van", 500, 500);
  engine.RunSeconds(1.2f);
  EXPECT_EQ(text->text, "Vehicle:\nVan\nRepair DONE...100%");
}

TEST_F(VehicleRepairSystemTest, AVehicleThatLeavesIsForgottenAndTheNextOneIsTaken) {
  GameObject& car = DamagedCar("VEH_A_First", 100, 10000);
  engine.RunSeconds(0.3f);
  ASSERT_TRUE(repair->vehicleToRepair);
  // At x = 50 the car is far outside the trigger, which reaches 3 to each side, and the three
  // frames let the exit be noticed.
  car.transform().setPosition({50, 1, 0});
  engine.RunFrames(3);
  EXPECT_FALSE(repair->vehicleToRepair);
  GameObject& other = DamagedCar("VEH_B_Second", 100, 10000);
  engine.RunFrames(3);
  EXPECT_EQ(repair->vehicleToRepair.get(), &Model(other));
}

}  // namespace
}  // namespace vehicles_test
