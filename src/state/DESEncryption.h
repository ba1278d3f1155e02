// The save text's encryption: Base64 of an 8-byte random IV followed by the
// DES-CBC (PKCS#7) ciphertext of the UTF-8 text, keyed by PBKDF2-HMAC-SHA1 of
// the pass phrase with the IV as salt.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

class DESEncryption {
 public:
  static constexpr int Iterations = 1000;

  // nullopt (with an error log line) when the pass phrase is empty or the
  // cipher is unavailable; never throws.
  std::optional<std::string> Encrypt(std::string_view plainText, std::string_view password) const;
  // False with an empty text on any failure; invalid UTF-8 decodes to U+FFFD.
  bool TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) const;
};

}  // namespace game
