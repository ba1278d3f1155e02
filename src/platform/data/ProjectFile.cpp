// Reads assets/project.json into the project settings.
#include <nlohmann/json.hpp>
#include "platform/core/ProjectSettings.h"
#include "platform/data/internal/JsonFields.h"
#include "platform/data/SceneData.h"
#include "platform/data/TextFile.h"

namespace platform {

using nlohmann::json;
using data::LoadError;

namespace {
// Carries only the message out of the nested loops; the catch at the end of LoadProjectFile() adds
// the file.
struct Bad {
  std::string what;
};
}  // namespace

// Checks and stores the keys one by one and stops at the first bad one. An unknown key is an
// error, so a misspelt one does not go unnoticed.
LoadStatus LoadProjectFile(const std::string& path) {
  json doc;
  try {
    doc = data::ParseJson(data::ReadFileText(path), path);
  } catch (const LoadError& e) {
    return LoadStatus::Failed(e);
  }
  ProjectSettings& p = ProjectSettings::current();
  // Reset only once the text has parsed: a missing file or broken JSON leaves the current settings
  // as they were.
  p.reset();
  try {
    if (!doc.is_object()) throw Bad{"the project file is one object"};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string& k = it.key();
      const json& v = *it;
      if (k == "layers") {
        if (!v.is_object()) throw Bad{"\"layers\" maps layer numbers to names"};
        for (auto l = v.begin(); l != v.end(); ++l) {
          // std::stoi throws when the key does not start with a number or the number overflows. n
          // then stays -1, and the range check below reports it like a layer outside 0 to 31.
          int n = -1;
          try {
            n = std::stoi(l.key());
          } catch (...) {
          }
          if (n < 0 || n > 31 || !l->is_string()) throw Bad{"bad layer entry '" + l.key() + "'"};
          p.layerNames[static_cast<size_t>(n)] = l->get<std::string>();
        }
      } else if (k == "tags") {
        if (!v.is_array()) throw Bad{"\"tags\" is an array of names"};
        for (auto& t : v) {
          if (!t.is_string()) throw Bad{"tags are strings"};
          // A name already known is skipped, so repeating a tag does no harm.
          if (!p.hasTag(t.get<std::string>())) p.tags.push_back(t.get<std::string>());
        }
      } else if (k == "ignoreCollisions") {
        if (!v.is_array()) throw Bad{"\"ignoreCollisions\" is an array of layer pairs"};
        for (auto& pair : v) {
          if (!pair.is_array() || pair.size() != 2) throw Bad{"a layer pair is [a, b]"};
          auto layerOf = [&](const json& x) {
            // What is neither an integer nor a string becomes -1, as does an integer too large for
            // an int, so one range check covers them all.
            int n = x.is_number_integer() ? data::ToInt(x).value_or(-1)
                    : x.is_string()       ? p.layerByName(x.get<std::string>())
                                          : -1;
            if (n < 0 || n > 31) throw Bad{"unknown layer " + x.dump() + " in ignoreCollisions"};
            return n;
          };
          p.setLayersCollide(layerOf(pair[0]), layerOf(pair[1]), false);
        }
      } else if (k == "buildScenes") {
        if (!v.is_array()) throw Bad{"\"buildScenes\" is an array of paths"};
        for (auto& s : v) {
          if (!s.is_string()) throw Bad{"scene paths are strings"};
          // Scene paths are checked here, at load, so the message can name the project file.
          if (!IsAssetPath(s.get<std::string>()))
            throw Bad{"scene path " + s.dump() + " is not a path inside the assets folder"};
          p.buildScenes.push_back(s.get<std::string>());
        }
      } else if (k == "settings") {
        if (!v.is_object()) throw Bad{"\"settings\" is an object"};
        for (auto s = v.begin(); s != v.end(); ++s) {
          // Settings are kept as text: a string goes in without its quotes, while true becomes
          // "true" and 2.5 becomes "2.5". Null counts as primitive in the JSON library, so it has
          // to be ruled out separately.
          if (s->is_string()) p.settings[s.key()] = s->get<std::string>();
          else if (s->is_primitive() && !s->is_null()) p.settings[s.key()] = s->dump();
          else throw Bad{"setting '" + s.key() + "' must be a string, number or bool"};
          if (std::string why = ProjectSettings::CheckValue(s.key(), p.settings[s.key()]); !why.empty())
            throw Bad{"setting '" + s.key() + "' " + why};
        }
      } else {
        throw Bad{"unknown key '" + k + "'"};
      }
    }
  } catch (const Bad& e) {
    return LoadStatus::Failed(path, "", e.what);
  }
  return {};
}

bool LoadProjectFile(const std::string& path, std::string& error) {
  LoadStatus s = LoadProjectFile(path);
  // Also clears an old message on success, since the status then has an empty error.
  error = s.error;
  return s.ok;
}

}  // namespace platform
