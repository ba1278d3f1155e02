// The bundled game scene's combat ground: a rifle robot and an allied pistol
// robot see each other, aim and fire until one dies, and the winner, hit in
// the fight, stays on its hit alert until its hit sensors time out; an
// unarmed robot takes the loose gun nearer by path and refills its empty carry
// at the ammunition store; a brawler's kicks and punches land on a body.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "enemies/AI_SensingAbility.h"
#include "enemies/AI_Weapons.h"
#include "interaction/ObjectCrate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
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

// Hit reactions go to a body's transform root and a shooter's rounds spare
// what shares its root: every robot the areas place must be a root itself.
TEST_F(CombatScenarioTest, EveryRobotInTheSceneIsItsOwnTransformRoot) {
  int robots = 0;
  for (auto* brain : FindObjectsOfType<AI_MainControl>(true)) {
    ++robots;
    EXPECT_EQ(&brain->transform().root(), &brain->transform()) << brain->gameObject().name();
  }
  EXPECT_GT(robots, 0);
  for (auto* body : FindObjectsOfType<HumanoidDamageSys>(true)) {
    if (!body->GetComponent<AI_MainControl>()) continue;
    for (auto* part : body->GetComponentsInChildren<A_HitCollissions>(true))
      EXPECT_EQ(part->rootBody.get(), &body->transform()) << body->gameObject().name() << " " << part->gameObject().name();
  }
}

// The duel on a few seeds of the engine's generator: what it shows must not
// rest on one lucky sequence of aim draws.
class CombatDuelTest : public CombatScenarioTest, public testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    CombatScenarioTest::SetUp();
    Random::InitState(GetParam());
  }
};

TEST_P(CombatDuelTest, TwoArmedRobotsOfOppositeSidesFightUntilOneDies) {
  AI_MainControl* enemy = brainOf("CombatEnemy01");
  AI_MainControl* ally = brainOf("CombatAlly01");
  ASSERT_TRUE(enemy && ally);
  engine->RunSeconds(1);
  ASSERT_EQ(enemy->aiWeapons->currentWeapon, WeaponKind::Rifle) << "the starting rifle came a second after start";
  ASSERT_EQ(ally->aiWeapons->currentWeapon, WeaponKind::Pistol);
  WeaponType* rifle = enemy->aiWeapons->currentWeaponType.get();
  float aimedAt = -1, firstShotAt = -1, bullets = rifle->remainingBullets;
  LifeSys* enemyLife = enemy->GetComponent<LifeSys>();
  LifeSys* allyLife = ally->GetComponent<LifeSys>();
  for (int i = 0; i < 60 * 60 && !enemyLife->isDead && !allyLife->isDead; ++i) {
    engine->Frame();
    if (aimedAt < 0 && enemy->isAiming && enemy->currentTarget.get() == &ally->transform()) aimedAt = Time::time();
    if (firstShotAt < 0 && rifle->remainingBullets < bullets) firstShotAt = Time::time();
    bullets = rifle->remainingBullets;
  }
  ASSERT_TRUE(enemyLife->isDead || allyLife->isDead) << "one of them died within a minute";
  EXPECT_GT(aimedAt, 0) << "the enemy aimed at the ally";
  EXPECT_GE(firstShotAt - aimedAt, 0.98f) << "firing starts a second after aiming";
  AI_MainControl* winner = enemyLife->isDead ? ally : enemy;
  AI_MainControl* loser = enemyLife->isDead ? enemy : ally;
  EXPECT_EQ(loser->gameObject().tag(), tag::DeadTag);
  // The aim error spreads the shots across the line of fire: limbs are hit too.
  int limbsHit = 0;
  for (auto* part : loser->GetComponentsInChildren<A_HitCollissions>()) {
    const std::string& n = part->gameObject().name();
    if ((n.find("Arm") != std::string::npos || n.find("Leg") != std::string::npos) &&
        part->lifeValue < part->maxLifeValue)
      ++limbsHit;
  }
  EXPECT_GE(limbsHit, 1);
  engine->RunSeconds(0.1f);
  EXPECT_NE(winner->aiState, AI_State::InPursuit) << "the dead target ends the pursuit";
  EXPECT_TRUE(Log::Contains("Agent ResetFlagsToIdle"));
  // The senses tick every 0.4 s, so the hit alert below may already have begun.
  EXPECT_NE(winner->currentTarget.get(), &loser->transform()) << "the dead target is let go";
  // The loser's rounds reached the winner itself, not the area it stands in:
  // its hit sensors answer them now that it no longer pursues an enemy, with
  // an alert around its own senses that lasts until they time out.
  auto* senses = winner->GetComponentInChildren<AI_SensingAbility>();
  ASSERT_NE(senses, nullptr);
  ASSERT_GT(winner->aiAnimations->attackHitCounter, 0) << "the winner was hit in the fight";
  const Vector3 stood = winner->transform().position();
  engine->RunSeconds(0.5f);
  EXPECT_EQ(winner->aiState, AI_State::Alert);
  EXPECT_EQ(winner->currentTarget.get(), &senses->transform());
  engine->RunSeconds(10);
  EXPECT_EQ(winner->aiState, AI_State::Alert) << "the hit alert holds with nothing in sight";
  EXPECT_LT(Vector3::Distance(winner->transform().position(), stood), 3.5f) << "it wanders where it stood";
  // Skip ahead to the end of the hit sensors' timeouts (110 s after the last hit).
  senses->alertTimeoutCounter =
      senses->majorAlertTimeout + senses->heavyAlertTimeout + senses->minorAlertTimeout - 1;
  for (int i = 0; i < 60 * 2 && winner->aiState != AI_State::Idle; ++i) engine->Frame();
  EXPECT_EQ(winner->aiState, AI_State::Idle);
  EXPECT_FALSE(winner->isAiming);
  EXPECT_EQ(winner->aiAnimations->attackHitCounter, 0) << "the hit sensors are reset";
}

INSTANTIATE_TEST_SUITE_P(Seeds, CombatDuelTest, testing::Values(1u, 2u, 3u));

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
  for (int i = 0; i < 60 * 20; ++i) {
    engine->Frame();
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
}

}  // namespace
