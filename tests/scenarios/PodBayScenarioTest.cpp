// The bundled game scene's pod bay: two pods with their own save ids, loose
// limbs in front of the first; opening it draws the loose torso in and builds
// a body around it, which the closed pod then repairs; assigning the pod to
// the player writes the player's pod list.
#include <gtest/gtest.h>

#include "body/BodyLimbSaveState.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsPartManager.h"
#include "interaction/LargeObjectSaveState.h"
#include "interaction/TeRePodObject.h"
#include "interaction/TeRePodUser.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "scenarios/GameSceneFixture.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"

namespace {

using namespace platform;
using namespace game;

class PodBayScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  PodBayScenarioTest() : GameSceneTest("hc-podbay") {}
  template <class T>
  T* In(const char* path) {
    GameObject* area = GameObject::Find("Area_PodBay");
    Transform* t = area ? area->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }
};

TEST_F(PodBayScenarioTest, ALooseTorsoBecomesARepairedBodyInTheFirstPod) {
  SceneManager::LoadScene(1);
  engine->RunSeconds(3);
  TeRePodObject* first = In<TeRePodObject>("TerePod01");
  TeRePodObject* second = In<TeRePodObject>("TerePod02");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->GetComponent<LargeObjectSaveState>()->UID, second->GetComponent<LargeObjectSaveState>()->UID);
  ASSERT_NE(TerePodCollection::collection.get(), nullptr);
  EXPECT_EQ(TerePodCollection::collection->GetTerePod("PODBAY-2"), second);
  EXPECT_EQ(first->GetTerepadStatus(true), "Empty");

  first->OpenPod();
  EXPECT_EQ(first->GetTerepadStatus(true), "Waiting for a body...");
  engine->RunSeconds(4);
  ASSERT_TRUE(first->hasBody) << "the opened pod draws the loose torso in";
  LimbsPartManager* body = first->GetPodBody();
  EXPECT_EQ(body->gameObject().tag(), tag::DeadTag);
  EXPECT_EQ(body->GetComponent<BodyLimbSaveState>()->uID, "PB-LooseTorso");
  EXPECT_EQ(body->partIDs_inUse[1], "Model_P_00-torso");

  first->ClosePod();
  engine->RunSeconds(2.2f);
  EXPECT_TRUE(first->isClosed);
  EXPECT_TRUE(first->isRepairing);
  EXPECT_EQ(first->GetTerepadStatus(true).rfind("Repairing Body: ", 0), 0u) << first->GetTerepadStatus(true);

  GameObject* player = GameObject::Find(kMainPlayerName);
  ASSERT_NE(player, nullptr);
  auto* user = player->GetComponent<TeRePodUser>();
  ASSERT_NE(user, nullptr);
  first->AssignPod(user);
  EXPECT_EQ(first->assignedPodID, "Player_POD1");
  EXPECT_EQ(GameDataScript::GetPlayerTerePods(), "PODBAY-1,None,None,None");
}

}  // namespace
