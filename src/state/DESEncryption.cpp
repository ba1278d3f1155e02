/*
 * Turns text into one self-contained Base64 line and back. Encryption draws a fresh IV, derives
 * the key from it and the pass phrase, and puts the IV in front of the ciphertext. Decryption cuts
 * that IV off first, because it needs it both to derive the same key and to start the cipher.
 */
#include "state/DESEncryption.h"


#include "platform/base/Base64.h"
#include "platform/base/Crypto.h"
#include "platform/base/StringUtil.h"
#include "platform/base/Utf.h"
#include "platform/core/Log.h"

namespace game {

namespace base = platform::base;

namespace {
// Also the offset at which the ciphertext starts, so changing it makes stored texts unreadable.
constexpr std::size_t kIvSize = 8;
constexpr std::size_t kKeySize = 8;

// Returns false so that TryDecrypt can log, clear its output and leave in a single statement.
bool fail(std::string_view why, std::string& plainText) {
  platform::Log::Info("DESEncryption: " + std::string(why));
  plainText.clear();
  return false;
}
}  // namespace

std::optional<std::string> DESEncryption::Encrypt(std::string_view plainText, std::string_view password) const {
  if (password.empty()) {
    platform::Log::Error("DESEncryption: password is missing");
    return std::nullopt;
  }
  base::CryptoResult iv = base::RandomBytes(kIvSize);
  if (!iv) {
    platform::Log::Error("DESEncryption: " + iv.error);
    return std::nullopt;
  }
  base::CryptoResult key = base::Pbkdf2HmacSha1(password, iv.data, Iterations, kKeySize);
  if (!key) {
    platform::Log::Error("DESEncryption: " + key.error);
    return std::nullopt;
  }
  // The sealed bytes are the IV, then the ciphertext.
  base::CryptoResult sealed = base::DesCbcEncrypt(key.data, iv.data, base::AsBytes(plainText), iv.data);
  if (!sealed) {
    platform::Log::Error("DESEncryption: " + sealed.error);
    return std::nullopt;
  }
  return base::Base64Encode(sealed.data);
}

bool DESEncryption::TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) const {
  plainText.clear();
  // Empty input is turned down without a log line, unlike the failures below.
  if (cipherText.empty() || password.empty()) return false;
  // The file is one line; a line break or blanks around it are not part of the data.
  std::optional<base::Bytes> bytes = base::Base64Decode(base::Trim(cipherText));
  if (!bytes) return fail("the text is not Base64", plainText);
  // Without one whole ciphertext block after the IV there is nothing to decrypt.
  if (bytes->size() < kIvSize + base::kDesBlockSize) return fail("the data is too short", plainText);
  base::ByteView all(*bytes);
  base::ByteView iv = all.first(kIvSize);
  // The iteration count and key size must match those in Encrypt, or existing saves no longer
  // decrypt.
  base::CryptoResult key = base::Pbkdf2HmacSha1(password, iv, Iterations, kKeySize);
  if (!key) return fail(key.error, plainText);
  base::CryptoResult plain = base::DesCbcDecrypt(key.data, iv, all.subspan(kIvSize));
  if (!plain) return fail(plain.error, plainText);
  plainText = base::DecodeUtf8(base::ByteView(plain.data));
  return true;
}

}  // namespace game
