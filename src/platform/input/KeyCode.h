// Keyboard and mouse-button codes, with their names as used in the input map
// and in input scripts ("A", "Alpha1", "Space", "Tab", "Escape", "LeftShift", ...).
#pragma once
#include <optional>
#include <string>

namespace platform {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, LeftBracket, RightBracket, BackQuote,
  Plus,  // its own key: "+", and "=" with shift
  Mouse0, Mouse1, Mouse2,
  Count
};

std::optional<KeyCode> KeyCodeFromName(const std::string& name);
const char* KeyCodeName(KeyCode key);

// The key (and shift) that types an ASCII character: letters, digits, space,
// the punctuation keys, "\n" as Return and "\b" as Backspace. Digits shifted
// give ")!@#$%^&*(", the Plus key gives "+" and, shifted, "=".
struct KeyStroke {
  KeyCode key = KeyCode::None;
  bool shift = false;
};
std::optional<KeyStroke> KeyStrokeFor(char c);

}  // namespace platform
