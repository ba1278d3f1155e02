/*
 * Translates between key codes, their script names and the characters they type. One table,
 * indexed by enum value, serves both name lookups, while KeyStrokeFor works from enum order and
 * small character tables.
 */
#include "platform/input/KeyCode.h"

#include <iterator>

namespace platform {

namespace {
// In enum order.
constexpr const char* kNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "Comma", "Period", "Slash", "Backslash", "Semicolon", "Quote", "LeftBracket",
    "RightBracket", "BackQuote", "Plus",
    "Mouse0", "Mouse1", "Mouse2",
};
// Catches a name or code added on one side only. It checks the count, not the order, so two
// swapped names would still compile.
static_assert(std::size(kNames) == static_cast<size_t>(KeyCode::Count));
}  // namespace

// Matching is exact and case-sensitive. The search starts at 1, so "None" is not accepted as a key
// and yields no value.
std::optional<KeyCode> KeyCodeFromName(const std::string& name) {
  for (size_t i = 1; i < std::size(kNames); ++i)
    if (name == kNames[i]) return static_cast<KeyCode>(i);
  return std::nullopt;
}

const char* KeyCodeName(KeyCode key) {
  const auto i = static_cast<size_t>(key);
  // Count and values outside the enum fall back to "None", so the result is never null.
  return i < std::size(kNames) ? kNames[i] : "None";
}

std::optional<KeyStroke> KeyStrokeFor(char c) {
  // Relies on A to Z and Alpha0 to Alpha9 being consecutive in the enum: 'c' is A plus 2, which is
  // C.
  auto offset = [](KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); };
  if (c >= 'a' && c <= 'z') return KeyStroke{offset(KeyCode::A, c - 'a'), false};
  if (c >= 'A' && c <= 'Z') return KeyStroke{offset(KeyCode::A, c - 'A'), true};
  if (c >= '0' && c <= '9') return KeyStroke{offset(KeyCode::Alpha0, c - '0'), false};
  static constexpr char kShiftedDigits[] = ")!@#$%^&*(";  // index = the digit key
  // '!' sits at index 1 and gives Alpha1 with shift. The bound of 10 keeps the string's
  // terminating zero out, so '\0' does not match.
  for (int d = 0; d < 10; ++d)
    if (c == kShiftedDigits[d]) return KeyStroke{offset(KeyCode::Alpha0, d), true};
  struct Pair {
    char plain, shifted;
    KeyCode key;
  };
  static constexpr Pair kPunctuation[] = {
      {'-', '_', KeyCode::Minus},        {'+', '=', KeyCode::Plus},          {',', '<', KeyCode::Comma},
      {'.', '>', KeyCode::Period},       {'/', '?', KeyCode::Slash},         {'\\', '|', KeyCode::Backslash},
      {'[', '{', KeyCode::LeftBracket}, {']', '}', KeyCode::RightBracket}, {';', ':', KeyCode::Semicolon},
      {'\'', '"', KeyCode::Quote},      {'`', '~', KeyCode::BackQuote},
  };
  // Both characters of a pair map to the same key and differ in shift. '=' is found under Plus, so
  // KeyCode::Equals is never returned.
  for (const Pair& p : kPunctuation) {
    if (c == p.plain) return KeyStroke{p.key, false};
    if (c == p.shifted) return KeyStroke{p.key, true};
  }
  switch (c) {
    case ' ': return KeyStroke{KeyCode::Space, false};
    case '\n': return KeyStroke{KeyCode::Return, false};
    case '\b': return KeyStroke{KeyCode::Backspace, false};
    default: return std::nullopt;
  }
}

}  // namespace platform
