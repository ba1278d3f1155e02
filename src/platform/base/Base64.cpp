// Base64 encoder and strict decoder.
#include "platform/base/Base64.h"

#include <array>

namespace platform::base {
namespace {

// A character's position is its six-bit value, so the order is part of the format. The terminating
// zero is not one of the 64 digits.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts kAlphabet at compile time: 'A' maps to 0 and '/' to 63. Every other byte, "=" included,
// keeps -1, the negative value the decoder tests for.
constexpr std::array<std::int8_t, 256> MakeReverse() {
  std::array<std::int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kReverse = MakeReverse();

}  // namespace

std::string Base64Encode(ByteView data) {
  // Each started group of three bytes takes four characters, so 4 bytes give (4 + 2) / 3 * 4 = 8.
  // The size is exact, and the writes through the pointer below rely on it.
  std::string out((data.size() + 2) / 3 * 4, '\0');
  char* o = out.data();
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3, o += 4) {
    const std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    o[0] = kAlphabet[(n >> 18) & 63];
    o[1] = kAlphabet[(n >> 12) & 63];
    o[2] = kAlphabet[(n >> 6) & 63];
    o[3] = kAlphabet[n & 63];
  }
  const std::size_t rest = data.size() - i;
  if (rest > 0) {
    std::uint32_t n = data[i] << 16;
    // With one byte left, the low bits of the second digit stay zero, as the strict decoder
    // demands: the byte 0xFF becomes "/w==".
    if (rest == 2) n |= data[i + 1] << 8;
    o[0] = kAlphabet[(n >> 18) & 63];
    o[1] = kAlphabet[(n >> 12) & 63];
    o[2] = rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    o[3] = '=';
  }
  return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // The length is a non-zero multiple of 4 here, so the index size() - 2 is in range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  Bytes out(text.size() / 4 * 3);
  std::uint8_t* o = out.data();
  // Whole quads before the last one have no padding.
  const std::size_t body = text.empty() ? 0 : text.size() - 4;
  std::size_t i = 0;
  for (; i < body; i += 4, o += 3) {
    const std::int8_t a = kReverse[static_cast<unsigned char>(text[i])];
    const std::int8_t b = kReverse[static_cast<unsigned char>(text[i + 1])];
    const std::int8_t c = kReverse[static_cast<unsigned char>(text[i + 2])];
    const std::int8_t d = kReverse[static_cast<unsigned char>(text[i + 3])];
    // One -1 among the four makes the combined value negative, so a single test covers the quad.
    if ((a | b | c | d) < 0) return std::nullopt;  // also catches "=" anywhere but the end
    const std::uint32_t n = (static_cast<std::uint32_t>(a) << 18) | (static_cast<std::uint32_t>(b) << 12) |
                            (static_cast<std::uint32_t>(c) << 6) | static_cast<std::uint32_t>(d);
    o[0] = static_cast<std::uint8_t>(n >> 16);
    o[1] = static_cast<std::uint8_t>(n >> 8);
    o[2] = static_cast<std::uint8_t>(n);
  }
  // Cuts the buffer back to the bytes written so far. The last quad then appends one to three
  // bytes within the capacity already reserved.
  out.resize(i / 4 * 3);
  for (; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const std::size_t pads = last ? padding : 0;
    std::uint32_t n = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      // A padded place adds six zero bits without a table lookup, which keeps the value 24 bits
      // wide. "TQ==" gives 19 and 16, so n is 0x4D0000 and the one byte is 0x4D; "TR==" gives
      // 0x4D1000 and is refused below.
      if (j >= 4 - pads) {
        n <<= 6;
        continue;
      }
      const std::int8_t v = kReverse[static_cast<unsigned char>(text[i + j])];
      if (v < 0) return std::nullopt;  // also catches "=" anywhere but the end
      n = (n << 6) | static_cast<std::uint32_t>(v);
    }
    // Bits under the padding must be zero, so each byte string has one encoding.
    if ((pads == 1 && (n & 0xFF) != 0) || (pads == 2 && (n & 0xFFFF) != 0)) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pads < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pads < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return out;
}

}  // namespace platform::base
