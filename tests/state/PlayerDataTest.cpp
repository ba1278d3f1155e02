// The save store: list order, first-match lookups, soft delete and the store
// text both ways, including damaged text.
#include <gtest/gtest.h>

#include "state/PlayerData.h"

namespace {

using game::PlayerData;

TEST(PlayerDataTest, RevivedKeyKeepsItsFirstPlace) {
  PlayerData store;
  store.SaveString("A", "1");
  // Removal marks the entry and keeps its slot. Saving the key again fills that slot, so A is
  // written before B although its new value was saved later.
  EXPECT_TRUE(store.RemoveString("A"));
  store.SaveString("B", "2");
  store.SaveString("A", "3");
  EXPECT_EQ(store.GetAllDataString(), "A|3\nB|2");
  EXPECT_EQ(store.GetLength(), 2);
}

TEST(PlayerDataTest, RemovalAndReadsOfRemovedKeys) {
  PlayerData store;
  EXPECT_FALSE(store.RemoveString("absent"));
  EXPECT_EQ(store.GetLength(), 0);
  store.SaveString("K", "v");
  EXPECT_TRUE(store.RemoveString("K"));
  // A second removal also succeeds, because the marked entry is still found; only a key that was
  // never saved gives false.
  EXPECT_TRUE(store.RemoveString("K"));
  EXPECT_EQ(store.GetString("K", "dflt"), "dflt");
  EXPECT_EQ(store.GetString("K"), "");
  EXPECT_EQ(store.GetLength(), 1);  // removed entries still count
  // Marked entries count towards the length but are left out of the text, so the length can exceed
  // the number of lines.
  EXPECT_EQ(store.GetAllDataString(), "");
  EXPECT_EQ(store.GetString("k", "dflt"), "dflt");  // keys are case-sensitive
}

TEST(PlayerDataTest, TheStoreIsWrittenAsKeyBarValueLinesInSaveOrder) {
  PlayerData store;
  EXPECT_EQ(store.GetAllDataString(), "");
  store.SaveString("TimeSaved", "01/01/0001 00:00:00");
  store.SaveString("PlayerAmmo", "9MM=13,357M=7");
  EXPECT_EQ(store.GetAllDataString(), "TimeSaved|01/01/0001 00:00:00\nPlayerAmmo|9MM=13,357M=7");
  // An empty value still gets its line, "Last|", which keeps it apart from a key that was never
  // saved.
  store.SaveString("Last", "");
  EXPECT_EQ(store.GetAllDataString(), "TimeSaved|01/01/0001 00:00:00\nPlayerAmmo|9MM=13,357M=7\nLast|");
  EXPECT_EQ(store.GetAllDataStrList().size(), 3u);
  std::vector<std::uint8_t> bytes = store.GetAllDataByte();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), store.GetAllDataString());
}

TEST(PlayerDataTest, LoadingReplacesTheStoreWithEveryLineThatHoldsABar) {
  // The value ends at a second bar, so "K|a|b" loads as "a" and a value must not contain one.
  // Lines split at the line feed alone, which leaves a carriage return in the value.
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::string>> entries;
  } cases[] = {
      {"", {}},
      {"K|a|b", {{"K", "a"}}},
      {"K|", {{"K", ""}}},
      {"K|1\nK|2", {{"K", "1"}, {"K", "2"}}},
      {"A|1\r\nB|2", {{"A", "1\r"}, {"B", "2"}}},
      // Damaged lines without "|" are skipped; the lines around them load.
      {"A|1\ngarbage\n\nB|2\n", {{"A", "1"}, {"B", "2"}}},
  };
  for (const Case& c : cases) {
    PlayerData store;
    store.SaveString("old", "x");
    store.LoadFileData(c.text);
    // Fatal, because the loop below indexes the store by the expected count.
    ASSERT_EQ(store.saveItems().size(), c.entries.size()) << c.text;
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(store.saveItems()[i].SaveKey, c.entries[i].first) << c.text;
      EXPECT_EQ(store.saveItems()[i].SaveData, c.entries[i].second) << c.text;
    }
    EXPECT_EQ(store.GetString("old", "gone"), "gone") << c.text;
  }
}

TEST(PlayerDataTest, DuplicateKeysFromTextFindTheFirst) {
  PlayerData store;
  store.LoadFileData("K|1\nK|2");
  EXPECT_EQ(store.GetLength(), 2);
  EXPECT_EQ(store.GetString("K"), "1");
  // Reads, writes and removals act on the first entry with the key. The second one is never
  // updated and stays in the text, even once the first is removed.
  store.SaveString("K", "3");
  EXPECT_EQ(store.GetAllDataString(), "K|3\nK|2");
  store.RemoveString("K");
  EXPECT_EQ(store.GetString("K", "none"), "none");  // the first entry decides, even removed
  EXPECT_EQ(store.GetAllDataString(), "K|2");
}

TEST(PlayerDataTest, TextRoundTripKeepsOrderAndValues) {
  PlayerData store;
  for (int i = 0; i < 50; ++i) store.SaveString("KEY-" + std::to_string(i), "v" + std::to_string(i * 7));
  store.RemoveString("KEY-3");
  PlayerData back;
  back.LoadFileData(store.GetAllDataString());
  EXPECT_EQ(back.GetAllDataString(), store.GetAllDataString());
  // The removed key is not in the text, so the reloaded store has 49 entries while the original
  // still counts 50.
  EXPECT_EQ(back.GetLength(), 49);
  // The last value is 49 * 7 = 343; the removed entry has not shifted keys against values.
  EXPECT_EQ(back.GetString("KEY-49"), "v343");
}

TEST(PlayerDataTest, AnItemPrintsItsIdKeyAndData) {
  game::SaveItem item{"K", "V"};
  EXPECT_EQ(item.ToString(), "UID: 0   Key: K   Data: V");
}

}  // namespace
