// Raycast vehicle: a four-wheeled car on flat ground accelerates, steers,
// brakes, reverses, leaves the ground off a ramp, reports impacts, and its
// follow camera chases it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleEngineAudio.h"
#include "platform/vehicle/VehicleFollowCamera.h"
#include "platform/vehicle/VehicleWheel.h"
#include "support/EngineTest.h"

namespace platform {
namespace {

// Drives a physics car through its controller inputs and checks where it ends up. SetUp builds
// flat ground and a 1000 kg body with four wheel objects as children, and the controller picks
// those up once the engine runs. Most tests first let the car settle, then set inputs, run
// simulated seconds and read speed, position or grounded wheels. Inputs stay as set until changed,
// and the car faces +z, so forward travel shows in z.
class VehicleTest : public testsupport::EngineTest {
 protected:
  Engine engine;
  VehicleController* car = nullptr;

  void SetUp() override {
    // One unit thick and centred at -0.5, so the surface is at y = 0.
    wall("Ground", {0, -0.5f, 0}, {400, 1, 400});
    GameObject& root = engine.CreateObject("Car");
    root.transform().setPosition({0, 0.8f, 0});
    root.AddComponent<Rigidbody>()->setMass(1000);
    auto* body = root.AddComponent<BoxCollider>();
    body->setCenter({0, 0.3f, 0});
    body->setSize({1.8f, 0.6f, 4});
    car = root.AddComponent<VehicleController>();
    root.AddComponent<VehicleEngineAudio>();
    for (int i = 0; i < 4; ++i) {
      const bool front = i < 2;
      GameObject& w = engine.CreateObject(front ? "Front" : "Rear", &root.transform());
      // Index 0 and 1 are the front pair, 2 and 3 the rear pair; odd numbers are on the right.
      // Index 2, for example, sits at (-0.8, 0, -1.3).
      w.transform().setLocalPosition({(i % 2) ? 0.8f : -0.8f, 0, front ? 1.3f : -1.3f});
      auto* wheel = w.AddComponent<VehicleWheel>();
      wheel->steers = front;
      wheel->driven = !front;
      wheel->handbrake = !front;
    }
  }
  // Adds no rigid body, so the box stays where it is put however hard the car hits it.
  void wall(const char* name, Vector3 at, Vector3 size, Vector3 euler = {}) {
    GameObject& go = engine.CreateObject(name);
    go.transform().setPosition(at);
    go.transform().setEulerAngles(euler);
    go.AddComponent<BoxCollider>()->setSize(size);
  }
  Transform& body() { return car->transform(); }
  void settle() { engine.RunSeconds(1.5f); }
};

TEST_F(VehicleTest, SettlesOnItsWheels) {
  settle();
  EXPECT_EQ(car->wheelCount(), 4);
  EXPECT_EQ(car->groundedWheelCount(), 4);
  EXPECT_NEAR(car->speed(), 0, 0.5f);
  // Resting on the springs, not on the body's box.
  EXPECT_GT(body().position().y, 0.35f);
  // The box's underside is level with the car's origin (0.3 - 0.6 / 2 = 0), so lying on it would
  // give a height near 0. The upper limit is below the starting height of 0.8, so the car has to
  // have dropped.
  EXPECT_LT(body().position().y, 0.7f);
}

TEST_F(VehicleTest, ThrottleAcceleratesAndBrakingStops) {
  settle();
  const float rotation = car->wheels()[2]->rotation();
  car->setThrottleInput(1);
  engine.RunSeconds(3);
  const float fast = car->speed();
  EXPECT_GT(fast, 25);  // km/h
  EXPECT_GT(body().position().z, 5);
  // With no steering the car must keep its line.
  EXPECT_NEAR(body().position().x, 0, 0.3f);
  EXPECT_NE(car->wheels()[2]->rotation(), rotation);
  EXPECT_GT(car->GetComponent<VehicleEngineAudio>()->currentRPM(), 1500);
  engine.RunSeconds(1);
  EXPECT_GT(car->speed(), fast);

  car->setThrottleInput(0);
  car->setBrakeInput(1);
  engine.RunSeconds(5);
  // Speed is signed, so without abs a car rolling backwards would pass.
  EXPECT_LT(std::abs(car->speed()), 1);
}

TEST_F(VehicleTest, SteeringTurnsTowardTheInput) {
  struct Case {
    float steer;
    float yawSign;
  } cases[] = {{1, 1}, {-1, -1}};
  for (const Case& c : cases) {
    // Both cases share one car, so pose, motion and inputs are reset; speed or spin left from the
    // first turn would skew the second.
    body().SetPositionAndRotation({0, 0.8f, 0}, Quaternion::Euler(0, 0, 0));
    car->GetComponent<Rigidbody>()->setVelocity({});
    car->GetComponent<Rigidbody>()->setAngularVelocity({});
    car->setSteerInput(0);
    car->setThrottleInput(0);
    settle();
    car->setThrottleInput(0.6f);
    car->setSteerInput(c.steer);
    engine.RunSeconds(2);
    // Turns the 0 to 360 angle into a signed one: 330 becomes -30, which the sign of the left-turn
    // case makes 30.
    const float yaw = Mathf::DeltaAngle(0, body().eulerAngles().y);
    EXPECT_GT(yaw * c.yawSign, 15) << c.steer;
    EXPECT_GT(body().position().x * c.yawSign, 0.5f) << c.steer;
  }
}

TEST_F(VehicleTest, ReversesPausesAndStaysOffWithTheEngine) {
  settle();
  car->setThrottleInput(-1);
  engine.RunSeconds(2);
  EXPECT_LT(car->speed(), -10);
  EXPECT_LT(body().position().z, -2);

  car->setThrottleInput(0);
  car->setBrakeInput(1);
  engine.RunSeconds(4);
  car->setBrakeInput(0);
  const float z = body().position().z;
  car->setThrottleInput(1);
  // Throttle stays at full from here to the end, so only the two flags hold the car back, and it
  // must drive off again without a new input.
  car->paused = true;
  engine.RunSeconds(2);
  EXPECT_NEAR(body().position().z, z, 0.1f);
  car->paused = false;
  car->engineRunning = false;
  engine.RunSeconds(2);
  EXPECT_NEAR(body().position().z, z, 0.1f);
  car->engineRunning = true;
  engine.RunSeconds(1);
  EXPECT_GT(body().position().z, z + 0.5f);
}

TEST_F(VehicleTest, InputsAreClampedToTheirRanges) {
  struct Case {
    float in, steer, throttle, brake;
  } cases[] = {{2, 1, 1, 1}, {-3, -1, -1, 0}, {0.25f, 0.25f, 0.25f, 0.25f}, {NAN, 0, 0, 0}};
  for (const Case& c : cases) {
    car->setSteerInput(c.in);
    car->setThrottleInput(c.in);
    car->setBrakeInput(c.in);
    car->setHandbrakeInput(c.in);
    EXPECT_EQ(car->steerInput(), c.steer);
    EXPECT_EQ(car->throttleInput(), c.throttle);
    EXPECT_EQ(car->brakeInput(), c.brake);
    EXPECT_EQ(car->handbrakeInput(), c.brake);
  }
}

// The tilt puts the ramp's near end at ground level, 0.6 - 3 * sin(12°), about 0, and its far end
// about 1.2 up.
TEST_F(VehicleTest, AWheelLeavesTheGroundOffARamp) {
  // A ramp rising along +z whose top edge ends in the air.
  wall("Ramp", {0, 0.6f, 14}, {4, 0.2f, 6}, {-12, 0, 0});
  settle();
  car->setThrottleInput(1);
  bool airborne = false;
  for (int i = 0; i < 60 * 6 && !airborne; ++i) {
    engine.Frame();
    // Looked at every frame because the wheels soon land again. The z limit rules out the first
    // drop, when the wheels are off the ground too.
    airborne = body().position().z > 10 && car->groundedWheelCount() < 4;
  }
  EXPECT_TRUE(airborne);
}

TEST_F(VehicleTest, RaisedMountsLowerTheBody) {
  settle();
  const float y = body().position().y;
  // Moving the wheels up into the body by 0.15 lowers the body by as much; the larger radius set
  // afterwards lifts it back.
  for (const auto& w : car->wheels()) w->setSuspensionPosition(0.15f);
  settle();
  EXPECT_NEAR(body().position().y, y - 0.15f, 0.03f);
  for (const auto& w : car->wheels()) w->setRadius(0.5f);
  settle();
  EXPECT_NEAR(body().position().y, y, 0.03f);
}

TEST_F(VehicleTest, HittingAWallRaisesAHardImpactWhereItHit) {
  wall("Barrier", {0, 1, 12}, {10, 2, 1});
  std::vector<std::pair<VehicleImpact, Vector3>> seen;
  const int id = car->AddImpactListener([&](VehicleImpact k, Vector3 at) { seen.push_back({k, at}); });
  settle();
  car->setThrottleInput(1);
  engine.RunSeconds(4);
  bool hard = false;
  // Softer contacts may be in the list as well, so only the hard ones are held to the place of
  // impact.
  for (auto& [kind, at] : seen)
    if (kind == VehicleImpact::Hard) {
      hard = true;
      // The barrier is centred at z = 12 and 1 deep, so its near face is at 11.5.
      EXPECT_NEAR(at.z, 11.5f, 0.5f);
    }
  EXPECT_TRUE(hard);

  // The throttle is still on, so the car keeps pushing at the wall while nothing more may be
  // recorded. The listener also writes to a local list, which ends before the engine does.
  car->RemoveImpactListener(id);
  const size_t count = seen.size();
  engine.RunSeconds(1);
  EXPECT_EQ(seen.size(), count);
}

TEST_F(VehicleTest, LosingTheBodyOrWheelsReleasesTheVehicle) {
  settle();
  car->setThrottleInput(1);
  engine.RunSeconds(0.5f);
  // Wheels going away: the vehicle is rebuilt with the rest.
  Destroy(&car->wheels()[0]->gameObject());
  engine.RunSeconds(0.5f);
  EXPECT_EQ(car->wheelCount(), 3);
  // Without a body the vehicle must report no contact and no speed instead of its last values.
  Destroy(car->GetComponent<Rigidbody>());
  engine.RunSeconds(0.5f);
  EXPECT_EQ(car->groundedWheelCount(), 0);
  EXPECT_EQ(car->speed(), 0);
  // A new body is picked up without rebuilding the car, and the three remaining wheels carry it
  // again.
  car->gameObject().AddComponent<Rigidbody>()->setMass(1000);
  engine.RunSeconds(1);
  EXPECT_EQ(car->groundedWheelCount(), 3);
}

TEST_F(VehicleTest, FollowCameraChasesInDrivingModeAndPivotsOtherwise) {
  GameObject& rig = engine.CreateObject("VehicleCameraRig");
  auto* cam = rig.AddComponent<VehicleFollowCamera>();
  cam->target = &body();
  // No damping means no lag, so the rig can be compared with its exact target place.
  cam->followDamping = 0;
  settle();
  const Vector3 p = body().position();
  EXPECT_NEAR(rig.transform().position().z, p.z - cam->distance, 0.05f);
  EXPECT_NEAR(rig.transform().position().y, p.y + cam->height, 0.05f);
  EXPECT_GT(rig.transform().forward().z, 0.9f);
  // In this mode the rig sits right above the car at the set height, with no distance behind it,
  // and gets there within one frame.
  cam->mode = 0;
  engine.Frame();
  EXPECT_NEAR(Vector3::Distance(rig.transform().position(), body().position() + Vector3(0, cam->height, 0)), 0,
              0.05f);
}

}  // namespace
}  // namespace platform
