// Reads the scripted input timeline given with --input and checks it. The
// input system consumes the events it holds.
#pragma once
#include <string>

namespace app {

bool LoadInputScript(const std::string& path, std::string& error);

}  // namespace app
