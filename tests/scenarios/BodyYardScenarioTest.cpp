// The bundled game scene's body yard over two runs on one data folder: a
// robot taken apart to a loose torso, a ragdoll trap, lifeless bodies lying in
// a pose or fallen, starting limbs; the save point saves, and the next run
// puts the torso and the dropped arm back where they lay.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include "support/Json.h"

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbDropsManager.h"
#include "body/LimbsCollection.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/anim/Animator.h"
#include "platform/base/StringUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Files.h"
#include "scenarios/GameSceneFixture.h"
#include "state/DESEncryption.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/GameStateReset.h"
#include "state/GameVocabulary.h"
#include "state/PlayerData.h"
#include "state/SavePoints.h"

namespace {

using namespace platform;
using namespace game;
using json = testsupport::Json;

void SetLayerInTree(GameObject& go, int layer) {
  go.setLayer(layer);
  for (int i = 0; i < go.transform().childCount(); ++i) SetLayerInTree(go.transform().GetChild(i)->gameObject(), layer);
}

class BodyYardScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  BodyYardScenarioTest() : GameSceneTest("hc-bodyyard-scenario") {}
  GameObject& find(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
  }
  // A player-side body walking through the bundled save point.
  void saveAtThePoint() {
    auto* manager = FindObjectOfType<SavePointManager>();
    ASSERT_TRUE(manager && !manager->savaPoints.empty());
    float x = manager->savaPoints[0]->transform().position().x;
    GameObject* walker = InstantiateTemplate("RobotBody", {x - 6, 0, 0}, Quaternion::identity());
    ASSERT_NE(walker, nullptr);
    SetLayerInTree(*walker, game::layer::PlayerBody);
    walker->setTag("Player");
    engine->Frame();
    for (float px = x - 6; px < x + 6; px += 3.0f * engine->frameTime()) {
      walker->transform().setPosition({px, 0, 0});
      engine->Frame();
    }
    Destroy(*walker);
    engine->RunSeconds(1.5f);
  }
  std::string savedStore() {
    std::string saved;
    EXPECT_TRUE(DESEncryption().TryDecrypt(File::ReadAllText(GameFileManager::Instance().GetMainSaveFile()).value_or(""),
                                           ProjectSettings::current().getString("keyWord", ""), saved));
    return saved;
  }
  static std::vector<std::string> savedList(PlayerData& store, const std::string& field) {
    return base::Split(store.GetString("DROP-LIMB-" + field), ':');
  }
};

TEST_F(BodyYardScenarioTest, ATornDownRobotsTorsoAndArmLieWhereTheyWereSavedInTheNextRun) {
  // ---- run 1 ----
  SceneManager::LoadScene(1);
  engine->RunSeconds(0.5f);
  // The trap knocks the robot standing in it down at once.
  EXPECT_TRUE(find("YardRobot02").GetComponent<BasicRagdoll>()->isRagdollState);
  engine->RunSeconds(2.5f);
  GameObject& posed = find("DeadBodyPosed");
  GameObject& fallen = find("DeadBodyFallen");
  EXPECT_EQ(posed.tag(), "DeadTag");
  EXPECT_EQ(posed.GetComponent<Animator>()->GetInteger("StartPose"), 2) << "lies in its pose";
  EXPECT_FALSE(posed.GetComponent<BasicRagdoll>()->isRagdollState);
  EXPECT_EQ(fallen.tag(), "DeadTag");
  EXPECT_TRUE(fallen.GetComponent<BasicRagdoll>()->isRagdollPose) << "dropped into its ragdoll on start";

  // Back on its feet, every limb that enters the trap again takes 20 and down it goes.
  GameObject& trapped = find("YardRobot02");
  auto* trappedBody = trapped.GetComponent<HumanoidDamageSys>();
  auto* trappedRagdoll = trapped.GetComponent<BasicRagdoll>();
  // Its limbs were loaded after the first fall; each time it stands it walks
  // out of the trap and back in, until the trap has hurt it.
  Vector3 stand = trapped.transform().position();
  for (float t = 0; t < 20 && trappedBody->colliderTorso->lifeValue == 600; t += engine->frameTime()) {
    if (!trappedRagdoll->isRagdollPose) {
      trapped.transform().setPosition(stand + Vector3{0, 0, 8});
      engine->RunFrames(3);
      trapped.transform().setPosition(stand);
    }
    engine->Frame();
  }
  EXPECT_LT(trappedBody->colliderTorso->lifeValue, 600);
  EXPECT_EQ((600 - trappedBody->colliderTorso->lifeValue) % 20, 0) << "20 for each time it enters";
  EXPECT_EQ((300 - trappedBody->colliderHead->lifeValue) % 20, 0);
  engine->RunFrames(2);
  EXPECT_TRUE(trapped.GetComponent<BasicRagdoll>()->isRagdollState);
  EXPECT_FALSE(find("TrapProp").GetComponent<Rigidbody>()->isKinematic()) << "the prop wakes and falls";
  EXPECT_TRUE(find("TrapAmmoCrate").GetComponent<Rigidbody>()->isKinematic()) << "the ammunition stays";

  // Starting limbs lie free, each its own body.
  GameObject& startArm = find("StartArmR");
  EXPECT_EQ(startArm.transform().parent(), nullptr);
  EXPECT_EQ(startArm.GetComponent<A_HitCollissions>()->GetRootBodyObject(), &startArm.transform());

  // A robot loses every limb: its left arm dropped loose, the rest shot off.
  GameObject& robot = find("YardRobot01");
  Ref<GameObject> robotRef = &robot;
  auto* body = robot.GetComponent<HumanoidDamageSys>();
  body->DropLimbIndex(2, false);
  engine->Frame();
  for (A_HitCollissions* c : {body->colliderHead.get(), body->colliderArmRU.get(), body->colliderLegLU.get(),
                              body->colliderLegRU.get()})
    c->MeleeHit(9999);
  engine->Frame();
  EXPECT_FALSE(robotRef) << "the body made way for its loose torso";
  engine->RunSeconds(4);  // the loose parts land and come to rest
  auto* drops = LimbsCollection::collection->GetComponent<LimbDropsManager>();
  ASSERT_NE(drops, nullptr);
  ASSERT_EQ(drops->limbDrops.size(), 2u);
  ObjectTypeScript* torso = drops->limbDrops[1].get();
  ASSERT_NE(torso, nullptr);
  EXPECT_EQ(torso->objectID, "YardRobot01");
  EXPECT_EQ(torso->GetComponent<A_HitCollissions>()->lifeValue, 600);
  Vector3 torsoAt = torso->transform().position();

  saveAtThePoint();
  PlayerData saved;
  saved.LoadFileData(savedStore());
  for (const char* f : {"NAME", "TRFM", "LIFE", "UID"}) EXPECT_EQ(savedList(saved, f).size(), 2u) << f;
  EXPECT_EQ(savedList(saved, "NAME"), (std::vector<std::string>{"Model_P_00-armL", "Model_P_00-torso"}));
  EXPECT_EQ(savedList(saved, "UID")[1], "YardRobot01");
  Vector3 p;
  Quaternion r;
  GameDataScript::StringToTransform(savedList(saved, "TRFM")[1], p, r);
  Vector3 euler = r.eulerAngles();
  bool upright = euler.x < 1 && euler.z < 1;
  for (auto& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;

  // ---- run 2, on the same data folder ----
  engine.reset();
  ResetGameState();
  engine = std::make_unique<Engine>();
  InstallSceneBuilder(*engine);
  Log::Clear();
  SceneManager::LoadScene(1);
  engine->RunSeconds(4);
  json dump = json::parse(DumpObjectsJson());
  const json* torsoDump = nullptr;
  int robots = 0;
  for (const json& o : dump["objects"]) {
    if (o["name"] == "YardRobot01") ++robots;
    for (const json& c : o["components"])
      if (c["type"] == "ObjectTypeScript" && c["fields"]["objectID"] == "YardRobot01" &&
          o["path"].get<std::string>().find('/') == std::string::npos)
        torsoDump = &o;
  }
  EXPECT_EQ(robots, 0) << "the torn-down robot does not stand up again";
  ASSERT_NE(torsoDump, nullptr) << "the loose torso is back";
  Vector3 back{(*torsoDump)["position"][0], (*torsoDump)["position"][1], (*torsoDump)["position"][2]};
  EXPECT_LT(Vector3::Distance(back, torsoAt), 0.05f) << "where it lay";
  bool hasBody = false;
  for (const json& c : (*torsoDump)["components"]) hasBody = hasBody || c["type"] == "Rigidbody";
  EXPECT_EQ(hasBody, !upright) << "an upright torso stands without a rigid body";
  EXPECT_EQ(find("DeadBodyPosed").tag(), "DeadTag");
  EXPECT_EQ(find("DeadBodyFallen").tag(), "DeadTag");
  EXPECT_EQ(LimbsCollection::collection->GetComponent<LimbDropsManager>()->limbDrops.size(), 2u);
  EXPECT_FALSE(Log::Contains(">>> Destroyed Torso Check"));
  for (auto& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
