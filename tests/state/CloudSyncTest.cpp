// The cloud side: sign-in, the decision by save time between the cloud and
// the local copy, the first cloud save, the push after each commit and its
// messages, deletion, achievements and leaderboards.
#include <gtest/gtest.h>

#include "platform/services/Files.h"
#include "state/DESEncryption.h"
#include "state/StateFixture.h"

namespace {

using game::GameDataScript;
using game::GameFileManager;
using testing_state::StateTest;

// Drives the save code against a fake cloud account and checks what ends up in the store, the
// local file, the account and the console lines. A test normally places a local save, a cloud copy
// or both, signs in through authenticate(), and then commits or deletes while frames run, because
// the services answer some frames later. The account's counters for opens, reads, commits and
// deletes show which steps were taken. Comparisons hinge on this local stamp, so cloud times are
// chosen by their distance from it.
constexpr const char* kLocalTime = "05/10/2026 12:00:00";

class CloudSyncTest : public StateTest {
 protected:
  // The base set-up has to come first. Tests with several cases also call this by hand after
  // TearDown, so it must build a complete fresh state each time.
  void SetUp() override {
    StateTest::SetUp();
    useCloud();
    makeConsoles();
  }
  std::string encrypted(const std::string& text) { return *game::DESEncryption().Encrypt(text, testing_state::kKeyWord); }
  // A local save stamped at kLocalTime, loaded into the store.
  void localSave() {
    // The store text is one key|value pair per line. The file is written before the load, which
    // fills the store and marks this run as having loaded a save.
    writeFile(files().GetMainSaveFile(), encrypted(std::string("Marker|local\nTimeSaved|") + kLocalTime));
    files().LoadGameFromFile();
  }
  // The time in the description is also written into the encrypted text, taken from just after the
  // equals sign, so the two agree apart from a leading space. A description without an equals sign
  // would be used whole, because npos + 1 wraps to 0.
  void cloudSave(const std::string& description, const std::string& marker = "cloud") {
    account.description = description;
    std::string text = encrypted("Marker|" + marker + "\nTimeSaved|" + description.substr(description.find('=') + 1));
    account.data = GameDataScript::GetByteArray(text);
  }
  // Runs sign-in, open and reconcile to the end.
  void authenticate() {
    bool finished = false;
    files().Authenticate([&] { finished = true; });
    // The callback arrives during a later frame, so frames are pumped, 20 at most. The ASSERT
    // below leaves only this helper: after a timeout the calling test is marked failed but
    // continues.
    for (int i = 0; i < 20 && !finished; ++i) engine->Frame();
    ASSERT_TRUE(finished);
    engine->RunFrames(10);  // reads and pushes started by the reconcile
  }
  // Gives the whole decrypted store text rather than the marker's value, which is why callers
  // search it for a key|value pair.
  std::string localMarker() {
    std::string text;
    game::DESEncryption().TryDecrypt(readFile(files().GetMainSaveFile()), testing_state::kKeyWord, text);
    return text;
  }
};

// The margin counts in both directions. Against 12:00:00, a cloud time of 12:00:04 loads the
// cloud, 12:00:03 to 11:59:57 counts as in sync, and 11:59:56 reports the local save as the newer.
// The choice is made from the description alone, so the data is read only when the cloud wins, and
// a newer local save is not pushed at sign-in.
TEST_F(CloudSyncTest, ACloudCopyMoreThanThreeSecondsNewerLoadsAndOtherwiseTheLocalSaveStays) {
  struct Case {
    const char* cloudTime;
    const char* titleLine;
    const char* marker;  // in the store afterwards
    int reads;
  } cases[] = {
      {"05/10/2026 12:00:04", "[SYS] Cloud data loaded", "cloud", 1},
      {"05/10/2026 12:00:03", "[SYS] Local-Cloud data sync", "local", 0},
      {"05/10/2026 11:59:58", "[SYS] Local-Cloud data sync", "local", 0},
      {"05/10/2026 11:59:57", "[SYS] Local-Cloud data sync", "local", 0},
      {"05/10/2026 11:59:56", "[SYS] Local data loaded", "local", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cloudTime);
    // The framework has already run SetUp once, so each case closes that state before opening its
    // own, and the framework's final TearDown closes the last one.
    TearDown();
    SetUp();
    localSave();
    cloudSave(std::string("Hollow Circuit = ") + c.cloudTime);
    authenticate();
    EXPECT_EQ(consoleLines("title"), (std::vector<std::string>{c.titleLine}));
    EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), c.marker);
    EXPECT_EQ(account.reads, c.reads);
    EXPECT_EQ(account.commits, 0);
    EXPECT_TRUE(files().hasSaveGame);
    EXPECT_TRUE(platform::Log::Contains(std::string(">>> Compare Time Stamps ") + c.cloudTime + " " + kLocalTime));
  }
}

TEST_F(CloudSyncTest, NewerCloudCopyReplacesTheStoreAndTheLocalFile) {
  localSave();
  // Kept as raw encrypted text, because the backup must be the very same bytes. The new main file
  // is checked by decrypting it instead.
  std::string oldFile = readFile(files().GetMainSaveFile());
  cloudSave("Hollow Circuit = 05/10/2026 12:00:04");
  authenticate();
  EXPECT_NE(localMarker().find("Marker|cloud"), std::string::npos);
  EXPECT_EQ(readFile(files().GetBackUpFile(1)), oldFile);  // the replaced save is kept as a backup
}

TEST_F(CloudSyncTest, AFailedCloudReadClaimsNothing) {
  localSave();
  cloudSave("Hollow Circuit = 05/10/2026 12:00:04");
  // The description still opens and shows a newer cloud save, so a read is attempted and counted
  // before it fails.
  account.readFails = true;
  authenticate();
  EXPECT_EQ(account.reads, 1);
  EXPECT_TRUE(consoleLines("title").empty());
  EXPECT_TRUE(platform::Log::Contains(">>> The cloud save could not be read"));
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "local");
  EXPECT_FALSE(files().cloudReconciled());  // the next push compares again
}

TEST_F(CloudSyncTest, NoLocalSaveAndAValidCloudSaveLoadsTheCloud) {
  // Far older than the other cloud times here: with no local save there is nothing to compare, so
  // age does not matter.
  cloudSave("Hollow Circuit = 01/02/2020 00:00:00");
  authenticate();
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "cloud");
  EXPECT_NE(localMarker().find("Marker|cloud"), std::string::npos);
}

TEST_F(CloudSyncTest, WithoutAValidDescriptionAFirstCloudSaveIsMade) {
  // Three ways to have no usable cloud save: no description, another title, and the right title
  // with a time that does not parse.
  for (const char* description : {"", "Some other game", "Hollow Circuit = yesterday"}) {
    SCOPED_TRACE(description);
    TearDown();
    SetUp();
    account.description = description;
    // The clock is set before sign-in because the commit happens during it and puts this time into
    // the description, month first: 2026, 6, 1 becomes 06/01/2026.
    setNow(2026, 6, 1, 9, 30, 0);
    authenticate();
    EXPECT_EQ(account.commits, 1);
    EXPECT_EQ(account.description, "Hollow Circuit = 06/01/2026 09:30:00");
    EXPECT_EQ(account.reads, 0);
    EXPECT_TRUE(exists(files().GetMainSaveFile()));
    EXPECT_TRUE(exists(files().GetBackUpFile(0)));
    // The cloud data is a fresh encryption of the same store text.
    std::string cloudText;
    ASSERT_TRUE(game::DESEncryption().TryDecrypt(GameDataScript::GetString(account.data), testing_state::kKeyWord,
                                                 cloudText));
    EXPECT_EQ(cloudText, localMarker());
    // Encrypting the same text twice gives different output, so equality is checked on the
    // decrypted text above.
    EXPECT_NE(GameDataScript::GetString(account.data), readFile(files().GetMainSaveFile()));
    EXPECT_EQ(consoleLines("pause"), (std::vector<std::string>{"[SYS] Game Saved", "[SYS] Cloud Synced"}));
  }
}

TEST_F(CloudSyncTest, SignInFailureAndOpenFailureChangeNothing) {
  // A failed sign-in stops before the save is opened.
  account.signInSucceeds = false;
  authenticate();
  EXPECT_FALSE(files().Authenticated());
  EXPECT_TRUE(platform::Log::Contains("Sign-in to the game services failed"));
  EXPECT_EQ(account.opens, 0);

  TearDown();
  SetUp();
  // An open that fails must not be taken for an empty account: the user stays signed in, but no
  // first save is made, locally or in the cloud.
  account.openFails = true;
  authenticate();
  EXPECT_TRUE(files().Authenticated());
  EXPECT_EQ(account.commits, 0);
  EXPECT_FALSE(exists(files().GetMainSaveFile()));
  EXPECT_FALSE(files().cloudReconciled());
}

TEST_F(CloudSyncTest, SignedInNameBecomesThePromptUser) {
  account.userName = "averyveryverylongname";
  authenticate();
  // The name is cut to its first 12 characters.
  EXPECT_EQ(GameDataScript::sudoUser, "averyveryver");
}

TEST_F(CloudSyncTest, PushMessagesFollowTheCommitsResult) {
  struct Case {
    const char* what;
    bool signIn;
    bool commitFails;
    bool offline;
    bool writeFails;
    std::vector<std::string> mini;
    std::vector<std::string> pause;
  } cases[] = {
      {"synced", true, false, false, false, {"Cloud Synced", ">>> "}, {"[SYS] Game Saved", "[SYS] Cloud Synced"}},
      {"cached", true, false, true, false, {"Cloud Save Cached", ">>> "},
       {"[SYS] Game Saved", "[SYS] Cloud Save Cached"}},
      {"failed", true, true, false, false, {"Cloud Sync Fail", ">>> "}, {"[SYS] Game Saved", "[SYS] Cloud Sync Fail"}},
      {"signed out", false, false, false, false, {"Game Saved,", " Cloud Save Fail, Not Logged in.", ">>> "},
       {"[SYS] Game Saved"}},
      {"signed out, local write failed", false, false, false, true,
       {"Game Save Failed,", " Cloud Save Fail, Not Logged in.", ">>> "}, {"[SYS] Game Save Failed"}},
      {"local write failed, cloud synced", true, false, false, true,
       {"Game Save Failed", ">>> ", "Cloud Synced", ">>> "}, {"[SYS] Game Save Failed", "[SYS] Cloud Synced"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // A valid but old description makes the local save win at boot, so no cloud load or first save
    // disturbs the rows.
    account.description = "Hollow Circuit = 01/01/2020 00:00:00";
    account.signInSucceeds = c.signIn;
    localSave();
    authenticate();
    // Faults are switched on only after boot has finished, so they affect just the commit below.
    account.commitFails = c.commitFails;
    platform::Application::setInternetReachability(c.offline ? platform::NetworkReachability::NotReachable
                                                             : platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Clearing the log also empties what consoleLines returns, leaving out the boot messages.
    platform::Log::Clear();
    std::string target = files().GetMainSaveFile();
    // Only writes to the main save file fail. The push still goes ahead, as the last row shows
    // with a failed local save followed by a synced cloud.
    if (c.writeFails)
      platform::File::SetFaultHook([target](platform::File::WriteStep, const std::string& path) { return path == target; });
    GameDataScript::SavePlayerDataCommit();
    platform::File::SetFaultHook({});
    // Nothing is claimed before the services answer.
    EXPECT_EQ(consoleLines("pause"), (std::vector<std::string>{c.pause.front()}));
    engine->RunFrames(10);
    // Reachability belongs to the whole process and would carry over into the next row.
    platform::Application::setInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(consoleLines("mini"), c.mini);
    EXPECT_EQ(consoleLines("pause"), c.pause);
  }
}

TEST_F(CloudSyncTest, CommitStampsTimeAndPlayTime) {
  localSave();
  authenticate();
  setNow(2026, 7, 4, 8, 0, 0);
  // Play time counts from this call, so the clock is set first. The local save holds no earlier
  // total, which makes the result just the ten minutes up to the commit.
  GameDataScript::InitialilzeGameSession();
  setNow(2026, 7, 4, 8, 10, 0);
  GameDataScript::SavePlayerDataCommit();
  engine->RunFrames(10);
  EXPECT_EQ(GameDataScript::playerData.GetString("TimeSaved"), "07/04/2026 08:10:00");
  EXPECT_EQ(GameDataScript::playerData.GetString("TotalPlaytime"), "00:10:00");
  EXPECT_EQ(account.description, "Hollow Circuit = 07/04/2026 08:10:00");
  EXPECT_EQ(account.playedTime, platform::base::TimeSpan::FromHms(0, 10, 0));
  EXPECT_TRUE(platform::Log::Contains("Cloud OnSavedGameWritten!"));
}

// After a failed boot open the push commits, as every push does, when this
// run loaded a save; a store that was never loaded (a reinstall whose boot
// open failed) loads the cloud copy instead of overwriting a game it never saw.
TEST_F(CloudSyncTest, APushAfterAFailedOpenCommitsUnlessTheStoreWasNeverLoaded) {
  localSave();
  account.openFails = true;
  authenticate();
  // The cloud copy changes after the failed open, so this run has not seen it. The push still
  // overwrites it without a read, since a local save was loaded.
  cloudSave("Hollow Circuit = 05/10/2026 13:00:00", "other device");
  account.openFails = false;
  setNow(2026, 5, 10, 14, 0, 0);
  GameDataScript::playerData.SaveString("Marker", "played on");
  GameDataScript::SavePlayerDataCommit();
  engine->RunFrames(10);
  EXPECT_EQ(account.commits, 1);
  EXPECT_EQ(account.reads, 0);
  EXPECT_EQ(account.description, "Hollow Circuit = 05/10/2026 14:00:00");
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "played on");
  EXPECT_NE(localMarker().find("Marker|played on"), std::string::npos);
  EXPECT_TRUE(files().cloudReconciled());

  TearDown();
  SetUp();
  account.openFails = true;
  authenticate();
  cloudSave("Hollow Circuit = 05/10/2026 13:00:00", "whole game");
  account.openFails = false;
  // The same times as in the first half, with the store again an hour newer than the cloud. The
  // cloud wins this time because no save was ever loaded, not because of its age.
  setNow(2026, 5, 10, 14, 0, 0);
  GameDataScript::playerData.SaveString("Marker", "new game");
  GameDataScript::SavePlayerDataCommit();
  engine->RunFrames(10);
  EXPECT_EQ(account.commits, 0);
  EXPECT_EQ(account.description, "Hollow Circuit = 05/10/2026 13:00:00");
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "whole game");
  EXPECT_NE(readFile(files().GetBackUpFile(1)), "");  // this run's own save is kept as a backup
  EXPECT_EQ(consoleLines("mini"), (std::vector<std::string>{"Cloud data loaded", ">>> "}));
}

TEST_F(CloudSyncTest, CloudDataThatDoesNotDecryptIsAFailedLoadAndIsNeverOverwritten) {
  // Properly encrypted but under another pass phrase, so it fails later than plain garbage would.
  std::string otherPassPhrase = *game::DESEncryption().Encrypt("Marker|cloud", "Zz1zVk6kSw9vEl4lDg8u");
  for (const std::string& data : {std::string("garbage"), otherPassPhrase}) {
    SCOPED_TRACE(data);
    TearDown();
    SetUp();
    localSave();
    std::string localFile = readFile(files().GetMainSaveFile());
    // Ten seconds newer is beyond the margin, so the data is really read.
    account.description = "Hollow Circuit = 05/10/2026 12:00:10";
    account.data = GameDataScript::GetByteArray(data);
    authenticate();
    EXPECT_EQ(account.reads, 1);
    EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "local");
    EXPECT_EQ(readFile(files().GetMainSaveFile()), localFile);
    EXPECT_FALSE(exists(files().GetBackUpFile(0)));  // nothing written, nothing rotated
    EXPECT_FALSE(files().cloudReconciled());
    EXPECT_EQ(consoleLines("title"), (std::vector<std::string>{"[SYS] Corrupt Cloud Save, Kept..."}));
    EXPECT_FALSE(platform::Log::Contains("Cloud data loaded"));
    // Later commits save locally but leave the cloud copy alone.
    platform::Log::Clear();
    // The store was loaded from the local save, yet this push must not commit: unreadable cloud
    // data blocks overwriting, unlike a failed open.
    GameDataScript::SavePlayerDataCommit();
    engine->RunFrames(10);
    EXPECT_EQ(account.commits, 0);
    EXPECT_EQ(GameDataScript::GetString(account.data), data);
    EXPECT_EQ(consoleLines("pause"), (std::vector<std::string>{"[SYS] Game Saved", "[SYS] Cloud Sync Fail, Cloud Save Kept"}));
  }
}

TEST_F(CloudSyncTest, DeletingTheCloudSaveReportsSuccessOrFailureAndTheEditorNeverDeletes) {
  cloudSave("Hollow Circuit = 01/01/2020 00:00:00");
  authenticate();
  platform::Log::Clear();
  GameDataScript::DeleteCloudData();
  engine->RunFrames(5);
  EXPECT_EQ(account.deletes, 1);
  EXPECT_TRUE(platform::Log::Contains("Cloud DeleteSavedGame!"));
  EXPECT_EQ(consoleLines("mini"), (std::vector<std::string>{"Cloud Save Deleted!", ">>> "}));
  // Deletion opens the save first, so a failing open makes it fail, and that attempt still counts
  // in the total below.
  account.openFails = true;
  platform::Log::Clear();
  GameDataScript::DeleteCloudData();
  engine->RunFrames(5);
  EXPECT_EQ(consoleLines("mini"), (std::vector<std::string>{"Cloud Save Delete Fail!", ">>> "}));
  platform::Application::setIsEditor(true);
  GameDataScript::DeleteCloudData();
  platform::Application::setIsEditor(false);
  EXPECT_EQ(account.opens, 3);  // two deletes and the boot open; none in the editor
}

TEST_F(CloudSyncTest, AchievementsAndScoresReachTheAccountOnlyWhenSignedInWithScoresInHundredths) {
  files().UnlockAchievement("ach1");
  files().PostToLeaderboard("board", 5);
  EXPECT_TRUE(platform::Log::Contains("Not reporting score, auth = False scoreTime5 <= 0"));
  // 1.239 times 100 is 123.9, and the fraction is dropped to give 123.
  files().PostToLeaderboardHighJump("jump", 1.239f);
  EXPECT_TRUE(platform::Log::Contains("Not reporting scoreLong, auth = False scoreLong123 <= 0"));
  files().ShowAllLeaderboardUI();
  EXPECT_TRUE(account.calls.empty());
  authenticate();
  account.calls.clear();
  // The repeated unlock is reported once. The two increments are summed and sent as a single 5,
  // and the second flush has nothing left to send.
  files().UnlockAchievement("ach1");
  files().UnlockAchievement("ach1");
  files().IncrementAchievement("ach2", 2);
  files().IncrementAchievement("ach2", 3);
  files().FlushAchievements();
  files().FlushAchievements();
  files().PostToLeaderboardHighJump("jump", 1.239f);
  files().PostToLeaderboard("board", 5);
  // The overload taking a double scales by 1000, so 1.5 becomes 1500, while the integer 5 above
  // goes out unchanged.
  files().PostToLeaderboard(std::string("chapter"), 1.5);
  // "x 100, fraction dropped" on the decimal value, not on its binary neighbour.
  files().PostToLeaderboardHighJump("jump", 0.29f);
  // As a float, 1.15 is slightly below its decimal value, so plain multiplication and truncation
  // would give 114 instead of 115. In the same way 0.29 would give 28. Negative values drop the
  // fraction towards zero, hence -29.
  files().PostToLeaderboardHighJump("jump", 1.15f);
  files().PostToLeaderboardHighJump("jump", -0.29f);
  files().PostToLeaderboard(std::string("chapter"), 1.001);
  files().ShowAllLeaderboardUI();
  files().ShowLeaderboardUI();
  files().ShowAchievementsUI();
  EXPECT_EQ(account.calls, (std::vector<std::string>{"progress ach1", "increment ach2 5", "score 123 jump", "score 5 board",
                                                     "score 1500 ", "score 29 jump", "score 115 jump",
                                                     "score -29 jump", "score 1001 ", "show all leaderboards", "show leaderboard",
                                                     "show achievements"}));
}

}  // namespace
