// UTF-8 and UTF-16 helpers. The game's texts are UTF-8 in memory, but their
// lengths and cuts are counted in 16-bit units, as the game was written for.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/Bytes.h"

namespace platform::base {

inline constexpr char32_t kReplacementChar = 0xFFFD;
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Valid UTF-8 from any bytes: each maximal invalid subsequence (bad lead
// byte, truncated sequence, overlong form, surrogate, above U+10FFFF)
// becomes one U+FFFD.
std::string DecodeUtf8(ByteView bytes);
inline std::string DecodeUtf8(std::string_view bytes) { return DecodeUtf8(AsBytes(bytes)); }

bool IsValidUtf8(std::string_view text);
bool ContainsReplacementChar(std::string_view text);

// Invalid input is replaced as by DecodeUtf8; a lone surrogate in UTF-16
// becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Number of 16-bit units the text takes in UTF-16.
std::size_t Utf16Length(std::string_view text);

// The part of the text from 16-bit unit `start`, at most `length` units long;
// both are clamped to the text. A cut through a surrogate pair leaves U+FFFD
// for the half that was kept.
std::string Utf16Substring(std::string_view text, std::size_t start, std::size_t length = std::string_view::npos);

}  // namespace platform::base
