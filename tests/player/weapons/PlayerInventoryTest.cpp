// Taking from and storing into loose magazines, packs and supply boxes, with
// the HUD messages.
#include "player/weapons/PlayerWeaponsRig.h"

#include "interaction/ObjectTypeScript.h"
#include "platform/core/Transform.h"
#include "weapons/AmmoStorage.h"

namespace player_weapons_testing {

using namespace platform;
using game::ObjectTypeScript;

class PlayerInventoryTest : public PlayerWeaponsRig {
 protected:
  // The inventory reads these strings: a loose magazine's code comes from its object name and its
  // amount from the description, as in "13 bullets".
  ObjectTypeScript* Item(const std::string& name, const std::string& type, const std::string& objectName,
                         const std::string& description, Transform* parent = nullptr) {
    GameObject& go = CreateObject(name, parent);
    auto* ot = go.AddComponent<ObjectTypeScript>();
    ot->objectType = type;
    ot->objectName = objectName;
    ot->description = description;
    return ot;
  }
  // A supply box holding `contents`, with one magazine object per code and the take-all item.
  game::AmmoStorage* Box(const std::string& contents) {
    GameObject& go = CreateObject("AmmoBox");
    auto* box = go.AddComponent<game::AmmoStorage>();
    // The contents go in before the frames below run, so the box starts up with them and not with
    // its own default stock.
    box->defaultValue = contents;
    for (const std::string& code : game::WeaponsAmmo::Codes())
      box->ammoMagPacks.emplace_back(&Item("Mag_" + code, "AmmoSupply", code + " Ammo", "", &go.transform())->transform());
    box->ammoMagPacks.emplace_back(&Item("Mag_All", "AmmoSupply ALL", "All Ammo", "", &go.transform())->transform());
    engine->RunFrames(2);
    return box;
  }
  // Gives null when the box has no item of that name; Take and Store pass the result on unchecked,
  // so the code must be one the box was built with.
  ObjectTypeScript* BoxItem(game::AmmoStorage* box, const std::string& code) {
    for (auto& t : box->ammoMagPacks)
      if (t->gameObject().name() == "Mag_" + code) return t->GetComponent<ObjectTypeScript>();
    return nullptr;
  }
  // PickUpForInventory has no parameter and works on inventoryItemToPick, so the item must be set
  // first. Store uses the same field for the opposite direction.
  void Take(ObjectTypeScript* item) {
    inventory->inventoryItemToPick = item;
    inventory->PickUpForInventory();
  }
  void Store(ObjectTypeScript* item) {
    inventory->inventoryItemToPick = item;
    inventory->InventoryToStorage();
  }
  std::string Message() const { return inventory->lastMessage; }
  // Green marks a transfer that moved something; the tests check only that other outcomes are not
  // green.
  bool Green() const { return inventory->lastMessageColor == Color(0, 1, 0, 1); }
};

TEST_F(PlayerInventoryTest, TakeFromABoxMagazine) {
  Spawn("", "9MM=200");
  game::AmmoStorage* box = Box("9MM=1100");
  // The carry limit for 9MM is 220, so 200 + 20 just fills it and the box goes from 1100 to 1080.
  // The second take therefore finds no room and moves nothing.
  Take(BoxItem(box, "9MM"));
  EXPECT_EQ(inventory->carryAmmo.GetStoredAmmo("9MM"), 220);
  EXPECT_EQ(Message(), "Mag 9MM (20)");
  EXPECT_TRUE(Green());
  EXPECT_EQ(BoxItem(box, "9MM")->description, "1080/1100");
  Take(BoxItem(box, "9MM"));
  EXPECT_EQ(Message(), "9MM Ammo Full");
  EXPECT_FALSE(Green());
  EXPECT_FALSE(BoxItem(box, "9MM")->gameObject().destroyPending()) << "box items stay";
}

TEST_F(PlayerInventoryTest, TakeAllAndStoreAllListsEveryCode) {
  Spawn("", "9MM=220");
  game::AmmoStorage* box = Box("762M=10,9MM=50,357M=0");
  ObjectTypeScript* all = nullptr;
  for (auto& t : box->ammoMagPacks)
    if (t->gameObject().name() == "Mag_All") all = t->GetComponent<ObjectTypeScript>();
  // One code is enough for a green message: only the 10 rounds of 762M move. 9MM is already at its
  // limit and reads FULL, while 357M, listed with 0, reads NONE just like the codes left out of
  // the box.
  Take(all);
  EXPECT_EQ(Message(), "CARRY:\n762M(10), 556M(NONE), 50BX(NONE), 22E(NONE), 9MM(FULL), 357M(NONE), PlasmaPack(NONE)");
  EXPECT_TRUE(Green());

  // With an empty ledger there is nothing to store, so each code reads NONE and the colour is no
  // longer green.
  inventory->carryAmmo.ClearAllAmmo();
  Store(all);
  EXPECT_EQ(Message(),
            "STORE:\n762M(NONE), 556M(NONE), 50BX(NONE), 22E(NONE), 9MM(NONE), 357M(NONE), PlasmaPack(NONE)");
  EXPECT_FALSE(Green());
}

TEST_F(PlayerInventoryTest, LooseMagazinesAndPacks) {
  Spawn("", "9MM=215,357M=0");
  ObjectTypeScript* mag = Item("Mag9", "AmmoMag", "9MM Magazine", "13 bullets");
  // The Ref turns false once the object is destroyed, which a raw pointer could not show.
  Ref<GameObject> magObject = &mag->gameObject();
  // 215 + 13 would be 228, so the ledger stops at 220 and 8 rounds go. The message still names the
  // full 13 of the magazine.
  Take(mag);
  EXPECT_EQ(inventory->carryAmmo.GetStoredAmmo("9MM"), 220) << "what does not fit is lost";
  EXPECT_EQ(Message(), "Mag 9MM (13)");
  engine->RunSeconds(0.2f);
  EXPECT_FALSE(magObject) << "the magazine is used up";

  // Charge counts in whole packs: 100% adds one and 50% adds none.
  ObjectTypeScript* full = Item("Plasma100", "AmmoMag", "PlasmaPack Cell", "100% charge");
  Take(full);
  EXPECT_EQ(inventory->carryAmmo.GetStoredAmmo("PlasmaPack"), 1);
  ObjectTypeScript* half = Item("Plasma50", "AmmoMag", "PlasmaPack Cell", "50% charge");
  Take(half);
  EXPECT_EQ(inventory->carryAmmo.GetStoredAmmo("PlasmaPack"), 1) << "half a pack adds none";

  // 9MM is already full from the first magazine, so its 30 rounds stay and only 357M moves. The
  // message gives the amount now carried against the limit, 12 of 160. Because something is left,
  // the pack is not destroyed.
  ObjectTypeScript* pack = Item("Pack", "AmmoPack", "Ammo Pack", "9MM=30/357M=12");
  Take(pack);
  EXPECT_EQ(inventory->carryAmmo.GetStoredAmmo("357M"), 12);
  EXPECT_EQ(Message(), "357M (12/160)");
  EXPECT_EQ(pack->description, "9MM=30") << "the full code stays in the pack";
  engine->RunSeconds(0.2f);
  EXPECT_FALSE(pack->gameObject().destroyPending());
}

TEST_F(PlayerInventoryTest, StoreOneCodeReturnsTheExcess) {
  Spawn("", "357M=50");
  game::AmmoStorage* box = Box("357M=600");
  // The box holds at most 630 of 357M: 600 + 50 is 20 too many, so 30 are stored and 20 go back to
  // the ledger.
  Store(BoxItem(box, "357M"));
  EXPECT_EQ(box->GetStoredAmmo("357M"), 630);
  EXPECT_EQ(inventory->carryAmmo.GetStoredAmmo("357M"), 20);
  EXPECT_EQ(Message(), "357M (30) Stored");
  Store(BoxItem(box, "357M"));
  EXPECT_EQ(Message(), "357M Storage Full");
  EXPECT_EQ(inventory->carryAmmo.GetStoredAmmo("357M"), 20) << "nothing moves into a full box";
  Store(BoxItem(box, "9MM"));
  EXPECT_EQ(Message(), "9MM No Ammo");
}

TEST_F(PlayerInventoryTest, SavesTheLedgerInTheFixedCodeOrder) {
  // The codes are given out of order and four are missing; the saved text has its own order and
  // writes the missing ones as 0.
  Spawn("", "PlasmaPack=2,9MM=13,762M=4");
  inventory->SaveAllInventory();
  EXPECT_EQ(game::GameDataScript::GetPlayerCarryAmmo(), "762M=4,556M=0,50BX=0,22E=0,9MM=13,357M=0,PlasmaPack=2");
}

TEST(PlayerInventoryText, TrailingCommasGoAfterTrailingBlanks) {
  // The blank has to go first, or the comma before it would not be at the end. A line break counts
  // as a blank too, and separators inside the text stay.
  EXPECT_EQ(game::PlayerInventory::TrimTrailing("CARRY:\n9MM(20), ", ','), "CARRY:\n9MM(20)");
  EXPECT_EQ(game::PlayerInventory::TrimTrailing("a/b/\n", '/'), "a/b");
  EXPECT_EQ(game::PlayerInventory::TrimTrailing("", ','), "");
}

}  // namespace player_weapons_testing
