// The wheeled-vehicle driver controller: the direction logic, the seat's
// throw limits, ejection of a thrown or dead driver, the engine's noise tag
// and readouts, and the doors.
#include <gtest/gtest.h>

#include "body/LifeSys.h"
#include "body/SoundSensingFlags.h"
#include "platform/anim/Animation.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Graphics.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleEngineAudio.h"
#include "platform/vehicle/VehicleWheel.h"
#include "vehicles/RigidBodyHitEnabler.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/VehicleDriverIK.h"
#include "player/ik/PlayerIKMechanics.h"
#include "platform/anim/Rig.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/Vehicle_HUD.h"

namespace vehicles_test {
namespace {

using game::DriveInputs;
using game::VehicleCFInput;

// Calls the static resolver directly, so no vehicle or physics is involved. The rows pair raw
// pedal values with a speed and two mode flags, and the expected result is compared as a whole.
TEST(DriveDirection, ReverseLogicTable) {
  // A DriveInputs lists throttle first, then brake, and a negative throttle in the result means
  // reverse. The brake's pressure carries over: {0, 0.5} at speed 0.1 in continuous mode becomes
  // {-0.5, 0}, while {0, 1} at speed 5 stays a plain brake.
  struct Case {
    DriveInputs raw;
    float speed;
    bool continuous, ctrl;
    DriveInputs out;
  } cases[] = {
      {{0, 1}, 0, true, false, {-1, 0}},          // standing, brake: reverse
      {{0, 0.5f}, 0.1f, true, false, {-0.5f, 0}},  // 0.1 still counts as standing
      {{1, 0}, 0, true, false, {1, 0}},            // standing, throttle: forward
      {{1, 0}, -3, true, false, {0, 1}},           // rolling back, throttle: brake
      {{0.05f, 0.05f}, 0, true, false, {0, 0}},    // both under the dead zone
      {{0, 1}, 5, true, false, {0, 1}},            // moving forward: brake brakes
      {{1, 1}, 5, true, false, {1, 1}},            // above 0.1 inputs stay as pressed
      {{0, 1}, 0, false, false, {0, 1}},           // not continuous: brake only brakes
      {{0, 1}, 5, false, true, {-1, 0}},           // not continuous, Ctrl: reverse
  };
  for (const Case& c : cases) {
    const DriveInputs got = VehicleCFInput::ResolveDirection(c.raw, c.speed, c.continuous, c.ctrl);
    EXPECT_EQ(got, c.out) << "throttle " << c.raw.throttle << " brake " << c.raw.brake << " speed " << c.speed
                          << " -> " << got.throttle << "/" << got.brake;
  }
}

// Both limits are strict: the first value has to be above 50 and the second above 100. Exactly 50
// with 200, or 80 with exactly 100, leaves the driver seated; 50.1 with 100.1 throws.
TEST(DriveDirection, SeatThrowsTheDriverOnlyAboveBothLimits) {
  EXPECT_FALSE(VehicleCFInput::SeatThrowsDriver(50, 200));
  EXPECT_FALSE(VehicleCFInput::SeatThrowsDriver(80, 100));
  EXPECT_FALSE(VehicleCFInput::SeatThrowsDriver(50.1f, 99));
  EXPECT_TRUE(VehicleCFInput::SeatThrowsDriver(50.1f, 100.1f));
}

// Gives each test a four-wheeled truck on flat ground and a separate driver who is not yet in it.
// Tests seat the driver through EnterAndStart and then let simulated time run on the engine.
class DriverControllerTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    GameObject& ground = engine.CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so its upper face lies at y = 0.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>()->setSize({400, 1, 400});
    car = &Car("VEH_DL-01_Truck");
    input = car->GetComponent<VehicleCFInput>();
    driver = &engine.CreateObject("MainPlayer");
    driver->setTag("Player");
    driver->setLayer(8);
    life = driver->AddComponent<game::LifeSys>();
    // The driver starts with a kinematic body so that taking the wheel has one to remove and
    // leaving has one to give back.
    driver->AddComponent<Rigidbody>()->setIsKinematic(true);
  }

  // Builds a drivable vehicle from its parts and returns its root. VehicleCFInput is added last,
  // when the body, engine audio, wheels and the optional grip component are already on the object.
  GameObject& Car(const std::string& name, bool withDriverIK = false) {
    GameObject& root = engine.CreateObject(name);
    root.transform().setPosition({0, 0.8f, 0});
    root.setLayer(14);
    root.setTag("VehicleTag");
    auto* rb = root.AddComponent<Rigidbody>();
    rb->setMass(1000);
    auto* body = root.AddComponent<BoxCollider>();
    body->setCenter({0, 0.3f, 0});
    body->setSize({1.8f, 0.6f, 4});
    root.AddComponent<VehicleController>();
    root.AddComponent<VehicleEngineAudio>();
    root.AddComponent<VehicleTyreEffects>();
    root.AddComponent<Animation>();
    root.AddComponent<game::SoundSensingFlags>()->soundTagSprint = "NoiseTagSprint";
    root.AddComponent<game::RigidBodyHitEnabler>();
    root.AddComponent<VehicleDamageSys>();
    // Wheels 0 and 1 are the front pair and only steer; 2 and 3 are the rear pair, which drive and
    // take the handbrake. Odd numbers sit on the positive x side, so wheel 2 lands at (-0.8, 0,
    // -1.3).
    for (int i = 0; i < 4; ++i) {
      const bool front = i < 2;
      GameObject& w = engine.CreateObject(front ? "Front" : "Rear", &root.transform());
      w.transform().setLocalPosition({(i % 2) ? 0.8f : -0.8f, 0, front ? 1.3f : -1.3f});
      auto* wheel = w.AddComponent<VehicleWheel>();
      wheel->steers = front;
      wheel->driven = !front;
      wheel->handbrake = !front;
    }
    if (withDriverIK) root.AddComponent<game::VehicleDriverIK>();
    root.AddComponent<VehicleCFInput>();
    return root;
  }

  // Seats the driver before the engine starts. The parenting is done here by hand, which gives the
  // ejection test a parent link to see cleared.
  void EnterAndStart() {
    input->SetDriver(driver);
    driver->transform().SetParent(&car->transform());
    input->StartEngine(true);
  }
  static int TagsNamed(const std::string& name) { return CountNamed(name); }

  GameObject* car = nullptr;
  VehicleCFInput* input = nullptr;
  GameObject* driver = nullptr;
  game::LifeSys* life = nullptr;
};

TEST_F(DriverControllerTest, TakingTheWheelGivesTheVehicleTheDriversTagAndLeavingGivesItBack) {
  engine.RunSeconds(0.5f);
  EnterAndStart();
  // The tag has to change within the call, so it is read before a frame runs. The removal of the
  // driver's body is read only after one.
  EXPECT_EQ(car->tag(), "Player");
  engine.Frame();
  EXPECT_EQ(driver->GetComponent<Rigidbody>(), nullptr) << "the driver rides without a body of its own";
  EXPECT_TRUE(input->isEngineON);
  EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(car->GetComponent<game::RigidBodyHitEnabler>()->enabled());
  input->StartEngine(false);
  input->SetDriver(nullptr);
  EXPECT_EQ(car->tag(), "VehicleTag");
  auto* rb = driver->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->isKinematic());
  // The fixture sets no mass on the driver's body, so 33 comes from the code that gives the body
  // back. No frame runs after SetDriver(nullptr), so the body has to exist as soon as the call
  // returns.
  EXPECT_FLOAT_EQ(rb->mass(), 33);
  EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(DriverControllerTest, ThrottleDrivesAndTheHudShowsTheSpeed) {
  GameObject& hudGo = engine.CreateObject("VehicleHUD");
  auto* hud = hudGo.AddComponent<game::Vehicle_HUD>();
  hud->speedText = hudGo.AddComponent<Text>();
  engine.RunSeconds(0.5f);
  EnterAndStart();
  InputSystem::current().PressButton("P2");
  engine.RunSeconds(3);
  EXPECT_GT(input->vehicleSpeed, 20);
  // The shown speed is the body's speed times 3.6 (metres per second to km/h) times a further 1.7,
  // so 10 m/s reads as 61.2.
  const float expected = car->GetComponent<Rigidbody>()->velocity().magnitude() * 3.6f * 1.7f;
  EXPECT_NEAR(input->GetSimSpeedKPH(), expected, 1.0f);
  EXPECT_EQ(hud->speedText->text.front(), '[');
  // The text is compared with the HUD's own formatter, which ties it to vehicleSpeed; of the
  // format itself only the opening bracket is checked.
  EXPECT_EQ(hud->speedText->text, game::Vehicle_HUD::SpeedText(input->vehicleSpeed));
  InputSystem::current().ReleaseButton("P2");
  input->StartEngine(false);
  engine.Frame();
  EXPECT_EQ(input->vehicleSpeed, 0);
}

// The samples fall on both sides of the 0.75 second period: none at 0.7, one at 0.8, two at 1.55.
// The first tag object must still exist at 1.55 for the count to reach two.
TEST_F(DriverControllerTest, TheEngineTagsItsNoiseEveryThreeQuartersOfASecondWhileDriven) {
  engine.RunSeconds(0.5f);
  EnterAndStart();
  engine.RunSeconds(0.7f);
  EXPECT_EQ(TagsNamed("SoundTagEngine-VEH_DL-01_Truck"), 0);
  engine.RunSeconds(0.1f);
  EXPECT_EQ(TagsNamed("SoundTagEngine-VEH_DL-01_Truck"), 1);
  engine.RunSeconds(0.75f);
  EXPECT_EQ(TagsNamed("SoundTagEngine-VEH_DL-01_Truck"), 2);
}

TEST_F(DriverControllerTest, AThrownDriverIsLetGoAfterATwoSecondRunOn) {
  engine.RunSeconds(0.5f);
  EnterAndStart();
  engine.RunSeconds(0.2f);
  // Only the request is set here; the next frame picks it up and begins the ejection.
  input->ejectOnDriverHitForce = true;
  engine.Frame();
  EXPECT_TRUE(input->isEjecting);
  EXPECT_TRUE(input->isExiting);
  // Ejection has two stages. The first frame unparents the driver and centres the steering, while
  // the engine and the driver reference stay until the run-on is over.
  EXPECT_EQ(driver->transform().parent(), nullptr);
  EXPECT_FLOAT_EQ(car->GetComponent<VehicleController>()->steerInput(), 0);
  // 1.9 seconds and then 0.2 more put the checks just before and just after the two-second mark.
  engine.RunSeconds(1.9f);
  EXPECT_TRUE(input->isEngineON) << "the engine runs on";
  EXPECT_EQ(input->GetDriverObject(), driver);
  engine.RunSeconds(0.2f);
  EXPECT_FALSE(input->isEngineON);
  EXPECT_EQ(input->GetDriverObject(), nullptr);
  EXPECT_FALSE(input->isEjecting);
  EXPECT_EQ(driver->tag(), "Player");
}

TEST_F(DriverControllerTest, ADeadDriverIsEjectedOnceAfterThreeSecondsAndKeepsTheDeadTag) {
  engine.RunSeconds(0.5f);
  EnterAndStart();
  engine.RunSeconds(0.2f);
  life->isDead = true;
  // Death is set up by hand as a flag and a tag. The tag matters at the end: letting go of a
  // living driver restores "Player", but a dead one has to keep "DeadTag".
  driver->setTag("DeadTag");
  engine.RunSeconds(0.5f);
  // A dead driver pulls the steering to -0.5, unlike a thrown one, whose steering goes to 0.
  EXPECT_NEAR(car->GetComponent<VehicleController>()->steerInput(), -0.5f, 1e-4);
  EXPECT_TRUE(input->isEjecting);
  // The checks fall at 2.9 and 3.1 seconds after death, around the three-second delay.
  engine.RunSeconds(2.4f);
  EXPECT_EQ(input->GetDriverObject(), driver);
  engine.RunSeconds(0.2f);
  EXPECT_EQ(input->GetDriverObject(), nullptr);
  EXPECT_EQ(driver->tag(), "DeadTag") << "a body that died at the wheel is not made a living player again";
  EXPECT_EQ(car->tag(), "VehicleTag");
}

// The engine runs but SetDriver was never called, so the ejection must cope with a null driver and
// still stop the engine and mark the vehicle as being left.
TEST_F(DriverControllerTest, AStunEjectionWithoutADriverStopsOnlyTheVehicle) {
  engine.RunSeconds(0.5f);
  input->StartEngine(true);
  EXPECT_NO_FATAL_FAILURE(input->EndDriveModeEjectRagdoll());
  EXPECT_FALSE(input->isEngineON);
  EXPECT_TRUE(input->isExiting);
}

// Receivers are found by name at run time, so renaming one of these methods would still compile
// and only show up here. The damage model's tests expect the front light and cabin names to be
// sent by dying parts.
TEST_F(DriverControllerTest, BrokenLightsAndCabinArriveAsMessages) {
  car->SendMessage("SetFrontLightsNG");
  car->SendMessage("SetRearLightsNG");
  car->SendMessage("SetCabinOpen");
  EXPECT_FALSE(input->isFrontLightsOK);
  EXPECT_FALSE(input->isRearLightsOk);
  EXPECT_TRUE(input->isCabinBreached);
}

TEST_F(DriverControllerTest, OpeningTheOpenDriverDoorClosesItASecondLater) {
  input->OpenDoorL();
  EXPECT_FALSE(input->isDriverDoorClose);
  // The second call on an open door starts a delayed close, so the door still counts as open at
  // 0.9 seconds and as closed at 1.1.
  input->OpenDoorL();
  engine.RunSeconds(0.9f);
  EXPECT_FALSE(input->isDriverDoorClose);
  engine.RunSeconds(0.2f);
  EXPECT_TRUE(input->isDriverDoorClose);
}

TEST_F(DriverControllerTest, ClosingTheDriverDoorClosesEveryOtherCompartment) {
  input->OpenDoorR();
  input->OpenTruckRamp();
  input->OpenLeftSideStorage();
  input->OpenDoorL();
  // CloseDoorL acts at once, with no simulated time between it and the checks, unlike the delayed
  // close that a second OpenDoorL starts.
  input->CloseDoorL();
  EXPECT_TRUE(input->isPassengerDoorClose);
  EXPECT_TRUE(input->isTruckRampClose);
  EXPECT_TRUE(input->isLeftStorageClose);
  EXPECT_TRUE(input->isDriverDoorClose);
}

TEST_F(DriverControllerTest, WithTheRampOpenTheVehicleCannotMove) {
  engine.RunSeconds(0.5f);
  EnterAndStart();
  input->OpenTruckRamp();
  InputSystem::current().PressButton("P2");
  // The wait outlasts the one-second freeze of a starting truck, so it is the ramp that holds the
  // vehicle at the end.
  engine.RunSeconds(1.5f);
  EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_LT(car->GetComponent<Rigidbody>()->velocity().magnitude(), 0.01f);
}

TEST_F(DriverControllerTest, AStartingTruckIsFrozenForOneSecond) {
  engine.RunSeconds(0.5f);
  EnterAndStart();
  engine.RunSeconds(0.5f);
  // Sampled at 0.5 and 1.1 seconds after the start, on either side of the one-second freeze.
  EXPECT_EQ(car->GetComponent<Rigidbody>()->constraints(), FreezeAll);
  engine.RunSeconds(0.6f);
  EXPECT_EQ(car->GetComponent<Rigidbody>()->constraints(), ConstraintsNone);
}

TEST_F(DriverControllerTest, TheDriversHandsHoldTheGripsWhileTheEngineRunsAndLetGoAfterwards) {
  GameObject& truck = Car("VEH_DL-01_Pickup", true);
  // Car places every vehicle at the same spot, so this one is moved clear of the fixture's truck
  // before any physics step runs.
  truck.transform().setPosition({10, 0.8f, 0});
  auto* in = truck.GetComponent<VehicleCFInput>();
  auto* grips = truck.GetComponent<game::VehicleDriverIK>();
  ASSERT_TRUE(in && grips);
  // Only the left grip is set. The missing right one is the second case under test: that hand's
  // weight has to stay at 0.
  grips->handLeftTarget = &engine.CreateObject("GripL", &truck.transform()).transform();
  grips->handLeftTarget->setLocalPosition({-0.3f, 1, 0.5f});
  // The driver's hand IK: one constraint and target per hand.
  auto* hands = driver->AddComponent<game::PlayerIKMechanics>();
  hands->constraintLeftHand = driver->AddComponent<TwoBoneIKConstraint>();
  hands->constraintRightHand = driver->AddComponent<TwoBoneIKConstraint>();
  hands->constraintLeftHand->setWeight(0);
  hands->constraintRightHand->setWeight(0);
  hands->leftHandTarget = &engine.CreateObject("LeftTarget").transform();
  engine.RunSeconds(0.5f);

  in->SetDriver(driver);
  engine.RunSeconds(0.2f);
  EXPECT_EQ(hands->constraintLeftHand->weight(), 0) << "not before the engine runs";
  in->StartEngine(true);
  engine.RunSeconds(1);
  EXPECT_GT(hands->constraintLeftHand->weight(), 0.99f);
  EXPECT_EQ(hands->constraintRightHand->weight(), 0) << "no right grip on this vehicle";
  // World positions are compared, because the hand target and the grip have different parents.
  EXPECT_TRUE(Vector3::Equals(hands->leftHandTarget->position(), grips->handLeftTarget->position()));

  in->StartEngine(false);
  in->SetDriver(nullptr);
  // The hand lets go by its weight falling back to 0 within 0.6 seconds, after the driver has
  // already left the vehicle.
  engine.RunSeconds(0.6f);
  EXPECT_EQ(hands->constraintLeftHand->weight(), 0);
  EXPECT_EQ(grips->driver.get(), nullptr);
}

}  // namespace
}  // namespace vehicles_test
