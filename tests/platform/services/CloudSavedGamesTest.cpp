// Cloud stand-in saved games: the round trip through the account folder, every
// way a request is refused, bad or truncated data, and conflict settling.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include "CloudTestUtil.h"
#include "platform/services/CloudStore.h"

namespace platform {
namespace {

using testing::CloudTest;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string dataFileOf(const std::string& dir) {
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("data-", 0) == 0) return e.path().string();
  return "";
}

TEST_F(CloudTest, SavedGameRoundTripsThroughTheAccountFolder) {
  ASSERT_TRUE(signIn().value);
  auto fresh = open("qzvt_00.sav");
  ASSERT_EQ(fresh.status, CloudStatus::Success);
  EXPECT_TRUE(fresh.game.isOpen);
  EXPECT_EQ(fresh.game.description, "");
  EXPECT_EQ(fresh.game.playedTime.count(), 0);
  // A game that was never committed reads as empty data with success, so callers need no special
  // case for a new slot.
  EXPECT_EQ(read(fresh.game), std::make_pair(CloudStatus::Success, std::string()));

  // The length is given explicitly because the data holds a zero byte, where a plain C string
  // would end. The zero and the byte after it show that the data is treated as binary.
  const std::string bytes("c2F2ZQ==\0\xff", 10);
  const auto before = std::chrono::system_clock::now();
  auto done = commit(fresh.game, bytes, "Hollow Circuit = 05/06/2024 10:11:12", 3723.5);
  ASSERT_EQ(done.status, CloudStatus::Success);
  EXPECT_EQ(done.game.description, "Hollow Circuit = 05/06/2024 10:11:12");
  EXPECT_EQ(done.game.playedTime.count(), 3723.5);
  // A second of slack on both sides allows for rounding in the stored time.
  EXPECT_GE(done.game.modifiedTime, before - 1s);
  EXPECT_LE(done.game.modifiedTime, std::chrono::system_clock::now() + 1s);

  // The new session has to rebuild everything from the account folder. Played time must match
  // exactly, while the modified time may differ by a millisecond.
  newSession();
  ASSERT_TRUE(signIn().value);
  auto reopened = open("qzvt_00.sav");
  EXPECT_EQ(reopened.game.description, done.game.description);
  EXPECT_EQ(reopened.game.playedTime, done.game.playedTime);
  EXPECT_NEAR(std::chrono::duration<double>(reopened.game.modifiedTime - done.game.modifiedTime).count(), 0, 1e-3);
  EXPECT_EQ(read(reopened.game), std::make_pair(CloudStatus::Success, bytes));
}

TEST_F(CloudTest, CommitKeepsFieldsTheUpdateLeavesOut) {
  ASSERT_TRUE(signIn().value);
  auto game = store("qzvt_00.sav", "one", "Hollow Circuit = first", 10);
  // An empty optional means "leave as it is", so only the data changes.
  auto done = commit(game, "two", std::nullopt, std::nullopt);
  ASSERT_EQ(done.status, CloudStatus::Success);
  EXPECT_EQ(done.game.description, "Hollow Circuit = first");
  EXPECT_EQ(done.game.playedTime.count(), 10);
  EXPECT_EQ(read(done.game).second, "two");
  int dataFiles = 0;
  // A commit writes its data to a new file, so the old one has to be removed or the folder would
  // grow with each save.
  for (auto& e : fs::directory_iterator(recordDir("qzvt_00.sav")))
    dataFiles += e.path().filename().string().rfind("data-", 0) == 0;
  EXPECT_EQ(dataFiles, 1) << "the replaced data file is removed";
}

TEST_F(CloudTest, DeleteRemovesTheSavedGame) {
  ASSERT_TRUE(signIn().value);
  auto game = store("qzvt_00.sav", "data", "Hollow Circuit = x", 1);
  EXPECT_EQ(remove(game), CloudStatus::Success);
  EXPECT_FALSE(fs::exists(recordDir("qzvt_00.sav")));
  // Opening after a delete starts a new, empty game. It has no record on disk yet, and deleting it
  // succeeds all the same.
  auto again = open("qzvt_00.sav");
  EXPECT_EQ(again.status, CloudStatus::Success);
  EXPECT_EQ(again.game.description, "");
  EXPECT_EQ(remove(again.game), CloudStatus::Success) << "deleting what is not there succeeds";
}

TEST_F(CloudTest, EveryRequestIsRefusedInEveryFailureMode) {
  ASSERT_TRUE(signIn().value);
  // This handle is used for every request below, including those made after a new session has
  // begun.
  const SavedGame game = store("qzvt_00.sav", "kept", "Hollow Circuit = kept", 5);
  const std::pair<const char*, std::function<CloudStatus()>> requests[] = {
      {"open", [&] { return open(game.name).status; }},
      {"read", [&] { return read(game).first; }},
      {"commit", [&] { return commit(game, "changed", "Hollow Circuit = changed", 99).status; }},
      {"delete", [&] { return remove(game); }},
  };
  // Each mode pairs a way to break the service with the status it must give. The fail list holds a
  // second operation and a space after the comma, so names have to be matched one by one and
  // trimmed.
  const struct {
    const char* mode;
    std::function<void(const std::string& op)> arrange;
    CloudStatus expected;
  } modes[] = {
      {"offline", [&](const std::string&) { guard.set("cloud.offline", "true"); }, CloudStatus::Offline},
      {"fail listed", [&](const std::string& op) { guard.set("cloud.fail", "score, " + op); }, CloudStatus::Failed},
      {"no account folder", [&](const std::string&) { guard.set("cloudDir", ""); }, CloudStatus::Failed},
      {"signed out", [&](const std::string&) { newSession(); }, CloudStatus::NotSignedIn},
  };
  for (const auto& mode : modes) {
    for (const auto& [op, request] : requests) {
      SCOPED_TRACE(std::string(mode.mode) + " / " + op);
      mode.arrange(op);
      EXPECT_EQ(request(), mode.expected);
      // The service is put back in order before the check below, which needs a working open and
      // read to show that the refused request changed nothing.
      guard.set("cloud.offline", "false");
      guard.set("cloud.fail", "");
      guard.set("cloudDir", cloud.path());
      // Only the signed-out mode gets here without a player; the next request needs one again.
      if (!services().IsSignedIn()) {
        ASSERT_TRUE(signIn().value);
      }
      auto reopened = open("qzvt_00.sav");
      EXPECT_EQ(reopened.game.description, "Hollow Circuit = kept");
      EXPECT_EQ(read(reopened.game).second, "kept");
    }
  }
}

TEST_F(CloudTest, FailListOfOtherOperationsChangesNothing) {
  ASSERT_TRUE(signIn().value);
  // None of these names is an operation used below. The blank entry is skipped, and the unknown
  // one is reported in the log without making anything fail.
  guard.set("cloud.fail", "unlock,increment,score, , nonsense");
  auto game = store("qzvt_00.sav", "kept", "Hollow Circuit = kept", 5);
  EXPECT_EQ(read(game).first, CloudStatus::Success);
  EXPECT_EQ(remove(game), CloudStatus::Success);
  EXPECT_TRUE(Log::Contains("unknown operation 'nonsense'"));
}

TEST_F(CloudTest, AFailedAccountWriteKeepsThePreviousCommit) {
  ASSERT_TRUE(signIn().value);
  const auto game = store("qzvt_00.sav", "first", "Hollow Circuit = first", 1);
  // The two passes stop the commit at different points, once at the rename of the data file and
  // once at the rename of the metadata. The earlier save must survive both.
  for (const char* failing : {"data-", "meta.json"}) {
    SCOPED_TRACE(failing);
    File::SetFaultHook([&](File::WriteStep step, const std::string& target) {
      // Returning true makes the step fail. Only the rename of the chosen file is hit; the other
      // writes go through.
      return step == File::WriteStep::Rename && target.find(failing) != std::string::npos;
    });
    EXPECT_EQ(commit(game, "second", "Hollow Circuit = second", 2).status, CloudStatus::Failed);
    // The hook is removed before the reopen, so the check runs against a working disk.
    File::SetFaultHook({});
    auto reopened = open("qzvt_00.sav");
    EXPECT_EQ(reopened.game.description, "Hollow Circuit = first");
    EXPECT_EQ(read(reopened.game), std::make_pair(CloudStatus::Success, std::string("first")));
  }
  // Starts as true so that only a callback reporting failure can turn it false.
  bool unlocked = true;
  File::SetFaultHook([](File::WriteStep, const std::string&) { return true; });
  services().UnlockAchievement("a", [&](bool ok) { unlocked = ok; });
  engine().RunFrames(2);
  File::SetFaultHook({});
  EXPECT_FALSE(unlocked);
}

TEST_F(CloudTest, BadRequestsAreRefusedAsBadInput) {
  ASSERT_TRUE(signIn().value);
  // An empty name, a leading dot, either kind of slash, a space and bytes outside ASCII are all
  // refused, which keeps a name from reaching outside the account folder.
  for (const char* name : {"", "../escape", ".hidden", "a/b", "a\\b", "spa ce", "caf\xC3\xA9"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(open(name).status, CloudStatus::BadInput);
  }
  // The longest accepted name is 100 characters.
  EXPECT_EQ(open(std::string(101, 'a')).status, CloudStatus::BadInput);
  EXPECT_EQ(open(std::string(100, 'a')).status, CloudStatus::Success);

  // The name is valid, but no open has produced this game, so the requests refuse it.
  SavedGame unopened;
  unopened.name = "qzvt_00.sav";
  EXPECT_EQ(read(unopened).first, CloudStatus::BadInput);
  EXPECT_EQ(commit(unopened, "x", "d", 1).status, CloudStatus::BadInput);
  EXPECT_EQ(remove(unopened), CloudStatus::BadInput);

  auto game = open("qzvt_00.sav").game;
  // Played time must be finite and not negative. NaN needs its own check, since it compares false
  // with everything.
  for (double t : {-1.0, std::nan(""), double(INFINITY)}) EXPECT_EQ(commit(game, "x", "d", t).status, CloudStatus::BadInput);
  // The open above succeeded, yet there is no folder: a record first appears on disk with a
  // successful commit.
  EXPECT_FALSE(fs::exists(recordDir("qzvt_00.sav")));
  EXPECT_FALSE(fs::exists(cloud.path() + "/escape"));
}

TEST_F(CloudTest, BadOrTruncatedAccountDataFailsTheReadAndIsSetAsideByTheNextOpen) {
  ASSERT_TRUE(signIn().value);
  const std::string meta = recordDir("qzvt_00.sav") + "/meta.json";
  // Each case damages a stored record in one way and gives the status the read must return, and
  // whether the next open moves the record to the damaged folder.
  const struct {
    const char* damage;
    std::function<void(const std::string& dir)> apply;
    CloudStatus read;
    bool setAside;
  } cases[] = {
      {"data truncated", [](const std::string& d) { fs::resize_file(dataFileOf(d), 3); }, CloudStatus::CorruptData,
       true},
      {"data altered",
       [](const std::string& d) { ASSERT_TRUE(File::WriteAllText(dataFileOf(d), "same size, not same!!")); },
       CloudStatus::CorruptData, true},
      {"data missing", [](const std::string& d) { fs::remove(dataFileOf(d)); }, CloudStatus::CorruptData, true},
      {"data is a folder",
       [](const std::string& d) {
         // The path is taken before the file is removed, because the helper would find nothing
         // afterwards.
         std::string data = dataFileOf(d);
         fs::remove(data);
         fs::create_directory(data);
       },
       CloudStatus::CorruptData, true},
      {"metadata not JSON", [&](const std::string&) { ASSERT_TRUE(File::WriteAllText(meta, "{\"descr")); },
       CloudStatus::CorruptData, true},
      {"metadata empty", [&](const std::string&) { ASSERT_TRUE(File::WriteAllText(meta, "")); },
       CloudStatus::CorruptData, true},
      {"metadata wrong types",
       [&](const std::string&) {
         ASSERT_TRUE(File::WriteAllText(meta, "{\"description\": 5, \"playedTime\": \"long\"}"));
       },
       CloudStatus::CorruptData, true},
      {"metadata names a path",
       [&](const std::string&) {
         // Only the file name inside the JSON is swapped for a path that climbs out of the folder,
         // up to its closing quote. The metadata still parses, so the name itself has to be
         // checked.
         auto text = *File::ReadAllText(meta);
         auto at = text.find("data-");
         ASSERT_TRUE(File::WriteAllText(meta, text.substr(0, at) + "../../../x\"" +
                                                  text.substr(text.find('"', at) + 1)));
       },
       CloudStatus::CorruptData, true},
      {"metadata missing", [&](const std::string&) { fs::remove(meta); }, CloudStatus::Success, false},
  };
  int damagedBefore = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    // The text is 21 bytes, as long as the replacement in the altered case, so comparing sizes
    // would not catch that change.
    auto game = store("qzvt_00.sav", "twenty-one bytes long", "Hollow Circuit = x", 7);
    c.apply(recordDir("qzvt_00.sav"));
    auto [status, bytes] = read(game);
    EXPECT_EQ(status, c.read);
    // Without metadata the record counts as never committed, so that case reads as a success and
    // leaves nothing to set aside.
    if (status != CloudStatus::Success) {
      EXPECT_TRUE(bytes.empty());
    }
    // The open keeps the damaged record aside and answers a new, empty one.
    auto opened = open("qzvt_00.sav");
    ASSERT_EQ(opened.status, CloudStatus::Success);
    EXPECT_EQ(opened.game.description, "");
    int damaged = 0;
    if (fs::exists(cloud.path() + "/damaged"))
      for ([[maybe_unused]] auto& e : fs::directory_iterator(cloud.path() + "/damaged")) ++damaged;
    // Damaged records pile up from case to case, so the count is compared with the previous one:
    // one more when the record was set aside, the same otherwise.
    EXPECT_EQ(damaged, damagedBefore + (c.setAside ? 1 : 0));
    damagedBefore = damaged;
    // A new commit mends the record.
    auto mended = commit(opened.game, "fresh", "Hollow Circuit = y", 8);
    ASSERT_EQ(mended.status, CloudStatus::Success);
    EXPECT_EQ(read(mended.game), std::make_pair(CloudStatus::Success, std::string("fresh")));
  }
}

TEST_F(CloudTest, OnlyTheNewestDamagedRecordsAreKept) {
  ASSERT_TRUE(signIn().value);
  // Three rounds more than the limit: without pruning, the folder would end up with three records
  // too many.
  for (int i = 0; i < CloudStore::kKeptDamaged + 3; ++i) {
    store("qzvt_00.sav", "data " + std::to_string(i), "Hollow Circuit = x", 1);
    ASSERT_TRUE(File::WriteAllText(recordDir("qzvt_00.sav") + "/meta.json", "broken"));
    // It is the open that moves the broken record away, so each round needs one.
    ASSERT_EQ(open("qzvt_00.sav").status, CloudStatus::Success);
  }
  int kept = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(cloud.path() + "/damaged")) ++kept;
  EXPECT_EQ(kept, CloudStore::kKeptDamaged);
}

TEST_F(CloudTest, OpenSettlesAConflictByThePolicy) {
  ASSERT_TRUE(signIn().value);
  enum Winner { Account, Other };
  // "first" is committed before "second", so it is the older one.
  const struct {
    ConflictPolicy policy;
    double accountPlayed, otherPlayed;
    bool otherIsNewer;
    Winner winner;
  } cases[] = {
      {ConflictPolicy::LongestPlayTime, 10, 20, false, Other},
      {ConflictPolicy::LongestPlayTime, 20, 10, true, Account},
      {ConflictPolicy::LongestPlayTime, 15, 15, true, Account},
      {ConflictPolicy::MostRecentlySaved, 20, 10, true, Other},
      {ConflictPolicy::MostRecentlySaved, 10, 20, false, Account},
      {ConflictPolicy::KeepCurrent, 10, 20, true, Account},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    // Each case has a name of its own, so no record is left over from the case before.
    const std::string name = "conflict" + std::to_string(n++) + ".sav";
    const std::string scratch = name + ".other";
    // The order of the two commits decides which copy has the later modified time.
    if (c.otherIsNewer) {
      store(name, "account copy", "Hollow Circuit = account", c.accountPlayed);
      store(scratch, "other copy", "Hollow Circuit = other", c.otherPlayed);
    } else {
      store(scratch, "other copy", "Hollow Circuit = other", c.otherPlayed);
      store(name, "account copy", "Hollow Circuit = account", c.accountPlayed);
    }
    // The rival is stored as an ordinary game first and then moved into place, which gives it
    // valid metadata and data.
    fs::rename(recordDir(scratch), recordDir(name) + "/conflict");

    auto opened = open(name, c.policy);
    ASSERT_EQ(opened.status, CloudStatus::Success);
    const bool other = c.winner == Other;
    EXPECT_EQ(opened.game.description, other ? "Hollow Circuit = other" : "Hollow Circuit = account");
    EXPECT_EQ(read(opened.game).second, other ? "other copy" : "account copy");
    EXPECT_FALSE(fs::exists(recordDir(name) + "/conflict"));
    // The losing copy is gone, so a second open finds nothing to settle and gives the same game.
    EXPECT_EQ(open(name, c.policy).game.description, opened.game.description) << "settled once";
  }
}

TEST_F(CloudTest, ConflictWithoutAnAccountCopyOrWithBadDataIsHandled) {
  ASSERT_TRUE(signIn().value);
  store("other.sav", "other copy", "Hollow Circuit = other", 1);
  // The folder holds a conflict copy but no metadata of its own. Even the policy that keeps the
  // current copy must then take the other, since there is nothing to keep.
  fs::create_directories(recordDir("qzvt_00.sav"));
  fs::rename(recordDir("other.sav"), recordDir("qzvt_00.sav") + "/conflict");
  auto opened = open("qzvt_00.sav", ConflictPolicy::KeepCurrent);
  ASSERT_EQ(opened.status, CloudStatus::Success);
  EXPECT_EQ(read(opened.game).second, "other copy");

  // A damaged conflict copy is set aside; the account copy stays.
  fs::create_directories(recordDir("qzvt_00.sav") + "/conflict");
  // An empty array is valid JSON but not an object, so it cannot serve as metadata.
  ASSERT_TRUE(File::WriteAllText(recordDir("qzvt_00.sav") + "/conflict/meta.json", "[]"));
  opened = open("qzvt_00.sav");
  ASSERT_EQ(opened.status, CloudStatus::Success);
  EXPECT_EQ(read(opened.game).second, "other copy");
  EXPECT_FALSE(fs::exists(recordDir("qzvt_00.sav") + "/conflict"));
  EXPECT_TRUE(fs::exists(cloud.path() + "/damaged"));
}

}  // namespace
}  // namespace platform
