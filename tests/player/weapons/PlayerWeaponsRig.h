// The bundled player with its weapon handler and inventory on a floor, the
// weapon catalogue of the game scene beside it, spawned from a prepared
// carried-weapons record and carry ledger.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body/BodyTestSupport.h"
#include "body/LifeSys.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "player/weapons/PlayerInventory.h"
#include "player/weapons/PlayerWeapons.h"
#include "state/GameDataScript.h"
#include "support/TestScene.h"
#include "weapons/WeaponDropsManager.h"
#include "weapons/WeaponType.h"
#include "weapons/WeaponsCollection.h"

namespace player_weapons_testing {

using game::PlayerWeapons;
using game::WeaponType;

class PlayerWeaponsRig : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    engine->setFrameTime(0.01f);
    loadCatalogue();
    platform::GameObject& cat = platform::CreateObject("0A_WeaponsCollection");
    catalogue = cat.AddComponent<game::WeaponsCollection>();
    catalogue->knivesPrefab = {"W_Knife_PlasmaEdge"};
    catalogue->pistolPrefabs = {"W_Pistol_P9"};
    catalogue->riflePrefabs = {"W_Rifle_AR556", "W_Rifle_PlasmaLance", "W_Rifle_HeavyMinigun"};
    catalogue->ammoMags = {"", "", "", "", "", "", "", "", ""};
    drops = cat.AddComponent<game::WeaponDropsManager>();
    platform::LoadResult floor = testsupport::LoadObjects(
        {testsupport::SceneObject("Floor").At(0, -0.5f, 0).With("BoxCollider", {{"size", {200, 1, 200}}})}, "floor");
    ASSERT_TRUE(floor.ok) << floor.error;
  }

  static std::vector<std::string> WholeBody() {
    return {"Model_P_00-head", "Model_P_00-torso", "Model_P_00-armL",
            "Model_P_00-armR", "Model_P_00-legL",  "Model_P_00-legR"};
  }

  // The player from a saved record (empty: the key absent) and carry ledger.
  void Spawn(const std::string& record, const std::string& ammo = "9MM=13,357M=7",
             std::vector<std::string> limbs = WholeBody()) {
    game::GameDataScript::SavePlayerLimbs(limbs);
    std::vector<int> lives;
    for (auto& l : limbs) lives.push_back(l == "None" ? 0 : 210);
    game::GameDataScript::SavePlayerLife(lives);
    if (!record.empty()) game::GameDataScript::SavePlayerCarryWeapons(record);
    game::GameDataScript::SavePlayerCarryAmmo(ammo);
    player = platform::InstantiateTemplate("MainPlayer", {}, platform::Quaternion::identity());
    if (!player)
      for (auto& l : platform::Log::Lines()) ADD_FAILURE() << l.text;
    ASSERT_NE(player, nullptr);
    player->setName("MainPlayer");
    weapons = player->GetComponent<PlayerWeapons>();
    inventory = player->GetComponent<game::PlayerInventory>();
    controls = player->GetComponent<game::ZK_PlayerControls>();
    anims = player->GetComponent<game::A_PlayerAnimations>();
    ASSERT_NE(weapons, nullptr);
    engine->RunSeconds(2.5f);  // past the limb load, the weapons' start-up hold and the hand check
  }

  // A loose weapon of the catalogue lying at a place.
  WeaponType* Loose(const std::string& name, platform::Vector3 at) {
    platform::GameObject* go = catalogue->GetWeapon(name);
    EXPECT_NE(go, nullptr) << name;
    go->transform().setPosition(at);
    return go->GetComponent<WeaponType>();
  }

  // Takes a weapon the way the pick-up clip does.
  void Pick(WeaponType* w) {
    weapons->weaponToPick = w;
    weapons->PickWeapon();
  }

  std::string Record() const { return weapons->CarryWeaponsRecord(); }
  std::string Name(const platform::Ref<WeaponType>& w) const { return w ? w->GetCleanName() : "None"; }
  bool InDropList(const WeaponType* w) const {
    for (auto& d : drops->playerDrops)
      if (d.get() == w) return true;
    return false;
  }

  game::WeaponsCollection* catalogue = nullptr;
  game::WeaponDropsManager* drops = nullptr;
  platform::GameObject* player = nullptr;
  PlayerWeapons* weapons = nullptr;
  game::PlayerInventory* inventory = nullptr;
  game::ZK_PlayerControls* controls = nullptr;
  game::A_PlayerAnimations* anims = nullptr;
};

}  // namespace player_weapons_testing
