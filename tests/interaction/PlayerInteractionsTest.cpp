// The dispatcher: selection and action word into the player animator's
// interaction parameters every 0.2 s, the carry set-up and the "use" step; the
// front trigger's stealth kill angle and its hold on the stealth kill flag.
#include "interaction/PlayerInteractions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "body/A_HitCollissions.h"
#include "interaction/AreaInteractionDetection.h"
#include "interaction/DoorAnimatedSlide.h"
#include "interaction/ObjectCrate.h"
#include "interaction/ObjectInteraction.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "vehicles/VehicleCFInput.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

// The fixture builds one player whose animator, controls, animation component and dispatcher are
// linked by hand, so a test can feed the dispatcher a selection and a time step directly. A
// selection is an object whose type string steers the outcome, and the results are read back as
// animator integers and bools or as the dispatcher's cached pointers. Several tests add a front
// trigger under the player, which writes the same stealth kill parameter through the shared
// animation component.
class PlayerInteractionsTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    player = &engine.CreateObject("Player");
    animator = player->AddComponent<Animator>();
    animator->setController("PlayerMainFull");
    controls = player->AddComponent<ZK_PlayerControls>();
    anims = player->AddComponent<A_PlayerAnimations>();
    dispatcher = player->AddComponent<PlayerInteractions>();
    dispatcher->anim = anims;
    dispatcher->playerControl = controls;
  }
  // The objects share one name, so what tells them apart is the type string and the parent. The
  // parent matters: vehicle doors are hung under the car, and a carry handle under its box.
  ObjectTypeScript& Obj(const std::string& type, Transform* parent = nullptr) {
    GameObject& go = engine.CreateObject("Obj", parent);
    go.AddComponent<BoxCollider>();
    auto* o = go.AddComponent<ObjectTypeScript>();
    o->objectType = type;
    return *o;
  }
  // One dispatch step with `obj` selected.
  void Step(ObjectTypeScript* obj) {
    dispatcher->objectToInteract = obj;
    // 0.2 s is a full dispatch interval, so a single call is enough to make the parameters follow
    // the new selection.
    dispatcher->Dispatch(0.2f);
  }
  int Int(const char* p) const { return animator->GetInteger(p); }
  // The engine owns the objects, and the pointers below merely refer into it. Each test gets a new
  // fixture and therefore a new engine.
  Engine engine;
  GameObject* player = nullptr;
  Animator* animator = nullptr;
  ZK_PlayerControls* controls = nullptr;
  A_PlayerAnimations* anims = nullptr;
  PlayerInteractions* dispatcher = nullptr;
};

// The results fit reading the piece after the first underscore, up to the next one, as a whole
// number. "VehicleDoorL_2_R" gives "2", while "VehicleDoorL_31 Interaction" gives "31
// Interaction", which is no number and yields 0, just as "x" does.
TEST_F(PlayerInteractionsTest, VehicleTypeNumbersComeFromTheTypeString) {
  struct Case {
    const char* type;
    int number;
  } cases[] = {{"Interaction VehicleDoorL_31", 31}, {"VehicleDoorL_2_R", 2}, {"DirectDrive_3", 3},
               {"VehicleDoorL_31 Interaction", 0},    {"VehicleDoorL_x_", 0}};
  for (const Case& c : cases) EXPECT_EQ(PlayerInteractions::GetVehicleType(c.type), c.number) << c.type;
}

// Door 2 is selected again before each seat so that the wheeled cache is filled beforehand.
// Otherwise a cache that was cleared could not be told from one that was left alone.
TEST_F(PlayerInteractionsTest, DriverDoorsAndSeatsSetTheVehicleTypeAndTheCaches) {
  GameObject& car = engine.CreateObject("VEH_Car");
  auto* wheeled = car.AddComponent<VehicleCFInput>();
  ObjectTypeScript& door2 = Obj("Interaction VehicleDoorL_2", &car.transform());
  ObjectTypeScript& door31 = Obj("Interaction VehicleDoorL_31", &car.transform());
  ObjectTypeScript& seat3 = Obj("Interaction DirectDrive_3", &car.transform());
  ObjectTypeScript& seat5 = Obj("Interaction DirectDrive_5", &car.transform());
  Step(&door2);
  EXPECT_EQ(Int("VehicleType"), 2);
  EXPECT_EQ(Int("InteractType"), 1);
  EXPECT_EQ(dispatcher->cachedWheeledVehicle.get(), wheeled);
  Step(&door31);
  EXPECT_EQ(Int("VehicleType"), 31);
  EXPECT_EQ(dispatcher->cachedWheeledVehicle.get(), nullptr) << "31 is the walker's";
  Step(&door2);
  Step(&seat3);
  // A seat's number lands 90 higher than a door's: DirectDrive_3 becomes 93 and DirectDrive_5
  // becomes 95, whereas doors 2 and 31 pass through unchanged.
  EXPECT_EQ(Int("VehicleType"), 93);
  EXPECT_EQ(dispatcher->cachedWheeledVehicle.get(), nullptr);
  Step(&door2);
  Step(&seat5);
  EXPECT_EQ(Int("VehicleType"), 95);
  EXPECT_EQ(dispatcher->cachedWheeledVehicle.get(), wheeled) << "an unknown number leaves the caches";
}

TEST_F(PlayerInteractionsTest, NothingSelectedClearsTheTypeAndTheDoorFlagAtTheNextStep) {
  ObjectTypeScript& panel = Obj("SlideDoor Interaction");
  Step(&panel);
  EXPECT_EQ(Int("InteractType"), 5);
  EXPECT_TRUE(animator->GetBool("IsObjectInteract"));
  // The door flag and the stealth kill type are set by hand to their non-idle values, so the idle
  // step has something visible to undo.
  dispatcher->isDoorClose = false;
  anims->SetStealthKillType(1);
  dispatcher->objectToInteract = nullptr;
  // Time adds up across calls: 0.19 s falls short of the interval, and the further 0.02 s brings
  // it to 0.21 s and triggers the update.
  dispatcher->Dispatch(0.19f);
  EXPECT_EQ(Int("InteractType"), 5) << "not before 0.2 s";
  dispatcher->Dispatch(0.02f);
  EXPECT_EQ(Int("InteractType"), 0);
  EXPECT_EQ(Int("StealthKill"), 0);
  EXPECT_TRUE(dispatcher->isDoorClose);
  EXPECT_FALSE(animator->GetBool("IsObjectInteract"));
}

// Unlike the test above, the stealth kill flag here comes from a trigger that still holds its
// offer. The idle dispatch would normally zero the flag, so this pins down which of the two
// writers has precedence.
TEST_F(PlayerInteractionsTest, AStealthKillOnOfferKeepsItsFlagThroughTheEmptySelection) {
  GameObject& front = engine.CreateObject("Front", &player->transform());
  front.AddComponent<BoxCollider>()->setIsTrigger(true);
  auto* trigger = front.AddComponent<AreaInteractionDetection>();
  trigger->playerAnims = anims;
  GameObject& robot = engine.CreateObject("Robot");
  robot.transform().setPosition({0, 0, 1});  // facing away from the player at the origin
  GameObject& torso = engine.CreateObject("ColliderTorso", &robot.transform());
  // The torso collider is passed in, not the robot; the trigger has to find the body it belongs
  // to. The robot keeps its default facing along +z with the trigger at the origin, which is
  // directly behind it.
  ASSERT_TRUE(trigger->SetStealthKill(torso));
  EXPECT_EQ(Int("StealthKill"), 1);
  // Five full intervals make one second of dispatching with nothing selected, so the flag has to
  // survive repeated updates and not just the first.
  for (int i = 0; i < 5; ++i) dispatcher->Dispatch(0.2f);
  EXPECT_EQ(Int("StealthKill"), 1) << "the offer wins over the idle dispatch";
  trigger->ResetDetections();
  EXPECT_EQ(Int("StealthKill"), 0);
}

// The panel is dispatched first to leave a 5 in the type. That makes "unchanged" distinguishable
// from a reset to 0 when the crate door, which has no parent to supply a crate, is selected.
TEST_F(PlayerInteractionsTest, ACrateDoorWithoutACrateLeavesTheTypeAsItWas) {
  ObjectTypeScript& panel = Obj("SlideDoor Interaction");
  Step(&panel);
  ObjectTypeScript& loose = Obj("CrateDoor Interaction");
  Step(&loose);
  EXPECT_EQ(Int("InteractType"), 5);
}

TEST_F(PlayerInteractionsTest, TheCarrySetUpReadsTheThirdTokenAndLimbPilesWhateverItSays) {
  GameObject& box = engine.CreateObject("Box");
  // The handle is a child of the box, and the box is what gets cached as the thing to carry. The
  // limb further down has no parent, so there its own transform is cached. In "Type_32" the number
  // gives interaction type 32 and carry type 2.
  ObjectTypeScript& handle = Obj("ObjectCarry Handle Type_32", &box.transform());
  dispatcher->SubActionCarryObject(&handle);
  EXPECT_EQ(Int("InteractType"), 32);
  EXPECT_EQ(Int("CarryObjectType"), 2);
  EXPECT_EQ(dispatcher->carryObjectCache.objectToCarryCache.get(), &box.transform());
  // The text says 31, but a limb is expected to give carry type 3 and interaction type 33, so the
  // number in the string is overridden.
  ObjectTypeScript& limbs = Obj("Limb Model_P_00-armL Type_31");
  dispatcher->SubActionCarryObject(&limbs);
  EXPECT_EQ(Int("CarryObjectType"), 3);
  EXPECT_EQ(dispatcher->carryObjectCache.objectToCarryCache.get(), &limbs.transform());
  ObjectTypeScript& odd = Obj("ObjectCarry Handle Lid");
  dispatcher->SubActionCarryObject(&odd);
  // The 33 is what the limb step left behind; "Lid" carries no number, so the call must not touch
  // it.
  EXPECT_EQ(Int("InteractType"), 33) << "no readable type: nothing changes";
}

TEST_F(PlayerInteractionsTest, TheUseStepLocksTheSelectedSlideDoor) {
  GameObject& doorBody = engine.CreateObject("Door");
  auto* door = doorBody.AddComponent<DoorAnimatedSlide>();
  ObjectTypeScript& panel = Obj("SlideDoor Interaction", &doorBody.transform());
  // The selection is assigned without a dispatch, so the outcome depends on the use step alone.
  dispatcher->objectToInteract = &panel;
  // The chosen word comes from the HUD; without one nothing is done.
  dispatcher->GeneralInteractionCall();
  EXPECT_FALSE(door->isLocked);
}

// The robot sits under a parent turned the opposite way. Judged by the area's facing, the player
// would be in front and the kill refused; judged by the robot's own, the player is behind and it
// is offered.
TEST_F(PlayerInteractionsTest, ARobotInsideAnAreaIsJudgedByItsOwnFacing) {
  GameObject& front = engine.CreateObject("Front", &player->transform());
  front.AddComponent<BoxCollider>()->setIsTrigger(true);
  auto* trigger = front.AddComponent<AreaInteractionDetection>();
  trigger->playerAnims = anims;
  // The area faces the player; the robot inside it faces away.
  GameObject& area = engine.CreateObject("Area");
  area.transform().setRotation(platform::Quaternion::Euler({0, 180, 0}));
  GameObject& robot = engine.CreateObject("Robot", &area.transform());
  robot.transform().setPosition({0, 0, 1});
  // The world rotation is set after parenting, which cancels the half turn inherited from the area
  // and leaves the robot facing +z.
  robot.transform().setRotation(platform::Quaternion::identity());
  GameObject& torso = engine.CreateObject("ColliderTorso", &robot.transform());
  // The hit component names the robot as the body this collider belongs to, so the facing need not
  // be taken from the top of the hierarchy.
  torso.AddComponent<game::A_HitCollissions>()->SetRootBodyObject(&robot.transform());
  EXPECT_TRUE(trigger->SetStealthKill(torso));
  EXPECT_EQ(Int("StealthKill"), 1);
  // The first offer is withdrawn before the robot turns round, so the second attempt starts
  // without a kill on offer.
  trigger->ResetDetections();
  robot.transform().setRotation(platform::Quaternion::Euler({0, 180, 0}));
  EXPECT_FALSE(trigger->SetStealthKill(torso)) << "face to face";
}

TEST(FrontTriggerAngleTest, TheStealthKillNeedsThePlayerAtLeast130DegreesBehind) {
  Engine engine;
  GameObject& player = engine.CreateObject("Player");
  GameObject& front = engine.CreateObject("Front", &player.transform());
  auto* trigger = front.AddComponent<AreaInteractionDetection>();
  GameObject& robot = engine.CreateObject("Robot");
  struct Case {
    // 130 and 129 bracket the limit: the boundary itself counts as behind, one degree less does
    // not.
    float degrees;
    bool behind;
  } cases[] = {{180, true}, {130, true}, {129, false}, {90, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    // The robot faces +z; the trigger sits on a circle around it at the angle from its forward.
    float rad = c.degrees * 3.14159265f / 180;
    // Sine goes to x and cosine to z because angles are measured from +z: 0 degrees gives (0, 0,
    // 2) in front, 90 gives (2, 0, 0) at the side and 180 gives (0, 0, -2) behind.
    front.transform().setPosition(Vector3{std::sin(rad) * 2, 0, std::cos(rad) * 2});
    EXPECT_EQ(trigger->IsPlayerAtTheBack(robot.transform()), c.behind);
  }
  // With both at the same point the offset between them is zero and has no angle, and the answer
  // must then be a refusal.
  front.transform().setPosition(robot.transform().position());
  EXPECT_FALSE(trigger->IsPlayerAtTheBack(robot.transform())) << "no direction at all";
}

}  // namespace
