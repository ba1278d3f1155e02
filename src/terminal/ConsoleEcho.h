// Echoes the new text of every console to the engine log, one log line per
// non-empty line of text, tagged with the console's name, so a headless run
// shows what the player would read.
#pragma once
#include <string_view>

namespace game {

class ConsoleEcho {
 public:
  static void Write(std::string_view console, std::string_view text);
};

}  // namespace game
