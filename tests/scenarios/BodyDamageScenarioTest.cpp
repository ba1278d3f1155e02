// The bundled game scene: shooting an enemy robot's parts through the hit
// collider until a limb falls, the robot dies and its wrecked torso goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "enemies/AI_Animations.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/data/SceneData.h"
#include "state/GameDataScript.h"
#include "state/GameStateReset.h"

namespace {

using namespace platform;
using namespace game;
namespace fs = std::filesystem;

class BodyDamageScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hc-body-scenario-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    savedData = Application::persistentDataPath();
    Application::setPersistentDataPath(dir.string());
    Application::setAssetsPath(HC_SOURCE_ASSETS);
    ResetGameState();
    std::string error;
    ASSERT_TRUE(LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error)) << error;
    ProjectSettings::current().settings["cloudDir"] = (dir / "cloud").string();
    engine = std::make_unique<Engine>();
    InstallSceneBuilder(*engine);
    Log::Clear();
  }
  void TearDown() override {
    engine.reset();
    ResetGameState();
    Application::setPersistentDataPath(savedData);
    fs::remove_all(dir);
  }
  // Fires 45-damage shells at a part, one per frame, until the body has lost it.
  int shootUntil(A_HitCollissions& part, const std::function<bool()>& done) {
    int shots = 0;
    while (!done() && shots < 100) {
      part.BulletHit(45, false);
      engine->Frame();
      ++shots;
    }
    return shots;
  }
  fs::path dir;
  std::string savedData;
  std::unique_ptr<Engine> engine;
};

TEST_F(BodyDamageScenarioTest, ShootingAnEnemyTakesOffALimbThenKillsIt) {
  SceneManager::LoadScene(1);
  engine->RunSeconds(3);
  GameObject* robot = GameObject::Find("EnemyRobot01");
  ASSERT_NE(robot, nullptr);
  Ref<GameObject> robotRef = robot;
  auto* body = robot->GetComponent<HumanoidDamageSys>();
  auto* life = robot->GetComponent<LifeSys>();
  auto* anim = robot->GetComponent<AI_Animations>();
  ASSERT_TRUE(body->GetPartsManager()->isInitialized);

  // Right arm: 400 life, so nine shells; each hit is reported as part 4.
  int shots = shootUntil(*body->colliderArmRL, [&] { return body->isArmRDetached; });
  EXPECT_EQ(shots, 9);
  EXPECT_EQ(anim->attackHitCounter, 9);
  EXPECT_EQ(anim->lastHitPart, 4);
  EXPECT_EQ(body->GetPartsManager()->partIDs_inUse[3], "None");
  EXPECT_FALSE(life->isDead);
  std::vector<int> saved;
  ASSERT_TRUE(GameDataScript::GetBodyLife("EnemyRobot01", saved));
  EXPECT_EQ(saved, (std::vector<int>{300, 600, 400, 0, 450, 450}));

  // Torso: 600 life, fourteen shells, and the robot is dead.
  shots = shootUntil(*body->colliderTorso, [&] { return life->isDead; });
  EXPECT_EQ(shots, 14);
  EXPECT_EQ(robot->tag(), "DeadTag");
  EXPECT_TRUE(body->isTorsoDetached);
  ASSERT_TRUE(GameDataScript::GetBodyLife("EnemyRobot01", saved));
  EXPECT_EQ(saved[1], 0);
  EXPECT_EQ(body->colliderTorso->GetComponent<ObjectTypeScript>()->objectName, "P-00 Torso (Damaged)");

  // The rest of the wreck: with every limb gone the spent torso is destroyed 3 s later.
  for (A_HitCollissions* part : {body->colliderHead.get(), body->colliderArmLU.get(), body->colliderLegLU.get(),
                                 body->colliderLegRU.get()})
    part->MeleeHit(9999);
  engine->Frame();
  EXPECT_TRUE(Log::Contains(">>> Destroyed Torso Check"));
  EXPECT_FALSE(GameDataScript::GetBodyLife("EnemyRobot01", saved)) << "its save entries are removed";
  engine->RunSeconds(3.2f);
  EXPECT_FALSE(robotRef);
  EXPECT_NE(GameObject::Find("EnemyRobot02"), nullptr) << "the other robots are untouched";
  for (auto& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
