// The save file's content: Base64 of IV followed by the DES-CBC ciphertext,
// keyed by PBKDF2-HMAC-SHA1 (IV as salt, 1000 iterations).
#include <gtest/gtest.h>

#include "platform/base/Base64.h"
#include "platform/base/Crypto.h"
#include "platform/base/Utf.h"
#include "state/DESEncryption.h"

namespace {

namespace base = platform::base;
using game::DESEncryption;

// Both directions use this one pass phrase, so a failed decrypt below comes from the content or
// from a deliberately different phrase.
constexpr const char* kPass = "Ab3dEf6hIj9kLm2nOp5q";

TEST(DESEncryptionTest, LayoutIsIvThenCiphertextUnderAPbkdf2Key) {
  std::string text = "TimeSaved|01/01/0001 00:00:00\nPlayerAmmo|9MM=13,357M=7\nName|Jürgen";
  std::optional<std::string> file = DESEncryption().Encrypt(text, kPass);
  ASSERT_TRUE(file);
  std::optional<base::Bytes> bytes = base::Base64Decode(*file);
  ASSERT_TRUE(bytes);
  // The smallest valid content is 16 bytes: 8 for the IV and one full cipher block of 8. The later
  // split at byte 8 relies on this.
  ASSERT_GE(bytes->size(), 16u);
  EXPECT_EQ((bytes->size() - 8) % 8, 0u);
  base::ByteView all(*bytes);
  // The key is derived here by hand, with the IV as salt, instead of calling TryDecrypt. If
  // Encrypt and TryDecrypt changed the layout or iteration count together, a round trip would
  // still pass, but this check would not.
  base::CryptoResult key = base::Pbkdf2HmacSha1(kPass, all.first(8), 1000, 8);
  ASSERT_TRUE(key);
  base::CryptoResult plain = base::DesCbcDecrypt(key.data, all.first(8), all.subspan(8));
  ASSERT_TRUE(plain) << plain.error;
  EXPECT_EQ(std::string(plain.data.begin(), plain.data.end()), text);
  EXPECT_EQ(DESEncryption::Iterations, 1000);
}

TEST(DESEncryptionTest, EachEncryptionHasItsOwnIv) {
  std::string text = "A|1";
  auto a = DESEncryption().Encrypt(text, kPass);
  auto b = DESEncryption().Encrypt(text, kPass);
  ASSERT_TRUE(a && b);
  // Text and pass phrase are equal, so the difference comes from the IV. As the IV is also the
  // salt, each file gets its own key too.
  EXPECT_NE(*a, *b);
  std::string back;
  EXPECT_TRUE(DESEncryption().TryDecrypt(*a, kPass, back));
  EXPECT_EQ(back, text);
  EXPECT_TRUE(DESEncryption().TryDecrypt(*b, kPass, back));
  EXPECT_EQ(back, text);
}

TEST(DESEncryptionTest, EmptyTextRoundTripsAndEmptyPassPhraseIsRefused) {
  auto file = DESEncryption().Encrypt("", kPass);
  ASSERT_TRUE(file);
  // Starts non-empty so that a successful decrypt of an empty text has to overwrite it.
  std::string back = "x";
  EXPECT_TRUE(DESEncryption().TryDecrypt(*file, kPass, back));
  EXPECT_EQ(back, "");
  EXPECT_FALSE(DESEncryption().Encrypt("A|1", ""));
  EXPECT_FALSE(DESEncryption().TryDecrypt(*file, "", back));
}

TEST(DESEncryptionTest, BadContentFailsCleanly) {
  std::string good = *DESEncryption().Encrypt("A|1\nB|2", kPass);
  base::Bytes raw = *base::Base64Decode(good);
  base::Bytes odd(raw.begin(), raw.end() - 3);        // ciphertext not whole blocks
  base::Bytes ivOnly(raw.begin(), raw.begin() + 8);    // no ciphertext block at all
  base::Bytes fewBytes(raw.begin(), raw.begin() + 5);  // not even an IV
  struct Case {
    const char* what;
    std::string text;
    const char* pass;
  } cases[] = {
      {"empty", "", kPass},
      {"not Base64", "this is not base64!", kPass},
      {"odd ciphertext length", base::Base64Encode(odd), kPass},
      {"IV only", base::Base64Encode(ivOnly), kPass},
      {"shorter than an IV", base::Base64Encode(fewBytes), kPass},
  };
  for (const Case& c : cases) {
    // The output starts with old content because a failing TryDecrypt must clear it; a caller that
    // ignores the result then sees an empty text, not a leftover.
    std::string out = "stale";
    EXPECT_FALSE(DESEncryption().TryDecrypt(c.text, c.pass, out)) << c.what;
    EXPECT_EQ(out, "") << c.what;
  }
  // A wrong pass phrase can still end in valid padding now and then (the IV is
  // random); it must never give back the store.
  std::string out;
  bool ok = DESEncryption().TryDecrypt(good, "Zz9yYx8wWv7uUt6sSr5q", out);
  EXPECT_FALSE(ok && out == "A|1\nB|2");
}

TEST(DESEncryptionTest, ALineBreakAfterTheTextIsTolerated) {
  std::string good = *DESEncryption().Encrypt("A|1", kPass);
  std::string out;
  EXPECT_TRUE(DESEncryption().TryDecrypt(good + "\n", kPass, out));
  EXPECT_EQ(out, "A|1");
}

TEST(DESEncryptionTest, InvalidUtf8DecryptsToReplacementCharacters) {
  base::Bytes iv(8, 7);
  base::CryptoResult key = base::Pbkdf2HmacSha1(kPass, iv, 1000, 8);
  // The bytes 0xFF and 0xFE never occur in UTF-8, so this text decrypts correctly but cannot be
  // decoded as it stands.
  std::string junk = "A|\xff\xfe";
  base::CryptoResult cipher = base::DesCbcEncrypt(key.data, iv, base::AsBytes(junk));
  base::Bytes file = iv;
  file.insert(file.end(), cipher.data.begin(), cipher.data.end());
  std::string out;
  // TryDecrypt still reports success here. A caller that wants sound text must also look for the
  // replacement character, since the return value doesn't reveal the bad bytes.
  EXPECT_TRUE(DESEncryption().TryDecrypt(base::Base64Encode(file), kPass, out));
  EXPECT_TRUE(base::ContainsReplacementChar(out));
}

}  // namespace
