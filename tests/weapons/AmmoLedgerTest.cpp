// Ammunition ledgers: store and take within capacity, the count string both
// ways, and a supply box's magazine labels and saving.
#include <gtest/gtest.h>

#include "interaction/ObjectSaveState.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "state/GameDataScript.h"
#include "state/GameStateReset.h"
#include "support/GameTest.h"
#include "weapons/AmmoStorage.h"
#include "weapons/WeaponsAmmo.h"

namespace {

using namespace platform;
using game::AmmoStorage;
using game::GameDataScript;
using game::WeaponsAmmo;

// Checks ammunition counts at two levels: a bare ledger, then a supply box in a running engine
// that shows its stock on magazine objects. The ledger tests start from a fresh WeaponsAmmo, since
// stored and loaded amounts add to what is already held. The box tests build their scene through
// one helper, let a frame pass so the box can start up, then compare its counts, its magazines and
// the text kept in GameDataScript. That text uses the same code=count list the ledger writes, so
// the order of codes matters in both halves.
WeaponsAmmo PlayerLedger() {
  WeaponsAmmo a;
  a.SetMaxCapacity(WeaponsAmmo::kPlayerCapacity);
  return a;
}

TEST(WeaponsAmmoTest, StoreAndTakeKeepCountsWithinCapacity) {
  struct Case {
    const char* label;
    int start;       // 9MM held before
    bool take;       // take, else store
    const char* code;
    int quantity;
    // StoreAmmo answers what did not fit, TakeAmmo what was handed out. Storing 300 into an empty
    // 220 answers 80; taking 13 from 5 answers 5.
    int answer;
    int after;       // 9MM held after
  };
  // Codes are case-sensitive, so "9mm" is unknown. Taking an unknown code answers the full request
  // of 10 and leaves 9MM at 50, while storing one answers 0. Negative counts answer 0 and change
  // nothing, so a store cannot drain the ledger and a take cannot fill it.
  const Case cases[] = {
      {"store beyond capacity", 0, false, "9MM", 300, 80, 220},
      {"store within capacity", 100, false, "9MM", 20, 0, 120},
      {"store a negative count", 50, false, "9MM", -80, 0, 50},
      {"store an unknown code", 50, false, "45ACP", 10, 0, 50},
      {"take more than held", 5, true, "9MM", 13, 5, 0},
      {"take all held", 5, true, "9MM", 5, 5, 0},
      {"take nothing from nothing", 0, true, "9MM", 0, 0, 0},
      {"take a negative count", 200, true, "9MM", -100, 0, 200},
      {"take an unknown code", 50, true, "9mm", 10, 10, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WeaponsAmmo a = PlayerLedger();
    // The starting count goes through StoreAmmo too, so a case's start must stay within the 220
    // limit to be what the ledger really holds.
    a.StoreAmmo("9MM", c.start);
    EXPECT_EQ(c.take ? a.TakeAmmo(c.code, c.quantity) : a.StoreAmmo(c.code, c.quantity), c.answer);
    EXPECT_EQ(a.GetStoredAmmo("9MM"), c.after);
    EXPECT_GE(a.GetStoredAmmo("9MM"), 0);
    EXPECT_LE(a.GetStoredAmmo("9MM"), a.GetMaxAmmo("9MM"));
  }
  WeaponsAmmo a = PlayerLedger();
  EXPECT_EQ(a.GetStoredAmmo("45ACP"), 0);
  EXPECT_EQ(a.GetMaxAmmo("45ACP"), 0);
  // An unknown code holds 0 of 0 and still counts as not full, so comparing count with maximum
  // alone would give the wrong answer.
  EXPECT_FALSE(a.IsAmmoFull("45ACP"));
  a.StoreAmmo("PlasmaPack", 9);
  EXPECT_TRUE(a.IsAmmoFull("PlasmaPack"));
}

TEST(WeaponsAmmoTest, MaximaComeFromTheDefaultsTheSupplyBoxOrALevelAndUnknownLevelsUseTheFallback) {
  // No SetMaxCapacity call here: a new ledger already has usable maxima.
  WeaponsAmmo fresh;
  EXPECT_EQ(fresh.GetMaxAmmo("22E"), 400);
  EXPECT_EQ(fresh.GetMaxAmmo("PlasmaPack"), 7);
  WeaponsAmmo box;
  box.SetMaxCapacity(WeaponsAmmo::kSupplyBoxCapacity);
  EXPECT_EQ(box.GetMaxAmmo("357M"), 630);
  box.SetMaxCapacityLevel(2);
  EXPECT_EQ(box.GetMaxAmmo("50BX"), 100);
  box.SetMaxCapacityLevel(9);
  // Level 9 has no table. The 4 differs both from the 7 of a new ledger and from the 21 a supply
  // box shows on its label.
  EXPECT_EQ(box.GetMaxAmmo("PlasmaPack"), 4);
}

TEST(WeaponsAmmoTest, TheCountStringListsEveryCodeInItsFixedOrder) {
  WeaponsAmmo a;
  EXPECT_EQ(a.GetAllAmmoCounts(), "762M=0,556M=0,50BX=0,22E=0,9MM=0,357M=0,PlasmaPack=0");
  // Stored in a different order from the expected text, so the output order has to come from the
  // fixed list of codes.
  a.StoreAmmo("PlasmaPack", 3);
  a.StoreAmmo("762M", 12);
  a.StoreAmmo("9MM", 40);
  EXPECT_EQ(a.GetAllAmmoCounts(), "762M=12,556M=0,50BX=0,22E=0,9MM=40,357M=0,PlasmaPack=3");
  a.ClearAllAmmo();
  EXPECT_EQ(a.GetAllAmmoCounts(), "762M=0,556M=0,50BX=0,22E=0,9MM=0,357M=0,PlasmaPack=0");
}

TEST(WeaponsAmmoTest, ReadingACountStringAddsEachItemInAnyOrderAndSkipsMalformedOnes) {
  struct Case {
    // The items arrive already split at the commas, one code=count pair in each.
    std::vector<std::string> items;
    const char* counts;
  };
  // 500 is cut to the 220 maximum, and 10 plus 5 for the same code gives 15. In the last case a
  // bad item is dropped without stopping the read: the count too large for a 32-bit int is
  // skipped, not clamped, so the later "22E=4" leaves exactly 4.
  const Case cases[] = {
      {{"9MM=13", "357M=7"}, "762M=0,556M=0,50BX=0,22E=0,9MM=13,357M=7,PlasmaPack=0"},
      {{"PlasmaPack=2", "556M=30", "762M=5"}, "762M=5,556M=30,50BX=0,22E=0,9MM=0,357M=0,PlasmaPack=2"},
      {{"9MM=500"}, "762M=0,556M=0,50BX=0,22E=0,9MM=220,357M=0,PlasmaPack=0"},
      {{"9MM=10", "9MM=5"}, "762M=0,556M=0,50BX=0,22E=0,9MM=15,357M=0,PlasmaPack=0"},
      {{"9MM", "9MM=abc", "=5", "ZZZ=4", "9MM=-40", "9MM=1.5", "", "357M=2=3", "22E=99999999999", "22E=4"},
       "762M=0,556M=0,50BX=0,22E=4,9MM=0,357M=0,PlasmaPack=0"},
  };
  for (const Case& c : cases) {
    WeaponsAmmo a = PlayerLedger();
    a.LoadSavedData(c.items);
    EXPECT_EQ(a.GetAllAmmoCounts(), c.counts);
  }
}

class AmmoStorageTest : public testsupport::GameTest {
 protected:
  // The log is shared between tests, so clearing it keeps an earlier test's "TakeAmmo" line from
  // satisfying a later check.
  void SetUp() override { Log::Clear(); }

  // A supply box with a magazine per listed code and a take-all item.
  AmmoStorage& Box(bool saved, const std::string& defaultValue = "") {
    GameObject& box = engine.CreateObject("AmmoBox");
    // The box stays inactive until its id, stock text and magazines are in place, so it does not
    // start up half built.
    box.SetActive(false);
    auto* ot = box.AddComponent<game::ObjectTypeScript>();
    ot->objectID = "Box01";
    if (saved) box.AddComponent<game::ObjectSaveState>();
    auto* storage = box.AddComponent<AmmoStorage>();
    if (!defaultValue.empty()) storage->defaultValue = defaultValue;
    // The tests pick magazines by this order: 0 is 9MM, 1 is 357M, 2 is PlasmaPack and 3 the
    // take-all item. The packs get the same tag, type and description, so a pack's code can come
    // from its name but not from those.
    for (const char* name : {"Mag_9MM", "Mag_357M", "Mag_PlasmaPack", "Mag_All"}) {
      GameObject& pack = engine.CreateObject(name, &box.transform());
      pack.setTag("ObjectTag");
      auto* packType = pack.AddComponent<game::ObjectTypeScript>();
      packType->objectType = "AmmoSupply";
      packType->description = "label";
      storage->ammoMagPacks.emplace_back(&pack.transform());
    }
    box.SetActive(true);
    engine.RunFrames(1);
    return *storage;
  }
  static std::string Label(AmmoStorage& s, size_t pack) {
    return s.ammoMagPacks[pack]->GetComponent<game::ObjectTypeScript>()->description;
  }
  Engine engine;
};

TEST_F(AmmoStorageTest, ANewBoxShowsItsFullStockOnItsMagazines) {
  AmmoStorage& box = Box(true);
  EXPECT_EQ(Label(box, 0), "1100/1100");
  EXPECT_EQ(Label(box, 1), "630/630");
  EXPECT_EQ(Label(box, 2), "21/21");
  EXPECT_EQ(Label(box, 3), "label");  // the take-all item carries no count
  // Nothing is written until the stock changes.
  std::string saved;
  EXPECT_FALSE(GameDataScript::GetStorageItems("Box01", saved));
}

TEST_F(AmmoStorageTest, AnEmptiedCodesMagazineLeavesTheBoxAndComesBackWhenStored) {
  AmmoStorage& box = Box(true, "357M=30,9MM=100");
  Transform& mag357 = *box.ammoMagPacks[1];
  EXPECT_EQ(box.TakeAmmo("357M", 50), 30);
  EXPECT_TRUE(Log::Contains("TakeAmmo 30"));
  EXPECT_FALSE(mag357.gameObject().activeSelf());
  EXPECT_EQ(mag357.gameObject().tag(), "Untagged");
  // The hidden magazine stays in the list and its label is still updated.
  EXPECT_EQ(Label(box, 1), "0/630");
  EXPECT_EQ(Label(box, 0), "100/1100");  // other codes untouched

  // The box is empty of 357M and holds 630, so 700 leaves 70 over.
  EXPECT_EQ(box.StoreAmmo("357M", 700), 70);
  EXPECT_TRUE(mag357.gameObject().activeSelf());
  EXPECT_EQ(mag357.gameObject().tag(), "ObjectTag");
  EXPECT_EQ(Label(box, 1), "630/630");
  std::string saved;
  ASSERT_TRUE(GameDataScript::GetStorageItems("Box01", saved));
  EXPECT_EQ(saved, "762M=0,556M=0,50BX=0,22E=0,9MM=100,357M=630,PlasmaPack=0");
}

TEST_F(AmmoStorageTest, ABoxStartsFromItsSavedStockAndOnlyASavedBoxIsWritten) {
  // Saved before the box is made, because the box reads its stock as it starts.
  GameDataScript::SaveStorageItems("Box01", "9MM=7,PlasmaPack=-3,357M=x");
  AmmoStorage& saved = Box(true);
  EXPECT_EQ(saved.GetStoredAmmo("9MM"), 7);
  EXPECT_EQ(saved.GetStoredAmmo("PlasmaPack"), 0);
  // A code missing from the saved text starts at 0, not at the full stock of a new box.
  EXPECT_EQ(saved.GetStoredAmmo("556M"), 0);
  EXPECT_FALSE(saved.ammoMagPacks[2]->gameObject().activeSelf());

  // Both boxes share the id "Box01". Without this reset the first record would still be found
  // below and look like one written by the unsaved box.
  game::ResetGameState();
  AmmoStorage& unsaved = Box(false);
  unsaved.TakeAmmo("9MM", 100);
  std::string text;
  EXPECT_FALSE(GameDataScript::GetStorageItems("Box01", text));
  EXPECT_FALSE(unsaved.GetSavedAmmoStorage(text));
  EXPECT_EQ(text, "");
}

}  // namespace
