// Save-file cryptography: DES-CBC with PKCS#7 padding, PBKDF2-HMAC-SHA1,
// SHA-256 digests and secure random bytes. Failures come back as values with a readable reason.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/Bytes.h"

namespace platform::base {

struct CryptoResult {
  bool ok = false;
  Bytes data;
  std::string error;  // why it failed; empty on success

  explicit operator bool() const { return ok; }
};

inline constexpr std::size_t kDesBlockSize = 8;

// key and iv must be 8 bytes each. The ciphertext is a whole number of
// blocks, at least one (an empty plaintext gives one block of padding).
// The result starts with `prefix` (a sealed file's IV, say): written in
// place, so a large text is not copied again to put bytes before it.
CryptoResult DesCbcEncrypt(ByteView key, ByteView iv, ByteView plaintext, ByteView prefix = {});

// Fails on a wrong key or IV size, a ciphertext that is empty or not a
// multiple of 8 bytes, and on bad padding.
CryptoResult DesCbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext);

// RFC 2898 PBKDF2 with HMAC-SHA1 over the password's bytes.
CryptoResult Pbkdf2HmacSha1(std::string_view password, ByteView salt, int iterations,
                            std::size_t keyLength);

// SHA-256 of the bytes as 64 lower-case hex digits; empty if the digest failed.
std::string Sha256Hex(std::string_view bytes);

// Bytes from the system's cryptographic random source.
CryptoResult RandomBytes(std::size_t count);

// Whether single DES is usable (its provider loaded); the reason when not.
bool DesAvailable(std::string* reason = nullptr);

}  // namespace platform::base
