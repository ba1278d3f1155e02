/*
 * Turns the JSON input map into button bindings, axis bindings and gamepad profiles, and looks
 * profiles up by name. LoadFile reads the text and hands it to LoadText, which parses it and fills
 * a separate map section by section. The helpers check the shape of each entry and throw Bad with
 * a message naming it; LoadText catches that and returns it as a failed status, so Bad does not
 * leave this code. The finished map replaces the current one as a whole, so loading does not merge
 * with earlier bindings.
 */
#include "platform/input/InputMap.h"
#include "platform/data/internal/JsonFields.h"
#include "platform/data/TextFile.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {
using nlohmann::json;

// Carries just the message; LoadText adds the source name when it turns this into a status.
struct Bad {
  std::string what;
};

// A lone string counts as a list of one, so "Fire" and ["Fire"] give the same result. An empty
// array is accepted and gives an empty list, while one element that is not a string rejects the
// whole entry.
std::vector<std::string> strings(const json& j, const std::string& where) {
  if (j.is_string()) return {j.get<std::string>()};
  if (!j.is_array()) throw Bad{where + " must be a name or a list of names"};
  std::vector<std::string> out;
  for (auto& e : j) {
    if (!e.is_string()) throw Bad{where + " must be a name or a list of names"};
    out.push_back(e.get<std::string>());
  }
  return out;
}

// Reads names through strings(), so a single key may stand without brackets; one unknown key name
// fails the load.
std::vector<KeyCode> keys(const json& j, const std::string& where) {
  std::vector<KeyCode> out;
  for (auto& n : strings(j, where)) {
    auto k = KeyCodeFromName(n);
    if (!k) throw Bad{where + ": unknown key \"" + n + "\""};
    out.push_back(*k);
  }
  return out;
}

std::map<std::string, std::string> nameMap(const json& j, const std::string& where) {
  if (!j.is_object()) throw Bad{where + " must map pad controls to input names"};
  std::map<std::string, std::string> out;
  for (auto& [k, v] : j.items()) {
    if (!v.is_string()) throw Bad{where + "." + k + " must be an input name"};
    out[k] = v.get<std::string>();
  }
  return out;
}

// Rejects entries outside the allowed list, so a misspelled "postive" stops the load instead of
// leaving an axis silently without its key. Callers make sure that j is an object first.
void checkKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
  for (auto& [k, v] : j.items()) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || k == a;
    if (!ok) throw Bad{where + ": unknown key \"" + k + "\""};
  }
}
}  // namespace

LoadStatus InputMap::LoadFile(const std::string& path) {
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) return LoadStatus::Failed(path, "", "cannot open the input map");
  return LoadText(*text, path);
}

LoadStatus InputMap::LoadText(const std::string& text, const std::string& source) {
  json j;
  try {
    j = data::ParseJson(text, source);
  } catch (const LoadError& e) {
    return LoadStatus::Failed(e);
  }
  if (!j.is_object()) return LoadStatus::Failed(source, "", "not a JSON object");
  // Everything is collected in this local map. Each failure below returns before the final move,
  // which is what leaves the current bindings untouched.
  InputMap next;
  try {
    checkKeys(j, {"buttons", "axes", "gamepadProfiles"}, "map");
    if (j.contains("buttons")) {
      if (!j["buttons"].is_object()) throw Bad{"\"buttons\" must be an object"};
      for (auto& [name, b] : j["buttons"].items()) {
        const std::string where = "button \"" + name + "\"";
        if (!b.is_object()) throw Bad{where + " must be an object"};
        checkKeys(b, {"keys", "touch"}, where);
        ButtonBinding bind;
        if (b.contains("keys")) bind.keys = keys(b["keys"], where + " keys");
        if (b.contains("touch")) bind.touch = strings(b["touch"], where + " touch");
        next.buttons[name] = bind;
      }
    }
    if (j.contains("axes")) {
      if (!j["axes"].is_object()) throw Bad{"\"axes\" must be an object"};
      for (auto& [name, a] : j["axes"].items()) {
        const std::string where = "axis \"" + name + "\"";
        if (!a.is_object()) throw Bad{where + " must be an object"};
        checkKeys(a, {"negative", "positive", "touch", "unbounded"}, where);
        AxisBinding bind;
        if (a.contains("negative")) bind.negative = keys(a["negative"], where + " negative");
        if (a.contains("positive")) bind.positive = keys(a["positive"], where + " positive");
        if (a.contains("touch")) bind.touch = strings(a["touch"], where + " touch");
        if (a.contains("unbounded")) {
          if (!a["unbounded"].is_boolean()) throw Bad{where + " unbounded must be true or false"};
          bind.unbounded = a["unbounded"].get<bool>();
        }
        next.axes[name] = bind;
      }
    }
    if (j.contains("gamepadProfiles")) {
      const auto& list = j["gamepadProfiles"];
      if (!list.is_array()) throw Bad{"\"gamepadProfiles\" must be an array"};
      for (size_t i = 0; i < list.size(); ++i) {
        const auto& p = list[i];
        const std::string where = "gamepad profile " + std::to_string(i);
        // The order of the tests matters: looking up "name" in a const JSON object that lacks it
        // is undefined, so contains() has to come first.
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string())
          throw Bad{where + " needs a \"name\""};
        checkKeys(p, {"name", "buttons", "axes"}, where);
        GamepadProfile prof;
        prof.name = p["name"].get<std::string>();
        if (p.contains("buttons")) prof.buttons = nameMap(p["buttons"], where + " buttons");
        if (p.contains("axes")) prof.axes = nameMap(p["axes"], where + " axes");
        next.profiles.push_back(prof);
      }
    }
  } catch (const Bad& b) {
    return LoadStatus::Failed(source, "", b.what);
  }
  *this = std::move(next);
  return {};
}

// The first profile wins when two share a name, and null means no match. The pointer leads into
// the profiles vector, so it goes stale when that vector changes or a load replaces the map.
const GamepadProfile* InputMap::FindProfile(const std::string& name) const {
  for (auto& p : profiles)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace platform
