// The bundled game scene's combat ground: a rifle robot firing dismembering
// rounds and an allied pistol robot see each other, aim and fire, shooting
// limbs off, until one falls; an unarmed robot takes the loose gun nearer by
// path and refills its empty carry at the ammunition store; a brawler's kicks
// and punches land on a body.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "enemies/AI_MainControl.h"
#include "enemies/AI_Weapons.h"
#include "interaction/ObjectCrate.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "scenarios/GameSceneFixture.h"
#include "state/GameVocabulary.h"
#include "weapons/AmmoStorage.h"
#include "weapons/WeaponType.h"

namespace {

using namespace platform;
using namespace game;

class CombatScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  CombatScenarioTest() : GameSceneTest("hc-combat") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    SceneManager::LoadScene(1);
    engine->RunSeconds(0.5f);
  }
  static AI_MainControl* brainOf(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<AI_MainControl>() : nullptr;
  }
};

// The enemy's rifle fires dismembering rounds, the ally's pistol plain ones.
// Each dismembering round that strikes a body takes a limb off; one on the
// torso takes all five and leaves only the loose torso.
TEST_F(CombatScenarioTest, TwoArmedRobotsOfOppositeSidesShootLimbsOffUntilOneFalls) {
  AI_MainControl* enemy = brainOf("CombatEnemy01");
  AI_MainControl* ally = brainOf("CombatAlly01");
  ASSERT_TRUE(enemy && ally);
  engine->RunSeconds(1);
  ASSERT_EQ(enemy->aiWeapons->currentWeapon, WeaponKind::Rifle) << "the starting rifle came a second after start";
  ASSERT_EQ(ally->aiWeapons->currentWeapon, WeaponKind::Pistol);
  WeaponType* rifle = enemy->aiWeapons->currentWeaponType.get();
  float aimedAt = -1, firstShotAt = -1, bullets = rifle->remainingBullets;
  const std::string names[2] = {"CombatEnemy01", "CombatAlly01"};
  Vector3 lastSeen[2] = {enemy->transform().position(), ally->transform().position()};
  int fallen = -1;
  for (int i = 0; i < 60 * 60 && fallen < 0; ++i) {
    engine->Frame();
    for (int k = 0; k < 2 && fallen < 0; ++k) {
      GameObject* robot = GameObject::Find(names[k]);
      if (!robot || robot->GetComponent<LifeSys>()->isDead) fallen = k;
      else lastSeen[k] = robot->transform().position();
    }
    if (fallen >= 0) break;
    if (aimedAt < 0 && enemy->isAiming && enemy->currentTarget.get() == &ally->transform()) aimedAt = Time::time();
    if (firstShotAt < 0 && rifle->remainingBullets < bullets) firstShotAt = Time::time();
    bullets = rifle->remainingBullets;
  }
  ASSERT_GE(fallen, 0) << "one of them fell within a minute";
  EXPECT_GT(aimedAt, 0) << "the enemy aimed at the ally";
  EXPECT_GE(firstShotAt - aimedAt, 0.98f) << "firing starts a second after aiming";
  const std::string& loserName = names[fallen];
  AI_MainControl* winner = fallen == 0 ? ally : enemy;
  // What is left of the loser: a dead body, or only its loose torso under its id.
  if (GameObject* loser = GameObject::Find(loserName)) {
    EXPECT_EQ(loser->tag(), tag::DeadTag);
  } else {
    bool looseTorso = false;
    for (auto* info : FindObjectsOfType<ObjectTypeScript>())
      looseTorso = looseTorso || (info->objectID == loserName && info->objectType.find("-torso") != std::string::npos);
    EXPECT_TRUE(looseTorso) << "the body gave way to its loose torso";
  }
  int looseLimbs = 0;
  for (auto* info : FindObjectsOfType<ObjectTypeScript>()) {
    const Transform& t = info->transform();
    if (!t.parent() && info->objectType.find("Limb Model_") != std::string::npos &&
        info->objectType.find("-torso") == std::string::npos && Vector3::Distance(t.position(), lastSeen[fallen]) < 4)
      ++looseLimbs;
  }
  EXPECT_GE(looseLimbs, 1) << "limbs were shot off";
  engine->RunSeconds(0.1f);
  EXPECT_NE(winner->aiState, AI_State::InPursuit) << "the fallen target ends the pursuit";
  EXPECT_TRUE(Log::Contains("Agent ResetFlagsToIdle"));
  // The fight's noise may still alert it for a while; then it is idle.
  for (int i = 0; i < 60 * 20 && winner->aiState != AI_State::Idle; ++i) engine->Frame();
  EXPECT_EQ(winner->aiState, AI_State::Idle);
  EXPECT_FALSE(winner->isAiming);
}

TEST_F(CombatScenarioTest, AnUnarmedRobotTakesTheGunNearerByPathAndRefillsAtTheStore) {
  AI_MainControl* scavenger = brainOf("CombatScavenger01");
  ASSERT_NE(scavenger, nullptr);
  GameObject* pistol = GameObject::Find("LoosePistolInTheOpen");
  GameObject* rifle = GameObject::Find("LooseRifleBehindWall");
  GameObject* storeObject = GameObject::Find("CombatAmmoStore");
  ASSERT_TRUE(pistol && rifle && storeObject);
  auto* store = storeObject->GetComponent<AmmoStorage>();
  const int stored = store->GetStoredAmmo("9MM");
  AI_Weapons* weapons = scavenger->aiWeapons.get();
  for (int i = 0; i < 60 * 30 && weapons->currentWeapon == WeaponKind::Unarmed; ++i) engine->Frame();
  ASSERT_EQ(weapons->currentWeaponType.get(), pistol->GetComponent<WeaponType>())
      << "the pistol in the open, not the nearer rifle behind the wall";
  EXPECT_EQ(weapons->carryAmmo, 0) << "it carried nothing";
  EXPECT_TRUE(scavenger->isGunAmmoDepleted) << "so it goes for ammunition";
  for (int i = 0; i < 60 * 30 && scavenger->isGunAmmoDepleted; ++i) engine->Frame();
  EXPECT_FALSE(scavenger->isGunAmmoDepleted);
  EXPECT_EQ(weapons->carryAmmo, 45) << "a full carry of three magazines";
  EXPECT_EQ(store->GetStoredAmmo("9MM"), stored - 45);
  EXPECT_FALSE(storeObject->GetComponent<ObjectCrate>()->isClosed) << "it opened the store's crate";
  EXPECT_EQ(rifle->layer(), layer::LooseObject) << "the rifle still lies where it was";
}

TEST_F(CombatScenarioTest, ABrawlersKicksAndPunchesLandOnTheBodyInFront) {
  AI_MainControl* brawler = brainOf("CombatBrawler01");
  GameObject* dummy = GameObject::Find("CombatSparringDummy");
  ASSERT_TRUE(brawler && dummy);
  std::map<A_HitCollissions*, int> lives;
  for (auto* part : dummy->GetComponentsInChildren<A_HitCollissions>()) lives[part] = part->lifeValue;
  std::map<int, int> blows;  // damage -> count
  float nearest = 1e9f;
  // The push kick's reaction goes to the root of the struck body's hierarchy:
  // the body itself, as every robot stands at the root of the scene.
  auto* dummyAnimator = dummy->GetComponent<Animator>();
  bool pushedBack = false;
  for (int i = 0; i < 60 * 20; ++i) {
    engine->Frame();
    pushedBack = pushedBack || dummyAnimator->GetBool("isHitPushBack");
    for (auto& [part, life] : lives) {
      if (part->lifeValue < life) {
        ++blows[life - part->lifeValue];
        nearest = std::min(nearest, Vector3::Distance(brawler->transform().position(), dummy->transform().position()));
      }
      life = part->lifeValue;
    }
  }
  EXPECT_EQ(brawler->aiState, AI_State::InPursuit);
  EXPECT_GT(blows[25], 0) << "the left-foot kick";
  EXPECT_GT(blows[20], 0) << "the push kick or the right hand";
  EXPECT_GT(blows[15], 0) << "the left hand";
  EXPECT_LE(nearest, 1.5f) << "blows land at melee distance";
  EXPECT_EQ(dummy->transform().parent(), nullptr);
  EXPECT_TRUE(pushedBack) << "the struck body plays its push-back";
}

}  // namespace
