// The bundled game scene's carry yard, the player's P1 presses scripted: it
// picks up a loose torso and an arm and drops them, and a passive body is
// built and saved under the torso's id; it carries a dead robot and puts it
// down 0.67 ahead; picking up another, a push-back makes it let go.
#include <gtest/gtest.h>

#include <cmath>

#include "body/BodyLimbSaveState.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectInteraction.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/PlayerInteractions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "scenarios/GameSceneFixture.h"
#include "scenarios/WholePlayerSave.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"

namespace {

using namespace platform;
using namespace game;

class CarryScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  CarryScenarioTest() : GameSceneTest("hc-carry") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    testing_scenarios::WriteWholePlayerSave();
  }
  GameObject* area() { return GameObject::Find("Area_CarryYard"); }
  template <class T>
  T* In(const char* path) {
    Transform* t = area()->transform().Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }
  // The player at the yard's local point, facing along +z.
  void place(Vector3 local) {
    player->transform().setPosition(area()->transform().position() + local);
    player->transform().setRotation(Quaternion::identity());
  }
  // Runs to `t` with "CARRY" chosen on `choice` while the sensor has it
  // selected: each frame it becomes the object to interact with and goes
  // through the carry set-up (its first sub-action's, if any), as the limb
  // actions of the player's body do.
  void runChoosing(ObjectTypeScript* choice, float t) {
    while (ran_ < t) {
      if (sensor->GetSelectedObject() == choice) {
        carry->objectToInteract = choice;
        carry->SubActionCarryObject(choice->subActions.empty() ? choice : choice->subActions.front().get());
      }
      engine->Frame();
      ran_ += engine->frameTime();
    }
  }
  // Picks "CARRY" on the HUD's action menu for a body's torso (its menu opens
  // on "USE"), as the player does by touching the word.
  bool chooseCarry() {
    auto* hud = OSD_toggleButtons::thisObject ? OSD_toggleButtons::thisObject->GetComponent<OSD_toggleButtons>() : nullptr;
    if (!hud) return false;
    InputSystem::current().PressTouch("Action1");
    engine->RunSeconds(0.1f);
    InputSystem::current().ReleaseTouch("Action1");
    engine->RunFrames(2);
    return hud->GetSelectedActionName() == "CARRY";
  }
  void runTo(float t) {
    if (t > ran_) engine->RunSeconds(t - ran_);
    ran_ = t;
  }
  float ran_ = 0;
  GameObject* player = nullptr;
  PlayerInteractions* carry = nullptr;
  ZK_PlayerControls* controls = nullptr;
  ObjectInteraction* sensor = nullptr;
};

TEST_F(CarryScenarioTest, LimbsBecomeABodyAndADeadRobotIsCarriedAndPutDown) {
  SceneManager::LoadScene(1);
  engine->RunSeconds(3);
  player = GameObject::Find(kMainPlayerName);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(area(), nullptr);
  carry = player->GetComponent<PlayerInteractions>();
  controls = player->GetComponent<ZK_PlayerControls>();
  ASSERT_TRUE(carry && controls);
  // The yard's limbs lie loose: their own roots.
  GameObject* torsoObj = GameObject::Find("YardTorso");
  GameObject* armObj = GameObject::Find("YardArmL");
  ASSERT_TRUE(torsoObj && armObj);
  auto* torso = torsoObj->GetComponent<ObjectTypeScript>();
  auto* arm = armObj->GetComponent<ObjectTypeScript>();
  auto* robotTorso = In<ObjectTypeScript>("YardDeadRobot/Colliders/ColliderTorso");
  GameObject* robot = GameObject::Find("YardDeadRobot");
  ASSERT_TRUE(torso && arm && robotTorso && robot);
  ASSERT_FALSE(robotTorso->subActions.empty()) << "the dead robot has its carry handle";
  Ref<GameObject> torsoRef = &torso->gameObject(), armRef = &arm->gameObject();

  // ---- the torso, then the arm, then both down ----
  place({0, 0, 1.5f});
  sensor = player->GetComponentInChildren<ObjectInteraction>();
  ASSERT_NE(sensor, nullptr);
  // The limbs come to rest first; the sensor then sees the torso in front.
  for (int i = 0; i < 300 && sensor->GetSelectedObject() != torso; ++i) engine->Frame();
  ASSERT_EQ(sensor->GetSelectedObject(), torso);
  ASSERT_TRUE(StartInputScript(std::string(HC_SOURCE_ASSETS) + "/input/carry.json").ok);
  runChoosing(torso, 2.0f);
  EXPECT_TRUE(controls->isCarryObject);
  ASSERT_EQ(carry->carryObjectCache.GetObjectsCount(), 1) << "P1 picked the torso up";
  EXPECT_NE(torso->transform().parent(), nullptr);
  place({5, 0, 1.5f});
  runChoosing(arm, 4.0f);
  ASSERT_EQ(carry->carryObjectCache.GetObjectsCount(), 2) << "and the arm";
  runTo(5.5f);
  EXPECT_FALSE(controls->isCarryObject) << "P1 with nothing chosen puts them down";
  runTo(6.3f);
  BodyLimbSaveState* built = nullptr;
  for (auto* s : FindObjectsOfType<BodyLimbSaveState>())
    if (s->uID == "CY-TORSO-1") built = s;
  ASSERT_NE(built, nullptr) << "a body under the torso's id";
  auto* parts = built->GetComponent<LimbsPartManager>();
  EXPECT_EQ(parts->modelType, LimbsPartManager::LimbsModelType::Dummy);
  EXPECT_EQ(parts->GetLimbsInUse(), "None,Model_P_02-torso,Model_P_02-armL,None,None,None");
  EXPECT_FALSE(torsoRef);
  EXPECT_FALSE(armRef);
  EXPECT_EQ(GameDataScript::playerData.GetString("LIMB-CY-TORSO-1", ""), "") << "not saved yet";
  runTo(8.0f);
  EXPECT_EQ(GameDataScript::playerData.GetString("LIMB-CY-TORSO-1", ""),
            "None,Model_P_02-torso,Model_P_02-armL,None,None,None")
      << "saved a second after it was built";

  // ---- a dead robot carried and put down 0.67 ahead ----
  Vector3 at = robot->transform().position();
  place({0, 0, at.z - area()->transform().position().z - 1.2f});
  for (int i = 0; i < 300 && sensor->GetSelectedObject() != robotTorso; ++i) engine->Frame();
  ASSERT_EQ(sensor->GetSelectedObject(), robotTorso) << "the sensor sees the robot";
  ASSERT_TRUE(chooseCarry()) << "the action menu offers CARRY";
  ASSERT_TRUE(StartInputScript(std::string(HC_SOURCE_ASSETS) + "/input/carry-body.json").ok);
  ran_ = 0;
  runChoosing(robotTorso, 2.6f);
  ASSERT_TRUE(controls->isCarryObject) << "P1 picked the body up";
  EXPECT_EQ(robot->layer(), layer::IgnorePlayer);
  EXPECT_NE(robot->transform().parent(), area()->transform().parent());
  // Put down ahead of where the player stands (the body landing at its feet may nudge it).
  Vector3 p = player->transform().position();
  runTo(5.0f);
  EXPECT_FALSE(controls->isCarryObject);
  Vector3 b = robot->transform().position();
  Vector3 ahead{b.x - p.x, 0, b.z - p.z};
  EXPECT_NEAR(std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z), 1 / 1.5f, 0.02f) << "0.67 ahead";
  EXPECT_GT(Vector3::Dot(ahead, player->transform().forward()), 0);
  EXPECT_EQ(robot->transform().parent(), player->transform().parent());
  EXPECT_EQ(robot->layer(), layer::RobotBody);
  EXPECT_NE(GameDataScript::playerData.GetString("TRNSFRM-CY-DEAD-1", ""), "") << "the drop saved the body";

  // ---- the other dead robot: a push-back breaks its pick-up off ----
  GameObject* other = GameObject::Find("YardDeadRobot02");
  ASSERT_NE(other, nullptr);
  auto* otherTorso = other->transform().Find("Colliders/ColliderTorso")->gameObject().GetComponent<ObjectTypeScript>();
  Vector3 there = other->transform().position() - area()->transform().position();
  place({there.x, 0, there.z - 1.2f});
  for (int i = 0; i < 300 && sensor->GetSelectedObject() != otherTorso; ++i) engine->Frame();
  ASSERT_EQ(sensor->GetSelectedObject(), otherTorso);
  ASSERT_TRUE(chooseCarry()) << "the action menu offers CARRY";
  ASSERT_TRUE(StartInputScript(std::string(HC_SOURCE_ASSETS) + "/input/carry-body.json").ok);
  ran_ = 0;
  runChoosing(otherTorso, 1.2f);
  EXPECT_TRUE(controls->isCarryObject) << "P1 started the body carry";
  EXPECT_FALSE(Log::Contains("UnparentCarryObject"));
  controls->isHitPushBack = true;
  runTo(2.2f);
  controls->isHitPushBack = false;
  EXPECT_FALSE(controls->isCarryObject);
  EXPECT_EQ(other->transform().parent(), player->transform().parent()) << "let go";
  EXPECT_EQ(other->layer(), layer::RobotBody);
  EXPECT_TRUE(Log::Contains("UnparentCarryObject"));
}

}  // namespace
