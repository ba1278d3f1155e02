// Base64: round trips at every tail length, and the strict decoder's refusals.
#include <gtest/gtest.h>

#include "platform/base/Base64.h"

namespace platform::base {
namespace {

// Checks the encoder and decoder against fixed pairs and against each other, then feeds the
// decoder text it must refuse. The decoder's result is tested before it is read, which keeps a
// refusal apart from the valid empty output of empty input.
TEST(Base64, EncodesKnownVectorsAndDecodesThemBack) {
  const struct {
    std::string_view plain, encoded;
  } cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(AsBytes(c.plain)), c.encoded);
    const auto decoded = Base64Decode(c.encoded);
    ASSERT_TRUE(decoded) << c.encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.plain);
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  // 256 bytes are 85 groups of three and one byte over, so the encoded text also ends in two pads.
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  const auto back = Base64Decode(Base64Encode(all));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, all);
}

TEST(Base64, RejectsBadInput) {
  const struct {
    std::string_view text, why;
  } cases[] = {
      {"Zm9", "length not a multiple of 4"},
      {"Zm9vY", "length not a multiple of 4"},
      {"Zm9v!A==", "character outside the alphabet"},
      {"Zm9-", "url-safe alphabet is not accepted"},
      {"Zm9v\n", "line break"},
      {" Zm9v", "leading blank"},
      {"Zm 9v", "inner blank"},
      {"Z===", "three pads"},
      {"====", "only pads"},
      {"Zg=a", "pad before data"},
      {"Zg==Zm9v", "pad in the middle"},
      {"=m9v", "pad first"},
      {"Zh==", "non-zero bits under two pads"},
      {"Zm9=", "non-zero bits under one pad"},
      {std::string_view("Zm\0v", 4), "NUL byte"},
  };
  // In "Zh==" the h is 33, binary 100001, and its low four bits fall under the pads and must be
  // zero; "Zg==" has 100000.
  for (const auto& c : cases) EXPECT_FALSE(Base64Decode(c.text)) << c.why;
}

}  // namespace
}  // namespace platform::base
