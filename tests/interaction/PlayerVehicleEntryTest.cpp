// The entry, exit and pull-up handlers the player's vehicle clips call: who
// drives, where the player stands, what it is parented to and tagged, and the
// pull-up's animator speed under time dilation.
#include <gtest/gtest.h>

#include "interaction/PlayerInteractions.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "support/GameTest.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/walker/VehiclePedCFinput.h"
#include "vehicles/walker/Vehicle_Bipedal.h"

namespace {

using namespace platform;
using namespace game;

// The fixture places a player and a car with two entrances and a driver's seat, then hands the car
// straight to the player's vehicle handlers. Tests call those handlers in the order a clip would:
// seating, start of driving, exit, and closing the door from outside. Their effects are spread
// over the player's parent, tag and collision state, the controls' driving flag, and the car's
// driver, doors and engine, so the checks look at both sides.
class PlayerVehicleEntryTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    player = &engine.CreateObject("Player");
    player->setTag("Player");
    animator = player->AddComponent<Animator>();
    animator->setController("PlayerMainFull");
    mover = player->AddComponent<CharacterMover>();
    controls = player->AddComponent<ZK_PlayerControls>();
    anims = player->AddComponent<A_PlayerAnimations>();
    entry = player->AddComponent<PlayerInteractions>();
    entry->anim = anims;
    entry->playerControl = controls;

    GameObject& car = engine.CreateObject("VEH_Car");
    car.transform().setPosition({10, 1, 0});
    car.AddComponent<BoxCollider>()->setSize({2, 1, 4});
    carBody = car.AddComponent<Rigidbody>();
    carBody->setMass(1000);
    wheeled = car.AddComponent<VehicleCFInput>();
    // With the car at (10, 1, 0) and not rotated, the driver's entrance is at world x 8.5, the
    // passenger's at 11.5 and the seat at 9.6. The side test relies on the two entrances lying on
    // opposite sides of x 10.
    wheeled->entranceDriverTransform = &Child(car, "EntranceDriver", {-1.5f, 0, 0});
    wheeled->entrancePassengerTransform = &Child(car, "EntrancePassenger", {1.5f, 0, 0});
    wheeled->driverSeat = &Child(car, "DriverSeat", {-0.4f, 0.5f, 0});
    engine.Frame();
    // This stands in for selecting a driver door, which is how the dispatcher fills the same
    // cache. The handlers work on whatever vehicle is cached here.
    entry->cachedWheeledVehicle = wheeled;
  }
  // The offset is relative to the parent, so the parent must be placed first if the world position
  // is to be worked out from it. The engine owns the child, and callers keep just its address.
  Transform& Child(GameObject& parent, const char* name, Vector3 local) {
    GameObject& go = engine.CreateObject(name, &parent.transform());
    go.transform().setLocalPosition(local);
    return go.transform();
  }
  // A substring match over the stored log lines, so it tells that the text was logged at some
  // point, not when or how often.
  static bool Logged(const std::string& text) {
    for (const auto& l : Log::Lines())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
  Engine engine;
  GameObject* player = nullptr;
  Animator* animator = nullptr;
  CharacterMover* mover = nullptr;
  ZK_PlayerControls* controls = nullptr;
  A_PlayerAnimations* anims = nullptr;
  PlayerInteractions* entry = nullptr;
  Rigidbody* carBody = nullptr;
  VehicleCFInput* wheeled = nullptr;
};

TEST_F(PlayerVehicleEntryTest, TheDriverTakesTheSeatDrivesAndGetsOutAgain) {
  entry->vehicleType = 1;
  // The player starts at x 7, away from the entrance at 8.5, so the position check below proves
  // that seating moved it.
  player->transform().setPosition({7, 0, 0});
  entry->RePositionPlayerOnVehicleChair();
  // The car is made kinematic and the player's collision detection is switched off while the
  // player is being placed, so physics does not push the two apart.
  EXPECT_TRUE(carBody->isKinematic());
  EXPECT_TRUE(controls->isDriving);
  EXPECT_FALSE(mover->detectCollisions());
  EXPECT_EQ(wheeled->GetDriverObject(), player);
  EXPECT_FALSE(wheeled->isDriverDoorClose);
  EXPECT_EQ(player->transform().position(), wheeled->entranceDriverTransform->position());

  entry->StartDriveMode();
  EXPECT_TRUE(wheeled->isDriverDoorClose);
  // Seating puts the player at the entrance; parenting to the seat comes with the start of
  // driving. The tag is dropped at the same moment and must come back on exit.
  EXPECT_EQ(player->transform().parent(), wheeled->driverSeat.get());
  EXPECT_EQ(player->tag(), "Untagged");
  EXPECT_TRUE(wheeled->isEngineON);

  // Despite its name this call answers nothing: it marks the vehicle as being exited, ahead of the
  // handler that ends the drive.
  entry->IsExitingVehicle();
  EXPECT_TRUE(wheeled->isExiting);
  entry->EndDriveMode();
  EXPECT_EQ(player->transform().parent(), nullptr);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_TRUE(mover->detectCollisions());
  EXPECT_FALSE(controls->isDriving);
  EXPECT_FALSE(wheeled->isEngineON);
  EXPECT_EQ(wheeled->GetDriverObject(), nullptr);
  EXPECT_FALSE(wheeled->isDriverDoorClose) << "the door stays open until the clip closes it from outside";
  EXPECT_TRUE(Logged(">>> Unparent Vehicle"));
  entry->CloseCarDoorOutside();
  EXPECT_TRUE(wheeled->isDriverDoorClose);
}

// Type 2 picks the entrance by the player's side of the car: x 12 is right of 10 and gives the
// passenger's, x 8 the driver's. Type 1 has a single entrance, so x 12 still leads to the driver's
// side.
TEST_F(PlayerVehicleEntryTest, AVehicleEnteredFromBothSidesSeatsByTheSideThePlayerStandsOn) {
  struct Case {
    int type;
    float playerX;  // world x; the car sits at 10
    const char* entrance;
  } cases[] = {{2, 12, "EntrancePassenger"}, {2, 8, "EntranceDriver"}, {1, 12, "EntranceDriver"}};
  for (const Case& c : cases) {
    entry->vehicleType = c.type;
    // The player is detached and placed afresh, so a case does not inherit the parent or position
    // of the one before.
    player->transform().SetParent(nullptr);
    player->transform().setPosition({c.playerX, 0, 0});
    entry->RePositionPlayerDriverOnVehicle(1);
    // Converting to a string makes this compare the text; two char pointers would be compared by
    // address.
    Transform* expected = c.entrance == std::string("EntranceDriver") ? wheeled->entranceDriverTransform.get()
                                                                       : wheeled->entrancePassengerTransform.get();
    EXPECT_EQ(player->transform().position(), expected->position()) << c.type << " at " << c.playerX;
    EXPECT_TRUE(wheeled->isDriverDoorClose) << "an argument of 1 leaves the doors";
    entry->StartDriveMode();
    // Sitting in moves a right-side entrant over to the driver's side.
    if (c.type == 2) {
      EXPECT_EQ(player->transform().position(), wheeled->entranceDriverTransform->position());
    }
    entry->EndDriveMode();
    // Ending the drive leaves the driver door open, so it is closed here. The next case expects to
    // find it closed after seating with an argument of 1.
    entry->CloseCarDoorOutside();
  }
}

// The counterpart to the side test, where an argument of 1 leaves the door closed.
TEST_F(PlayerVehicleEntryTest, OnlyAZeroArgumentOpensTheDriverDoorOnSeating) {
  entry->vehicleType = 1;
  entry->RePositionPlayerDriverOnVehicle(0);
  EXPECT_FALSE(wheeled->isDriverDoorClose);
}

TEST_F(PlayerVehicleEntryTest, ExitHandlersWithoutAVehicleOfTheirKindDoNothing) {
  entry->cachedWheeledVehicle = nullptr;
  // The flag and the tag are set as if a drive were under way. An exit handler that ran without
  // its vehicle would clear the one and restore the other, and the checks would show it.
  controls->isDriving = true;
  player->setTag("Untagged");
  entry->EndDriveMode();
  entry->EndDriveModeEject();
  entry->EndWalkerPilotMode();
  entry->StartDriveMode();
  EXPECT_TRUE(controls->isDriving);
  EXPECT_EQ(player->tag(), "Untagged");
}

TEST_F(PlayerVehicleEntryTest, TheEjectExitStillFreesTheSeat) {
  entry->vehicleType = 1;
  entry->RePositionPlayerOnVehicleChair();
  entry->StartDriveMode();
  // No exit mark is set beforehand: ejecting must release the driver, the parent and the driving
  // flag without that step.
  entry->EndDriveModeEject();
  EXPECT_EQ(wheeled->GetDriverObject(), nullptr);
  EXPECT_EQ(player->transform().parent(), nullptr);
  EXPECT_FALSE(controls->isDriving);
}

TEST_F(PlayerVehicleEntryTest, ThePullUpLeavesTheAnimatorSpeedToTimeDilation) {
  struct Case {
    float timeScale;
    float mass;
    float slowSpeed;  // after SlowDownAnimation
  } cases[] = {{1, 1000, 0.4f}, {1, 2500, 0.2f}, {0.25f, 2500, 1}};
  // At normal time the heavier car gives the slower pull-up: 0.4 at mass 1000 and 0.2 at 2500. At
  // a time scale of 0.25 the speed stays 1 even for mass 2500, so the clip is not slowed twice.
  for (const Case& c : cases) {
    // The previous case ends with the speed at 0.7 or 1, so it is reset for the dilated case to
    // show that the handler left it alone.
    animator->speed = 1;
    carBody->setMass(c.mass);
    Time::setTimeScale(c.timeScale);
    entry->SlowDownAnimation();
    EXPECT_FLOAT_EQ(animator->speed, c.slowSpeed) << c.timeScale << " " << c.mass;
    entry->SlowDownAnimationValue(0.7f);
    // The requested 0.7 replaces the slowed speed at normal time and is not applied under
    // dilation.
    EXPECT_FLOAT_EQ(animator->speed, c.timeScale == 1 ? 0.7f : 1.0f);
  }
  // The time scale is set through a static call and does not belong to this fixture's engine, so
  // it is put back by hand.
  Time::setTimeScale(1);
}

TEST_F(PlayerVehicleEntryTest, ThePullPushesTheVehicleUp) {
  // A kinematic body does not respond to pushes, so the car has to be dynamic before the pull.
  carBody->setIsKinematic(false);
  engine.Frame();
  // The velocity is read after the frame, so any speed the car has already picked up, such as from
  // falling, is subtracted from the result.
  Vector3 before = carBody->velocity();
  player->transform().setPosition({8, 0, 0});
  entry->PullUpVehicle();
  // The bound of 0.5 is well below the nominal 2, so the check establishes a clear upward push and
  // not its exact size.
  EXPECT_GT(carBody->velocity().y - before.y, 0.5f) << "an upward change of velocity of 2 at the player's side";
}

// Adds a walker to the inherited scene and points the handlers at it in place of the car. Type 31
// goes with it, the number for which the dispatcher also drops the wheeled cache.
class WalkerEntryTest : public PlayerVehicleEntryTest {
 protected:
  void MakeWalker(bool immobile) {
    GameObject& go = engine.CreateObject("VEH_Walker");
    go.transform().setPosition({-10, 0, 0});
    biped = go.AddComponent<Vehicle_Bipedal>();
    walker = go.AddComponent<VehiclePedCFinput>();
    walker->entranceDriverTransform = &Child(go, "Ladder", {0, 0, -2});
    biped->pilotPosition = &Child(go, "Pilot", {0, 3, 0});
    engine.Frame();
    // The flag is written after the frame, so the value the test asked for is in place when the
    // handlers run.
    biped->isImmobile = immobile;
    entry->cachedWheeledVehicle = nullptr;
    entry->cachedWalkerVehicle = walker;
    entry->vehicleType = 31;
  }
  Vehicle_Bipedal* biped = nullptr;
  VehiclePedCFinput* walker = nullptr;
};

TEST_F(WalkerEntryTest, ThePilotClimbsInAndAMobileWalkerLetsItOutAfterASecond) {
  for (bool immobile : {true, false}) {
    // Each round makes a new walker and caches it, while the player is the same one. The second
    // round therefore also needs the first to have released the player completely.
    MakeWalker(immobile);
    entry->RePosistionPlayerLadderOnVehicle();
    EXPECT_EQ(walker->driverObject.get(), player);
    EXPECT_EQ(player->transform().position(), walker->entranceDriverTransform->position());
    entry->StartWalkerPilotMode();
    EXPECT_EQ(player->transform().parent(), biped->pilotPosition.get());
    EXPECT_EQ(player->tag(), "Untagged");
    // Set again right before the exit handler, which decides by this flag whether to let the pilot
    // out at once or after the delay.
    biped->isImmobile = immobile;
    entry->EndWalkerPilotMode();
    EXPECT_EQ(player->transform().parent() == nullptr, immobile) << "immobile: out at once";
    // 1.1 s takes the mobile walker past its one-second wait. The further 1.0 s brings the total
    // to 2.1 s, just beyond the 2 s for which the driver is kept.
    engine.RunSeconds(1.1f);
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(walker->driverObject.get(), player) << "the walker keeps its driver for 2 s";
    engine.RunSeconds(1.0f);
    EXPECT_EQ(walker->driverObject.get(), nullptr);
  }
}

}  // namespace
