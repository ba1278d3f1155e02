// Vehicle saving: the write once per save broadcast, what an untouched vehicle
// leaves out, the settle after loading, and the resting body's sleep.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "state/GameDataScript.h"
#include "vehicles/RigidBodyHitEnabler.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleSaveState.h"

namespace vehicles_test {
namespace {

using game::GameDataScript;
using game::RigidBodyHitEnabler;
using game::VehicleSaveState;

// Follows a vehicle's pose and part life through the shared player data, and a loose crate's rigid
// body until it comes to rest. The vehicle tests either change the car and raise the saving flag,
// or store an entry first and watch the car take it over as time passes. The crate tests use a
// second fixture and meet the first subject where a resting body stores its vehicle's pose. Timing
// matters throughout: entries to be loaded must exist before the first half second has run.
class VehicleSaveStateTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    car = &Vehicle("VEH_DL-01_Truck", {5, 1, 5});
    window = &HitCollider(*car, "Window", {0, 1, 1});
    Part(*car, {window});
    save = car->AddComponent<VehicleSaveState>();
    save->vehicleUID = "VEH_T1";
  }
  static std::string Entry(const std::string& key) { return GameDataScript::playerData.GetString(key); }
  static int Count(const std::string& text) {
    int n = 0;
    for (const auto& line : Log::Lines())
      if (line.text.find(text) != std::string::npos) ++n;
    return n;
  }
  // Sets the flag and runs one frame without lowering it again, so a test decides itself where the
  // rising edges fall.
  void Broadcast(bool on) {
    GameDataScript::isSaving = on;
    engine.Frame();
  }

  GameObject* car = nullptr;
  A_HitCollissions* window = nullptr;
  VehicleSaveState* save = nullptr;
};

TEST_F(VehicleSaveStateTest, AnUntouchedVehicleSavesNeitherPoseNorLifeList) {
  engine.RunSeconds(1);
  Broadcast(true);
  EXPECT_EQ(Entry("TRNSFRM-VEH_T1"), "");
  EXPECT_EQ(Entry("VEHLIFE-VEH_T1"), "");
}

TEST_F(VehicleSaveStateTest, ADamagedMovedVehicleWritesOncePerRisingEdge) {
  engine.RunSeconds(1);
  window->lifeValue = 120;
  save->SaveTransform();  // a change of driver
  // The log is emptied after SaveTransform, so the counts below cover the broadcasts alone.
  Log::Clear();
  Broadcast(true);
  Broadcast(true);
  // Three frames with the flag up are a single rising edge, hence one log line. Lowering and
  // raising it again makes the second.
  Broadcast(true);
  // The life list holds the window's current value, 120 of its 500.
  EXPECT_EQ(Entry("VEHLIFE-VEH_T1"), "120");
  EXPECT_EQ(Count(">>> Save Vehicle Tranform: VEH_T1"), 1);
  Broadcast(false);
  Broadcast(true);
  EXPECT_EQ(Count(">>> Save Vehicle Tranform: VEH_T1"), 2);
  EXPECT_NE(Entry("TRNSFRM-VEH_T1").find("(5.000, 1.000, 5.000)"), std::string::npos) << Entry("TRNSFRM-VEH_T1");
}

// A stored position of exactly (0, 0, 0) is read as "nothing saved", so the car must stay where it
// was placed.
TEST_F(VehicleSaveStateTest, APoseAtTheOriginCountsAsNoEntry) {
  GameDataScript::SaveObjTransform("VEH_T1", Vector3(0, 0, 0), Quaternion::identity());
  EXPECT_FALSE(save->HasSavedTranform());
  engine.RunSeconds(1);
  EXPECT_EQ(car->transform().position(), Vector3(5, 1, 5));
}

// Seconds since the start: at 0.45 nothing has changed, at 0.55 the saved pose is applied and the
// body is kinematic and frozen, at 2.35 it is still held, at 2.65 it is dynamic but frozen, and at
// 4.75 the constraints are gone.
TEST_F(VehicleSaveStateTest, ALoadedVehicleIsHeldThenFrozenThenFree) {
  GameDataScript::SaveObjTransform("VEH_T1", Vector3(-3, 2, 7), Quaternion::Euler({0, 90, 0}));
  GameDataScript::SaveVehicleLifeValues("VEH_T1", "0");
  auto* rb = car->GetComponent<Rigidbody>();
  // Vehicle() makes a kinematic body. Switching it to dynamic first shows that the later hold
  // comes from loading, and without gravity the car does not sink before that.
  rb->setIsKinematic(false);
  rb->setUseGravity(false);
  engine.RunSeconds(0.45f);
  EXPECT_EQ(car->transform().position(), Vector3(5, 1, 5)) << "the save is read after 0.5 s";
  engine.RunSeconds(0.1f);
  EXPECT_TRUE(save->hasSaveEntry);
  EXPECT_NEAR(car->transform().position().x, -3, 1e-3);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->constraints(), FreezeAll);
  engine.RunSeconds(1.8f);
  EXPECT_TRUE(rb->isKinematic());
  engine.RunSeconds(0.3f);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_EQ(rb->constraints(), FreezeAll);
  engine.RunSeconds(2.1f);
  EXPECT_EQ(rb->constraints(), ConstraintsNone);
  // The saved dead window died again, silently (the model was still starting).
  EXPECT_TRUE(Model(*car).destructibleParts[0].IsDead());
  // A part that dies in play may leave effect objects behind; one restored as dead must not.
  EXPECT_EQ(CountNamed("FX_"), 0);
}

// The crawler droid carries this component without storage or guns.
TEST_F(VehicleSaveStateTest, AVehicleWithoutDamageModelOrStorageStillSavesItsPose) {
  // Created directly instead of through Vehicle(), which would add a damage model.
  GameObject& crawler = engine.CreateObject("DRONE_Crawler");
  crawler.transform().setPosition({1, 2, 3});
  auto* s = crawler.AddComponent<VehicleSaveState>();
  s->vehicleUID = "DRONE_1";
  // Set by hand so that the crawler counts as a vehicle with a saved pose and the first broadcast
  // writes it.
  s->hasSaveEntry = true;
  EXPECT_NO_FATAL_FAILURE(Broadcast(true));
  EXPECT_NE(Entry("TRNSFRM-DRONE_1"), "");
}

// Hangs a crate at height 5 without gravity, so it rests in the air and needs no floor. Mass 40
// and drags 0.5 and 0.2 are set before the enabler is added, because those are the values it has
// to give back later.
class RigidBodyHitEnablerTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    box = &engine.CreateObject("LOBJ_Crate");
    box->transform().setPosition({0, 5, 0});
    box->AddComponent<BoxCollider>();
    body = box->AddComponent<Rigidbody>();
    body->setMass(40);
    body->setDrag(0.5f);
    body->setAngularDrag(0.2f);
    body->setUseGravity(false);
    enabler = box->AddComponent<RigidBodyHitEnabler>();
  }
  GameObject* box = nullptr;
  Rigidbody* body = nullptr;
  RigidBodyHitEnabler* enabler = nullptr;
};

TEST_F(RigidBodyHitEnablerTest, ARestingBodyGoesKinematicWithinTwoRealSecondsAlsoWhenSlowed) {
  // At a tenth of normal speed, 2.1 real seconds are only 0.21 s of game time, so a rest timer
  // running on game time would not have fired yet.
  testsupport::ScopedTimeScale slow(0.1f);
  // Continuous detection and frozen rotation differ from the resting state, so the checks below
  // can see both being reset.
  body->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
  body->setConstraints(FreezeRotation);
  engine.RunSeconds(1.9f);
  EXPECT_FALSE(body->isKinematic());
  engine.RunSeconds(0.2f);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode::Discrete);
  EXPECT_EQ(body->constraints(), ConstraintsNone);
}

TEST_F(RigidBodyHitEnablerTest, AMovingBodyStaysDynamic) {
  // Drag slows the crate, but it is still moving when the two seconds are over.
  body->setVelocity({0, 0, 3});
  engine.RunSeconds(2.1f);
  EXPECT_FALSE(body->isKinematic());
}

TEST_F(RigidBodyHitEnablerTest, OnlyRestsAfterTheFirstSaveAVehiclesPose) {
  auto* s = box->AddComponent<VehicleSaveState>();
  s->vehicleUID = "VEH_R";
  engine.RunSeconds(2.1f);
  ASSERT_TRUE(body->isKinematic());
  EXPECT_EQ(GameDataScript::playerData.GetString("TRNSFRM-VEH_R"), "");
  // Making the body dynamic again stands in for a push. The first rest left no pose entry, and
  // this second one writes it.
  body->setIsKinematic(false);
  engine.RunSeconds(2.0f);
  ASSERT_TRUE(body->isKinematic());
  EXPECT_NE(GameDataScript::playerData.GetString("TRNSFRM-VEH_R"), "");
}

TEST_F(RigidBodyHitEnablerTest, RestoringGivesBackTheFirstMassAndDrags) {
  // Changes the live drag only. Restoring has to return 0.5 and 0.2, not the 9 that was in force
  // when the body was removed.
  enabler->ChangeDrag(9, 9);
  EXPECT_FLOAT_EQ(body->drag(), 9);
  enabler->RemoveRigidBody();
  // Destroying a component takes effect at the end of a frame, so one has to pass before the body
  // is gone.
  engine.Frame();
  EXPECT_EQ(box->GetComponent<Rigidbody>(), nullptr);
  enabler->RestoreRigidBody();
  auto* rb = box->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FLOAT_EQ(rb->mass(), 40);
  EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.2f);
}

TEST_F(RigidBodyHitEnablerTest, RestoringInTheFrameOfTheRemovalWaitsForTheOldBodyToGo) {
  // Both calls fall in one frame, while the old body is still attached. Two frames later there
  // must be exactly one body, and it must have the first mass.
  enabler->RemoveRigidBody();
  enabler->RestoreRigidBody();
  engine.RunFrames(2);
  EXPECT_EQ(box->GetComponents<Rigidbody>().size(), 1u);
  EXPECT_FLOAT_EQ(box->GetComponent<Rigidbody>()->mass(), 40);
}

}  // namespace
}  // namespace vehicles_test
