/*
 * Validates an input timeline without keeping it: the file is opened, parsed and walked event by
 * event. The first problem ends the check with false and a message that starts with the path.
 */
#include "app/InputScript.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace app {

bool LoadInputScript(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the input script";
    return false;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    error = path + ": not valid JSON: " + e.what();
    return false;
  }
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
    error = path + ": an input script is an object with an \"events\" array";
    return false;
  }
  double last = 0;
  for (size_t i = 0; i < doc["events"].size(); ++i) {
    const auto& e = doc["events"][i];
    std::string where = path + ": event " + std::to_string(i);
    if (!e.is_object() || !e.contains("t") || !e["t"].is_number()) {
      error = where + ": needs a time \"t\" in seconds";
      return false;
    }
    double t = e["t"].get<double>();
    // Equal times pass, so several events can share a moment: 0, 1.5, 1.5 is accepted, while 2
    // followed by 1 is refused.
    if (t < 0 || t < last) {
      error = where + ": times must not go back";
      return false;
    }
    last = t;
  }
  return true;
}

}  // namespace app
