// DES, PBKDF2 and random bytes from OpenSSL's libcrypto. Single DES lives in
// OpenSSL 3's legacy provider, which is loaded once, beside the default one.
#include "platform/base/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace platform::base {
namespace {

// Appends the earliest error in OpenSSL's queue to the message, then empties the queue so that a
// later failure does not report a stale cause.
std::string OpenSslError(std::string_view what) {
  std::string message(what);
  const unsigned long code = ERR_get_error();
  if (code != 0) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    message += ": ";
    message += buffer;
  }
  ERR_clear_error();
  return message;
}

CryptoResult Fail(std::string message) { return CryptoResult{false, {}, std::move(message)}; }

// A null cipher means DES cannot be used, and the error text then says why. The provider handles
// are kept because unloading a provider would take its algorithms away.
struct DesCipher {
  OSSL_PROVIDER* defaultProvider = nullptr;
  OSSL_PROVIDER* legacyProvider = nullptr;
  EVP_CIPHER* cipher = nullptr;
  std::string error;
};

// Loaded on first use and kept for the life of the program.
const DesCipher& Des() {
  // The static's initialiser runs once, even when several threads arrive together. A failure is
  // kept as well: later calls get the same error and do not try to load again.
  static const DesCipher des = [] {
    DesCipher d;
    // Loading any provider, even a failed attempt, turns off the implicit
    // default one; load it first so hashing and random bytes keep working
    // when the legacy module is missing.
    d.defaultProvider = OSSL_PROVIDER_load(nullptr, "default");
    if (d.defaultProvider == nullptr) {
      d.error = OpenSslError("cannot load the OpenSSL default provider");
      return d;
    }
    d.legacyProvider = OSSL_PROVIDER_load(nullptr, "legacy");
    if (d.legacyProvider == nullptr) {
      d.error = OpenSslError("cannot load the OpenSSL legacy provider needed for DES");
      return d;
    }
    // The fetch searches the providers loaded above, so it has to come after the legacy one.
    d.cipher = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
    if (d.cipher == nullptr) d.error = OpenSslError("DES-CBC is not available from OpenSSL");
    return d;
  }();
  return des;
}

// Lets unique_ptr release the context on each return path of RunDes, the failing ones included.
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Both directions share this path. The size checks come first, so bad arguments are reported even
// where DES itself is unavailable.
CryptoResult RunDes(ByteView key, ByteView iv, ByteView input, bool encrypt, ByteView prefix = {}) {
  if (key.size() != kDesBlockSize) return Fail("DES key must be 8 bytes");
  if (iv.size() != kDesBlockSize) return Fail("DES IV must be 8 bytes");
  // OpenSSL counts lengths in int. Leaving one block spare keeps the padded total, and so written
  // + tail, within that range.
  if (input.size() > static_cast<std::size_t>(INT_MAX - kDesBlockSize)) return Fail("DES input too large");
  if (!encrypt && (input.empty() || input.size() % kDesBlockSize != 0))
    return Fail("DES ciphertext length is not a positive multiple of 8");
  const DesCipher& des = Des();
  if (des.cipher == nullptr) return Fail(des.error);

  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  // OpenSSL gets bare pointers for key and IV and reads 8 bytes from each, which is why their
  // sizes are checked above. PKCS#7 padding is its default and is left on.
  if (!ctx || EVP_CipherInit_ex2(ctx.get(), des.cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
    return Fail(OpenSslError("DES setup failed"));

  // The extra block is room for padding, which adds 1 to 8 bytes: 5 bytes of plaintext become 8,
  // and 16 become 24.
  CryptoResult result{true, Bytes(prefix.size() + input.size() + kDesBlockSize), {}};
  std::copy(prefix.begin(), prefix.end(), result.data.begin());
  unsigned char* out = result.data.data() + prefix.size();
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out, &written, input.data(), static_cast<int>(input.size())) != 1)
    return Fail(OpenSslError(encrypt ? "DES encryption failed" : "DES decryption failed"));
  int tail = 0;
  // For encryption this writes the final padded block; for decryption it checks the padding and
  // strips it. Success on decryption shows only that the padding is well formed, not that the key
  // was the right one.
  if (EVP_CipherFinal_ex(ctx.get(), out + written, &tail) != 1)
    return Fail(OpenSslError(encrypt ? "DES encryption failed" : "DES padding is invalid"));
  // The buffer was sized for the largest outcome, so it is cut to the prefix plus the bytes really
  // produced.
  result.data.resize(prefix.size() + static_cast<std::size_t>(written + tail));
  return result;
}

}  // namespace

// The prefix is copied in front as it is: it is neither encrypted nor used as the IV, so a caller
// who wants the IV stored must pass it in both places.
CryptoResult DesCbcEncrypt(ByteView key, ByteView iv, ByteView plaintext, ByteView prefix) {
  return RunDes(key, iv, plaintext, true, prefix);
}

CryptoResult DesCbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext) {
  return RunDes(key, iv, ciphertext, false);
}

CryptoResult Pbkdf2HmacSha1(std::string_view password, ByteView salt, int iterations, std::size_t keyLength) {
  if (iterations < 1) return Fail("PBKDF2 needs at least one iteration");
  // The length is passed to OpenSSL as an int, hence the upper bound; a key of zero bytes is
  // refused too.
  if (keyLength == 0 || keyLength > static_cast<std::size_t>(INT_MAX)) return Fail("PBKDF2 key length out of range");
  if (password.size() > static_cast<std::size_t>(INT_MAX) || salt.size() > static_cast<std::size_t>(INT_MAX))
    return Fail("PBKDF2 input too large");
  CryptoResult result{true, Bytes(keyLength), {}};
  // OpenSSL wants a non-null pointer even for an empty salt or password.
  static const unsigned char kEmpty = 0;
  if (PKCS5_PBKDF2_HMAC_SHA1(password.empty() ? reinterpret_cast<const char*>(&kEmpty) : password.data(),
                             static_cast<int>(password.size()), salt.empty() ? &kEmpty : salt.data(),
                             static_cast<int>(salt.size()), iterations, static_cast<int>(keyLength),
                             result.data.data()) != 1)
    return Fail(OpenSslError("PBKDF2 failed"));
  return result;
}

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return "";
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // The high half of the byte goes first, so 0xAF is written as "af".
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

CryptoResult RandomBytes(std::size_t count) {
  CryptoResult result{true, Bytes(count), {}};
  // No bytes requested is a success with empty data, and the random source is not called.
  if (count == 0) return result;
  if (count > static_cast<std::size_t>(INT_MAX)) return Fail("too many random bytes requested");
  if (RAND_bytes(result.data.data(), static_cast<int>(count)) != 1)
    return Fail(OpenSslError("the random source failed"));
  return result;
}

bool DesAvailable(std::string* reason) {
  // The first call here or in RunDes loads the providers; later ones read the kept outcome. On
  // success the reason is overwritten with an empty string.
  const DesCipher& des = Des();
  if (reason != nullptr) *reason = des.error;
  return des.cipher != nullptr;
}

}  // namespace platform::base
