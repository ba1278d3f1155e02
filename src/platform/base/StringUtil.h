// Ordinal (byte-wise) string helpers for the game's text handling.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::base {

// Every piece is kept, empty ones too: "a,,b" -> {"a", "", "b"}, "" -> {""}.
std::vector<std::string> Split(std::string_view text, char separator);
// An empty separator gives the whole text as one piece.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

std::string Join(std::span<const std::string> pieces, std::string_view separator);

inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
inline bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
inline bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

// White space here is ASCII: space and tab to carriage return.
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
// Removes any of `chars` from the given end(s).
std::string_view Trim(std::string_view text, std::string_view chars);
std::string_view TrimStart(std::string_view text, std::string_view chars);
std::string_view TrimEnd(std::string_view text, std::string_view chars);

// ASCII letters only; other bytes (UTF-8 included) pass unchanged.
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);

// Every occurrence, left to right, not overlapping; an empty `from` changes nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

}  // namespace platform::base
