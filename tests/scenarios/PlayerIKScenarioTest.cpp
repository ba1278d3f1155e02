// The bundled game scene's player on the stance pad with a heavy gun from a
// prepared save: standing still with the right foot on the pad's step plants
// both feet at their floors and shifts the capsule; the gun's grips hold both
// hands; the head turns to the survey post the interaction selects. The dump
// shows the IK's weights and target points.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/services/Files.h"
#include "player/ZK_PlayerControls.h"
#include "player/ik/PlayerIKMechanics.h"
#include "player/weapons/PlayerWeapons.h"
#include "scenarios/GameSceneFixture.h"
#include "state/DESEncryption.h"
#include "state/GameFileManager.h"
#include "state/GameStateDump.h"
#include "state/GameVocabulary.h"
#include "support/Json.h"
#include "weapons/WeaponType.h"

namespace {

using namespace platform;
using namespace game;

class PlayerIKScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  PlayerIKScenarioTest() : GameSceneTest("hc-player-ik") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    std::string store =
        "PlayerLimbs|Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,"
        "Model_P_00-legR\nPlayerLife|210,400,210,210,210,210\n"
        "PlayerWeapons|None,None,None,W_Rifle_HeavyMinigun:0,0,0,200:0,0,0,3000";
    std::string key = ProjectSettings::current().getString("keyWord", "");
    ASSERT_TRUE(
        File::WriteAllText(GameFileManager::Instance().GetMainSaveFile(), *DESEncryption().Encrypt(store, key)));
  }
  // The IK component's entry of the dump.
  static testsupport::Json IkEntry() {
    testsupport::Json j = testsupport::Json::parse(DumpObjectsJson(DumpStaticState));
    for (auto& o : j["objects"])
      if (o["path"] == kMainPlayerName)
        for (auto& c : o["components"])
          if (c["type"] == "PlayerIKMechanics") return c;
    return nullptr;
  }
  static Vector3 Point(const testsupport::Json& p) { return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()}; }
};

TEST_F(PlayerIKScenarioTest, StandingOnTheStepPlantsTheFeetAndTheHeavyGunHoldsTheHands) {
  SceneManager::LoadScene(1);
  engine->RunSeconds(3);
  GameObject* player = GameObject::Find(kMainPlayerName);
  GameObject* spot = GameObject::Find("Area_StancePad/StandSpot");
  ASSERT_TRUE(player && spot);
  auto* weapons = player->GetComponent<PlayerWeapons>();
  auto* controls = player->GetComponent<ZK_PlayerControls>();
  auto* ik = player->GetComponent<PlayerIKMechanics>();
  ASSERT_TRUE(weapons && controls && ik);
  ASSERT_NE(weapons->rifle, nullptr);
  ASSERT_TRUE(weapons->isHeavyWeapon);
  ASSERT_FALSE(controls->isProning) << "a whole body stands";

  player->transform().SetPositionAndRotation(spot->transform().position(), Quaternion::identity());
  engine->RunSeconds(2);

  testsupport::Json entry = IkEntry();
  ASSERT_FALSE(entry.is_null());
  const testsupport::Json& state = entry["state"];
  const testsupport::Json& fields = entry["fields"];
  // Feet: both planted, the right one on the 8 cm step, the capsule shifted
  // toward the lower foot.
  EXPECT_EQ(state["leftLegWeight"], 1);
  EXPECT_EQ(state["rightLegWeight"], 1);
  EXPECT_GT(state["legsWeight"].get<float>(), 0.99f);
  Vector3 left = Point(state["leftLegTargetPosition"]), right = Point(state["rightLegTargetPosition"]);
  EXPECT_NEAR(right.y - left.y, 0.08f, 0.005f);
  EXPECT_NEAR(left.y, spot->transform().position().y + 0.05f, 0.01f);
  EXPECT_NEAR(fields["charControllerXAdjustLerp"].get<float>(), -0.2f, 0.005f);
  EXPECT_NEAR(controls->ccPosXIkAdjust, -0.2f, 0.005f);

  // Hands: on the heavy gun's grip points, the grips in the standing pose.
  EXPECT_GT(state["leftHandWeight"].get<float>(), 0.99f);
  EXPECT_GT(state["rightHandWeight"].get<float>(), 0.99f);
  EXPECT_LT(Vector3::Distance(Point(state["leftHandTargetPosition"]), ik->heavyGunLeftHandPos->position()), 0.01f);
  EXPECT_LT(Vector3::Distance(Point(state["rightHandTargetPosition"]), ik->heavyGunRightHandPos->position()), 0.01f);
  EXPECT_LT(ik->heavyGunRightHandParent->localPosition().magnitude(), 0.01f);

  // Head: the selected survey post draws the head's look.
  GameObject* post = GameObject::Find("Area_StancePad/SurveyPost");
  ASSERT_NE(post, nullptr);
  EXPECT_GT(state["headWeight"].get<float>(), 0.9f);
  EXPECT_LT(Vector3::Distance(Point(state["headTargetPosition"]), post->transform().position()), 0.05f);

  // On flat ground the capsule comes back to the middle.
  player->transform().setPosition(spot->transform().position() + Vector3{3, 0, 0});
  engine->RunSeconds(2);
  EXPECT_NEAR(controls->ccPosXIkAdjust, 0, 0.005f);
}

}  // namespace
