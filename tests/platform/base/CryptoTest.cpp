// DES-CBC, PBKDF2-HMAC-SHA1 and random bytes against published vectors, and
// the refusals of the decrypter.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/base/Crypto.h"
#include "platform/base/CryptoTestUtil.h"

namespace platform::base {
namespace {

const Bytes kKey = FromHex("0123456789abcdef");
const Bytes kIv = FromHex("1234567890abcdef");

TEST(Des, MatchesTheStandardCbcVector) {
  // The CBC example of the DES modes of operation standard, plus one block of padding.
  const auto result = DesCbcEncrypt(kKey, kIv, AsBytes("Now is the time for all "));
  ASSERT_TRUE(result) << result.error;
  ASSERT_EQ(result.data.size(), 32u);
  EXPECT_EQ(ToHex(result.data).substr(0, 48), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
}

TEST(Des, APrefixStandsBeforeTheSameCiphertext) {
  const auto plain = AsBytes("Now is the time for all ");
  const auto bare = DesCbcEncrypt(kKey, kIv, plain);
  const auto prefixed = DesCbcEncrypt(kKey, kIv, plain, kIv);
  ASSERT_TRUE(bare && prefixed);
  ASSERT_EQ(prefixed.data.size(), kIv.size() + bare.data.size());
  EXPECT_EQ(Bytes(prefixed.data.begin(), prefixed.data.begin() + 8), kIv);
  EXPECT_EQ(Bytes(prefixed.data.begin() + 8, prefixed.data.end()), bare.data);
}

TEST(Des, RoundTripsEveryPaddingLength) {
  for (std::size_t n = 0; n <= 17; ++n) {
    const Bytes plain(n, static_cast<std::uint8_t>('a' + n));
    const auto sealed = DesCbcEncrypt(kKey, kIv, plain);
    ASSERT_TRUE(sealed) << sealed.error;
    EXPECT_EQ(sealed.data.size(), (n / 8 + 1) * 8) << n;
    const auto opened = DesCbcDecrypt(kKey, kIv, sealed.data);
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(opened.data, plain);
  }
}

TEST(Des, RejectsBadLengthsAndSizes) {
  const Bytes block(8, 0), key7(7, 1), iv9(9, 1);
  const struct {
    Bytes key, iv, cipher;
    const char* why;
  } cases[] = {
      {kKey, kIv, {}, "empty ciphertext"},
      {kKey, kIv, Bytes(7, 0), "shorter than a block"},
      {kKey, kIv, Bytes(12, 0), "not a multiple of 8"},
      {key7, kIv, block, "7-byte key"},
      {kKey, iv9, block, "9-byte IV"},
  };
  for (const auto& c : cases) {
    const auto result = DesCbcDecrypt(c.key, c.iv, c.cipher);
    EXPECT_FALSE(result) << c.why;
    EXPECT_FALSE(result.error.empty()) << c.why;
    EXPECT_TRUE(result.data.empty()) << c.why;
  }
  EXPECT_FALSE(DesCbcEncrypt(key7, kIv, block));
}

TEST(Des, RejectsBadPadding) {
  // One block holding only padding (eight 0x08). Changing the IV changes the
  // decrypted block byte for byte, which gives exact control of the padding.
  const auto sealed = DesCbcEncrypt(kKey, kIv, {});
  ASSERT_TRUE(sealed) << sealed.error;
  const struct {
    std::size_t byte;
    std::uint8_t value;
    const char* why;
  } cases[] = {
      {7, 0x00, "pad byte zero"},
      {7, 0x09, "pad longer than a block"},
      {7, 0xFF, "pad far too long"},
      {6, 0x07, "pad bytes differ"},
      {0, 0x00, "first of eight pad bytes differs"},
  };
  for (const auto& c : cases) {
    Bytes iv = kIv;
    iv[c.byte] ^= static_cast<std::uint8_t>(0x08 ^ c.value);
    const auto result = DesCbcDecrypt(kKey, iv, sealed.data);
    EXPECT_FALSE(result) << c.why;
    EXPECT_TRUE(result.data.empty()) << c.why;
  }
  // A pad of 0x02 with a matching byte before it is valid and strips two bytes.
  Bytes iv = kIv;
  iv[7] ^= 0x08 ^ 0x02;
  iv[6] ^= 0x08 ^ 0x02;
  const auto shortPad = DesCbcDecrypt(kKey, iv, sealed.data);
  ASSERT_TRUE(shortPad) << shortPad.error;
  EXPECT_EQ(shortPad.data, Bytes(6, 0x08));
}

TEST(Pbkdf2, MatchesPublishedSha1Vectors) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view password, salt;
    int iterations;
    std::size_t length;
    const char* hex;
  } cases[] = {
      {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
      {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
      {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {"pass\0word"sv, "sa\0lt"sv, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
      {"password", "salt", 1, 8, "0c60c80f961f0e71"},
  };
  for (const auto& c : cases) {
    const auto key = Pbkdf2HmacSha1(c.password, AsBytes(c.salt), c.iterations, c.length);
    ASSERT_TRUE(key) << key.error;
    EXPECT_EQ(ToHex(key.data), c.hex);
  }
}

TEST(Pbkdf2, RefusesMeaninglessParameters) {
  EXPECT_FALSE(Pbkdf2HmacSha1("p", AsBytes("salt"), 0, 8));
  EXPECT_FALSE(Pbkdf2HmacSha1("p", AsBytes("salt"), -5, 8));
  EXPECT_FALSE(Pbkdf2HmacSha1("p", AsBytes("salt"), 1, 0));
  EXPECT_TRUE(Pbkdf2HmacSha1("", {}, 1, 8));
}

TEST(Random, GivesFreshBytesOfTheRequestedSize) {
  const auto a = RandomBytes(8), b = RandomBytes(8);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a.data.size(), 8u);
  EXPECT_NE(a.data, b.data);  // 2^-64 chance of a false failure
  EXPECT_TRUE(RandomBytes(0));
}

// Runs this test again in a child process whose OpenSSL finds no modules;
// the child checks that DES reports the missing provider instead of crashing.
TEST(Des, ReportsAMissingLegacyProviderClearly) {
  if (std::getenv("HC_DES_PROBE") != nullptr) {
    std::string reason;
    EXPECT_FALSE(DesAvailable(&reason));
    EXPECT_NE(reason.find("legacy provider"), std::string::npos) << reason;
    const auto result = DesCbcEncrypt(kKey, kIv, AsBytes("x"));
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, reason);
    EXPECT_TRUE(Pbkdf2HmacSha1("p", AsBytes("s"), 1, 8));  // the rest of libcrypto still works
    return;
  }
  const std::string command =
      "HC_DES_PROBE=1 OPENSSL_MODULES=/nonexistent-hc-modules /proc/" + std::to_string(getpid()) +
      "/exe --gtest_filter=Des.ReportsAMissingLegacyProviderClearly > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace platform::base
