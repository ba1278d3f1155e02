// Run-over and wake-up triggers, and the bed that carries what lies in it.
#include <gtest/gtest.h>

#include <memory>

#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleHitAndRunCollissions.h"
#include "vehicles/VehicleObjectTransporter.h"

namespace vehicles_test {
namespace {

using game::VehicleCFInput;
using game::VehicleHitAndRunCollissions;
using game::VehicleObjectTransporter;

// Sets a trigger box under a vehicle and calls its handlers directly, so no real overlap is needed
// and the collider's disabled state does not matter. The speed is written by hand instead of
// driven.
class HitAndRunTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    car = &Vehicle("VEH_DL-01_Truck");
    car->AddComponent<VehicleController>();
    input = car->AddComponent<VehicleCFInput>();
    GameObject& t = engine.CreateObject("RunOverTrigger", &car->transform());
    auto* box = t.AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    // Added after the vehicle's input and the box, as it looks both up itself: the first test
    // finds vehicleCF filled in without anyone assigning it.
    trigger = t.AddComponent<VehicleHitAndRunCollissions>();
  }
  // The speed the trigger reads, as the controller last computed it.
  void At(float speed) { input->vehicleSpeed = speed; }

  GameObject* car = nullptr;
  VehicleCFInput* input = nullptr;
  VehicleHitAndRunCollissions* trigger = nullptr;
};

// The collider has to start off, so a vehicle touches nothing through this trigger until it is
// enabled.
TEST_F(HitAndRunTest, TheTriggerStartsOffOnTheIgnoreRaycastLayer) {
  EXPECT_EQ(trigger->gameObject().layer(), 2);
  EXPECT_FALSE(trigger->GetComponent<Collider>()->enabled());
  EXPECT_EQ(trigger->vehicleCF.get(), input);
}

TEST_F(HitAndRunTest, ARobotIsKnockedOverFrom48) {
  GameObject* robot = InstantiateTemplate("RobotBody", {0, 0, 10}, Quaternion::identity());
  ASSERT_NE(robot, nullptr);
  engine.RunSeconds(0.5f);
  // The handler is given the torso's collider, while LifeSys sits on the robot's root, so it has
  // to find its way up from the part that was hit to the whole body.
  auto* torso = GameObject::Find("RobotBody/Colliders/ColliderTorso");
  ASSERT_NE(torso, nullptr);
  auto* life = robot->GetComponent<game::LifeSys>();
  // Set right before the handler call, since a frame in between could let the controller write its
  // own speed. 48 is the first value that knocks the robot over.
  At(47);
  trigger->OnTriggerEnter(*torso->GetComponent<Collider>());
  EXPECT_FALSE(life->isRagdollPose) << "47 passes through";
  At(48);
  trigger->OnTriggerEnter(*torso->GetComponent<Collider>());
  engine.Frame();
  EXPECT_TRUE(life->isRagdollPose);
}

// The limit is inclusive, as 13 wakes and 12 does not. Waking means both leaving the kinematic
// state and falling under gravity, and it happens inside the call.
TEST_F(HitAndRunTest, APlainObjectWakesFrom13) {
  GameObject& crate = engine.CreateObject("Crate");
  crate.transform().setPosition({0, 0.5f, 10});
  auto* col = crate.AddComponent<BoxCollider>();
  auto* rb = crate.AddComponent<Rigidbody>();
  rb->setIsKinematic(true);
  At(12);
  trigger->OnTriggerEnter(*col);
  EXPECT_TRUE(rb->isKinematic());
  At(13);
  trigger->OnTriggerEnter(*col);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_TRUE(rb->useGravity());
}

TEST_F(HitAndRunTest, TheSlopeWakerKeepsItsOwnCopyOfTheExemptions) {
  auto names = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"VEH_"});
  trigger->EnableColliderFastWithExemption(true, *names);
  // The caller's list is emptied and freed while the trigger goes on working. Had it kept a
  // reference, the exemption check below would read freed memory.
  names->clear();
  names.reset();
  ASSERT_EQ(trigger->exemptedNames, std::vector<std::string>{"VEH_"});
  // The exemption "VEH_" covers "VEH_Parked", so an entry matches a part of the object's name and
  // need not equal it.
  GameObject& other = Vehicle("VEH_Parked", {0, 1, 10});
  auto* rb = other.GetComponent<Rigidbody>();
  trigger->OnTriggerStay(*other.GetComponent<Collider>());
  EXPECT_TRUE(rb->isKinematic()) << "an exempted vehicle is never woken";
  GameObject& prop = engine.CreateObject("Barrel");
  auto* propCol = prop.AddComponent<BoxCollider>();
  auto* propRb = prop.AddComponent<Rigidbody>();
  propRb->setIsKinematic(true);
  trigger->OnTriggerStay(*propCol);
  EXPECT_FALSE(propRb->isKinematic()) << "fast mode wakes without the gate";
  // Turning fast mode off has to clear the exemptions and the timer bypass too, or the next plain
  // use would inherit them.
  trigger->EnableColliderFastWithExemption(false, {});
  EXPECT_TRUE(trigger->exemptedNames.empty());
  EXPECT_FALSE(trigger->bypassUpdateTimer);
}

// Both props are offered at the same instant. The first passes and shuts the gate, so the second
// stays kinematic.
TEST_F(HitAndRunTest, TheWakeGateLetsOneColliderThroughPerHalfSecond) {
  trigger->EnableCollider(true);
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> cols;
  for (int i = 0; i < 2; ++i) {
    GameObject& prop = engine.CreateObject("Prop" + std::to_string(i));
    cols.push_back(prop.AddComponent<BoxCollider>());
    bodies.push_back(prop.AddComponent<Rigidbody>());
    bodies.back()->setIsKinematic(true);
  }
  trigger->OnTriggerStay(*cols[0]);  // the gate starts open after enabling
  trigger->OnTriggerStay(*cols[1]);
  EXPECT_FALSE(bodies[0]->isKinematic());
  EXPECT_TRUE(bodies[1]->isKinematic());
}

// A vehicle with a trigger bed and no wheel controller. Tests switch between parked and driving by
// writing isEngineON directly.
class VehicleBedTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    car = &Vehicle("VEH_DL-01_Truck");
    input = car->AddComponent<VehicleCFInput>();
    GameObject& bedGo = engine.CreateObject("VehicleObjectTransporter", &car->transform());
    auto* box = bedGo.AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    bed = bedGo.AddComponent<VehicleObjectTransporter>();
  }
  // Makes a loose limb: it has no parent, and its rootBody points at itself instead of at a robot.
  A_HitCollissions& Limb(const std::string& name) {
    GameObject& go = engine.CreateObject(name);
    go.AddComponent<BoxCollider>();
    auto* hit = go.AddComponent<A_HitCollissions>();
    hit->rootBody = &go.transform();
    return *hit;
  }
  GameObject* car = nullptr;
  VehicleCFInput* input = nullptr;
  VehicleObjectTransporter* bed = nullptr;
};

// Riding means two things that have to change together: an entry in the bed's list and the bed as
// the limb's parent. Leaving undoes both.
TEST_F(VehicleBedTest, ALimbInTheParkedBedRidesAndFallsOutAgain) {
  A_HitCollissions& limb = Limb("LegL_Loose");
  bed->OnTriggerEnter(*limb.GetCollider());
  EXPECT_TRUE(bed->Contains(limb.gameObject()));
  EXPECT_EQ(limb.transform().parent(), &bed->transform());
  bed->OnTriggerExit(*limb.GetCollider());
  EXPECT_FALSE(bed->Contains(limb.gameObject()));
  EXPECT_EQ(limb.transform().parent(), nullptr);
}

// While the engine runs the load is fixed in both directions, so an exit event does not drop a
// rider and an enter event does not add one.
TEST_F(VehicleBedTest, NothingJoinsOrLeavesWhileTheEngineRuns) {
  A_HitCollissions& limb = Limb("ArmR_Loose");
  bed->OnTriggerEnter(*limb.GetCollider());
  input->isEngineON = true;
  bed->OnTriggerExit(*limb.GetCollider());
  EXPECT_TRUE(bed->Contains(limb.gameObject()));
  A_HitCollissions& other = Limb("Head_Loose");
  bed->OnTriggerEnter(*other.GetCollider());
  EXPECT_FALSE(bed->Contains(other.gameObject()));
}

// A limb that already has a parent belongs to its carrier; taking it would pull it away from
// there.
TEST_F(VehicleBedTest, ACarriedObjectDoesNotJoin) {
  GameObject& carrier = engine.CreateObject("Carrier");
  A_HitCollissions& limb = Limb("Torso_Loose");
  limb.transform().SetParent(&carrier.transform());
  bed->OnTriggerEnter(*limb.GetCollider());
  EXPECT_FALSE(bed->Contains(limb.gameObject()));
}

TEST_F(VehicleBedTest, ADestroyedRiderLeavesAStaleEntryTheNextChangeClears) {
  A_HitCollissions& gone = Limb("Doomed");
  A_HitCollissions& stays = Limb("Stays");
  bed->OnTriggerEnter(*gone.GetCollider());
  bed->OnTriggerEnter(*stays.GetCollider());
  Destroy(gone.gameObject());
  engine.Frame();
  // The destroyed rider's entry is still in the list, so code that walks the list must check each
  // entry before using it.
  ASSERT_EQ(bed->objectsToTranport.size(), 2u);
  input->isEngineON = true;
  EXPECT_NO_FATAL_FAILURE(engine.Frame());  // the riders' write-back skips the destroyed one
  input->isEngineON = false;
  A_HitCollissions& next = Limb("Next");
  bed->AddToList(next.gameObject(), true);
  // The size is 2 again but for another reason: two entries, less the stale one, plus the new one.
  // The two Contains checks tell which ones are left.
  EXPECT_EQ(bed->objectsToTranport.size(), 2u);
  EXPECT_TRUE(bed->Contains(stays.gameObject()));
  EXPECT_TRUE(bed->Contains(next.gameObject()));
}

}  // namespace
}  // namespace vehicles_test

namespace vehicles_test {
namespace {

TEST_F(HitAndRunTest, AStunnedRobotLyingWithoutABodyGetsOneAndGoesFullyRagdoll) {
  GameObject* robot = InstantiateTemplate("RobotBody", {0, 0, 10}, Quaternion::identity());
  ASSERT_NE(robot, nullptr);
  engine.RunSeconds(0.3f);
  // The frame that follows lets the removal take effect, so the handler finds a robot without a
  // body.
  Destroy(robot->GetComponent<Rigidbody>());
  engine.Frame();
  auto* life = robot->GetComponent<game::LifeSys>();
  life->isRagdollPose = true;
  life->isStunned = true;
  // Enabling opens the wake gate, so the single call below is not held back by the half-second
  // timer.
  trigger->EnableCollider(true);  // the next check runs at once
  trigger->OnTriggerStay(*GameObject::Find("RobotBody/Colliders/ColliderTorso")->GetComponent<Collider>());
  auto* rb = robot->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  // The new body gets the same mass of 33 as the one a driver receives on leaving a vehicle.
  EXPECT_FLOAT_EQ(rb->mass(), 33);
}

}  // namespace
}  // namespace vehicles_test
