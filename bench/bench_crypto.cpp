// Save-file crypto through the base library against a raw OpenSSL EVP loop
// in the same run: DES-CBC over a 1 MiB text both ways, the key derivation,
// and the whole save text sealed and opened (IV, key, cipher, Base64, text)
// against the same steps on raw OpenSSL.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <string>

#include "platform/base/Crypto.h"
#include "state/DESEncryption.h"

namespace {

using platform::base::Bytes;

// 1 << 20 is 1,048,576 bytes. It is the exact size of the DES input and the least size of the save
// text.
constexpr std::size_t kTextSize = 1 << 20;
// DES takes an eight-byte key and, in CBC mode, an eight-byte IV. Both sides of each DES pair use
// these same two values.
const Bytes kKey = {1, 35, 69, 103, 137, 171, 205, 239};
const Bytes kIv = {18, 52, 86, 120, 144, 171, 205, 239};
// The raw key derivations pass this length as a literal 20, so a phrase of another length needs
// those calls changed too.
constexpr const char* kPass = "BenchOnlyPassPhrase2";  // a throwaway 20-letter value

// The pattern is 27 characters long, so the index wraps before the literal's terminating zero:
// byte 26 is the newline and byte 27 is 'T' again. The text is built on first use and then shared.
const Bytes& Text() {
  static const Bytes text = [] {
    Bytes t(kTextSize);
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint8_t>("TRNSFRM-abc=(1.000, 2.000)\n"[i % 27]);
    return t;
  }();
  return text;
}

// Both decryption benchmarks read this one ciphertext, so it has to stay compatible with what
// RawCipher expects: same key, same IV and standard padding.
const Bytes& Sealed() {
  static const Bytes sealed = platform::base::DesCbcEncrypt(kKey, kIv, Text()).data;
  return sealed;
}

// The fetched cipher is kept for the life of the process, so the raw loops do not pay for a fetch
// on each iteration.
EVP_CIPHER* RawDes() {
  static EVP_CIPHER* cipher = [] {
    // OpenSSL 3 keeps single DES in the legacy provider. Loading a provider explicitly stops the
    // default one from loading by itself, so both are named here.
    OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER_load(nullptr, "legacy");
    return EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
  }();
  return cipher;
}

// The loop `openssl speed -evp` runs: one context, init, update, final.
bool RawCipher(const Bytes& in, Bytes& out, int encrypt) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // Padding adds between one and eight bytes. 1 MiB is a multiple of eight, so encrypting it adds
  // a whole block and gives 1,048,584 bytes.
  out.resize(in.size() + 8);
  int n = 0, tail = 0;
  // The chain stops at the first step that fails. The final step writes behind the n bytes already
  // produced and, when decrypting, also fails on bad padding.
  const bool ok = EVP_CipherInit_ex2(ctx, RawDes(), kKey.data(), kIv.data(), encrypt, nullptr) == 1 &&
                  EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size())) == 1 &&
                  EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1;
  EVP_CIPHER_CTX_free(ctx);
  // Cuts the buffer to the bytes really written, which after decryption is less than the input
  // because the padding is gone.
  out.resize(static_cast<std::size_t>(n + tail));
  return ok;
}

void BM_DesEncrypt_Ours(benchmark::State& state) {
  for (auto _ : state) {
    auto r = platform::base::DesCbcEncrypt(kKey, kIv, Text());
    if (!r) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.data.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}

void BM_DesEncrypt_RawEvp(benchmark::State& state) {
  // Kept outside the loop so its capacity is reused and the iterations after the first need no new
  // allocation.
  Bytes out;
  for (auto _ : state) {
    if (!RawCipher(Text(), out, 1)) state.SkipWithError("raw DES failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}

void BM_DesDecrypt_Ours(benchmark::State& state) {
  for (auto _ : state) {
    auto r = platform::base::DesCbcDecrypt(kKey, kIv, Sealed());
    if (!r) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.data.data());
  }
  // The rate counts the 1 MiB of plain text, not the longer ciphertext, so it compares directly
  // with the encryption figures.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}

void BM_DesDecrypt_RawEvp(benchmark::State& state) {
  Bytes out;
  for (auto _ : state) {
    if (!RawCipher(Sealed(), out, 0)) state.SkipWithError("raw DES failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}

// 1000 rounds and an eight-byte result, with the IV bytes as salt, match the raw call below.
void BM_KeyDerivation_Ours(benchmark::State& state) {
  for (auto _ : state) {
    auto r = platform::base::Pbkdf2HmacSha1(kPass, kIv, 1000, 8);
    benchmark::DoNotOptimize(r.data.data());
  }
}

void BM_KeyDerivation_Raw(benchmark::State& state) {
  unsigned char key[8];
  for (auto _ : state) {
    PKCS5_PBKDF2_HMAC_SHA1(kPass, 20, kIv.data(), 8, 1000, 8, key);
    benchmark::DoNotOptimize(key);
  }
}

// A save-like text: mostly ASCII keys and numbers, a few names beyond ASCII.
const std::string& SaveText() {
  static const std::string text = [] {
    std::string t;
    for (int i = 0; t.size() < kTextSize; ++i)
      t += "TRNSFRM-BODY-" + std::to_string(i) + "=(12.500, 0.250, -3.000)" + (i % 50 == 0 ? "|R\xc3\xb6" "bot\n" : "\n");
    return t;
  }();
  return text;
}

// BM_SaveDecrypt_Raw takes this string apart by hand, so it relies on Encrypt producing Base64 of
// the IV followed by the ciphertext.
const std::string& SealedSave() {
  static const std::string sealed = *game::DESEncryption().Encrypt(SaveText(), kPass);
  return sealed;
}

void BM_SaveEncrypt_Ours(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(game::DESEncryption().Encrypt(SaveText(), kPass));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SaveText().size()));
}

// Random IV, PBKDF2 key, DES-CBC, Base64 of IV + ciphertext.
void BM_SaveEncrypt_Raw(benchmark::State& state) {
  Bytes cipher;
  for (auto _ : state) {
    unsigned char iv[8], key[8];
    RAND_bytes(iv, 8);
    // The random IV also serves as the salt, so a new key is derived on every iteration.
    PKCS5_PBKDF2_HMAC_SHA1(kPass, 20, iv, 8, 1000, 8, key);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const std::string& text = SaveText();
    // Room for the IV in front, the text, and up to eight bytes of padding.
    cipher.resize(8 + text.size() + 8);
    std::copy(iv, iv + 8, cipher.begin());
    int n = 0, tail = 0;
    EVP_CipherInit_ex2(ctx, RawDes(), key, iv, 1, nullptr);
    EVP_CipherUpdate(ctx, cipher.data() + 8, &n, reinterpret_cast<const unsigned char*>(text.data()),
                     static_cast<int>(text.size()));
    EVP_CipherFinal_ex(ctx, cipher.data() + 8 + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    cipher.resize(static_cast<std::size_t>(8 + n + tail));
    // Base64 turns each started group of three bytes into four characters: 10 bytes give 12 / 3 *
    // 4 = 16. EVP_EncodeBlock also writes a closing zero, which lands on the string's own
    // terminator.
    std::string out((cipher.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), cipher.data(), static_cast<int>(cipher.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SaveText().size()));
}

void BM_SaveDecrypt_Ours(benchmark::State& state) {
  std::string plain;
  for (auto _ : state) {
    if (!game::DESEncryption().TryDecrypt(SealedSave(), kPass, plain)) state.SkipWithError("decrypt failed");
    benchmark::DoNotOptimize(plain.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SaveText().size()));
}

// Base64 back to bytes, PBKDF2 key from the IV, DES-CBC, the bytes as text.
void BM_SaveDecrypt_Raw(benchmark::State& state) {
  Bytes all, plainBytes;
  for (auto _ : state) {
    const std::string& text = SealedSave();
    // Upper bound of three bytes for every four characters; the exact length follows once the
    // padding is known.
    all.resize(text.size() / 4 * 3);
    int len = EVP_DecodeBlock(all.data(), reinterpret_cast<const unsigned char*>(text.data()),
                              static_cast<int>(text.size()));
    if (len < 0) state.SkipWithError("raw Base64 failed");
    // For 10 bytes sealed as 16 characters ending in "==", the decoder returns 12 and this loop
    // brings it back to 10. Without it the cipher would get extra zero bytes.
    for (std::size_t pad = 1; pad <= 2 && text[text.size() - pad] == '='; ++pad) --len;  // it counts padding as zeros
    all.resize(static_cast<std::size_t>(len));
    unsigned char key[8];
    // The first eight decoded bytes are the IV, used as salt here and as the IV below, while
    // decryption starts at offset 8.
    PKCS5_PBKDF2_HMAC_SHA1(kPass, 20, all.data(), 8, 1000, 8, key);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The ciphertext is eight bytes shorter than this, which leaves the spare block EVP may need
    // while decrypting.
    plainBytes.resize(all.size());
    int n = 0, tail = 0;
    EVP_CipherInit_ex2(ctx, RawDes(), key, all.data(), 0, nullptr);
    EVP_CipherUpdate(ctx, plainBytes.data(), &n, all.data() + 8, static_cast<int>(all.size() - 8));
    if (EVP_CipherFinal_ex(ctx, plainBytes.data() + n, &tail) != 1) state.SkipWithError("raw DES failed");
    EVP_CIPHER_CTX_free(ctx);
    std::string plain(reinterpret_cast<const char*>(plainBytes.data()), static_cast<std::size_t>(n + tail));
    benchmark::DoNotOptimize(plain.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SaveText().size()));
}

BENCHMARK(BM_DesEncrypt_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesEncrypt_RawEvp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesDecrypt_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesDecrypt_RawEvp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyDerivation_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyDerivation_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveEncrypt_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEncrypt_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDecrypt_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDecrypt_Raw)->Unit(benchmark::kMillisecond);

}  // namespace
