// The bundled game scene's armory: a new game lays out the starter drops, the
// rack fills a second after start, the ammunition box shows its stock; the
// player's script runs to the rack, browses to its pistol, takes it with the
// action button and runs through the save point, which saves the rack, the
// drops and the player's weapons; the next run brings them back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/Program.h"
#include "support/GameTest.h"
#include "support/ScratchFolder.h"
#include "platform/base/StringUtil.h"
#include "platform/core/ProjectSettings.h"
#include "platform/data/SceneData.h"
#include "platform/services/Files.h"
#include "state/DESEncryption.h"
#include "support/Json.h"
#include "scenarios/WholePlayerSave.h"

namespace {

namespace fs = std::filesystem;
using platform::base::Split;

struct Visit {
  std::string log;
  std::vector<testsupport::Json> objects;  // paths repeat: loose weapons share their names
};

class ArmoryScenarioTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    std::string error;  // the save key for the prepared saves
    ASSERT_TRUE(platform::LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error)) << error;
  }

  // A run on a data folder as it stands; a fresh folder first gets a
  // whole-bodied player (the new game's robot lies prone without a leg).
  Visit Play(const std::string& seconds, const std::string& folder = "data") {
    const fs::path data = dir / folder;
    if (!fs::exists(data)) {
      fs::create_directories(data);
      testing_scenarios::WriteWholePlayerSave((data / "qzvt_00.sav").string());
    }
    std::ostringstream out, err;
    fs::path dump = dir / "dump.json";
    int code = app::RunProgram({"--seconds", seconds, "--seed", "1", "--data-dir", data.string(),
                                "--cloud-dir", (dir / (folder + "-cloud")).string(), "--input",
                                std::string(HC_SOURCE_ASSETS) + "/input/armory.json", "--dump", dump.string()},
                               out, err);
    EXPECT_EQ(code, 0) << err.str();
    Visit r;
    r.log = out.str();
    std::ifstream in(dump);
    testsupport::Json j = testsupport::Json::parse(in);
    for (auto& o : j["objects"]) r.objects.push_back(o);
    return r;
  }
  // The store text of the save file.
  std::string SavedStore() {
    std::string text;
    std::string file = platform::File::ReadAllText((dir / "data" / "qzvt_00.sav").string()).value_or("");
    EXPECT_TRUE(game::DESEncryption().TryDecrypt(
        file, platform::ProjectSettings::current().getString("keyWord", ""), text));
    return text;
  }
  static std::string Entry(const std::string& store, const std::string& key) {
    for (const std::string& line : Split(store, '\n'))
      if (line.rfind(key + "|", 0) == 0) return line.substr(key.size() + 1);
    return "<absent>";
  }
  // A component's scene field or run-time state from the dump.
  static testsupport::Json Component(const Visit& r, const std::string& path, const std::string& type) {
    for (auto& o : r.objects) {
      if (o["path"] != path) continue;
      for (auto& c : o["components"])
        if (c["type"] == type) return c;
    }
    return nullptr;
  }
  static testsupport::Json Field(const Visit& r, const std::string& path, const std::string& type,
                                 const std::string& field) {
    testsupport::Json c = Component(r, path, type);
    return c.is_null() ? c : c["fields"][field];
  }
  static testsupport::Json State(const Visit& r, const std::string& path, const std::string& type,
                                 const std::string& field) {
    testsupport::Json c = Component(r, path, type);
    return c.is_null() ? c : c["state"][field];
  }
  // Loose weapons at the scene's root: their world positions.
  static std::vector<std::vector<float>> LooseWeapons(const Visit& r) {
    std::vector<std::vector<float>> out;
    for (auto& o : r.objects)
      if (std::string path = o["path"]; path.find('/') == std::string::npos && path.rfind("W_", 0) == 0)
        out.push_back(o["position"].get<std::vector<float>>());
    return out;
  }
  static bool LooseWeaponNear(const Visit& r, float x, float z) {
    for (auto& p : LooseWeapons(r))
      if (std::abs(p[0] - x) < 0.05f && std::abs(p[2] - z) < 0.05f) return true;
    return false;
  }
  testsupport::ScratchFolder scratch{"hc-armory", false};
  fs::path dir = scratch.path();
};

const char* kRack = "Area_Armory/WeaponStorage_Armory01";
const float kStarters[6][2] = {{-36, 44}, {-34.5f, 45.5f}, {-44, 46}, {-45.5f, 44.5f}, {-43.5f, 47.5f}, {-37.5f, 47}};

TEST_F(ArmoryScenarioTest, TheArmoryIsStockedSavedAtTheSavePointAndRestoredOnTheNextRun) {
  // A new game, two seconds in: starters on the ground, a full rack, a full box.
  Visit start = Play("2.5", "start");
  EXPECT_EQ(State(start, "MainPlayer", "ZK_PlayerControls", "isProning"), false) << "the prepared whole body";
  EXPECT_EQ(LooseWeapons(start).size(), 6u);  // the rig's target still holds its pistol
  for (auto& s : kStarters) EXPECT_TRUE(LooseWeaponNear(start, s[0], s[1])) << s[0] << ", " << s[1];
  for (auto& p : LooseWeapons(start)) EXPECT_NEAR(p[1], 0.15f, 0.01f);  // on the ground
  EXPECT_EQ(Field(start, kRack, "ObjectTypeScript", "description"), "Storage (4/4)");
  EXPECT_EQ(Field(start, "Area_Armory/WeaponStorage_Heavy01", "ObjectTypeScript", "description"), "Storage (1/2)");
  EXPECT_EQ(Field(start, "Area_Armory/AmmoBox01/Mag_9MM", "ObjectTypeScript", "description"), "1100/1100");
  EXPECT_EQ(Field(start, "Area_Armory/AmmoBox01/Mag_PlasmaPack", "ObjectTypeScript", "description"), "21/21");

  // The whole first visit: the player runs to the rack, stands before it at
  // 11 s, browses from the rifle past the rack to the pistol and takes it with
  // P1 at 13 s, then runs through the save point, which saves on the way out.
  Visit visit = Play("24");
  EXPECT_NE(visit.log.find("Weapon Storage WeaponIsRemovedReciecer"), std::string::npos) << visit.log.substr(0, 3000);
  EXPECT_EQ(Field(visit, kRack, "ObjectTypeScript", "description"), "Storage (3/4)");
  std::string store = SavedStore();
  EXPECT_EQ(Entry(store, "SAVEGAMEPOINTS-"), "True") << "the save point saved as the player left it";
  EXPECT_EQ(Entry(store, "PlayerWeapons"), "None,None,None,W_Pistol_P9:0,0,0,15:0,0,0,2000")
      << "the rack's pistol in the player's hand, with its fifteen rounds";
  EXPECT_EQ(Entry(store, "STORGE-Armory_Rack01"),
            "W_Knife_PlasmaEdge,None,W_Rifle_AR556,W_Rifle_PlasmaLance:0,0,30,1:2000,0,2400,2400");
  EXPECT_EQ(Entry(store, "DROP-PLWEAP-NAME"), "W_Rifle_PlasmaLance:W_Knife_PlasmaEdge:W_Pistol_P9:W_Knife_PlasmaEdge");
  EXPECT_EQ(Entry(store, "DROP-PLWEAP-AMMO"), "1:0:15:0");
  std::vector<std::string> trfm = Split(Entry(store, "DROP-PLWEAP-TRFM"), ':');
  ASSERT_EQ(trfm.size(), 4u);
  EXPECT_EQ(trfm[0].substr(0, 22), "(-44.000, 0.150, 46.00");
  // The rig's target lost its right arm and with it its pistol: the first robot's
  // drop (the combat ground's duel adds the loser's gun after it).
  std::vector<std::string> aiNames = Split(Entry(store, "DROP-AIWEAP-NAME"), ':');
  ASSERT_FALSE(aiNames.empty());
  EXPECT_EQ(aiNames[0], "W_Pistol_P9");
  std::string aiTrfm = Split(Entry(store, "DROP-AIWEAP-TRFM"), ':')[0];
  std::vector<std::string> parts = Split(aiTrfm, '+');
  ASSERT_EQ(parts.size(), 2u) << aiTrfm;
  for (const std::string& n : Split(parts[0].substr(1, parts[0].size() - 2), ", "))
    EXPECT_EQ(n.size() - n.find('.') - 1, 2u) << aiTrfm;
  for (const std::string& n : Split(parts[1].substr(1, parts[1].size() - 2), ", "))
    EXPECT_EQ(n.size() - n.find('.') - 1, 5u) << aiTrfm;

  // The next run on the same data: the saved drops and rack contents, no starters.
  Visit again = Play("2.5");
  EXPECT_FALSE(LooseWeaponNear(again, kStarters[0][0], kStarters[0][1]));
  EXPECT_FALSE(LooseWeaponNear(again, kStarters[1][0], kStarters[1][1]));
  for (int i = 2; i < 6; ++i) EXPECT_TRUE(LooseWeaponNear(again, kStarters[i][0], kStarters[i][1])) << i;
  EXPECT_EQ(Field(again, kRack, "ObjectTypeScript", "description"), "Storage (3/4)");
  EXPECT_EQ(Field(again, kRack, "WeaponStorage", "savedWeaponsData"), Entry(store, "STORGE-Armory_Rack01"));
  EXPECT_EQ(State(again, "MainPlayer", "PlayerWeapons", "currentWeaponType"), "W_Pistol_P9") << "back in hand";
}

}  // namespace
