// UTF-8 replacement of invalid input, UTF-16 conversion, lengths and cuts.
#include <gtest/gtest.h>

#include "platform/base/Utf.h"

namespace platform::base {
namespace {

const std::string R(kReplacementUtf8);

// A sequence that starts correctly but breaks off counts as one fault: E2 82 gives one
// replacement. If the second byte could never follow the lead, each byte is its own fault: A0
// cannot follow ED, so ED A0 80 gives three.
TEST(Utf8, ReplacesEachMaximalInvalidSubsequenceOnce) {
  const struct {
    std::string in, out;
    const char* why;
  } cases[] = {
      {"plain", "plain", "ASCII"},
      {"Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80", "valid 2, 3 and 4 bytes"},
      {"a\x80z", "a" + R + "z", "lone continuation byte"},
      {"a\xFFz", "a" + R + "z", "byte never used"},
      {"\xC0\xAF", R + R, "overlong two-byte lead"},
      {"\xE0\x80\xAF", R + R + R, "overlong three-byte form"},
      {"\xED\xA0\x80", R + R + R, "encoded surrogate"},
      {"\xF4\x90\x80\x80", R + R + R + R, "above U+10FFFF"},
      {"\xE2\x82", R, "truncated sequence at the end"},
      {"\xE2\x82z", R + "z", "truncated sequence before ASCII"},
      {"\xF0\x9F\x98", R, "truncated four-byte sequence"},
      {"\xC3\xC3\xAB", R + "\xC3\xAB", "lead byte followed by a lead byte"},
      {R, R, "a genuine U+FFFD stays"},
      {std::string("a\0b", 3), std::string("a\0b", 3), "NUL is valid"},
      // Long ASCII runs are copied whole: faults inside, between and after them still show.
      {"0123456789abcdef\x80" "0123456\xC3\xAB" "89abcdefgh\xE2\x82", "0123456789abcdef" + R + "0123456\xC3\xAB" "89abcdefgh" + R,
       "invalid and valid bytes among long ASCII runs"},
      {"\xFF" "0123456789abcdefghij", R + "0123456789abcdefghij", "invalid first byte before a long run"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.why;
    // Valid text is exactly the text that decoding leaves unchanged. This also holds for the row
    // with a genuine U+FFFD, which is valid input.
    EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out) << c.why;
    EXPECT_TRUE(IsValidUtf8(DecodeUtf8(c.in))) << c.why;
  }
  EXPECT_TRUE(ContainsReplacementChar(DecodeUtf8("x\x80")));
  EXPECT_FALSE(ContainsReplacementChar("x"));
}

TEST(Utf16, ConvertsBothWaysAndCountsUnits) {
  // Lengths differ by encoding: the emoji takes four bytes in UTF-8 but a pair of 16-bit units, so
  // with the "!" the last row counts three units.
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"Zo\xC3\xAB", u"Zo\u00EB"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80!", u"\U0001F600!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size());
  }
  EXPECT_EQ(Utf16Length("a\x80\x80"), 3u);  // each invalid byte is one U+FFFD
  // 0xD800 needs a low half after it and 0xDC00 a high half before it; neither has one, so each
  // becomes one replacement. The array has no terminator, hence the explicit length of 4 below.
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00};
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(lone, 4)), "a" + R + "b" + R);
}

TEST(Utf16, CutsBy16BitUnits) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // two units
  // Start and length count UTF-16 units although the text is UTF-8: start 1 in "ëëë" skips two
  // bytes. A start past the end gives an empty text, and npos runs to the end. "a", emoji, "b" is
  // four units, so a cut of two ends inside the pair, and the half left over has no UTF-8 form and
  // becomes U+FFFD.
  const struct {
    std::string text;
    std::size_t start, length;
    std::string out;
  } cases[] = {
      {"abcdefghijklmn", 0, 12, "abcdefghijkl"},
      {"abc", 0, 12, "abc"},
      {"abc", 5, 2, ""},
      {"abc", 1, std::string_view::npos, "bc"},
      {"\xC3\xAB\xC3\xAB\xC3\xAB", 1, 1, "\xC3\xAB"},
      {"a" + emoji + "b", 0, 3, "a" + emoji},
      {"a" + emoji + "b", 0, 2, "a" + R},  // the high half of the pair only
      {"a" + emoji + "b", 2, 2, R + "b"},  // the low half only
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf16Substring(c.text, c.start, c.length), c.out) << c.text << " " << c.start << " " << c.length;
}

}  // namespace
}  // namespace platform::base
