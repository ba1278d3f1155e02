// The save-file format (Base64 of IV || DES-CBC ciphertext, key from
// PBKDF2-HMAC-SHA1 with the IV as salt) against a fixture made with Python's
// hashlib and the openssl command, and our output read back by those tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "platform/base/Base64.h"
#include "platform/base/Crypto.h"
#include "platform/base/CryptoTestUtil.h"
#include "platform/base/Utf.h"

namespace platform::base {
namespace {

const std::string kFixtureDir = std::string(HC_TEST_DIR) + "/platform/base/fixtures";

std::map<std::string, std::string> ReadFixture() {
  std::map<std::string, std::string> values;
  std::ifstream in(kFixtureDir + "/save_fixture.txt");
  for (std::string line; std::getline(in, line);) {
    // Splitting at the first '=' keeps later ones in the value, which Base64 padding needs. Lines
    // without '=' are skipped.
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

// Derives the 8-byte key that DES takes. Since the IV is also the salt, a different IV gives a
// different key, and callers need the IV before they can have the key.
Bytes KeyFor(const std::string& pass, ByteView iv) {
  auto key = Pbkdf2HmacSha1(pass, iv, 1000, 8);
  // ASSERT_TRUE would not compile here, because it returns without a value; a failure is recorded
  // and the caller goes on.
  EXPECT_TRUE(key) << key.error;
  return key.data;
}

TEST(SaveFormatInterop, DecryptsTheFixtureMadeByStandardTools) {
  auto f = ReadFixture();
  // If the file cannot be opened the map is empty, and operator[] then yields an empty string, so
  // this stops the test before anything is decoded.
  ASSERT_EQ(f["pass"].size(), 20u) << "fixture missing or damaged";
  const auto raw = Base64Decode(f["save"]);
  ASSERT_TRUE(raw);
  // The split below takes eight bytes for the IV and needs some ciphertext after them.
  ASSERT_GT(raw->size(), 8u);
  const Bytes iv(raw->begin(), raw->begin() + 8);
  EXPECT_EQ(ToHex(iv), f["iv"]);
  const Bytes key = KeyFor(f["pass"], iv);
  EXPECT_EQ(ToHex(key), f["key"]);
  const auto plain = DesCbcDecrypt(key, iv, ByteView(*raw).subspan(8));
  ASSERT_TRUE(plain) << plain.error;
  EXPECT_EQ(ToHex(plain.data), f["plain_hex"]);
  const std::string text = DecodeUtf8(plain.data);
  // Decoding puts U+FFFD in place of invalid bytes, so finding none means the decrypted bytes were
  // valid UTF-8, including the two-byte ë.
  EXPECT_FALSE(ContainsReplacementChar(text));
  EXPECT_NE(text.find("Name=Zoë"), std::string::npos);
}

TEST(SaveFormatInterop, EncryptsToTheFixtureCiphertextForTheSameKeyAndIv) {
  auto f = ReadFixture();
  const Bytes iv = FromHex(f["iv"]);
  // With key, IV and plaintext all fixed, DES-CBC has one possible result, so the ciphertext can
  // be compared exactly.
  const auto sealed = DesCbcEncrypt(KeyFor(f["pass"], iv), iv, FromHex(f["plain_hex"]));
  ASSERT_TRUE(sealed) << sealed.error;
  EXPECT_EQ(ToHex(sealed.data), f["cipher"]);
  Bytes whole = iv;
  whole.insert(whole.end(), sealed.data.begin(), sealed.data.end());
  EXPECT_EQ(Base64Encode(whole), f["save"]);
}

TEST(SaveFormatInterop, StandardToolsDecryptOurOutput) {
  if (std::system("command -v python3 openssl base64 od > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 or openssl missing";
  auto f = ReadFixture();
  const std::string text = "TimeSaved=01/02/2026 03:04:05\nPlayerLimbs=Model_P_00-head,None\nÜber=1";
  // A fresh IV changes the output on every run, so there is no stored text to compare with and the
  // script has to decrypt it.
  const auto ivResult = RandomBytes(8);
  ASSERT_TRUE(ivResult);
  const Bytes& iv = ivResult.data;
  const auto sealed = DesCbcEncrypt(KeyFor(f["pass"], iv), iv, AsBytes(text));
  ASSERT_TRUE(sealed) << sealed.error;
  Bytes whole = iv;
  whole.insert(whole.end(), sealed.data.begin(), sealed.data.end());

  // Base64 has no quote characters, so it is safe inside single quotes.
  const std::string command = "sh '" + kFixtureDir + "/make_save_fixture.sh' --check '" + Base64Encode(whole) + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  // A read may return less than the whole output, so pieces are appended by their byte count until
  // fread returns zero.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  // pclose waits for the script and returns its status, so a failing script shows up apart from
  // wrong text.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(output, text);
}

}  // namespace
}  // namespace platform::base
