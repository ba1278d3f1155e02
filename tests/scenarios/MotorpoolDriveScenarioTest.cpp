// The player at the motor pool's truck: it selects the driver door, chooses
// "DRIVE" with P1, sits in and drives with P2, brakes, gets out with P1 and
// the left truck comes to rest; pulling up a heavy spinning truck costs the
// player the arms it pulled with.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "body/LimbAbilities.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectInteraction.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/PlayerInteractions.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Files.h"
#include "platform/ui/Graphics.h"
#include "player/ZK_PlayerControls.h"
#include "player/abilities/PlayerPowerUps.h"
#include "scenarios/GameSceneFixture.h"
#include "scenarios/WholePlayerSave.h"
#include "state/DESEncryption.h"
#include "state/GameFileManager.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/walker/VehiclePedCFinput.h"

namespace {

using namespace platform;
using namespace game;

// Each test loads the scene itself and presses buttons live between engine runs, with no input
// script, so the timing lies in the RunSeconds calls.
class MotorpoolDriveScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  MotorpoolDriveScenarioTest() : GameSceneTest("hc-motorpool-drive") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    // The tear-off test relies on this save for a player who wears both arms.
    testing_scenarios::WriteWholePlayerSave();
  }
  // The path is relative to the motor pool and must exist. ASSERT_ cannot be used in a function
  // that returns a value, so a missing path is reported by name through EXPECT_.
  GameObject& find(const std::string& path) {
    GameObject* go = GameObject::Find("Area_Motorpool/" + path);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
  // The button is held for 0.3 s of engine time, which adds to the run that follows: a tap and 2 s
  // make 2.3 s since the press.
  void tap(const char* button) {
    InputSystem::current().PressButton(button);
    engine->RunSeconds(0.3f);
    InputSystem::current().ReleaseButton(button);
  }
};

// The stages build on each other. Parent, tags, driver and engine state are checked once the
// player sits in and checked again, reversed, after the exit.
TEST_F(MotorpoolDriveScenarioTest, ThePlayerBoardsDrivesAndLeavesTheTruck) {
  SceneManager::LoadScene(1);
  engine->RunSeconds(3.0f);  // the limb manager is ready
  GameObject* player = GameObject::Find(kMainPlayerName);
  ASSERT_NE(player, nullptr);
  auto* sensor = player->GetComponentInChildren<ObjectInteraction>();
  ASSERT_NE(sensor, nullptr);
  GameObject& truckGo = find("VEH_DL-01_Truck");
  auto& truck = *truckGo.GetComponent<VehicleCFInput>();
  auto& body = *truckGo.GetComponent<Rigidbody>();
  auto& controls = *player->GetComponent<ZK_PlayerControls>();

  // On the ground at the driver's door on the truck's left, facing it.
  Vector3 door = truckGo.transform().TransformPoint({-1.6f, 0, 0.4f});
  // TransformPoint brings the truck's height along; this puts the player back at ground level.
  door.y = 0;
  player->transform().setPosition(door);
  // This is a world yaw, not one relative to the truck: it turns the player toward +x.
  player->transform().setRotation(Quaternion::Euler(Vector3{0, 90, 0}));
  engine->RunSeconds(1.0f);
  ASSERT_EQ(sensor->GetSelectedObject(), find("VEH_DL-01_Truck/DriverDoor").GetComponent<ObjectTypeScript>());

  // Sitting in does not shove the truck: the driver's colliders ride with it.
  const Vector3 parkedAt = truckGo.transform().position();
  tap("P1");
  engine->RunSeconds(2.0f);
  EXPECT_LT((truckGo.transform().position() - parkedAt).magnitude(), 0.05f)
      << "the truck moved " << (truckGo.transform().position() - parkedAt).magnitude() << " m as the player sat in";
  for (auto* c : player->GetComponentsInChildren<Collider>()) {
    // The character mover is itself a collider and so turns up in this list, but it is exempt. The
    // others must belong to the truck's body, since colliders of one body do not push each other
    // apart.
    if (dynamic_cast<CharacterMover*>(c)) continue;
    EXPECT_EQ(c->attachedRigidbody(), &body) << c->gameObject().name();
  }
  EXPECT_EQ(truck.GetDriverObject(), player);
  EXPECT_TRUE(controls.isDriving);
  EXPECT_TRUE(truck.isEngineON);
  EXPECT_EQ(player->transform().parent(), truck.driverSeat.get());
  // The "Player" tag passes to the truck for the length of the ride. After the exit the player
  // must have it back and the truck must carry "VehicleTag".
  EXPECT_EQ(player->tag(), "Untagged");
  EXPECT_EQ(truckGo.tag(), "Player") << "the truck takes its driver's side";

  // "Forward" is the truck's own, wherever a save left it.
  const Vector3 startPos = truckGo.transform().position();
  // Taken before the drive, because steering or a bump may turn the truck on the way.
  const Vector3 startFwd = truckGo.transform().forward();
  auto& speedText = *find("VehicleHUD/Speed").GetComponent<Text>();
  InputSystem::current().PressButton("P2");
  engine->RunSeconds(2.0f);
  InputSystem::current().ReleaseButton("P2");
  EXPECT_GT(truck.vehicleSpeed, 10);
  // At least three digits in square brackets: "[045]" matches, "[45]" does not.
  EXPECT_TRUE(std::regex_match(speedText.text, std::regex(R"(\[\d{3,}\])"))) << speedText.text;
  // The dot product keeps only the distance along the starting direction: 5 m ahead and 2 m aside
  // count as 5, and reversing counts as negative.
  EXPECT_GT(Vector3::Dot(truckGo.transform().position() - startPos, startFwd), 3) << "the truck drove forward";
  InputSystem::current().PressButton("P3");
  // Brakes until the speed is down to 2, for 4 s at most, so a truck that fails to slow cannot
  // hang the test.
  for (float t = 0; t < 4 && truck.vehicleSpeed > 2; t += engine->frameTime()) engine->Frame();
  InputSystem::current().ReleaseButton("P3");

  // The same button that boarded the truck now leaves it.
  tap("P1");
  engine->RunSeconds(1.5f);
  EXPECT_FALSE(controls.isDriving);
  EXPECT_EQ(player->transform().parent(), nullptr);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(truck.GetDriverObject(), nullptr);
  EXPECT_FALSE(truck.isEngineON);
  EXPECT_EQ(truckGo.tag(), "VehicleTag");
  bool unparented = false;
  for (const auto& l : Log::Lines()) unparented |= l.text.find(">>> Unparent Vehicle") != std::string::npos;
  EXPECT_TRUE(unparented);
  // With the tap and the 1.5 s above, this makes 6.3 s since the press. Coming to rest means that
  // the body has turned kinematic.
  engine->RunSeconds(4.5f);
  EXPECT_TRUE(body.isKinematic()) << "the left truck comes to rest";
}

// 0.3 s after the pull, a truck heavier than 2000 that turns faster than
// 1.5 rad/s tears off each arm without dampers; a light or slowly turning
// truck leaves both, and the head and legs are never touched.
TEST_F(MotorpoolDriveScenarioTest, PullingUpAHeavySpinningTruckTearsOffTheArmsWithoutDampers) {
  SceneManager::LoadScene(1);
  engine->RunSeconds(3.0f);  // the limb manager is ready
  GameObject* player = GameObject::Find(kMainPlayerName);
  ASSERT_NE(player, nullptr);
  auto* entry = player->GetComponent<PlayerInteractions>();
  auto* parts = player->GetComponent<LimbsPartManager>();
  ASSERT_TRUE(entry && parts);
  // The component is added only if the player lacks one, and a frame runs before the first pull.
  if (!player->GetComponent<PlayerPowerUps>()) player->AddComponent<PlayerPowerUps>();
  engine->Frame();
  auto& truck = *find("VEH_DL-01_Truck").GetComponent<VehicleCFInput>();
  auto& body = *truck.GetComponent<Rigidbody>();
  // An empty slot holds the text "None". Slot 2 is the left arm and slot 3 the right.
  auto worn = [&](int slot) { return parts->partIDs_inUse[static_cast<size_t>(slot)] != "None"; };
  ASSERT_TRUE(worn(2) && worn(3));

  // The first row falls short on mass alone and the second on spin alone; the other three pass
  // both limits and differ in their dampers. The order matters, because torn arms are not put back
  // between rows: the right arm goes in the fourth row, so in the last one only the loss of the
  // left arm is new.
  struct Case {
    const char* what;
    float mass, spin;
    bool dampersL, dampersR;
    bool leftOff, rightOff;
  } const cases[] = {
      {"a light truck", 1000, 3, false, false, false, false},
      {"a slowly turning truck", 2500, 0.8f, false, false, false, false},
      {"dampers in both hands", 2500, 3, true, true, false, false},
      {"dampers in the left hand", 2500, 3, true, false, false, true},
      {"no dampers", 2500, 3, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int slot : {2, 3})
      if (LimbAbilities* a = parts->abilityManager.GetLimbAbilityRef(slot))
        a->fullSetAbilities.ia_Dampers = slot == 2 ? c.dampersL : c.dampersR;
    // Compared with the state before the pull, not with true, because the right arm is already
    // missing when the last row starts.
    const bool leftBefore = worn(2), rightBefore = worn(3);
    // High above the player, so the pull at the player's feet pushes without turning it.
    body.setIsKinematic(false);
    body.setMass(c.mass);
    truck.transform().setPosition(player->transform().position() + Vector3{0, 30, 0});
    // Clears the motion left over from the previous row, so each pull starts from the row's own
    // spin.
    body.setVelocity(Vector3{});
    body.setAngularVelocity(Vector3{0, c.spin, 0});
    // Handing over the truck directly stands in for selecting it, and must come before the pull.
    entry->cachedWheeledVehicle = &truck;
    entry->PullUpVehicle();
    // The two runs of 0.2 s bracket the 0.3 s delay: the first check falls before the tear and the
    // second at 0.4 s, after it.
    engine->RunSeconds(0.2f);
    EXPECT_EQ(worn(2), leftBefore) << "nothing is torn before 0.3 s";
    EXPECT_EQ(worn(3), rightBefore);
    engine->RunSeconds(0.2f);
    EXPECT_EQ(!worn(2), c.leftOff);
    EXPECT_EQ(!worn(3), c.rightOff);
    engine->Frame();
    // The head, torso and both legs must stay on in every row, also where arms are lost.
    for (int slot : {0, 1, 4, 5}) EXPECT_TRUE(worn(slot)) << slot;
  }
}

// Follows the same course as the truck ride, but the walker lets go of its driver later than the
// truck does.
TEST_F(MotorpoolDriveScenarioTest, ThePlayerClimbsIntoTheWalkerAndOutAgain) {
  SceneManager::LoadScene(1);
  engine->RunSeconds(3.0f);  // the limb manager is ready
  GameObject* player = GameObject::Find(kMainPlayerName);
  ASSERT_NE(player, nullptr);
  auto* sensor = player->GetComponentInChildren<ObjectInteraction>();
  GameObject* walkerGo = GameObject::Find("Area_WalkerBay/Walker_Mk1");
  ASSERT_TRUE(sensor && walkerGo);
  auto& walker = *walkerGo->GetComponent<VehiclePedCFinput>();
  auto& controls = *player->GetComponent<ZK_PlayerControls>();

  // The walker's own entrance point is used as it is, so the test needs no offset of its own.
  player->transform().setPosition(walker.entranceDriverTransform->position());
  player->transform().setRotation(Quaternion::Euler(Vector3{0, 90, 0}));
  engine->RunSeconds(1.0f);
  ASSERT_EQ(sensor->GetSelectedObject(), GameObject::Find("Area_WalkerBay/Walker_Mk1/Hatch")->GetComponent<ObjectTypeScript>());
  tap("P1");
  engine->RunSeconds(2.0f);
  EXPECT_EQ(walker.driverObject.get(), player);
  EXPECT_TRUE(controls.isDriving);
  EXPECT_TRUE(walker.IsEngineOn());
  EXPECT_EQ(player->tag(), "Untagged");
  EXPECT_EQ(player->transform().parent(), walker.GetPilotPosition());

  tap("P1");
  engine->RunSeconds(1.5f);
  EXPECT_FALSE(controls.isDriving);
  EXPECT_EQ(player->transform().parent(), nullptr);
  EXPECT_EQ(player->tag(), "Player");
  // The player was already free, with parent and tag restored, 1.8 s after the press, and this run
  // brings the total to 3.8 s. A driverObject that is still set therefore does not prove that
  // somebody is sitting in the walker.
  engine->RunSeconds(2.0f);
  EXPECT_EQ(walker.driverObject.get(), nullptr) << "the walker gives up its driver 2 s after the exit";
}

}  // namespace
