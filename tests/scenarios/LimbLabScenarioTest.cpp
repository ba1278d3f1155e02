// The bundled game scene's limb lab: the player swaps its right arm for the
// loose one through "USE" and P1, the replaced arm drops from the hand 2.3 s
// later, and a core transfer into the loose torso leaves a dummy body saved
// under the torso's id.
#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsCollection.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectInteraction.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Files.h"
#include "player/abilities/PlayerPowerUps.h"
#include "player/hud/ActionButtons.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/weapons/PlayerWeapons.h"
#include "scenarios/GameSceneFixture.h"
#include "state/DESEncryption.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/GameVocabulary.h"

namespace {

using namespace platform;
using namespace game;

class LimbLabScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  LimbLabScenarioTest() : GameSceneTest("hc-limblab") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    // Nanobot-free P-02 limbs but for a standard right arm: the P-02 arm completes the plasma set.
    std::string store =
        "PlayerLimbs|Model_P_02-head,Model_P_02-torso,Model_P_02-armL,Model_P_00-armR,Model_P_02-legL,"
        "Model_P_02-legR\nPlayerLife|250,700,350,400,400,400";
    std::string key = ProjectSettings::current().getString("keyWord", "");
    ASSERT_TRUE(File::WriteAllText(GameFileManager::Instance().GetMainSaveFile(), *DESEncryption().Encrypt(store, key)));
  }
  void start() {
    SceneManager::LoadScene(1);
    engine->RunSeconds(3);
    player = GameObject::Find(kMainPlayerName);
    lab = GameObject::Find("Area_LimbLab");
    ASSERT_TRUE(player && lab);
    limbs = player->GetComponent<LimbsPartManager>();
    body = player->GetComponent<HumanoidDamageSys>();
    sensor = player->GetComponentInChildren<ObjectInteraction>();
    ASSERT_TRUE(limbs && body && sensor);
  }
  GameObject* inLab(const char* path) {
    Transform* t = lab->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  // The player at the lab's local point, facing along +x (the way the camera looks).
  void place(Vector3 local) {
    player->transform().setPosition(lab->transform().position() + local);
    player->transform().setRotation(Quaternion::Euler(Vector3{0, 90, 0}));
  }
  void runTo(float t) {
    engine->RunSeconds(t - ran_);
    ran_ = t;
  }
  std::string abilityString() { return BuildUltAbilityList(limbs->GetAbilityManager()).codes; }
  float ran_ = 0;
  GameObject* player = nullptr;
  GameObject* lab = nullptr;
  LimbsPartManager* limbs = nullptr;
  HumanoidDamageSys* body = nullptr;
  ObjectInteraction* sensor = nullptr;
};

TEST_F(LimbLabScenarioTest, ArmSwapAndCoreTransferIntoTheLooseTorso) {
  start();
  GameObject* looseArm = inLab("LabArmR");
  GameObject* looseTorso = inLab("LabTorso");
  ASSERT_TRUE(looseArm && looseTorso);
  EXPECT_EQ(abilityString(), "NVSN");
  place({0, 0, 0});
  // The limbs settle on their benches first.
  ObjectTypeScript* armInfo = looseArm->GetComponent<ObjectTypeScript>();
  for (float t = 0; t < 5 && sensor->GetSelectedObject() != armInfo; t += engine->frameTime()) engine->Frame();
  ASSERT_TRUE(StartInputScript(std::string(HC_SOURCE_ASSETS) + "/input/limblab.json").ok);

  // ---- the arm ----
  runTo(0.9f);
  ASSERT_EQ(sensor->GetSelectedObject(), armInfo);
  EXPECT_EQ(limbs->limbPickUp.get(), looseArm->GetComponent<ObjectTypeScript>());
  runTo(1.9f);  // P1 at 1.0 s; the pick-up comes half a second into the clip
  GameObject* held = limbs->limbToAttach.get();
  ASSERT_NE(held, nullptr) << "picked up";
  EXPECT_EQ(held->transform().parent(), player->GetComponent<PlayerWeapons>()->knifeHandPos.get());
  runTo(3.0f);
  EXPECT_EQ(limbs->partIDs_inUse[3], "Model_P_02-armR");
  int life = 0, lifeMax = 0;
  LimbsCollection::collection->GetLimbLifeValues("Model_P_02-armR", life, lifeMax);
  EXPECT_EQ(body->GetLimbLifeValues()[3], life) << "the catalogue life the loose arm had";
  EXPECT_EQ(abilityString(), "SHLD-NVSN") << "the plasma set is whole";
  Ref<GameObject> ownArm(limbs->limbOnHand.get());
  ASSERT_TRUE(ownArm) << "the replaced arm is still in the hand";
  EXPECT_EQ(ownArm->GetComponent<ObjectTypeScript>()->objectType, "Limb Model_P_00-armR");

  // The own arm went into the hand at 0.9 s of the clip; 2.3 s of real time later it falls.
  runTo(4.1f);
  ASSERT_TRUE(ownArm);
  EXPECT_NE(ownArm->transform().parent(), nullptr);
  runTo(4.5f);
  ASSERT_TRUE(ownArm);
  EXPECT_EQ(ownArm->transform().parent(), nullptr);
  ASSERT_NE(ownArm->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(ownArm->GetComponent<Rigidbody>()->isKinematic());

  // ---- the torso ----
  place({0, 0, 6});
  runTo(6.9f);
  ASSERT_EQ(sensor->GetSelectedObject(), looseTorso->GetComponent<ObjectTypeScript>());
  runTo(7.3f);  // "CORE" tapped at 7.0 s
  Ref<GameObject> torso(looseTorso);
  Vector3 torsoAt = looseTorso->transform().position();
  runTo(9.0f);  // P1 at 7.5 s; the switch comes 0.8 s into the clip
  EXPECT_TRUE(Log::Contains("Solo Torso Transfer"));
  EXPECT_FALSE(torso) << "the player moved into it";
  EXPECT_EQ(limbs->GetLimbsInUse(), "None,Model_P_02-torso,None,None,None,None");
  EXPECT_NEAR(player->transform().position().x, torsoAt.x, 0.3f);
  EXPECT_NEAR(player->transform().position().z, torsoAt.z, 0.3f);
  runTo(10.0f);
  std::vector<std::string> saved;
  ASSERT_TRUE(GameDataScript::GetBodyLimbs("LabTorso01", saved)) << "the dummy left behind is saved";
  EXPECT_EQ(saved, (std::vector<std::string>{"Model_P_02-head", "Model_P_02-torso", "Model_P_02-armL",
                                             "Model_P_02-armR", "Model_P_02-legL", "Model_P_02-legR"}));
}

}  // namespace
