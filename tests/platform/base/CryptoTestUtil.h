// Hex helpers for the crypto tests.
#pragma once
#include <string>
#include <string_view>

#include "platform/base/Bytes.h"

namespace platform::base {

// Converts hex text to bytes and back, two digits per byte with the high half first, so tests can
// write keys and compare results as strings; ToHex gives lower case only.
inline Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

inline std::string ToHex(ByteView bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

}  // namespace platform::base
