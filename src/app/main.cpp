// hollow-circuit: runs the game headless on the bundled scenes.
#include <iostream>
#include "app/Program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::RunProgram(args, std::cout, std::cerr);
}
