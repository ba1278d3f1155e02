// Every save key's default or sentinel, the typed reads that split and parse,
// the transform text, the stored settings and the prompt user name.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/services/PlayerPrefs.h"
#include "state/GameDataScript.h"
#include "state/GameStateReset.h"
#include "state/StateFixture.h"

namespace {

using game::GameDataScript;
using platform::Quaternion;
using platform::Vector3;

// In a temporary data folder: the stored settings live there.
class SaveKeysTest : public testing_state::StateTest {
 protected:
  // Stores raw text past the typed writers, so a test can plant values that no writer would
  // produce.
  static void put(const std::string& key, const std::string& value) { GameDataScript::playerData.SaveString(key, value); }
};

TEST_F(SaveKeysTest, AbsentKeysReadAsTheNewGameDefaults) {
  EXPECT_EQ(GameDataScript::GetSavedTimeStamp(), platform::base::DateTime());
  EXPECT_EQ(GameDataScript::GetSavedTotalPlaytime(), platform::base::TimeSpan());
  EXPECT_FALSE(GameDataScript::GetNoAdsFlag());
  // Limbs and life share one order of six places. The two "None" limbs at indexes 3 and 4 match
  // the two zeros in the life list below.
  EXPECT_EQ(GameDataScript::GetPlayerLimbs(),
            (std::vector<std::string>{"Model_P_00-head", "Model_P_00-torso", "Model_P_00-armL", "None", "None",
                                      "Model_P_00-legR"}));
  EXPECT_EQ(GameDataScript::GetPlayerLife(), (std::vector<int>{210, 400, 210, 0, 0, 210}));
  // Three groups separated by colons, each with four comma-separated places.
  EXPECT_EQ(GameDataScript::GetPlayerCarryWeapons(), "None,None,None,None:0,0,0,0:0,0,0,0");
  EXPECT_EQ(GameDataScript::GetPlayerCarryAmmo(), "9MM=13,357M=7");
  EXPECT_EQ(GameDataScript::GetPlayerTerePods(), "None,None,None,None");
  // The pose has no separate found flag; -1 says that none was stored.
  EXPECT_EQ(GameDataScript::GetBodyStartPose("B1"), -1);
  EXPECT_EQ(GameDataScript::GetCurrentEnvironment(), "1, 6");
  // The outputs start with other values because these getters must clear them when they return
  // false. A caller may reuse one variable for several bodies without carrying data over.
  std::vector<std::string> limbs{"x"};
  EXPECT_FALSE(GameDataScript::GetBodyLimbs("B1", limbs));
  EXPECT_TRUE(limbs.empty());
  std::vector<int> life{1};
  EXPECT_FALSE(GameDataScript::GetBodyLife("B1", life));
  EXPECT_TRUE(life.empty());
  int objLife = 7;
  EXPECT_FALSE(GameDataScript::GetObjLife("O1", objLife));
  EXPECT_EQ(objLife, 0);
  Vector3 p{1, 1, 1};
  Quaternion r{1, 1, 1, 1};
  // An object without an entry gets the origin and no rotation, whereas the player's getter below
  // also reports the absence through its result.
  GameDataScript::GetObjTransform("O1", p, r);
  EXPECT_EQ(p, (Vector3{0, 0, 0}));
  EXPECT_EQ(r, Quaternion::identity());
  EXPECT_FALSE(GameDataScript::GetPlayerTransform(p, r));
}

// The empty-means-absent keys: a stored empty text reads like no entry.
TEST_F(SaveKeysTest, EmptyValuesMeanAbsentForSomeKeys) {
  put("PlayerLimbs", "");
  put("PlayerLife", "");
  put("EnvSettings", "");
  put("LIMB-B1", "");
  put("BDLIFE-B1", "");
  put("OBJLIFE-O1", "");
  // Splitting an empty text could give one empty limb; the full default list of six must come back
  // instead.
  EXPECT_EQ(GameDataScript::GetPlayerLimbs().size(), 6u);
  EXPECT_EQ(GameDataScript::GetPlayerLife(), (std::vector<int>{210, 400, 210, 0, 0, 210}));
  EXPECT_EQ(GameDataScript::GetCurrentEnvironment(), "1, 6");
  std::vector<std::string> limbs;
  EXPECT_FALSE(GameDataScript::GetBodyLimbs("B1", limbs));
  std::vector<int> life;
  EXPECT_FALSE(GameDataScript::GetBodyLife("B1", life));
  int objLife = 0;
  EXPECT_FALSE(GameDataScript::GetObjLife("O1", objLife));
}

TEST_F(SaveKeysTest, AListKeyTellsAStoredEmptyTextFromAnAbsentKeyAndNoData) {
  using Getter = bool (*)(std::string&);
  // The lambdas capture nothing, so they convert to plain function pointers, and getters with and
  // without an id fit one table.
  struct Case {
    const char* key;
    Getter get;
  } cases[] = {
      {"STORGE-S1", [](std::string& s) { return GameDataScript::GetStorageItems("S1", s); }},
      {"DROP-D1", [](std::string& s) { return GameDataScript::GetDropItems("D1", s); }},
      {"VEHLIFE-V1", [](std::string& s) { return GameDataScript::GetVehicleLifeValues("V1", s); }},
      {"LOBJLIFE-L1", [](std::string& s) { return GameDataScript::GetLargeObjLifeValues("L1", s); }},
      {"SLIDEDOORS-", [](std::string& s) { return GameDataScript::GetSlideDoorsState(s); }},
      {"SAVEGAMEPOINTS-", [](std::string& s) { return GameDataScript::GetGameSavePointState(s); }},
  };
  for (const Case& c : cases) {
    // Clears the store for each row, so that the first read meets an absent key.
    game::ResetGameState();
    std::string out = "junk";
    EXPECT_FALSE(c.get(out)) << c.key;
    EXPECT_EQ(out, "") << c.key;
    put(c.key, "");
    EXPECT_TRUE(c.get(out)) << c.key << ": a stored empty text is present";
    EXPECT_EQ(out, "") << c.key;
    // The word NODATA is a stored value that reads as absent. The key then has three states: no
    // data, present but empty, and present with content.
    put(c.key, "NODATA");
    EXPECT_FALSE(c.get(out)) << c.key;
    put(c.key, "a,b");
    EXPECT_TRUE(c.get(out)) << c.key;
    EXPECT_EQ(out, "a,b") << c.key;
  }
}

TEST_F(SaveKeysTest, EachWriterStoresUnderItsOwnKeyAndRemoversDropIt) {
  GameDataScript::SaveStorageItems("S1", "s");
  GameDataScript::SaveDropItems("D1", "d");
  GameDataScript::SaveVehicleLifeValues("V1", "v");
  GameDataScript::SaveLargeObjLifeValues("L1", "l");
  GameDataScript::SaveSlideDoorsState("doors");
  GameDataScript::SaveGameSavePointState("True,False");
  GameDataScript::SaveObjLife("O1", -5);
  GameDataScript::SaveBodyStartPose("B1", 3);
  GameDataScript::SaveBodyLimbs("B1", {"M-head", "None"});
  GameDataScript::SaveCurrentEnvironment("2, 7");
  GameDataScript::SavePlayerCarryAmmo("9MM=1");
  GameDataScript::SavePlayerTerePods("P_POD1,None,None,None");
  GameDataScript::SavePlayerCarryWeapons("w");
  GameDataScript::SavePlayerLimbs({"a", "b"});
  GameDataScript::SetNoAdsFlag();
  // One comparison pins the exact key names, the value formats and the save order. The two keys
  // without an id keep their trailing dash, and changing any of these would make existing saves
  // unreadable under the new name.
  EXPECT_EQ(GameDataScript::GetAllPlayerDataString(),
            "STORGE-S1|s\nDROP-D1|d\nVEHLIFE-V1|v\nLOBJLIFE-L1|l\nSLIDEDOORS-|doors\nSAVEGAMEPOINTS-|True,False\n"
            "OBJLIFE-O1|-5\nBDPOSE-B1|3\nLIMB-B1|M-head,None\nEnvSettings|2, 7\nPlayerAmmo|9MM=1\n"
            "PlayerTerePods|P_POD1,None,None,None\nPlayerWeapons|w\nPlayerLimbs|a,b\nNoAds|true");
  int life = 0;
  EXPECT_TRUE(GameDataScript::GetObjLife("O1", life));
  // Negative life is stored and read back as it is, not raised to zero.
  EXPECT_EQ(life, -5);
  EXPECT_EQ(GameDataScript::GetBodyStartPose("B1"), 3);
  EXPECT_TRUE(GameDataScript::GetNoAdsFlag());
  GameDataScript::RemoveDropItem("D1");
  std::string drop;
  EXPECT_FALSE(GameDataScript::GetDropItems("D1", drop));
  GameDataScript::RemoveBodyStartPose("B1");
  // After removal the getter falls back to its sentinel, the same answer as for a pose that was
  // never saved.
  EXPECT_EQ(GameDataScript::GetBodyStartPose("B1"), -1);
}

TEST_F(SaveKeysTest, APlayersSpentTorsoIsSavedAtOneHundredAndOtherListsAsGiven) {
  std::vector<int> zeros(6, 0);
  GameDataScript::SavePlayerLife(zeros);
  // Index 1 is the torso. Its 0 is raised to 100 before writing, while the other zeros stay.
  EXPECT_EQ(GameDataScript::playerData.GetString("PlayerLife"), "0,100,0,0,0,0");
  EXPECT_EQ(zeros[1], 100);  // the caller's list is changed too
  // The raise applies to the player alone; the same six zeros are stored unchanged for another
  // body.
  GameDataScript::SaveBodyLife("B1", std::vector<int>(6, 0));
  EXPECT_EQ(GameDataScript::playerData.GetString("BDLIFE-B1"), "0,0,0,0,0,0");
  put("PlayerLife", "5,6");
  // The list is as long as the stored text. It isn't filled up to six entries, so callers can't
  // assume that length.
  EXPECT_EQ(GameDataScript::GetPlayerLife(), (std::vector<int>{5, 6}));
  std::vector<int> shortList{7};
  GameDataScript::SavePlayerLife(shortList);  // too short for a torso entry: stored as given
  EXPECT_EQ(GameDataScript::playerData.GetString("PlayerLife"), "7");
}

TEST_F(SaveKeysTest, NoAdsFlagReadsAnyLetterCase) {
  // Only the word "true" counts, in whatever case; other words such as "yes" read as false and not
  // as an error.
  for (auto [text, expected] : {std::pair{"TRUE", true}, {"True", true}, {"false", false}, {"yes", false}}) {
    put("NoAds", text);
    EXPECT_EQ(GameDataScript::GetNoAdsFlag(), expected) << text;
  }
}

TEST_F(SaveKeysTest, RemoveAllBodyDataKeepsThePose) {
  GameDataScript::SaveBodyLife("B1", {1, 2, 3, 4, 5, 6});
  // A body's position is stored through the object writer under the same id, so removing the
  // body's data has to drop that entry as well.
  GameDataScript::SaveObjTransform("B1", Vector3{1, 2, 3}, Quaternion::identity());
  GameDataScript::SaveBodyLimbs("B1", {"a"});
  GameDataScript::SaveBodyStartPose("B1", 2);
  GameDataScript::RemoveAllBodyData("B1");
  EXPECT_EQ(GameDataScript::GetAllPlayerDataString(), "BDPOSE-B1|2");
  EXPECT_EQ(GameDataScript::GetBodyStartPose("B1"), 2);
}

TEST_F(SaveKeysTest, ATransformIsWrittenAsPositionPlusRotationWithTheAskedDecimals) {
  // Without further arguments both parts get three decimals.
  EXPECT_EQ(GameDataScript::TransformToString(Vector3{12.5f, 0.25f, -3}, Quaternion::identity()),
            "(12.500, 0.250, -3.000)+(0.000, 0.000, 0.000, 1.000)");
  // The two counts apply separately: 2 decimals for the position and 5 for the rotation. The x of
  // -0.0001 rounds to "0.00" without a minus sign, and 1.23456 becomes 1.23.
  EXPECT_EQ(GameDataScript::TransformToString(Vector3{-0.0001f, 1.23456f, 2}, Quaternion{0.1f, -0.2f, 0.3f, 0.9f}, 2, 5),
            "(0.00, 1.23, 2.00)+(0.10000, -0.20000, 0.30000, 0.90000)");
}

TEST_F(SaveKeysTest, TransformTextsReadWhatTheyCanAndDefaultTheRest) {
  // Each number is judged on its own: "(a, 2, b)" gives 0, 2, 0. Missing or unreadable rotation
  // parts default to 0, 0, 0, 1, so a damaged text yields no rotation. Extra brackets, spaces,
  // surplus numbers and a third part after a second "+" are ignored.
  struct Case {
    const char* text;
    Vector3 position;
    Quaternion rotation;
  } cases[] = {
      {"(1.000, 2.000, 3.000)+(0.000, 0.000, 0.000, 1.000)", {1, 2, 3}, {0, 0, 0, 1}},
      {"(1.000, 2.000, 3.000)+(0.000, 0.000, 0.000, 1.000)+x", {1, 2, 3}, {0, 0, 0, 1}},
      {"(1.000, 2.000, 3.000)", {0, 0, 0}, {0, 0, 0, 1}},  // no "+": the defaults
      {"", {0, 0, 0}, {0, 0, 0, 1}},
      {"((1.5,  -2.25 , 3))+((0.5, 0.5, 0.5, 0.5, 9))", {1.5f, -2.25f, 3}, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"(1.12, 2.34, 3.56)+(0.12345, 0.23456, 0.34567, 0.45678)", {1.12f, 2.34f, 3.56f},
       {0.12345f, 0.23456f, 0.34567f, 0.45678f}},
      // Damaged texts read what they can and never read past the end.
      {"(1.000)+(0.000, 0.000)", {1, 0, 0}, {0, 0, 0, 1}},
      {"+", {0, 0, 0}, {0, 0, 0, 1}},
      {"(a, 2, b)+(x, y, z, w)", {0, 2, 0}, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The nines show that each component is written, also when the text supplies nothing for it.
    Vector3 p{9, 9, 9};
    Quaternion r{9, 9, 9, 9};
    GameDataScript::StringToTransform(c.text, p, r);
    EXPECT_EQ(p, c.position) << c.text;
    EXPECT_EQ(r, c.rotation) << c.text;
  }
}

TEST_F(SaveKeysTest, TransformRoundTripAndTheZeroPosition) {
  platform::GameObject& go = engine->CreateObject("Player");
  // These coordinates need at most three decimals, so the text holds them exactly and the
  // tolerance can be tiny.
  go.transform().setPosition(Vector3{-10.25f, 3.5f, 100.125f});
  go.transform().setRotation(Quaternion::Euler(0, 90, 0));
  GameDataScript::SavePlayerTransform(go.transform());
  Vector3 p;
  Quaternion r;
  ASSERT_TRUE(GameDataScript::GetPlayerTransform(p, r));
  EXPECT_NEAR(p.x, -10.25f, 1e-6f);
  EXPECT_NEAR(p.z, 100.125f, 1e-6f);
  // The rotation is rounded to three decimals: about 0.70711 is written as 0.707. Half of the last
  // place, 0.0005, is the largest error to expect.
  EXPECT_NEAR(r.y, go.transform().rotation().y, 0.0005f);
  EXPECT_NEAR(r.w, go.transform().rotation().w, 0.0005f);

  go.transform().setPosition(Vector3{0, 0, 0});
  GameDataScript::SavePlayerTransform(go.transform());
  // The origin stands for "no saved position", so a player really saved there reads as not saved.
  EXPECT_FALSE(GameDataScript::GetPlayerTransform(p, r));
  // Zero is tested with a small tolerance: 0.000005 still counts as zero, 0.00002 no longer does.
  EXPECT_TRUE(GameDataScript::IsZeroPosition(Vector3{0.000005f, 0, 0}));
  EXPECT_FALSE(GameDataScript::IsZeroPosition(Vector3{0.00002f, 0, 0}));
}

TEST_F(SaveKeysTest, SaveTimeAndPlaytimeRoundTripAndBadTextsReadAsZero) {
  auto t = platform::base::DateTime::FromParts(2026, 3, 7, 14, 5, 9);
  GameDataScript::SetSavedTimeStamp(*t);
  // The month comes first, so 7 March is written 03/07. Reading it day first would give 3 July
  // without any error.
  EXPECT_EQ(GameDataScript::playerData.GetString("TimeSaved"), "03/07/2026 14:05:09");
  EXPECT_EQ(GameDataScript::GetSavedTimeStamp(), *t);
  GameDataScript::SetTotalPlaytime(platform::base::TimeSpan::FromHms(26, 3, 4));
  // Hours above 23 turn into a day part: 26 hours, 3 minutes and 4 seconds are 1 day and 02:03:04.
  EXPECT_EQ(GameDataScript::playerData.GetString("TotalPlaytime"), "1.02:03:04");
  EXPECT_EQ(GameDataScript::GetSavedTotalPlaytime(), platform::base::TimeSpan::FromHms(26, 3, 4));
  put("TimeSaved", "not a date");
  // An unreadable text gives the same value as an absent key, so callers can't tell the two apart.
  EXPECT_EQ(GameDataScript::GetSavedTimeStamp(), platform::base::DateTime());
  put("TotalPlaytime", "soon");
  EXPECT_EQ(GameDataScript::GetSavedTotalPlaytime(), platform::base::TimeSpan());
}

TEST_F(SaveKeysTest, PlayTimeIsTheStoredTotalPlusTheSessionSoFar) {
  platform::Log::Clear();
  GameDataScript::SetTotalPlaytime(platform::base::TimeSpan::FromHms(1, 0, 0));
  platform::base::ScopedNowOverride now(*platform::base::DateTime::FromParts(2026, 1, 1, 10, 0, 0));
  // Before the game scene starts the clock, the stored total is the answer.
  EXPECT_EQ(GameDataScript::GetTotalPlayTime(), platform::base::TimeSpan::FromHms(1, 0, 0));
  EXPECT_TRUE(platform::Log::Contains("GetSavedTotalPlaytime: 01:00:00"));
  // Starts the session clock at the overridden time of 10:00, which the two later readings are
  // measured from.
  GameDataScript::InitialilzeGameSession();
  platform::base::DateTime::SetNowOverride(platform::base::DateTime::FromParts(2026, 1, 1, 10, 30, 0));
  EXPECT_EQ(GameDataScript::GetTotalPlayTime(), platform::base::TimeSpan::FromHms(1, 30, 0));
  // A commit stores the total but does not restart the clock.
  GameDataScript::SetTotalPlaytime(GameDataScript::GetTotalPlayTime());
  platform::base::DateTime::SetNowOverride(platform::base::DateTime::FromParts(2026, 1, 1, 10, 45, 0));
  // The 45 minutes count on top of the 1:00 stored when the session began. Adding them to the 1:30
  // that the commit has just stored would count the first half hour twice and give 2:15.
  EXPECT_EQ(GameDataScript::GetTotalPlayTime(), platform::base::TimeSpan::FromHms(1, 45, 0));
}

TEST_F(SaveKeysTest, StoredSettingsGetTheirMissingLastFieldFromTheDefault) {
  struct Case {
    const char* stored;
    const char* read;
  } cases[] = {
      {nullptr, "06,04,10,10,10,00,00"},
      {"06,04,10,10,10,00", "06,04,10,10,10,00,00"},
      {"01,02,03,04,05,06,07", "01,02,03,04,05,06,07"},
      {"01,02,03,04,05,06,07,08", "01,02,03,04,05,06,07,08"},
  };
  for (const Case& c : cases) {
    // The row without a stored text has to come first, since later rows leave their value in the
    // preferences. Six fields gain a closing "00"; seven or more are returned unchanged.
    if (c.stored) GameDataScript::SaveSettingsPrefs(c.stored);
    platform::PlayerPrefs::Reload();  // read back from the file
    platform::Log::Clear();
    EXPECT_EQ(GameDataScript::GetSettingsPrefs(), c.read);
    EXPECT_TRUE(platform::Log::Contains(">>> PlayerPrefs: ")) << (c.stored ? c.stored : "none");
  }
  EXPECT_EQ(GameDataScript::GetDefaultSetting(), "06,04,10,10,10,00,00");
}

TEST_F(SaveKeysTest, PromptUserNameFromDisplayName) {
  struct Case {
    const char* name;
    const char* user;
  } cases[] = {
      {"", "user.willow"},
      {"Ann", "Ann"},
      {"abcdefghijklm", "abcdefghijklm"},   // 13 kept whole
      {"abcdefghijklmn", "abcdefghijkl"},   // 14 cut to 12
      {"ÄÖÜäöüßÄÖÜäöüß", "ÄÖÜäöüßÄÖÜäö"},  // counted in 16-bit units, not bytes
  };
  for (const Case& c : cases) {
    // Set again for each row because an empty name leaves the current user as it is, and the row
    // before would show through.
    GameDataScript::sudoUser = "user.willow";
    // A name of 13 units is kept, but one of 14 is cut to 12, not to 13. The last row has 14
    // letters in 28 bytes and keeps 12 whole letters, so no character is split.
    GameDataScript::SetSudoUserFromDisplayName(c.name);
    EXPECT_EQ(GameDataScript::sudoUser, c.user) << c.name;
  }
}

TEST_F(SaveKeysTest, DataLengthAndByteTextsRoundTrip) {
  put("A", "1");
  platform::Log::Clear();
  EXPECT_EQ(GameDataScript::GetDataLength(), 1);
  EXPECT_TRUE(platform::Log::Contains("GetDataLength 1"));
  // Loading replaces the store, so the entry saved above is gone from the text that follows.
  GameDataScript::LoadSavedData("X|1\nY|2");
  EXPECT_EQ(GameDataScript::GetAllPlayerDataString(), "X|1\nY|2");
  EXPECT_EQ(GameDataScript::GetString(GameDataScript::GetByteArray(std::string_view("é"))), "é");
  // The empty last element leaves no trailing separator: the text is "a;b" and not "a;b;", so the
  // list doesn't come back with three elements.
  EXPECT_EQ(GameDataScript::GetString(GameDataScript::GetByteArray(std::vector<std::string>{"a", "b", ""}, ';')),
            "a;b");
  EXPECT_EQ(GameDataScript::GetStringArray(GameDataScript::GetByteArray(std::string_view("a;b")), ';'),
            (std::vector<std::string>{"a", "b"}));
}

}  // namespace
