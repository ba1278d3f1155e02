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

// In a program dump: the object at `path`, and the first component of a type
// on it; null when absent.
inline Json DumpObject(const Json& dump, const std::string& path) {
  for (const Json& o : dump["objects"])
    if (o["path"] == path) return o;
  return nullptr;
}
inline Json DumpComponent(const Json& dump, const std::string& path, const std::string& type) {
  const Json o = DumpObject(dump, path);
  if (o.is_null()) return nullptr;
  for (const Json& c : o["components"])
    if (c["type"] == type) return c;
  return nullptr;
}

}  // namespace testsupport
