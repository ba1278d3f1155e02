// The bundled game scene's player with a prepared weapons save: the holsters,
// the hand and the spare load; aiming at the range target it reloads from its
// carry, tops the carry up at the armory's ammunition box, is blocked by a wall
// 1.5 m ahead, fires until the target loses an arm, stores a pistol in the
// interaction area's rack, drops the next with a 2 s hold of its button and
// throws the knife; the save then holds no weapons and the ledger in the fixed
// order.
// The player's input comes from its script; a scene driver (this test)
// stands in for the interaction that selects the box and the rack, and holds
// the camera on the target.
#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/camera/OrbitRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/services/Files.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "player/weapons/PlayerInventory.h"
#include "player/weapons/PlayerWeapons.h"
#include "scenarios/GameSceneFixture.h"
#include "state/DESEncryption.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/GameVocabulary.h"
#include "terminal/PlayerStatsManager.h"
#include "weapons/WeaponStorage.h"
#include "weapons/WeaponType.h"
#include "world/camera/CameraPPManager.h"

namespace {

using namespace platform;
using namespace game;

class PlayerWeaponsScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  PlayerWeaponsScenarioTest() : GameSceneTest("hc-player-weapons") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    std::string store =
        "PlayerLimbs|Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,"
        "Model_P_00-legR\nPlayerLife|210,400,210,210,210,210\n"
        "PlayerWeapons|" + weaponsRecord + "\nPlayerAmmo|9MM=5";
    std::string key = ProjectSettings::current().getString("keyWord", "");
    ASSERT_TRUE(File::WriteAllText(GameFileManager::Instance().GetMainSaveFile(), *DESEncryption().Encrypt(store, key)));
  }
  void start() {
    SceneManager::LoadScene(1);
    engine->RunSeconds(3);
    player = GameObject::Find(kMainPlayerName);
    ASSERT_NE(player, nullptr);
    weapons = player->GetComponent<PlayerWeapons>();
    inventory = player->GetComponent<PlayerInventory>();
    controls = player->GetComponent<ZK_PlayerControls>();
    ASSERT_TRUE(weapons && inventory && controls);
    // The driver holds the camera itself.
    if (auto* orbit = FindObjectOfType<OrbitRig>()) orbit->setEnabled(false);
    target = GameObject::Find("WeaponRangeTarget");
    ASSERT_NE(target, nullptr);
  }
  void runTo(float t) {
    engine->RunSeconds(t - ran_);
    ran_ = t;
  }
  // Stands the player at `at` facing `look`, the camera behind its shoulder on the same line.
  void standAndLook(Vector3 at, Vector3 look) {
    player->transform().setPosition(at);
    Vector3 flat{look.x - at.x, 0, look.z - at.z};
    player->transform().setRotation(Quaternion::LookRotation(flat.normalized()));
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vector3 eye = at + Vector3(0, 1.8f, 0) - flat.normalized() * 1.5f;
    cam->transform().setPosition(eye);
    cam->transform().LookAt(look);
    // The crosshair point sits ahead of the camera and pitched: turn the camera
    // until the crosshair's line passes through the point looked at.
    Transform* cross = controls->CrosshairPoint();
    if (!cross) return;
    Vector3 aim = look;
    for (int i = 0; i < 4; ++i) {
      float d = Vector3::Distance(cross->position(), look);
      Vector3 reached = cross->position() + cross->forward() * d;
      aim = aim + (look - reached);
      cam->transform().LookAt(aim);
    }
  }
  Vector3 targetArm() const {
    auto* body = target->GetComponent<HumanoidDamageSys>();
    return body->colliderArmLU->transform().position();
  }
  // Holsters (knife, pistol, rifle) and hand: names, then bullets, then lives.
  std::string weaponsRecord = "W_Knife_PlasmaEdge,W_Pistol_P9,None,W_Pistol_P9:0,15,0,10:2000,2000,0,1800";
  float ran_ = 0;
  GameObject* player = nullptr;
  GameObject* target = nullptr;
  PlayerWeapons* weapons = nullptr;
  PlayerInventory* inventory = nullptr;
  ZK_PlayerControls* controls = nullptr;
};

TEST_F(PlayerWeaponsScenarioTest, ThePlayerReloadsFiresStoresDropsAndThrowsAndTheSaveKeepsNothing) {
  start();
  // The record loaded: knife and pistol holstered, a second pistol in hand.
  ASSERT_NE(weapons->GetHolsterWeapon(1), nullptr);
  ASSERT_NE(weapons->GetHolsterWeapon(2), nullptr);
  WeaponType* hand = weapons->GunHandWeapon();
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->remainingBullets, 10);
  EXPECT_EQ(weapons->holsterPistolTempSwap.get(), weapons->GetHolsterWeapon(2));
  EXPECT_EQ(controls->weaponType, 2);

  const Vector3 range{83, 0, 4};
  standAndLook(range, targetArm());
  ASSERT_TRUE(StartInputScript(std::string(HC_SOURCE_ASSETS) + "/input/weapons.json").ok);
  runTo(1.4f);
  ASSERT_TRUE(controls->isAiming);
  runTo(3.2f);
  EXPECT_EQ(hand->remainingBullets, 5) << "10 of 15 with 5 carried: the magazine holds the 5";
  EXPECT_EQ(inventory->carryAmmo.GetStoredAmmo("9MM"), 0);

  // At the armory's box: the driver selects its 9MM magazine and the take clip runs.
  runTo(3.5f);
  GameObject* mag = GameObject::Find("Area_Armory/AmmoBox01/Mag_9MM");
  ASSERT_NE(mag, nullptr);
  inventory->inventoryItemToPick = mag->GetComponent<ObjectTypeScript>();
  inventory->PickUpForInventory();
  inventory->inventoryItemToPick = nullptr;
  EXPECT_EQ(inventory->lastMessage, "Mag 9MM (220)");
  EXPECT_EQ(inventory->carryAmmo.GetStoredAmmo("9MM"), 220);
  runTo(6.2f);
  EXPECT_EQ(hand->remainingBullets, 15) << "the second reload takes a full magazine";
  EXPECT_EQ(inventory->carryAmmo.GetStoredAmmo("9MM"), 205);

  // A wall 1.5 m ahead of the head: red crosshair, no shot while fire is held.
  GameObject& wall = CreateObject("TestWall");
  wall.AddComponent<BoxCollider>()->setSize({3, 3, 0.2f});
  Vector3 ahead = (targetArm() - range);
  ahead.y = 0;
  wall.transform().setPosition(range + ahead.normalized() * 1.5f + Vector3(0, 1.5f, 0));
  wall.transform().setRotation(Quaternion::LookRotation(ahead.normalized()));
  runTo(7.2f);
  EXPECT_FALSE(controls->isHeadViewClear);
  EXPECT_EQ(controls->crosshairColor, Color(1, 0, 0, 1));
  EXPECT_EQ(hand->remainingBullets, 15) << "the blocked shot never leaves";
  Destroy(wall);
  runTo(7.8f);

  // Fire at the target's left arm until it is lost.
  auto* targetBody = target->GetComponent<HumanoidDamageSys>();
  for (float t = 8.0f; t < 14.4f && !targetBody->isArmLDetached; t += 0.2f) {
    standAndLook(range, targetArm());
    runTo(t);
  }
  runTo(14.4f);
  EXPECT_TRUE(targetBody->isArmLDetached) << "the range target lost its left arm";
  EXPECT_LT(hand->remainingBullets, 15);
  runTo(14.9f);
  EXPECT_FALSE(controls->isAiming);

  // At the interaction area's empty rack (the armory's starts full): the
  // driver stands in for the store action.
  auto* rack = GameObject::Find("Area_Interaction/WeaponsRack01")->GetComponent<WeaponStorage>();
  ASSERT_NE(rack, nullptr);
  weapons->StoreWeapon(rack);
  EXPECT_EQ(hand->transform().parent()->parent(), &rack->transform());
  EXPECT_EQ(weapons->pistol.get(), weapons->GetHolsterWeapon(2)) << "the spare moved up";

  // Select the pistol, then a 2 s hold of its button drops it.
  runTo(17.2f);
  WeaponType* second = weapons->GunHandWeapon();
  ASSERT_NE(second, nullptr) << "slot 2 armed the holstered pistol";
  runTo(18.2f);
  EXPECT_EQ(weapons->statusInfoText.rfind("Drop Pistol (", 0), 0u) << weapons->statusInfoText;
  runTo(20.2f);
  EXPECT_EQ(second->GetWeaponUser(), nullptr) << "dropped after the 2 s hold";
  EXPECT_EQ(weapons->GunHandWeapon(), nullptr);

  // Select the knife, aim, and hold its button: the knife is thrown.
  runTo(21.8f);
  WeaponType* knife = weapons->KnifeHandWeapon();
  ASSERT_NE(knife, nullptr) << "slot 1 armed the knife";
  runTo(23.2f);
  EXPECT_EQ(weapons->statusInfoText.rfind("Throw Blade (", 0), 0u) << weapons->statusInfoText;
  runTo(25.5f);
  EXPECT_EQ(knife->GetWeaponUser(), nullptr) << "thrown";
  EXPECT_EQ(second->GetWeaponUser(), nullptr) << "the dropped pistol stays where it fell";
  EXPECT_GT(Vector3::Distance(knife->transform().position(), player->transform().position()), 1.5f);

  runTo(26.5f);
  PlayerStatsManager::MainSaveGame(false);
  EXPECT_EQ(GameDataScript::GetPlayerCarryWeapons(), "None,None,None,None:0,0,0,0:0,0,0,0");
  EXPECT_EQ(GameDataScript::GetPlayerCarryAmmo(), "762M=0,556M=0,50BX=0,22E=0,9MM=205,357M=0,PlasmaPack=0");
}

// The scope view: with a scoped rifle in hand, the HUD's scope toggle while
// aiming swaps the main camera for the scope camera at the rifle's view, turns
// it by the rifle's adjustment and biases the camera input by the scope type;
// the toggle off gives the main camera back.
class PlayerScopeScenarioTest : public PlayerWeaponsScenarioTest {
 protected:
  PlayerScopeScenarioTest() {
    weaponsRecord = "None,None,None,W_Rifle_AR556:0,0,0,30:0,0,0,2400";
  }
  void press(const char* button) {
    InputSystem::current().PressButton(button);
    engine->Frame();
    InputSystem::current().ReleaseButton(button);
    engine->RunSeconds(0.3f);
  }
};

TEST_F(PlayerScopeScenarioTest, TheScopeToggleOpensAndClosesTheScopedRiflesView) {
  start();
  CameraPPManager* hub = controls->cppmManager.get();
  ASSERT_NE(hub, nullptr);
  WeaponType* rifle = weapons->GunHandWeapon();
  ASSERT_NE(rifle, nullptr);
  ASSERT_EQ(rifle->GetScopeType(), 1);
  Camera* main = hub->mainCamera.get();
  Camera* scope = hub->scopeCamera.get();
  ASSERT_TRUE(main && scope);

  press("Aim");
  ASSERT_TRUE(controls->isAiming);
  EXPECT_TRUE(main->enabled()) << "aiming alone keeps the main camera";
  press("Scope");
  ASSERT_TRUE(controls->isScope);
  EXPECT_FALSE(main->enabled());
  EXPECT_TRUE(scope->enabled());
  EXPECT_FLOAT_EQ(scope->fieldOfView, rifle->ScopeFOV());
  EXPECT_NEAR(Quaternion::Angle(scope->transform().localRotation(),
                                Quaternion::Euler(rifle->ScopeRotationAdjs(), 0, 0)), 0, 0.01f);
  EXPECT_FLOAT_EQ(controls->scopeCameraInputBias, 3);

  press("Scope");
  EXPECT_FALSE(controls->isScope);
  EXPECT_TRUE(main->enabled()) << "the toggle off gives the main camera back";
  EXPECT_FALSE(scope->enabled());
  press("Aim");
  EXPECT_FALSE(controls->isAiming);
  EXPECT_FALSE(controls->isScope) << "leaving the aim leaves the scope off";
}

}  // namespace
