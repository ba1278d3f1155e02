// The one place tests read and write JSON with the library: scene files built
// in code, the bundled scene read back, the program's dump checked.
#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace testsupport {

using Json = nlohmann::json;

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The parsed file; a file that does not parse fails the test that reads it.
inline Json ReadJsonFile(const std::string& path) { return Json::parse(ReadText(path)); }

}  // namespace testsupport
