// String helpers: empty pieces survive splits, trims stop at the right bytes.
#include <gtest/gtest.h>

#include "platform/base/StringUtil.h"

namespace platform::base {
namespace {

using Pieces = std::vector<std::string>;

// A text with n separators gives n + 1 pieces, so even an empty text gives one empty piece and not
// an empty list.
TEST(StringUtil, SplitKeepsEmptyPieces) {
  EXPECT_EQ(Split("a,,b", ','), (Pieces{"a", "", "b"}));
  EXPECT_EQ(Split("", ','), (Pieces{""}));
  EXPECT_EQ(Split(",", ','), (Pieces{"", ""}));
  EXPECT_EQ(Split("None,None,None,None:0,0,0,0", ':'), (Pieces{"None,None,None,None", "0,0,0,0"}));
  EXPECT_EQ(Split("a<>b<><>c", "<>"), (Pieces{"a", "b", "", "c"}));
  // The match at the start uses up two characters, and the single "a" left cannot match again.
  EXPECT_EQ(Split("aaa", "aa"), (Pieces{"", "a"}));
  EXPECT_EQ(Split("abc", ""), (Pieces{"abc"}));
}

TEST(StringUtil, JoinIsTheInverseOfSplit) {
  // The empty text survives the round trip because it splits into one empty piece, which joins
  // back to nothing.
  for (std::string_view text : {"", ",", "a,,b", "06,04,10,10,10,00,00"}) {
    EXPECT_EQ(Join(Split(text, ','), ","), text);
  }
}

TEST(StringUtil, TrimsWhiteSpaceOrTheGivenCharacters) {
  EXPECT_EQ(Trim(" \t\r\n x y \v\f"), "x y");
  EXPECT_EQ(TrimStart("  x  "), "x  ");
  EXPECT_EQ(TrimEnd("  x  "), "  x");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\xC2\xA0x"), "\xC2\xA0x");  // no-break space is not ASCII white
  // The characters given form a set stripped repeatedly, so both parentheses go on each side.
  EXPECT_EQ(TrimEnd(TrimStart("((1.0, 2.0))", "("), ")"), "1.0, 2.0");
  EXPECT_EQ(Trim("W_Pistol  ", " "), "W_Pistol");
}

TEST(StringUtil, OrdinalTestsAndCase) {
  EXPECT_TRUE(Contains("Hollow Circuit = 01/01/2025", "Hollow Circuit ="));
  EXPECT_FALSE(Contains("hollow circuit =", "Hollow Circuit ="));
  EXPECT_TRUE(Contains("x", ""));
  EXPECT_TRUE(StartsWith("TRNSFRM-MainPlayer", "TRNSFRM-"));
  EXPECT_TRUE(EndsWith("Model_P_00-legR", "-legR"));
  // The suffix is longer than the text, which must give false without looking before its start.
  EXPECT_FALSE(EndsWith("R", "-legR"));
  // Only ASCII letters change; the bytes of Ä pass through untouched.
  EXPECT_EQ(ToLowerAscii("TrUe Ä"), "true Ä");
  EXPECT_TRUE(EqualsIgnoreCaseAscii("FALSE", "false"));
  EXPECT_FALSE(EqualsIgnoreCaseAscii("false", "false "));
}

TEST(StringUtil, ReplaceEveryOccurrenceWithoutOverlap) {
  EXPECT_EQ(Replace("a-b-c", "-", "+"), "a+b+c");
  EXPECT_EQ(Replace("aaaa", "aa", "b"), "bb");
  EXPECT_EQ(Replace("abc", "", "x"), "abc");
  EXPECT_EQ(Replace("abc", "b", ""), "ac");
  // Inserted text is not searched again: each of the two letters doubles once, giving four, and
  // the loop ends.
  EXPECT_EQ(Replace("aa", "a", "aa"), "aaaa");
}

}  // namespace
}  // namespace platform::base
