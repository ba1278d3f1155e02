// Byte buffers shared by the base library's codecs and ciphers.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform::base {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The bytes of a text, unchanged (the library's texts are UTF-8).
inline ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace platform::base
