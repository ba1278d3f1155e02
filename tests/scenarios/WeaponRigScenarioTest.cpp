// The bundled game scene's weapon test rig: two self-firing guns aimed at an
// enemy body shoot off its right arm (its pistol falls and is listed as a robot's
// drop) and then kill it, and the log shows the hits, the lost arm and the death.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "app/Program.h"
#include "support/GameTest.h"
#include "support/ScratchFolder.h"
#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/data/SceneData.h"
#include "state/GameStateReset.h"
#include "weapons/WeaponDropsManager.h"
#include "weapons/WeaponType.h"

namespace {

using namespace platform;
using namespace game;
namespace fs = std::filesystem;

class WeaponRigScenarioTest : public testsupport::GameTest {
 protected:
  testsupport::ScratchFolder scratch{"hc-weapon-rig"};
  fs::path dir = scratch.path();
};

// Hit sounds logged at the target's front (it stands at x 80, z 10, facing the rig).
int HitsOnTarget(const std::string& log) {
  int hits = 0;
  std::istringstream lines(log);
  const std::regex hit(R"re(Sound "Bullet_Hit" .* at \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\))re");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, hit)) continue;
    float x = std::stof(m[1]), z = std::stof(m[3]);
    if (x > 79 && x < 81 && z > 9.5f && z < 10.5f) ++hits;
  }
  return hits;
}

// The target's story in the log, in order: arm lost, its pistol let go and
// listed a second later, then the death.
void ExpectTheTargetsStory(const std::string& log) {
  size_t arm = log.find("WeaponRangeTarget lost right arm");
  size_t removed = log.find("AI weapon removed", arm == std::string::npos ? 0 : arm);
  size_t listed = log.find(">>> WEAPON AddToDropList", arm == std::string::npos ? 0 : arm);
  size_t died = log.find("WeaponRangeTarget died");
  ASSERT_NE(arm, std::string::npos);
  EXPECT_NE(removed, std::string::npos);
  EXPECT_NE(listed, std::string::npos);
  ASSERT_NE(died, std::string::npos);
  EXPECT_LT(arm, died);
  EXPECT_EQ(log.find("WeaponRangeTarget lost left arm"), std::string::npos);
}

TEST_F(WeaponRigScenarioTest, TheProgramLogsTheRigsShotsHittingTheEnemy) {
  std::ostringstream out, err;
  int code = app::RunProgram({"--seconds", "20", "--data-dir", (dir / "data").string(), "--cloud-dir",
                              (dir / "cloud").string(), "--seed", "1", "--log-level", "debug"},  // sound lines
                             out, err);
  ASSERT_EQ(code, 0) << err.str();
  EXPECT_GE(HitsOnTarget(out.str()), 20) << out.str().substr(0, 4000);
  EXPECT_NE(out.str().find("Sound \"Weapon_Reload\" on WeaponTestRig/W_Rifle_AR556"), std::string::npos);
  ExpectTheTargetsStory(out.str());
}

TEST_F(WeaponRigScenarioTest, TheRigShootsOffALimbAndThenKillsTheBody) {
  Application::setPersistentDataPath(dir.string());
  std::string error;
  ASSERT_TRUE(LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error)) << error;
  {
    Engine engine;
    InstallSceneBuilder(engine);
    Log::Clear();
    SceneManager::LoadScene(1);
    engine.Frame();
    GameObject* target = GameObject::Find("WeaponRangeTarget");
    ASSERT_NE(target, nullptr);
    GameObject* pistolObj = GameObject::Find("WeaponRangeTarget/Joints/ShoulderRJoint/GunHand/W_Pistol_P9");
    ASSERT_NE(pistolObj, nullptr);
    Ref<WeaponType> pistol = pistolObj->GetComponent<WeaponType>();
    auto* body = target->GetComponent<HumanoidDamageSys>();
    auto* life = target->GetComponent<LifeSys>();
    int armLostFrame = -1, deadFrame = -1;
    for (int frame = 0; frame < 20 * 60 && deadFrame < 0; ++frame) {
      engine.Frame();
      if (armLostFrame < 0 && body->isArmRDetached) armLostFrame = frame;
      if (life->isDead) deadFrame = frame;
    }
    EXPECT_GE(armLostFrame, 0);
    EXPECT_GT(deadFrame, armLostFrame);
    EXPECT_EQ(target->tag(), "DeadTag");
    EXPECT_FALSE(body->isArmLDetached);

    std::string log;
    for (const LogLine& l : Log::Lines()) log += l.text + "\n";
    EXPECT_GE(HitsOnTarget(log), 20);
    ExpectTheTargetsStory(log);
    // The pistol fell from the lost hand and lies loose among the robots' drops.
    ASSERT_TRUE(pistol);
    EXPECT_EQ(pistol->GetWeaponUser(), nullptr);
    EXPECT_EQ(pistol->transform().parent(), nullptr);
    bool listed = false;
    for (auto& w : FindObjectOfType<WeaponDropsManager>()->aiDrops) listed = listed || w.get() == pistol.get();
    EXPECT_TRUE(listed);
    // The rig's guns are the shooters: they are worn by their own shots.
    auto* rifle = GameObject::Find("WeaponTestRig/W_Rifle_AR556")->GetComponent<WeaponType>();
    EXPECT_LT(rifle->GetWeaponLife(), 2400);
    // The other robots of the scene are out of the line of fire.
    auto* other = GameObject::Find("EnemyRobot01")->GetComponent<HumanoidDamageSys>();
    EXPECT_EQ(other->colliderTorso->lifeValue, other->colliderTorso->maxLifeValue);
  }
}

}  // namespace
