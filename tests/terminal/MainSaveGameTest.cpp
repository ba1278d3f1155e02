// The main save: limb drops written before the commit, the save broadcast up
// for one second of real time, then the commit; refused in combat when asked.
#include "terminal/PlayerStatsManager.h"

#include "body/A_HitCollissions.h"
#include "body/LimbDropsManager.h"
#include "body/LimbsCollection.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Time.h"
#include "platform/services/Files.h"
#include "state/DESEncryption.h"
#include "state/StateFixture.h"

namespace {

using namespace platform;
using namespace game;

// Runs MainSaveGame from the request to the encrypted file. The call itself writes the limb drops
// and the player's place into playerData and raises isSaving; a second of real time later the
// routine commits, logs the result and lowers the flag. The tests step the engine to either side
// of that moment. The fixture registers one loose arm, so that a save has a limb drop to write.
class MainSaveGameTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    makeConsoles();
    GameObject& catalogue = engine->CreateObject("0A_LimbsCollection");
    catalogue.AddComponent<LimbsCollection>();
    drops = catalogue.AddComponent<LimbDropsManager>();
    GameObject& arm = engine->CreateObject("LooseArm");
    arm.transform().setPosition({1, 0, 2});
    auto* info = arm.AddComponent<ObjectTypeScript>();
    info->objectType = "Limb Model_P_00-armL";
    // This life is the value expected back as the text "77" under DROP-LIMB-LIFE.
    arm.AddComponent<A_HitCollissions>()->lifeValue = 77;
    drops->AddToLimbDrops(info);
  }
  void TearDown() override {
    // The pointer is static and would outlast the engine that owns the component.
    LimbsCollection::collection = nullptr;
    StateTest::TearDown();
  }
  int gameSavedLines() const {
    int n = 0;
    for (const auto& l : Log::Lines())
      if (l.text.rfind(">>> Game Saved", 0) == 0) ++n;
    return n;
  }
  LimbDropsManager* drops = nullptr;
};

TEST_F(MainSaveGameTest, TheBroadcastStaysUpOneRealSecondAndTheCommitHoldsTheLimbDrops) {
  Time::setTimeScale(0);  // a save from the pause screen: the world is frozen
  PlayerStatsManager::Instance()->transform().setPosition({3, 0.5f, -4});
  PlayerStatsManager::MainSaveGame(true);
  EXPECT_EQ(GameDataScript::playerData.GetString("DROP-LIMB-LIFE"), "77") << "written before the broadcast";
  Vector3 at;
  Quaternion turn;
  ASSERT_TRUE(GameDataScript::GetPlayerTransform(at, turn)) << "the player's place is saved with the rest";
  EXPECT_NEAR(at.x, 3, 1e-4);
  EXPECT_NEAR(at.z, -4, 1e-4);
  EXPECT_TRUE(GameDataScript::isSaving);
  engine->RunSeconds(0.9f);
  EXPECT_TRUE(GameDataScript::isSaving);
  EXPECT_EQ(gameSavedLines(), 0) << "no commit yet";
  // 0.9 s and then 0.2 s put the checks at 0.9 and 1.1 s, on either side of the commit.
  engine->RunSeconds(0.2f);
  EXPECT_FALSE(GameDataScript::isSaving);
  EXPECT_EQ(gameSavedLines(), 1);
  std::string saved;
  // Reads the file back and decrypts it, which shows that the drops reached the disk and not just
  // playerData.
  ASSERT_TRUE(DESEncryption().TryDecrypt(readFile(files().GetMainSaveFile()), testing_state::kKeyWord, saved));
  EXPECT_NE(saved.find("DROP-LIMB-NAME"), std::string::npos);
  Time::setTimeScale(1);
}

// A manager kept beside the player's body (the bundled scene's) saves where the
// body stands, the place the next start puts the player back.
TEST_F(MainSaveGameTest, AManagerBesideThePlayersBodySavesTheBodysPlace) {
  GameObject& body = engine->CreateObject("MainPlayer");
  body.transform().setPosition({12, 0, -30});
  PlayerStatsManager* manager = PlayerStatsManager::Instance();
  ASSERT_NE(manager, nullptr);
  // The manager stands at the origin, away from the body, so saving its own place would give 0 and
  // 0 in the checks below.
  manager->transform().setPosition({0, 0, 0});
  manager->playerBody = &body;
  PlayerStatsManager::MainSaveGame(true);
  Vector3 at;
  Quaternion turn;
  ASSERT_TRUE(GameDataScript::GetPlayerTransform(at, turn));
  EXPECT_NEAR(at.x, 12, 1e-4);
  EXPECT_NEAR(at.z, -30, 1e-4);
  // Lets the save finish inside this test instead of leaving its routine waiting.
  engine->RunSeconds(1.1f);
}

TEST_F(MainSaveGameTest, InCombatTheCheckedSaveIsRefused) {
  GameDataScript::inCombatCount = 1;
  PlayerStatsManager::MainSaveGame(true);
  EXPECT_FALSE(GameDataScript::isSaving);
  // The refusal comes before anything is written, so not even the limb drops reach playerData.
  EXPECT_EQ(GameDataScript::playerData.GetString("DROP-LIMB-NAME"), "");
  engine->RunSeconds(1.5f);
  EXPECT_EQ(gameSavedLines(), 0);
  PlayerStatsManager::MainSaveGame(false);  // the console's and the save points' saves do not ask
  engine->RunSeconds(1.5f);
  EXPECT_EQ(gameSavedLines(), 1);
  GameDataScript::inCombatCount = 0;
}

// The status line during play comes from the commit, not before the savers:
// a failed write says so, and a save while paused shows none.
struct StatusCase {
  // Also the suffix of the generated test name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  bool paused;
  bool writeFails;
  const char* status;
  friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds the parameter to an existing fixture; TestWithParam would bring in a
// second ::testing::Test base.
class MainSaveStatusTest : public MainSaveGameTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(MainSaveStatusTest, TheStatusLineTellsTheCommitsOutcome) {
  const StatusCase& c = GetParam();
  GameDataScript::isGamePaused = c.paused;
  // Returning true fails the write step. The hook has to stay set until the commit has run at 1 s,
  // and is cleared after that so that later writes work again.
  if (c.writeFails) File::SetFaultHook([](File::WriteStep, const std::string&) { return true; });
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  PlayerStatsManager::MainSaveGame(true);
  EXPECT_EQ(stats->statusText, "") << "nothing before the savers have run";
  engine->RunSeconds(1.1f);
  File::SetFaultHook({});
  EXPECT_EQ(stats->statusText, c.status);
  // The line appears at about 1 s and lasts 4 s, so it is still there at 4.9 s and gone at 5.1 s.
  engine->RunSeconds(3.8f);
  EXPECT_EQ(stats->statusText, c.status) << "shown for 4 s of real time";
  engine->RunSeconds(0.2f);
  EXPECT_EQ(stats->statusText, "");
  GameDataScript::isGamePaused = false;
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MainSaveStatusTest,
                         ::testing::Values(StatusCase{"Saved", false, false, "[SYS] Game Saved"},
                                           StatusCase{"WriteFailed", false, true, "[SYS] Game Save Failed"},
                                           StatusCase{"WhilePaused", true, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainSaveGameTest, ASecondSaveWithinTheSecondCommitsTwiceAndTheFlagFallsWithTheFirst) {
  PlayerStatsManager::MainSaveGame(false);
  engine->RunSeconds(0.5f);
  PlayerStatsManager::MainSaveGame(false);
  engine->RunSeconds(0.6f);
  // The saves start at 0 and 0.5 s and commit at 1 and 1.5 s. At 1.1 s the flag is already down
  // although the second commit is still to come, so isSaving does not mean that no save is
  // pending.
  EXPECT_FALSE(GameDataScript::isSaving) << "the first routine clears it";
  EXPECT_EQ(gameSavedLines(), 1);
  engine->RunSeconds(0.5f);
  EXPECT_EQ(gameSavedLines(), 2);
}

}  // namespace
