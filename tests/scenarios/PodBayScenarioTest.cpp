// The bundled game scene's pod bay: two pods with their own save ids and
// loose limbs in front of the first. Opened, the first pod draws the loose
// torso in and builds a body around it, which the closed pod repairs, all in
// silence for the first 4 s. The player assigns the pod from its action menu,
// swaps bodies with it from the HUD's pod button (in slowed time, the swap
// keeps to the tapped pod), and a fifth pod finds the player's slots full.
#include <gtest/gtest.h>

#include <algorithm>

#include "body/A_HitCollissions.h"
#include "body/BodyLimbSaveState.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsPartManager.h"
#include "interaction/LargeObjectSaveState.h"
#include "interaction/ObjectInteraction.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/PlayerInteractions.h"
#include "interaction/TeRePodObject.h"
#include "interaction/TeRePodUser.h"
#include "interaction/TerePodActionButtons.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/input/InputSystem.h"
#include "player/hud/ActionButtons.h"
#include "player/hud/OSD_toggleButtons.h"
#include "scenarios/GameSceneFixture.h"
#include "scenarios/WholePlayerSave.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"

namespace {

using namespace platform;
using namespace game;

class PodBayScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  PodBayScenarioTest() : GameSceneTest("hc-podbay") {}
  void start() {
    SceneManager::LoadScene(1);
    engine->RunFrames(1);
    first = In<TeRePodObject>("TerePod01");
    second = In<TeRePodObject>("TerePod02");
    ASSERT_TRUE(first && second);
  }
  template <class T>
  T* In(const char* path) {
    GameObject* area = GameObject::Find("Area_PodBay");
    Transform* t = area ? area->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }
  // The player 1.6 m in front of the first pod's glass, facing it.
  void standBeforeTheFirstPod(GameObject& player) {
    Transform& pod = *GameObject::Find("Area_PodBay/TerePod01/Glass")->transform().parent();
    Vector3 front = pod.position() + pod.forward() * 1.6f;
    front.y = 0;
    player.transform().setPosition(front);
    player.transform().setRotation(Quaternion::LookRotation(-pod.forward()));
  }
  // Runs until `done` holds or `limit` seconds have passed.
  template <class F>
  bool runUntil(F done, float limit) {
    for (float t = 0; t < limit; t += 0.05f) {
      if (done()) return true;
      engine->RunSeconds(0.05f);
    }
    return done();
  }
  // Pod sounds, each with the time it started.
  std::vector<float> podSounds() const {
    std::vector<float> at;
    for (const PlayRecord& p : AudioSystem::current().plays())
      if (p.object.find("Area_PodBay") != std::string::npos) at.push_back(p.time);
    return at;
  }
  // The pod's loose torso drawn in and rebuilt into a body, the pod closed again.
  LimbsPartManager* rebuildInFirstPod() {
    first->OpenPod();
    if (!runUntil([&] { return first->hasBody; }, 4)) return nullptr;
    first->ClosePod();
    runUntil([&] { return first->isClosed; }, 2);
    return first->GetPodBody();
  }
  void touch(const std::string& control, float seconds) {
    InputSystem::current().PressTouch(control);
    engine->RunSeconds(seconds);
    InputSystem::current().ReleaseTouch(control);
    engine->RunFrames(2);
  }
  TeRePodObject* first = nullptr;
  TeRePodObject* second = nullptr;
};

TEST_F(PodBayScenarioTest, ALooseTorsoBecomesABodyThatTheClosedPodRepairsSilentlyAtFirst) {
  start();
  EXPECT_NE(first->GetComponent<LargeObjectSaveState>()->UID, second->GetComponent<LargeObjectSaveState>()->UID);
  ASSERT_NE(TerePodCollection::collection.get(), nullptr);
  EXPECT_EQ(TerePodCollection::collection->GetTerePod("POD-2"), second);
  EXPECT_EQ(first->GetTerepadStatus(true), "Empty");

  first->OpenPod();
  EXPECT_EQ(first->GetTerepadStatus(true), "Waiting for a body...");
  ASSERT_TRUE(runUntil([&] { return first->hasBody; }, 3.5f)) << "the opened pod draws the loose torso in";
  LimbsPartManager* body = first->GetPodBody();
  EXPECT_EQ(body->gameObject().tag(), tag::DeadTag);
  EXPECT_EQ(body->GetComponent<BodyLimbSaveState>()->uID, "PB-LooseTorso") << "saved under the torso's id";
  EXPECT_EQ(body->partIDs_inUse[1], "Model_P_00-torso");
  EXPECT_EQ(body->partIDs_inUse[0], "None");

  first->ClosePod();
  A_HitCollissions* torso = body->GetComponent<HumanoidDamageSys>()->colliderTorso.get();
  ASSERT_TRUE(runUntil([&] { return first->isRepairing; }, 2.5f));
  EXPECT_EQ(first->GetTerepadStatus(true).rfind("Repairing Body: 40.0%\nMISSING: Head", 0), 0u)
      << first->GetTerepadStatus(true);
  const float repairStarted = Time::unscaledTime();
  const int life = torso->lifeValue;
  engine->RunSeconds(1);
  EXPECT_EQ(torso->lifeValue, life + 20) << "20 life points a second";
  engine->RunSeconds(1);
  EXPECT_EQ(torso->lifeValue, life + 40);
  EXPECT_EQ(first->GetTerepadStatus(true).rfind("Repairing Body: 4", 0), 0u) << first->GetTerepadStatus(true);

  std::vector<float> sounds = podSounds();
  EXPECT_TRUE(std::none_of(sounds.begin(), sounds.end(), [](float t) { return t < 4; }))
      << "no pod sound in the first 4 s (repair began at " << repairStarted << " s)";
  engine->RunSeconds(2.5f);
  EXPECT_FALSE(podSounds().empty()) << "the repair sweeps sound once the silence is over";
}

TEST_F(PodBayScenarioTest, ThePlayerAssignsThePodSwapsBodiesWithItAndFindsItsSlotsFull) {
  testing_scenarios::WriteWholePlayerSave();
  start();
  LimbsPartManager* podBody = rebuildInFirstPod();
  ASSERT_NE(podBody, nullptr);
  // The scene driver stands in for the repair time: one tick fills the torso.
  first->repairValuePerSec = 1000;

  GameObject* player = GameObject::Find(kMainPlayerName);
  ASSERT_NE(player, nullptr);
  auto* user = player->GetComponent<TeRePodUser>();
  auto* limbs = player->GetComponent<LimbsPartManager>();
  ASSERT_TRUE(user && limbs);
  engine->RunSeconds(1.5f);
  ASSERT_EQ(limbs->partIDs_inUse[0], "Model_P_00-head") << "the player starts whole";

  // In front of the pod's glass, facing it: the action menu offers OPEN and ASSIGN.
  standBeforeTheFirstPod(*player);
  auto* sensor = player->GetComponentInChildren<ObjectInteraction>();
  ASSERT_NE(sensor, nullptr);
  runUntil([&] { return sensor->GetSelectedObject() != nullptr; }, 2);
  OSD_toggleButtons* hud = OSD_toggleButtons::thisObject->GetComponent<OSD_toggleButtons>();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(sensor->GetSelectedObject(), nullptr) << "count " << sensor->objectCount;
  ASSERT_EQ(sensor->GetSelectedObject()->objectID, "PODBAY-1-Glass");
  ASSERT_EQ(hud->GetSelectedActionName(), "OPEN");
  touch("Action1", 0.1f);
  ASSERT_EQ(hud->GetSelectedActionName(), "ASSIGN");
  InputSystem::current().PressButton("P1");
  engine->RunSeconds(0.3f);
  InputSystem::current().ReleaseButton("P1");
  ASSERT_TRUE(runUntil([&] { return first->assignedPodID != "NONE"; }, 2));
  EXPECT_EQ(first->assignedPodID, "Player_POD1");
  EXPECT_EQ("PlayerTerePods|" + GameDataScript::GetPlayerTerePods(), "PlayerTerePods|POD-1,None,None,None");

  TerePodActionButtons* buttons = hud->PodButtons();
  ASSERT_NE(buttons, nullptr);
  ASSERT_TRUE(runUntil([&] { return buttons->buttons[0].isReadyForTransport; }, 3)) << first->GetTerepadStatus(false);
  EXPECT_TRUE(buttons->buttons[0].isAssigned);
  EXPECT_EQ(buttons->buttons[0].GetText(), "POD1");

  // The empty second pod takes the next slot.
  second->AssignPod(user);
  EXPECT_EQ(GameDataScript::GetPlayerTerePods(), "POD-1,POD-2,None,None");

  // A tap on the ready pod's button swaps the bodies. Slowed time puts the
  // swap clip's events after the 2 s transport window, when the buttons are
  // read again: the swap still goes to the pod that was tapped.
  const LimbList playerBefore = limbs->GetCurrentPartIDs();
  const LimbList podBefore = podBody->GetCurrentPartIDs();
  Time::setTimeScale(0.25f);
  touch("Pod1", 0.2f);
  EXPECT_TRUE(user->IsTransporting());
  engine->RunSeconds(2.5f);
  EXPECT_FALSE(user->IsTransporting());
  EXPECT_EQ(user->currentPodIndex, 1) << "the scan has moved on";
  EXPECT_NE(limbs->GetCurrentPartIDs(), podBefore) << "the swap clip is still before its second event";
  ASSERT_TRUE(runUntil([&] { return limbs->GetCurrentPartIDs() == podBefore; }, 6)) << "the player wears the pod's torso";
  Time::setTimeScale(1);
  EXPECT_EQ(podBody->GetCurrentPartIDs(), playerBefore) << "the pod keeps the player's limbs";
  EXPECT_EQ(first->GetPodBody(), podBody) << "the pod body stays in the pod";
  std::vector<std::string> savedPod =
      podBody->GetComponent<BodyLimbSaveState>()->GetSavedLimbs().value_or(std::vector<std::string>{});
  ASSERT_EQ(savedPod.size(), 6u);
  EXPECT_EQ(savedPod[0], "Model_P_00-head") << "the pod body's save holds the player's old limbs";

  // Four more pods (the bay twice more, far off): the fifth assignment finds the slots full.
  GameObject* bayB = InstantiateTemplate("Area_PodBay", {-60, 0, -60}, Quaternion::identity());
  GameObject* bayC = InstantiateTemplate("Area_PodBay", {-70, 0, -70}, Quaternion::identity());
  ASSERT_TRUE(bayB && bayC);
  engine->RunFrames(1);
  bayB->transform().Find("TerePod01")->gameObject().GetComponent<TeRePodObject>()->AssignPod(user);
  bayB->transform().Find("TerePod02")->gameObject().GetComponent<TeRePodObject>()->AssignPod(user);
  EXPECT_FALSE(Log::Contains("User Pods Full..."));
  TeRePodObject* fifth = bayC->transform().Find("TerePod01")->gameObject().GetComponent<TeRePodObject>();
  fifth->AssignPod(user);
  EXPECT_TRUE(Log::Contains("User Pods Full..."));
  EXPECT_EQ(fifth->assignedPodID, "NONE");
}


TEST_F(PodBayScenarioTest, AWordChosenAfterBrowsingAwayFromAPodLeavesThatPodAlone) {
  testing_scenarios::WriteWholePlayerSave();
  start();
  GameObject* player = GameObject::Find(kMainPlayerName);
  ASSERT_NE(player, nullptr);
  auto* dispatcher = player->GetComponent<PlayerInteractions>();
  ASSERT_NE(dispatcher, nullptr);
  engine->RunSeconds(1.5f);
  standBeforeTheFirstPod(*player);
  auto* sensor = player->GetComponentInChildren<ObjectInteraction>();
  ASSERT_NE(sensor, nullptr);
  ASSERT_TRUE(runUntil([&] { return dispatcher->cachedTerePodObject.get() != nullptr; }, 2));
  OSD_toggleButtons* hud = OSD_toggleButtons::thisObject->GetComponent<OSD_toggleButtons>();
  ASSERT_EQ(hud->GetSelectedActionName(), "OPEN");
  ASSERT_TRUE(first->isClosed);

  // The selection has moved on to the other pod's panel while the first is
  // still cached: "OPEN" opens neither.
  dispatcher->objectToInteract = In<ObjectTypeScript>("TerePod02/Controls");
  ASSERT_NE(dispatcher->objectToInteract.get(), nullptr);
  dispatcher->GeneralInteractionCall();
  engine->RunSeconds(2);
  EXPECT_TRUE(first->isClosed);
  EXPECT_TRUE(second->isClosed);

  // On the cached pod's own glass the same word opens it.
  dispatcher->objectToInteract = In<ObjectTypeScript>("TerePod01/Glass");
  dispatcher->GeneralInteractionCall();
  EXPECT_TRUE(runUntil([&] { return !first->isClosed; }, 2));
}

}  // namespace
