/*
 * Builds one console entry from the current text, the new text and a display type, and leaves the
 * appending to the caller.
 */
#include "terminal/ConsoleLine.h"

namespace game {

std::string ConsolePrefix(GameDataScript::ConsoleDisplayType type) {
  switch (type) {
    case GameDataScript::ConsoleDisplayType::DEBUG: return "[DEBUG] ";
    case GameDataScript::ConsoleDisplayType::SYSTEM: return "[SYS] ";
    case GameDataScript::ConsoleDisplayType::USER: return GameDataScript::sudoUser + "@Kallix:~ $ ";
  }
  return "";
}

std::string ConsoleLine(std::string_view current, std::string_view text, GameDataScript::ConsoleDisplayType type) {
  // An empty console has no final break, so its first entry starts with one.
  std::string line = current.ends_with('\n') ? "" : "\n";
  line += ConsolePrefix(type);
  line += text;
  return line;
}

}  // namespace game
