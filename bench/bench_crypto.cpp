// Save-file crypto through the base library against a raw OpenSSL EVP loop
// in the same run: DES-CBC over a 1 MiB text both ways and the key derivation.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <string>

#include "platform/base/Crypto.h"

namespace {

using platform::base::Bytes;

constexpr std::size_t kTextSize = 1 << 20;
const Bytes kKey = {1, 35, 69, 103, 137, 171, 205, 239};
const Bytes kIv = {18, 52, 86, 120, 144, 171, 205, 239};
constexpr const char* kPass = "BenchOnlyPassPhrase2";  // a throwaway 20-letter value

const Bytes& Text() {
  static const Bytes text = [] {
    Bytes t(kTextSize);
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint8_t>("TRNSFRM-abc=(1.000, 2.000)\n"[i % 27]);
    return t;
  }();
  return text;
}

const Bytes& Sealed() {
  static const Bytes sealed = platform::base::DesCbcEncrypt(kKey, kIv, Text()).data;
  return sealed;
}

EVP_CIPHER* RawDes() {
  static EVP_CIPHER* cipher = [] {
    OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER_load(nullptr, "legacy");
    return EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
  }();
  return cipher;
}

// The loop `openssl speed -evp` runs: one context, init, update, final.
bool RawCipher(const Bytes& in, Bytes& out, int encrypt) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  out.resize(in.size() + 8);
  int n = 0, tail = 0;
  const bool ok = EVP_CipherInit_ex2(ctx, RawDes(), kKey.data(), kIv.data(), encrypt, nullptr) == 1 &&
                  EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size())) == 1 &&
                  EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1;
  EVP_CIPHER_CTX_free(ctx);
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

BENCHMARK(BM_DesEncrypt_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesEncrypt_RawEvp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesDecrypt_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesDecrypt_RawEvp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyDerivation_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyDerivation_Raw)->Unit(benchmark::kMicrosecond);

}  // namespace
