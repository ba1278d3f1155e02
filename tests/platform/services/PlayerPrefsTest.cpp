// Preferences: round trips through the file, kinds kept apart, unreadable files
// kept aside, failed saves that lose nothing.
#include <gtest/gtest.h>

#include "ServicesTestUtil.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/PlayerPrefs.h"
#include "support/EngineTest.h"

namespace platform {
namespace {

using testing::ScratchDir;
using testing::SettingsGuard;

// Tests the static preference store against a file in a scratch folder. Sets and deletes change
// only memory, Save writes the file, and Reload forgets memory so that the next access reads the
// file again; Save followed by Reload therefore acts like a restart of the program. Because the
// store is static and outlives each test, SetUp first points the data path at the new folder and
// then reloads, and TearDown reloads again to drop whatever a test left unsaved.
class PlayerPrefsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    Application::setPersistentDataPath(dir.path());
    PlayerPrefs::Reload();
    Log::Clear();
  }
  void TearDown() override { PlayerPrefs::Reload(); }
  ScratchDir dir;
  SettingsGuard guard;
};

TEST_F(PlayerPrefsTest, RoundTripsThroughTheFile) {
  // Quotes, a newline and a two-byte UTF-8 character all need care in JSON and must come back byte
  // for byte.
  PlayerPrefs::SetString("Settings", "1,0.5,\"quoted\"\n\xC3\xA9");
  // The smallest int has to be computed, as 2147483648 does not fit an int literal before the
  // minus is applied.
  PlayerPrefs::SetInt("Count", -2147483647 - 1);
  PlayerPrefs::SetString("Empty", "");
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::FilePath(), dir.file("preferences.json"));
  ASSERT_TRUE(File::Exists(PlayerPrefs::FilePath()));

  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("Settings"), "1,0.5,\"quoted\"\n\xC3\xA9");
  EXPECT_EQ(PlayerPrefs::GetInt("Count"), -2147483647 - 1);
  // A stored empty string is a present key, so the fallback given below is not used.
  EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
  EXPECT_EQ(PlayerPrefs::GetString("Empty", "fallback"), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("Other"));
  EXPECT_EQ(PlayerPrefs::GetString("Other", "fallback"), "fallback");
}

TEST_F(PlayerPrefsTest, AKeyOfTheOtherKindReadsAsTheFallback) {
  // Text that looks like a number is not converted; the kind used by the last set decides which
  // getter sees it.
  PlayerPrefs::SetString("Text", "12");
  PlayerPrefs::SetInt("Number", 12);
  EXPECT_EQ(PlayerPrefs::GetInt("Text", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("Number", "none"), "none");
  PlayerPrefs::SetInt("Text", 3);  // a set replaces the kind too
  EXPECT_EQ(PlayerPrefs::GetInt("Text"), 3);
}

TEST_F(PlayerPrefsTest, DeletesReachTheFileOnlyWhenSaved) {
  PlayerPrefs::SetString("A", "a");
  PlayerPrefs::SetString("B", "b");
  ASSERT_TRUE(PlayerPrefs::Save());

  PlayerPrefs::DeleteKey("A");
  EXPECT_FALSE(PlayerPrefs::HasKey("A"));
  PlayerPrefs::Reload();
  EXPECT_TRUE(PlayerPrefs::HasKey("A")) << "unsaved delete is dropped by a reload";

  PlayerPrefs::DeleteKey("A");
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("A"));
  EXPECT_TRUE(PlayerPrefs::HasKey("B"));

  PlayerPrefs::DeleteAll();
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("B"));
}

TEST_F(PlayerPrefsTest, UnreadableFileStartsEmptyAndIsKeptAside) {
  const struct {
    std::string content;
    // Keys that survive the load. The first five contents are lost as a whole, valid JSON that is
    // not an object included. In the last only strings and ints are kept; 2147483648 is one more
    // than the largest int, so "Big" goes too.
    std::vector<std::string> kept;
  } cases[] = {
      {"", {}},
      {"not json", {}},
      {"{\"Settings\": \"1,2", {}},
      {"[1, 2]", {}},
      {"\"text\"", {}},
      {"{\"Good\": \"yes\", \"Float\": 1.5, \"Bool\": true, \"Nested\": {}, \"Big\": 2147483648, \"N\": 7}",
       {"Good", "N"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    ASSERT_TRUE(File::WriteAllText(PlayerPrefs::FilePath(), c.content));
    PlayerPrefs::Reload();
    // Reload does not read the file itself; the first HasKey does. Clearing here still leaves the
    // warning to be counted.
    Log::Clear();
    for (const char* key : {"Good", "N", "Float", "Bool", "Nested", "Big", "Settings"}) {
      bool expected = std::find(c.kept.begin(), c.kept.end(), key) != c.kept.end();
      EXPECT_EQ(PlayerPrefs::HasKey(key), expected) << key;
    }
    // One warning for the whole file, even in the last case where four keys are dropped.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    // The copy keeps the original content even when part of it was usable, and each case replaces
    // the copy of the one before.
    EXPECT_EQ(File::ReadAllText(PlayerPrefs::FilePath() + ".corrupt").value_or("?"), c.content);

    PlayerPrefs::SetString("After", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("After"), "x");
    // Keys that survived the damaged file are written back by the next Save along with the new
    // one.
    EXPECT_EQ(PlayerPrefs::GetInt("N", 0), c.kept.empty() ? 0 : 7);
  }
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsTheFileAndTheChanges) {
  PlayerPrefs::SetString("Settings", "old");
  ASSERT_TRUE(PlayerPrefs::Save());
  const auto before = File::ReadAllText(PlayerPrefs::FilePath());

  PlayerPrefs::SetString("Settings", "new");
  // Save writes through File, so the same fault hook reaches it.
  File::SetFaultHook([](File::WriteStep step, const std::string&) { return step == File::WriteStep::Flush; });
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(File::ReadAllText(PlayerPrefs::FilePath()), before);
  // The change stays in memory, so a later Save can succeed without setting it again; a Reload at
  // this point would lose it.
  EXPECT_EQ(PlayerPrefs::GetString("Settings"), "new");

  File::SetFaultHook({});
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("Settings"), "new");
}

TEST_F(PlayerPrefsTest, InvalidUtf8IsStoredAsReplacementCharacters) {
  // 0xFF is never valid in UTF-8 and a lone 0xC3 lacks its second byte. Each becomes U+FFFD, in
  // keys as well, so after the reload the value is found under the altered key.
  PlayerPrefs::SetString("Bad\xFF", "value \xC3");
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("Bad\xEF\xBF\xBD"), "value \xEF\xBF\xBD");
}

TEST_F(PlayerPrefsTest, FollowsTheDataFolder) {
  PlayerPrefs::SetString("Where", "first");
  ASSERT_TRUE(PlayerPrefs::Save());

  ScratchDir other;
  // No Reload is called: the store itself has to notice that the folder changed and read from the
  // new one.
  Application::setPersistentDataPath(other.path());
  EXPECT_FALSE(PlayerPrefs::HasKey("Where"));
  PlayerPrefs::SetString("Where", "second");
  // Switching back discards "second", which was never saved, and must happen before the other
  // folder goes away at the end of the test.
  Application::setPersistentDataPath(dir.path());
  EXPECT_EQ(PlayerPrefs::GetString("Where"), "first");
  EXPECT_TRUE(Log::Contains("Unsaved preferences")) << "the second folder's change was dropped loudly";
}

}  // namespace
}  // namespace platform
