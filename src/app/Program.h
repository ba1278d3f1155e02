// The hollow-circuit program: loads the project, boots scene 0 and runs the
// headless frame loop, printing the log; returns the process exit code.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
