// The boot scene and the game scene's bootstrap with the scripted cloud: the
// boot console's lines and the timers that load the game scene in each case.
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/data/SceneData.h"
#include "state/DESEncryption.h"
#include "state/SaveDataInit.h"
#include "state/StateFixture.h"

namespace {

using game::GameDataScript;
using testing_state::StateTest;

// The component's console reference is written as object name, a hash and component type, so
// "BootConsole#TextLabel" ties SaveDataInit to the label declared just above it.
constexpr const char* kBootJson = R"({"objects": [
  {"name": "BootConsole", "components": [{"type": "TextLabel"}]},
  {"name": "SaveDataInit", "components": [{"type": "SaveDataInit", "consoleText": "BootConsole#TextLabel"}]}
]})";
constexpr const char* kGameJson = R"({"objects": [
  {"name": "0A_CloudSystem", "components": [{"type": "A_CloudSystem"}]},
  {"name": "Title", "components": [{"type": "TextLabel"}, {"type": "PlayGameTerminal", "consoleText": "Title#TextLabel"}]}
]})";

// The boot console's texts as echoed, one per line of text.
using Lines = std::vector<std::string>;
const std::string kLoading = ">>> Loading Saved Game...\t\t[0]";
const std::string kFirstBoot = ">>> Initializing First Boot...\t[0]";
// This entry carries no mark because the sign-in answer is echoed later as an entry of its own,
// "[0]" or "[X]". An expected list therefore has them as two neighbours, though the label shows
// them on one line.
const std::string kConnecting = ">>> Connecting to Cloud...\t\t";
const std::string kCreating = ">>> Creating Cloud Save...\t\t[0]";
const std::string kNotCreated = ">>> Creating Cloud Save...\t\t[X]";
const std::string kStarting = ">>> Starting Game...";

class BootFlowTest : public StateTest {
 protected:
  // Scene 0 is the boot scene, and the builder answers any other index with the game scene,
  // building both from the texts above. The clock is pinned to noon on 10 May 2026; the expected
  // cloud description and the name of the set-aside save both depend on it.
  void SetUp() override {
    StateTest::SetUp();
    engine->scenes().setBuildList({"scenes/boot.json", "scenes/game.json"});
    engine->scenes().setBuilder([](int index) {
      platform::LoadResult r = platform::LoadSceneText(index == 0 ? kBootJson : kGameJson, "scene");
      EXPECT_TRUE(r.ok) << r.error;
      return r.ok;
    });
    setNow(2026, 5, 10, 12, 0, 0);
  }
  std::string encrypted(const std::string& text) { return *game::DESEncryption().Encrypt(text, testing_state::kKeyWord); }
  // A store is one key|value pair per line. Marker tells which copy ended up in playerData, and
  // TimeSaved is what sets a local copy against a cloud one; the default lies an hour before the
  // pinned clock.
  void localSave(const std::string& marker = "local", const std::string& time = "05/10/2026 11:00:00") {
    writeFile(files().GetMainSaveFile(), encrypted("Marker|" + marker + "\nTimeSaved|" + time));
  }
  // The same time goes into the description and into the encrypted store, so the two never
  // disagree about the age of the cloud copy.
  void cloudSave(const std::string& time) {
    account.description = "Hollow Circuit = " + time;
    account.data = GameDataScript::GetByteArray(encrypted("Marker|cloud\nTimeSaved|" + time));
  }
  void startBoot() { ASSERT_TRUE(engine->scenes().LoadNow(0)); }
  // Runs until the game scene is active or the time is up; the seconds it took.
  float runUntilGameScene(float limit) {
    // Adds up engine time frame by frame, not wall time. If the game scene never comes, the result
    // is at least the limit, so a caller's upper bound must lie below its limit for a hang to
    // show.
    float t = 0;
    while (t < limit && platform::SceneManager::GetActiveSceneIndex() != 1) {
      engine->Frame();
      t += engine->frameTime();
    }
    return t;
  }
  Lines boot() const { return consoleLines("boot"); }
  // Each matching line adds one. Callers run on past the scene change and expect 1, which shows
  // that no leftover timer started the game again.
  int startingCount() {
    int n = 0;
    for (const std::string& l : boot()) n += l == kStarting;
    return n;
  }
};

// The cloud copy is two seconds newer than the local one, yet the pair counts as in sync: the
// local store stays and nothing is committed.
TEST_F(BootFlowTest, AReturningPlayerWhoseCopiesAgreeStartsASecondAfterSignInWithTheLocalSave) {
  localSave("local", "05/10/2026 11:00:00");
  cloudSave("05/10/2026 11:00:02");
  useCloud();
  startBoot();
  // Half a second is enough for the sign-in to finish but ends before the one-second timer, so the
  // boot scene's label can still be read.
  engine->RunSeconds(0.5f);
  EXPECT_EQ(game::SaveDataInit::Instance()->consoleText->text,
            "\n>>> Loading Saved Game...\t\t[0]\n>>> Connecting to Cloud...\t\t[0]\n>>> Local-Cloud data sync");
  float t = 0.5f + runUntilGameScene(5);
  EXPECT_EQ(boot(), (Lines{kLoading, kConnecting, "[0]", ">>> Local-Cloud data sync", kStarting}));
  EXPECT_GT(t, 1.0f);  // 1 s after the sign-in task ended, which took a few frames
  EXPECT_LT(t, 1.3f);
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "local");
  EXPECT_EQ(account.commits, 0);
}

// Here the cloud copy is 30 minutes newer, so it replaces the local store. The start follows the
// install directly, hence a bound of 0.5 s, which the one-second timer could not meet.
TEST_F(BootFlowTest, ReturningPlayerWithANewerCloudCopyStartsWhenItIsInstalled) {
  localSave("local", "05/10/2026 11:00:00");
  cloudSave("05/10/2026 11:30:00");
  useCloud();
  startBoot();
  float t = runUntilGameScene(5);
  EXPECT_EQ(boot(), (Lines{kLoading, kConnecting, "[0]", ">>> Cloud data loaded", kStarting}));
  EXPECT_LT(t, 0.5f);
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "cloud");
  // Runs beyond the moment the one-second timer would have fired, to catch a second start.
  engine->RunSeconds(2);
  EXPECT_EQ(startingCount(), 1);
}

TEST_F(BootFlowTest, FirstBootSignedInWithoutCloudSaveCreatesItAndStarts) {
  useCloud();
  startBoot();
  float t = runUntilGameScene(5);
  // "[0]" is the sign-in's answer and "[X]" reports that no cloud save was found; only then is one
  // created.
  EXPECT_EQ(boot(), (Lines{kFirstBoot, kConnecting, "[0]", "[X]", kCreating, kStarting}));
  EXPECT_LT(t, 0.5f);
  EXPECT_TRUE(exists(files().GetMainSaveFile()));
  EXPECT_TRUE(exists(files().GetBackUpFile(0)));
  engine->RunSeconds(10);  // the 9 s fallback was stopped
  EXPECT_EQ(startingCount(), 1);
  EXPECT_EQ(account.commits, 1);
  EXPECT_EQ(account.description, "Hollow Circuit = 05/10/2026 12:00:00");
}

// The creating line shows the commit's answer, not a mark written before it.
TEST_F(BootFlowTest, AFirstCloudSaveThatFailsIsMarkedSo) {
  // The commit is still attempted and counted, but fails. That must neither slow the start nor
  // cost the player the new local save.
  account.commitFails = true;
  useCloud();
  startBoot();
  float t = runUntilGameScene(5);
  EXPECT_EQ(boot(), (Lines{kFirstBoot, kConnecting, "[0]", "[X]", kNotCreated, kStarting}));
  EXPECT_LT(t, 0.5f);
  EXPECT_EQ(account.commits, 1);
  EXPECT_TRUE(exists(files().GetMainSaveFile()));
}

// The cloud save is months older than the clock, but with no local copy to compare it with, it is
// still taken and written to the main save file.
TEST_F(BootFlowTest, FirstBootWithAValidCloudSaveLoadsIt) {
  cloudSave("01/02/2026 10:00:00");
  useCloud();
  startBoot();
  float t = runUntilGameScene(5);
  EXPECT_EQ(boot(), (Lines{kFirstBoot, kConnecting, "[0]", ">>> Cloud data loaded", kStarting}));
  EXPECT_LT(t, 0.5f);
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "cloud");
  EXPECT_TRUE(exists(files().GetMainSaveFile()));
}

TEST_F(BootFlowTest, FailedSignInOrOpenOnlyDelaysTheScene) {
  struct Case {
    const char* what;
    bool local, signIn, openFails;
    Lines lines;
    // With a local save the scene follows after about 1 s, on a first boot after about 9 s. The
    // lower bound of 8.99 leaves room for rounding in the summed frame times.
    float earliest, latest;
  } cases[] = {
      {"sign-in fails, local save", true, false, false, {kLoading, kConnecting, "[X]", kStarting}, 1.0f, 1.3f},
      {"sign-in fails, first boot", false, false, false, {kFirstBoot, kConnecting, "[X]", kStarting}, 8.99f, 9.1f},
      {"open fails, local save", true, true, true, {kLoading, kConnecting, "[0]", "[X]", kNotCreated, kStarting},
       1.0f, 1.3f},
      {"open fails, first boot", false, true, true, {kFirstBoot, kConnecting, "[0]", "[X]", kNotCreated, kStarting},
       8.99f, 9.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh engine, account and data folder. Tearing down first undoes the SetUp
    // that gtest, or the previous case, has already run, and gtest's own final TearDown matches
    // the last SetUp.
    TearDown();
    SetUp();
    if (c.local) localSave();
    account.signInSucceeds = c.signIn;
    account.openFails = c.openFails;
    useCloud();
    startBoot();
    float t = runUntilGameScene(12);
    EXPECT_EQ(boot(), c.lines);
    EXPECT_GE(t, c.earliest);
    EXPECT_LE(t, c.latest);
    // A failed open prints the creating line with "[X]" as well, but it never gets as far as a
    // commit.
    EXPECT_EQ(account.commits, 0);
  }
}

// Services that never answer must not hold the boot forever.
TEST_F(BootFlowTest, ASignInThatNeverAnswersIsBoundedWithALocalSave) {
  localSave();
  // The sign-in neither succeeds nor fails, so the one-second wait that follows its end never
  // begins, and the 9 s fallback starts the game even though a local save exists.
  account.signInAnswers = false;
  useCloud();
  startBoot();
  float t = runUntilGameScene(20);
  EXPECT_EQ(platform::SceneManager::GetActiveSceneIndex(), 1);
  EXPECT_GE(t, 8.99f);
  EXPECT_LE(t, 9.1f);
  EXPECT_EQ(boot(), (Lines{kLoading, kConnecting, kStarting}));
  // The request is still pending when the game scene opens; the boot stops waiting without needing
  // it to end.
  EXPECT_TRUE(files().Authenticating());
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "local");
}

TEST_F(BootFlowTest, ADamagedSaveIsKeptAsideAndTheFirstGoodBackupLoads) {
  // Plain text does not decrypt, so the main save and backup 0 are both unreadable and backup 1 is
  // the first that loads. The failed sign-in below keeps a cloud copy out of the result.
  writeFile(files().GetMainSaveFile(), "damaged");
  writeFile(files().GetBackUpFile(0), "damaged");
  writeFile(files().GetBackUpFile(1), encrypted("Marker|backup1\nTimeSaved|05/10/2026 11:00:00"));
  account.signInSucceeds = false;
  useCloud();
  startBoot();
  runUntilGameScene(5);
  // The damaged save is kept aside before the backup replaces it.
  EXPECT_EQ(boot(), (Lines{">>> Corrupt Local Save File...", ">>> Unreadable Save Kept: qzvt_00.sav.corrupt-20260510-120000",
                           ">>> Backup Loaded...", kConnecting, "[X]", kStarting}));
  EXPECT_EQ(readFile(files().GetMainSaveFile() + ".corrupt-20260510-120000"), "damaged");
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "backup1");
}

TEST_F(BootFlowTest, TheGameSceneStartsTheClockAndSignsInAgain) {
  localSave();
  account.signInSucceeds = false;
  useCloud();
  startBoot();
  runUntilGameScene(5);
  engine->RunFrames(10);
  // One warning comes from each failed sign-in, boot scene and game scene, which makes two.
  EXPECT_TRUE(GameDataScript::gameSessionStartTime.has_value());
  // A second sign-in attempt from the game scene; its boot lines are dropped.
  EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning), 2);
  EXPECT_EQ(startingCount(), 1);
}

TEST_F(BootFlowTest, StartingTheGameSceneDirectlyLoadsTheSave) {
  localSave("direct");
  // No frame is run after this call, so the store must already be loaded when LoadNow returns.
  ASSERT_TRUE(engine->scenes().LoadNow(1));
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "direct");
}

// Reads the store when it wakes, as the game's savers do.
class StoreReader : public platform::Component {
  HC_COMPONENT(StoreReader, platform::Component)
 public:
  // The fallback "nothing" would show that the reader woke before the store was filled.
  void Awake() override { seen = GameDataScript::playerData.GetString("Marker", "nothing"); }
  std::string seen;
};
// Registration lets the scene text below name the type as "StoreReader".
HC_REGISTER_COMPONENT(StoreReader)

// The bootstrap's load comes first by its execution order, wherever the scene file puts it.
TEST_F(BootFlowTest, TheBootstrapLoadsBeforeAnyComponentReadsTheStore) {
  localSave("loaded first");
  // Replaces the fixture's builder. Both readers, one of them a child, stand ahead of the
  // bootstrap, so waking in file order would leave them with "nothing".
  engine->scenes().setBuilder([](int) {
    platform::LoadResult r = platform::LoadSceneText(R"({"objects": [
      {"name": "Reader", "components": [{"type": "StoreReader"}],
       "children": [{"name": "ChildReader", "components": [{"type": "StoreReader"}]}]},
      {"name": "0A_CloudSystem", "components": [{"type": "A_CloudSystem"}]}
    ]})", "scene");
    EXPECT_TRUE(r.ok) << r.error;
    return r.ok;
  });
  ASSERT_TRUE(engine->scenes().LoadNow(1));
  for (const char* name : {"Reader", "Reader/ChildReader"}) {
    platform::GameObject* reader = platform::GameObject::Find(name);
    ASSERT_NE(reader, nullptr) << name;
    EXPECT_EQ(reader->GetComponent<StoreReader>()->seen, "loaded first") << name;
  }
}

TEST_F(BootFlowTest, RestartsReloadTheStoreFromTheFile) {
  localSave("saved");
  useCloud();
  startBoot();
  runUntilGameScene(5);
  // This changes the store in memory only; the file still holds "saved", which is how the reload
  // can be recognised.
  GameDataScript::playerData.SaveString("Marker", "unsaved change");
  GameDataScript::ReloadLastSavePoint();
  EXPECT_TRUE(GameDataScript::isReloading);
  engine->RunSeconds(0.25f);
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "unsaved change");  // not yet: 0.3 s later
  engine->RunSeconds(0.1f);
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "saved");

  GameDataScript::playerData.SaveString("Marker", "again");
  // The main save and all three backups go, so that no file is left to refill the store.
  std::filesystem::remove(files().GetMainSaveFile());
  for (int i = 0; i < 3; ++i) std::filesystem::remove(files().GetBackUpFile(i));
  // Set by hand here; ResetToNewGame has to clear it again, as the last check shows.
  GameDataScript::isDeletingAllData = true;
  GameDataScript::DeletePlayerCache();
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker", "none"), "none");  // a store is always there
  GameDataScript::ResetToNewGame();
  engine->Frame();
  EXPECT_EQ(GameDataScript::playerData.GetLength(), 0);
  EXPECT_FALSE(GameDataScript::isDeletingAllData);
}

}  // namespace
