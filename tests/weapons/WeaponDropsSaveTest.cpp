// The weapon catalogue and the dropped-weapon records: creating weapons by
// name, keeping the newest drops at a save, and re-creating them at load.
#include "platform/base/StringUtil.h"
#include "state/GameDataScript.h"
#include "state/GameStateReset.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponDropsManager.h"
#include "weapons/WeaponFixture.h"
#include "weapons/WeaponsCollection.h"

namespace weapons_test {
namespace {

using game::GameDataScript;
using game::WeaponDropsManager;
using game::WeaponsCollection;

// Fills a small catalogue, puts weapons from it into the drop lists, and follows them through a
// save into text records and back through a load. The records are kept in GameDataScript and not
// in the manager, so they outlast the weapons and the lists; for that reason the game state is
// reset before and after each test. A save cuts the live lists down as well as writing the
// records. A load relies on entries with the same position in the name, transform, ammo and life
// records belonging together.
class WeaponDropsSaveTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    game::ResetGameState();
    GameObject& go = engine.CreateObject("0A_WeaponsCollection");
    catalogue = go.AddComponent<WeaponsCollection>();
    catalogue->knivesPrefab = {"W_Knife_PlasmaEdge"};
    catalogue->pistolPrefabs = {"W_Pistol_P9"};
    catalogue->riflePrefabs = {"W_Rifle_AR556", "W_Rifle_PlasmaLance", "W_Rifle_HeavyMinigun"};
    // Nine entries cover the magazine indexes 0 to 8; they are left empty because no test here
    // needs a real magazine.
    catalogue->ammoMags = {"", "", "", "", "", "", "", "", ""};
    drops = go.AddComponent<WeaponDropsManager>();
  }
  void TearDown() override {
    // The state is reset last, so that records written while the base fixture takes the scene down
    // are cleared too.
    WeaponTest::TearDown();
    game::ResetGameState();
  }
  // A loose weapon of the catalogue at a place, as if dropped by the player or a robot.
  WeaponType& Dropped(const std::string& name, Vector3 at, bool byPlayer) {
    GameObject* go = catalogue->GetWeapon(name);
    // ASSERT cannot be used in a function that returns a value, and the lines below need a real
    // object, so pass only names that the catalogue holds.
    EXPECT_NE(go, nullptr) << name;
    go->transform().setPosition(at);
    auto* w = go->GetComponent<WeaponType>();
    // The weapon goes straight into the list, without the drop and its wait of a second, so the
    // order of the calls is the order of age that a save goes by.
    if (byPlayer) drops->AddToPlayerDrops(w);
    else drops->AddToAiDrops(w);
    return *w;
  }
  static std::string Record(const std::string& key) {
    std::string text;
    // Tells a key that was never saved from one saved as empty text. The difference matters,
    // because an empty record still counts as a save.
    return GameDataScript::GetDropItems(key, text) ? text : "<absent>";
  }
  std::vector<WeaponType*> LooseWeapons() {
    std::vector<WeaponType*> out;
    // Weapons in a hand or a slot have a parent and are left out, as are those already marked for
    // destruction but not yet gone.
    for (WeaponType* w : FindObjectsOfType<WeaponType>())
      if (!w->gameObject().destroyPending() && !w->transform().parent()) out.push_back(w);
    return out;
  }
  WeaponsCollection* catalogue = nullptr;
  WeaponDropsManager* drops = nullptr;
};

TEST_F(WeaponDropsSaveTest, TheCatalogueCreatesByKindWordAndExactName) {
  struct Case {
    const char* name;
    bool found;
  };
  for (Case c : {Case{"W_Knife_PlasmaEdge", true}, Case{"W_Pistol_P9", true}, Case{"W_Rifle_HeavyMinigun", true},
                 Case{"W_Pistol_P9 (Clone)", false}, Case{"W_Rifle_P9", false}, Case{"W_Shotgun_X", false},
                 Case{"None", false}, Case{"", false}}) {
    SCOPED_TRACE(c.name);
    GameObject* go = catalogue->GetWeapon(c.name);
    // Stops the test on a mismatch, so past the next line the object is known to exist.
    ASSERT_EQ(go != nullptr, c.found);
    if (!go) continue;
    // The created weapon carries the plain catalogue name without a copy suffix, so it can be
    // looked up again by that name.
    EXPECT_EQ(go->name(), c.name);
    EXPECT_EQ(go->transform().position(), Vector3::zero());
    EXPECT_NE(go->GetComponent<WeaponType>(), nullptr);
    // Only the named kind's list is searched.
    EXPECT_EQ(catalogue->GetRifle("W_Pistol_P9"), nullptr);
  }
}

TEST_F(WeaponDropsSaveTest, MagazineTemplatesSitAtFixedIndexesByAmmoCode) {
  // Some codes have one index for pistols and another for other weapons: 9MM gives 0 or 1, and
  // 357M gives 4 or 5. An unknown or empty code gives -1.
  struct Case {
    const char* code;
    bool pistol;
    int index;
  };
  for (Case c : {Case{"9MM", true, 0}, Case{"9MM", false, 1}, Case{"22E", true, 2}, Case{"50BX", false, 3},
                 Case{"357M", true, 4}, Case{"357M", false, 5}, Case{"556M", false, 6}, Case{"762M", true, 7},
                 Case{"PlasmaPack", false, 8}, Case{"45ACP", true, -1}, Case{"", false, -1}}) {
    EXPECT_EQ(WeaponsCollection::MagIndex(c.code, c.pistol), c.index) << c.code << " " << c.pistol;
  }
  // An empty entry and a short list give no magazine.
  EXPECT_EQ(catalogue->GetAmmoMag("9MM", true), nullptr);
  // With two entries left, index 8 of PlasmaPack lies beyond the end and has to be caught before
  // the list is read.
  catalogue->ammoMags.resize(2);
  EXPECT_EQ(catalogue->GetAmmoMag("PlasmaPack", false), nullptr);
}

TEST_F(WeaponDropsSaveTest, ASaveKeepsTheNewestDropsOfEachListAndForgetsVanishedOnes) {
  // Five drops at x 0 to 4 against a limit of four: the oldest, at x 0, is left out, so the record
  // begins at x 1.
  for (int i = 0; i < 5; ++i) Dropped("W_Pistol_P9", {float(i), 0, 0}, true);
  std::vector<WeaponType*> robot;
  for (int i = 0; i < 10; ++i) robot.push_back(&Dropped("W_Rifle_AR556", {0, 0, float(i)}, false));
  // This destroys the newest of the ten robot drops, and the frame that follows completes it. The
  // newest eight lie at z 2 to 9; without the one at z 9, seven are left, beginning with z 2.
  Destroy(robot[9]->gameObject());
  engine.RunFrames(1);

  drops->SaveWeaponDrops();
  // Colons part the entries in each record, while a plus joins position and rotation within one
  // transform. A new field must therefore not contain a colon.
  EXPECT_EQ(Record("PLWEAP-NAME"), "W_Pistol_P9:W_Pistol_P9:W_Pistol_P9:W_Pistol_P9");
  EXPECT_EQ(Record("PLWEAP-TRFM"),
            "(1.000, 0.000, 0.000)+(0.000, 0.000, 0.000, 1.000):(2.000, 0.000, 0.000)+(0.000, 0.000, 0.000, 1.000):"
            "(3.000, 0.000, 0.000)+(0.000, 0.000, 0.000, 1.000):(4.000, 0.000, 0.000)+(0.000, 0.000, 0.000, 1.000)");
  EXPECT_EQ(Record("PLWEAP-AMMO"), "15:15:15:15");
  EXPECT_EQ(Record("PLWEAP-LIFE"), "2000:2000:2000:2000");
  EXPECT_EQ(drops->playerDrops.size(), 4u);
  // The robots keep their newest eight; the vanished newest one is skipped, not replaced.
  std::vector<std::string> aiTrfm = platform::base::Split(Record("AIWEAP-TRFM"), ':');
  ASSERT_EQ(aiTrfm.size(), 7u);
  // The robots' transforms are written with two decimals for the position and five for the
  // rotation, unlike the player's three for both.
  EXPECT_EQ(aiTrfm.front(), "(0.00, 0.00, 2.00)+(0.00000, 0.00000, 0.00000, 1.00000)");
  // The save also changes the live list: both the drops over the limit and the vanished one are
  // taken out.
  EXPECT_EQ(drops->aiDrops.size(), 7u);
}

TEST_F(WeaponDropsSaveTest, PickingUpEveryDropSavesEmptyEntriesAndALoadCreatesNothing) {
  WeaponType& w = Dropped("W_Rifle_AR556", {1, 0, 1}, true);
  GameObject& holder = Holder("Hands", {0, 0, 0}, "Player", game::layer::PlayerBody);
  // The weapon is still in the player's list at this point; its new parent and user are what mark
  // it as picked up when the save goes through the list.
  w.transform().SetParent(&holder.transform(), false);
  w.SetWeaponUser(&holder.transform());
  drops->SaveWeaponDrops();
  for (const char* key : {"PLWEAP-NAME", "PLWEAP-TRFM", "PLWEAP-AMMO", "PLWEAP-LIFE", "AIWEAP-NAME"})
    EXPECT_EQ(Record(key), "") << key;

  size_t before = FindObjectsOfType<WeaponType>().size();
  // A saved but empty record means that nothing is lying around. The starter drops are for a game
  // without records, so they must not come back here.
  drops->LoadWeaponDrops();
  EXPECT_EQ(FindObjectsOfType<WeaponType>().size(), before);  // neither drops nor starters
}

TEST_F(WeaponDropsSaveTest, ANewGameLaysOutTheStarterDropsAndASaveKeepsTheNewestFour) {
  // This has to be set before the clock runs, since the manager reads it when it loads by itself
  // one second after start.
  drops->playerDropTransformStarter =
      "(1, 0.1, 2)+(0, 0, 0, 1):(2, 0.1, 2)+(0, 0, 0, 1):(3, 0.1, 2)+(0, 0, 0, 1):(4, 0.1, 2)+(0, 0, 0, 1):"
      "(5, 0.1, 2)+(0, 0, 0, 1):(6, 0.1, 2)+(0, 0, 0, 1)";
  engine.RunSeconds(1.1f);  // loaded one second after start
  std::vector<WeaponType*> loose = LooseWeapons();
  ASSERT_EQ(loose.size(), 6u);
  ASSERT_EQ(drops->playerDrops.size(), 6u);
  const char* kinds[] = {"W_Pistol_P9", "W_Rifle_AR556", "W_Rifle_PlasmaLance",
                         "W_Knife_PlasmaEdge", "W_Pistol_P9", "W_Knife_PlasmaEdge"};
  for (int i = 0; i < 6; ++i) {
    // The lists keep the order of the starter text, so the position in the list gives both the
    // expected kind and the x coordinate, from 1 to 6.
    WeaponType& w = *drops->playerDrops[i];
    EXPECT_EQ(w.GetCleanName(), kinds[i]);
    EXPECT_EQ(w.transform().position(), Vector3(float(i + 1), 0.1f, 2));
  }
  EXPECT_EQ(drops->playerDrops[0]->remainingBullets, 15);  // 20 does not fit a 15-round magazine
  EXPECT_EQ(drops->playerDrops[2]->remainingBullets, 1);   // nor 40 a plasma charge of 1

  drops->SaveWeaponDrops();
  // Of the six starters the first two are the oldest and go, which leaves the entries at 2 to 5.
  EXPECT_EQ(Record("PLWEAP-NAME"), "W_Rifle_PlasmaLance:W_Knife_PlasmaEdge:W_Pistol_P9:W_Knife_PlasmaEdge");
  EXPECT_EQ(Record("AIWEAP-NAME"), "");
}

TEST_F(WeaponDropsSaveTest, SavedDropsComeBackWhereTheyLayWithTheirCounts) {
  WeaponType& pistol = Dropped("W_Pistol_P9", {3, 0.25f, -4}, true);
  pistol.remainingBullets = 6;
  pistol.weaponLife->lifeValue = 1234;
  WeaponType& lance = Dropped("W_Rifle_PlasmaLance", {-7.5f, 0.5f, 2}, false);
  lance.remainingBullets = 0.37f;
  lance.transform().setRotation(Quaternion::Euler(0, 90, 60));
  drops->SaveWeaponDrops();
  // Plasma charge is a fraction, so the ammo record must keep decimals; whole numbers would turn
  // 0.37 into 0.
  EXPECT_EQ(Record("AIWEAP-AMMO"), "0.37");
  Destroy(pistol.gameObject());
  Destroy(lance.gameObject());
  engine.RunFrames(1);
  // With the weapons destroyed and both lists empty, whatever is found after the load can only
  // have come from the records.
  drops->playerDrops.clear();
  drops->aiDrops.clear();

  drops->LoadWeaponDrops();
  ASSERT_EQ(drops->playerDrops.size(), 1u);
  ASSERT_EQ(drops->aiDrops.size(), 1u);
  WeaponType& p = *drops->playerDrops[0];
  EXPECT_EQ(p.transform().position(), Vector3(3, 0.25f, -4));
  EXPECT_EQ(p.remainingBullets, 6);
  EXPECT_EQ(p.GetWeaponLife(), 1234);
  WeaponType& l = *drops->aiDrops[0];
  EXPECT_NEAR(l.remainingBullets, 0.37f, 1e-6f);
  // The rotation has been through text with limited decimals, so it is compared by angle and not
  // for equality.
  EXPECT_LT(Quaternion::Angle(l.transform().rotation(), Quaternion::Euler(0, 90, 60)), 0.1f);
}

TEST_F(WeaponDropsSaveTest, AMalformedRecordKeepsWhatItCanAndFallsBackToTheTemplate) {
  // The unknown name stands at position 1 and uses up the second entry of the other records: junk,
  // 9 and 10. The rifle therefore still reads the third entries, although it becomes the second
  // weapon in the list.
  GameDataScript::SaveDropItems("PLWEAP-NAME", "W_Pistol_P9:W_Unknown_Rifle:W_Rifle_AR556:W_Knife_PlasmaEdge");
  // This record and the two below have three entries for four names, so the knife finds nothing at
  // its position and falls back on defaults.
  GameDataScript::SaveDropItems("PLWEAP-TRFM", "(1, 0, 1)+(0, 0, 0, 1):junk:(2, 0, 2)+(0, 0, 0, 0)");
  GameDataScript::SaveDropItems("PLWEAP-AMMO", "-5:9:NaN");
  GameDataScript::SaveDropItems("PLWEAP-LIFE", "abc:10:999999");
  drops->LoadWeaponDrops();
  ASSERT_EQ(drops->playerDrops.size(), 3u);  // the unknown name is skipped
  WeaponType& pistol = *drops->playerDrops[0];
  EXPECT_EQ(pistol.remainingBullets, 0);         // clamped, not negative
  EXPECT_EQ(pistol.GetWeaponLife(), 2000);       // unreadable: the template's
  WeaponType& rifle = *drops->playerDrops[1];
  EXPECT_EQ(rifle.remainingBullets, 30);         // not a number: the template's
  EXPECT_EQ(rifle.GetWeaponLife(), 2400);        // beyond its maximum
  // Four zeros are not a valid rotation, so no rotation is applied, while the entry as a whole
  // does not stop the rifle from being created.
  EXPECT_EQ(rifle.transform().rotation(), Quaternion::identity());
  WeaponType& knife = *drops->playerDrops[2];
  EXPECT_EQ(knife.GetWeaponLife(), 2000);        // no life listed
  EXPECT_EQ(knife.transform().position(), Vector3::zero());  // no transform listed
}

}  // namespace
}  // namespace weapons_test
