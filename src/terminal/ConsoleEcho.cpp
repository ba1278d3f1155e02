/*
 * Splits console text at line breaks and logs each non-empty piece with the console's name in
 * front.
 */
#include "terminal/ConsoleEcho.h"

#include <string>

#include "platform/core/Log.h"

namespace game {

void ConsoleEcho::Write(std::string_view console, std::string_view text) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty()) platform::Log::Info("[" + std::string(console) + "] " + std::string(line));
    // After the last piece this is size + 1, which ends the loop.
    start = end + 1;
  }
}

}  // namespace game
