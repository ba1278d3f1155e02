// Limb slots, part IDs, limb lists and life lists, both ways.
#include "body/LimbTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace game;

// Checks the conversions between limb names, slot numbers and the comma-separated lists that hold
// six limbs or six life values. Slots run from 0 for the head to 5 for the right leg, and both
// lists use that order. A part id without a known suffix, even "None", also gives slot 0, so 0
// alone does not prove a head. Parsing always yields six entries, whatever the length of the text.
TEST(LimbTextsTest, SlotOfAPartIdIsTheFirstSuffixFound) {
  struct Case {
    const char* partID;
    int slot;
  } cases[] = {{"Model_P_00-head", 0}, {"Model_P_00-torso", 1}, {"Model_P_00-armL", 2}, {"Model_P_02-armR", 3},
               {"Model_P_02-legL", 4}, {"Model_P_02-legR", 5}, {"Model_P_00", 0},     {"None", 0}};
  for (const Case& c : cases) EXPECT_EQ(LimbSlotOf(c.partID), c.slot) << c.partID;
  EXPECT_EQ(LimbModelOf("Model_P_02-legR"), "Model_P_02");
  EXPECT_EQ(LimbSuffix(6), "");
}

// Unlike LimbSlotOf, a name without a known word gives no value here instead of falling back to
// slot 0.
TEST(LimbTextsTest, HitPartWordsAreTestedInOrder) {
  EXPECT_EQ(HitSlotOfName("ColliderHead"), 0);
  EXPECT_EQ(HitSlotOfName("ColliderTorso"), 1);
  EXPECT_EQ(HitSlotOfName("ColliderLegRL"), 5);
  EXPECT_EQ(HitSlotOfName("HeadTorso"), 0) << "Head is tested first";
  EXPECT_FALSE(HitSlotOfName("Shoulder").has_value());
}

TEST(LimbTextsTest, LimbListRoundTrips) {
  LimbList parts = {"Model_P_00-head", "Model_P_00-torso", "Model_P_00-armL", "None", "None", "Model_P_00-legR"};
  const std::string text = "Model_P_00-head,Model_P_00-torso,Model_P_00-armL,None,None,Model_P_00-legR";
  EXPECT_EQ(LimbListText(parts), text);
  EXPECT_EQ(ParseLimbList(text), parts);
}

// Short lists are filled up with "None" and a seventh entry is dropped.
TEST(LimbTextsTest, LimbListsOfTheWrongLengthNeverOverrun) {
  struct Case {
    const char* text;
    LimbList expected;
  } cases[] = {
      {"Model_P_00-head,Model_P_00-torso", {"Model_P_00-head", "Model_P_00-torso", "None", "None", "None", "None"}},
      {"", {"None", "None", "None", "None", "None", "None"}},
      {"a-head,b-torso,c-armL,d-armR,e-legL,f-legR,g-extra", {"a-head", "b-torso", "c-armL", "d-armR", "e-legL", "f-legR"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLimbList(c.text), c.expected) << c.text;
}

// A bad or empty entry becomes 0 in its own place, so later values keep their slots: "1,x,3,,5, 6
// " gives 1, 0, 3, 0, 5, 6, with the spaces around 6 ignored.
TEST(LimbTextsTest, LifeListRoundTripsAndToleratesBadEntries) {
  LifeList lives = {300, 0, 250, 400, 12, 450};
  EXPECT_EQ(LifeListText(lives), "300,0,250,400,12,450");
  EXPECT_EQ(ParseLifeList("300,0,250,400,12,450"), lives);
  struct Case {
    const char* text;
    LifeList expected;
  } cases[] = {
      {"300,600", {300, 600, 0, 0, 0, 0}},
      {"1,2,3,4,5,6,7,8", {1, 2, 3, 4, 5, 6}},
      {"1,x,3,,5, 6 ", {1, 0, 3, 0, 5, 6}},
      {"NODATA", {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLifeList(c.text), c.expected) << c.text;
}

}  // namespace
