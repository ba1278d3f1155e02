// The line a console sink appends: a line break unless the console already
// ends with one, then the display type's prefix, then the text.
#pragma once
#include <string>
#include <string_view>

#include "state/GameDataScript.h"

namespace game {

std::string ConsolePrefix(GameDataScript::ConsoleDisplayType type);
std::string ConsoleLine(std::string_view current, std::string_view text, GameDataScript::ConsoleDisplayType type);

}  // namespace game
