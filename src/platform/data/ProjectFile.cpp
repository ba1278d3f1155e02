// Reads assets/project.json into the project settings.
#include <nlohmann/json.hpp>
#include "platform/core/ProjectSettings.h"
#include "platform/data/JsonFields.h"
#include "platform/data/SceneData.h"

namespace platform {

using nlohmann::json;
using data::LoadError;

bool LoadProjectFile(const std::string& path, std::string& error) {
  json doc;
  try {
    doc = data::ParseJson(data::ReadFileText(path), path);
  } catch (const LoadError& e) {
    error = e.what();
    return false;
  }
  ProjectSettings& p = ProjectSettings::current();
  p.reset();
  try {
    if (!doc.is_object()) throw LoadError("the project file is one object");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string& k = it.key();
      const json& v = *it;
      if (k == "layers") {
        if (!v.is_object()) throw LoadError("\"layers\" maps layer numbers to names");
        for (auto l = v.begin(); l != v.end(); ++l) {
          int n = -1;
          try {
            n = std::stoi(l.key());
          } catch (...) {
          }
          if (n < 0 || n > 31 || !l->is_string()) throw LoadError("bad layer entry '" + l.key() + "'");
          p.layerNames[static_cast<size_t>(n)] = l->get<std::string>();
        }
      } else if (k == "tags") {
        if (!v.is_array()) throw LoadError("\"tags\" is an array of names");
        for (auto& t : v) {
          if (!t.is_string()) throw LoadError("tags are strings");
          if (!p.hasTag(t.get<std::string>())) p.tags.push_back(t.get<std::string>());
        }
      } else if (k == "ignoreCollisions") {
        if (!v.is_array()) throw LoadError("\"ignoreCollisions\" is an array of layer pairs");
        for (auto& pair : v) {
          if (!pair.is_array() || pair.size() != 2) throw LoadError("a layer pair is [a, b]");
          auto layerOf = [&](const json& x) {
            int n = x.is_number_integer() ? data::ToInt(x).value_or(-1)
                    : x.is_string()       ? p.layerByName(x.get<std::string>())
                                          : -1;
            if (n < 0 || n > 31) throw LoadError("unknown layer " + x.dump() + " in ignoreCollisions");
            return n;
          };
          p.setLayersCollide(layerOf(pair[0]), layerOf(pair[1]), false);
        }
      } else if (k == "buildScenes") {
        if (!v.is_array()) throw LoadError("\"buildScenes\" is an array of paths");
        for (auto& s : v) {
          if (!s.is_string()) throw LoadError("scene paths are strings");
          p.buildScenes.push_back(s.get<std::string>());
        }
      } else if (k == "settings") {
        if (!v.is_object()) throw LoadError("\"settings\" is an object");
        for (auto s = v.begin(); s != v.end(); ++s) {
          if (s->is_string()) p.settings[s.key()] = s->get<std::string>();
          else if (s->is_primitive() && !s->is_null()) p.settings[s.key()] = s->dump();
          else throw LoadError("setting '" + s.key() + "' must be a string, number or bool");
        }
      } else {
        throw LoadError("unknown key '" + k + "'");
      }
    }
  } catch (const LoadError& e) {
    error = path + ": " + e.what();
    return false;
  }
  return true;
}

}  // namespace platform
