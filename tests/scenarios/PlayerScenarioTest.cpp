// The bundled game scene's player: a new game's robot, missing a leg, lies
// prone; a shot from the weapon test rig on its torso gives the hit pulse; a
// knock-down locks its actions until the get-up gives them back. Through the
// program, read from its dump: the legless robot crawls in pushes and a whole
// one evades.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Program.h"

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterMover.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "scenarios/GameSceneFixture.h"
#include "platform/core/ProjectSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/services/Files.h"
#include "state/DESEncryption.h"
#include "state/GameFileManager.h"
#include "state/GameVocabulary.h"
#include "scenarios/WholePlayerSave.h"
#include "support/Json.h"

namespace {

using namespace platform;
using namespace game;

class PlayerScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  PlayerScenarioTest() : GameSceneTest("hc-player") {}
  void start() {
    SceneManager::LoadScene(1);
    engine->RunSeconds(3);  // past the limb load and its initialisation
    player = GameObject::Find(kMainPlayerName);
    ASSERT_NE(player, nullptr);
    controls = player->GetComponent<ZK_PlayerControls>();
    animator = player->GetComponent<Animator>();
    body = player->GetComponent<HumanoidDamageSys>();
    mover = player->GetComponent<CharacterMover>();
    ASSERT_TRUE(controls && animator && body && mover);
  }
  GameObject* player = nullptr;
  ZK_PlayerControls* controls = nullptr;
  Animator* animator = nullptr;
  HumanoidDamageSys* body = nullptr;
  CharacterMover* mover = nullptr;
};

TEST_F(PlayerScenarioTest, ANewGamesPlayerIsTaggedOnItsLayerAndLiesProneWithoutItsLeftLeg) {
  start();
  EXPECT_EQ(player->tag(), tag::Player);
  EXPECT_EQ(player->layer(), layer::PlayerBody);
  EXPECT_TRUE(IsPlayerBody(*player));
  EXPECT_TRUE(body->isLegLDetached);
  EXPECT_TRUE(body->isArmRDetached);
  EXPECT_TRUE(controls->isProning);
  EXPECT_TRUE(animator->GetBool("IsProneState"));
  EXPECT_FLOAT_EQ(mover->height(), 0.3f) << "the prone capsule";
  EXPECT_LT(player->transform().position().y, 0.5f) << "resting on the ground";
}

TEST_F(PlayerScenarioTest, AShotFromTheTestRigOnThePlayersTorsoGivesTheHitPulse) {
  start();
  // Into the rig's line of fire, in front of its guns, for a moment.
  GameObject* rig = GameObject::Find("WeaponTestRig");
  ASSERT_NE(rig, nullptr);
  Vector3 at = rig->transform().position() + Vector3{-0.2f, 0, 5};
  player->transform().setPosition(at);
  bool pulsed = false;
  for (int i = 0; i < 60 && !pulsed; ++i) {
    engine->Frame();
    pulsed = animator->GetBool("isHitTorso") || animator->GetBool("isHitHead") ||
             animator->GetBool("isHitArmL") || animator->GetBool("isHitLegR");
  }
  EXPECT_TRUE(pulsed) << "a rig bullet reached one of the player's hit colliders";
}

TEST_F(PlayerScenarioTest, AKnockDownSetsTheActionLockAndTheGetUpClearsIt) {
  start();
  body->RagDollImpactHit();
  EXPECT_TRUE(controls->isPButtonActive);
  EXPECT_FALSE(mover->enabled());
  bool back = false;
  for (int i = 0; i < 900 && !back; ++i) {
    engine->Frame();
    back = mover->enabled();
  }
  ASSERT_TRUE(back) << "the get-up within fifteen seconds";
  EXPECT_FALSE(controls->isPButtonActive);
  EXPECT_TRUE(controls->isProning) << "still without its leg, it gets up into the prone state";
}

// A saved whole body walks, runs, sprints, crouches, jumps and aims as the
// player's script drives the on-screen controls by the input map's names.
class PlayerMovesScenarioTest : public PlayerScenarioTest {
 protected:
  void SetUp() override {
    PlayerScenarioTest::SetUp();
    std::string store =
        "PlayerLimbs|Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,"
        "Model_P_00-legR\nPlayerLife|210,400,210,210,210,210";
    std::string key = ProjectSettings::current().getString("keyWord", "");
    ASSERT_TRUE(File::WriteAllText(GameFileManager::Instance().GetMainSaveFile(),
                                   *DESEncryption().Encrypt(store, key)));
  }
  // Runs the script to `t` seconds from its start.
  void runTo(float t) { engine->RunSeconds(t - ran_); ran_ = t; }
  float ran_ = 0;
};

TEST_F(PlayerMovesScenarioTest, TheScriptWalksRunsSprintsCrouchesJumpsAndAims) {
  start();
  ASSERT_FALSE(controls->isProning) << "the saved body has both legs";
  ASSERT_TRUE(StartInputScript(std::string(HC_SOURCE_ASSETS) + "/input/player.json").ok);
  Vector3 p0 = player->transform().position();
  runTo(1.2f);
  EXPECT_FLOAT_EQ(controls->moveSpeed, 1) << "Vertical 0.5 walks";
  runTo(3.2f);
  EXPECT_FLOAT_EQ(controls->moveSpeed, 4) << "Vertical 1 runs";
  EXPECT_EQ(player->GetComponent<A_PlayerAnimations>()->blendTreeAnimationMatch, 2);
  runTo(5.2f);
  EXPECT_FLOAT_EQ(controls->moveSpeed, 8) << "P2 held sprints";
  EXPECT_EQ(player->GetComponent<A_PlayerAnimations>()->blendTreeAnimationMatch, 3);
  runTo(6.6f);
  EXPECT_TRUE(controls->isCrouching);
  EXPECT_FLOAT_EQ(controls->moveSpeed, 1);
  EXPECT_FLOAT_EQ(mover->height(), 0.7f) << "the crouching capsule";
  runTo(7.5f);
  EXPECT_FALSE(controls->isCrouching);
  EXPECT_FLOAT_EQ(mover->height(), 1.4f);
  runTo(8.7f);
  EXPECT_TRUE(controls->isJumping) << "P3 jumps";
  runTo(11.35f);
  EXPECT_TRUE(controls->isAiming);
  runTo(13);
  EXPECT_FALSE(controls->isAiming);
  EXPECT_GT((player->transform().position() - p0).magnitude(), 20) << "it went places";
}

// Run lengths that end inside a crawl push, inside the pause after it, and in
// the evade's 0.3 s.
const char* const kPushAt = "4.0";
const char* const kRestAt = "4.5";
const char* const kEvadeAt = "11.4";

// Through the program: what the dump shows of the player after a script has
// run for so many seconds. Each run starts the same game afresh (fixed seed),
// so runs of different lengths are snapshots of one play.
class PlayerProgramScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  PlayerProgramScenarioTest() : GameSceneTest("hc-player-program") {}
  struct Snapshot {
    testsupport::Json controls, animator, mover;
    std::vector<float> position;
    std::string baseState;  // the animator's base layer state
  };
  Snapshot play(const std::string& script, const std::string& seconds) {
    std::filesystem::remove_all(dir / "run");
    std::filesystem::create_directories(dir / "run" / "data");
    if (wholeBody) testing_scenarios::WriteWholePlayerSave((dir / "run" / "data" / "qzvt_00.sav").string());
    const std::string dump = (dir / "run" / "dump.json").string();
    std::ostringstream out, err;
    int code = app::RunProgram({"--seconds", seconds, "--seed", "1", "--data-dir", (dir / "run" / "data").string(),
                                "--cloud-dir", (dir / "run" / "cloud").string(), "--input",
                                std::string(HC_SOURCE_ASSETS) + "/input/" + script, "--dump", dump},
                               out, err);
    EXPECT_EQ(code, 0) << err.str();
    const testsupport::Json j = testsupport::ReadJsonFile(dump);
    Snapshot s;
    s.controls = testsupport::DumpComponent(j, kMainPlayerName, "ZK_PlayerControls")["state"];
    s.animator = testsupport::DumpComponent(j, kMainPlayerName, "Animator")["state"];
    s.mover = testsupport::DumpComponent(j, kMainPlayerName, "CharacterMover")["fields"];
    s.position = testsupport::DumpObject(j, kMainPlayerName)["position"].get<std::vector<float>>();
    for (const auto& l : s.animator["layers"])
      if (l["name"] == "Base") s.baseState = l["state"];
    return s;
  }
  static float flat(const std::vector<float>& a, const std::vector<float>& b) {
    return std::hypot(a[0] - b[0], a[2] - b[2]);
  }
  bool wholeBody = false;
};

TEST_F(PlayerProgramScenarioTest, TheLeglessRobotCrawlsInPushesOfOnePointOneSeconds) {
  // A new game: the robot lies prone without its left leg; the script pushes
  // the stick fully forward from 2 s on.
  const Snapshot before = play("crawl.json", "2");
  ASSERT_EQ(before.controls["isProning"], true);
  EXPECT_FLOAT_EQ(before.mover["height"].get<float>(), 0.3f) << "the prone capsule";
  EXPECT_EQ(before.animator["parameters"]["IsProneState"], true);

  const Snapshot push = play("crawl.json", kPushAt);
  EXPECT_FLOAT_EQ(push.controls["moveSpeed"].get<float>(), 1) << "a push at walking speed";
  EXPECT_LT(push.controls["crawlTimer"].get<float>(), 1.1f);
  const Snapshot rest = play("crawl.json", kRestAt);
  EXPECT_FLOAT_EQ(rest.controls["moveSpeed"].get<float>(), 0) << "the pause between pushes";
  EXPECT_GE(rest.controls["crawlTimer"].get<float>(), 1.1f);
  EXPECT_LE(rest.controls["crawlTimer"].get<float>(), 1.3f);
  EXPECT_EQ(rest.controls["isProning"], true);
  EXPECT_FLOAT_EQ(rest.mover["height"].get<float>(), 0.3f);
  EXPECT_GT(flat(rest.position, before.position), 0.5f) << "it crawled along";
}

TEST_F(PlayerProgramScenarioTest, AWholeRobotEvadesAsideWhileAiming) {
  // The player script: aiming from 10.5 s, the stick right from 11 s and P3 at
  // 11.2 s, which starts the evade clip.
  wholeBody = true;
  const Snapshot evade = play("player.json", kEvadeAt);
  EXPECT_EQ(evade.baseState, "Evade");
  EXPECT_EQ(evade.controls["isAiming"], true);
  EXPECT_EQ(evade.controls["isEvading"], true);
  // The standard body's boosters on torso and legs give the boost evade: 9 x 3
  // (without it 9 would be clamped to 7.5 and times 1.3).
  EXPECT_FLOAT_EQ(evade.controls["bypassDirectionalSpeed"].get<float>(), 27);
  EXPECT_EQ(evade.controls["isPButtonActive"], true) << "the evade locks the action buttons";
  EXPECT_FLOAT_EQ(evade.mover["height"].get<float>(), 1.4f);
  const Snapshot after = play("player.json", "12.2");
  EXPECT_EQ(after.controls["isEvading"], false);
  EXPECT_EQ(after.controls["isPButtonActive"], false) << "the evade timer gives the buttons back";
  EXPECT_GT(flat(after.position, evade.position), 2.0f) << "the evade carried the robot aside";
}

}  // namespace
