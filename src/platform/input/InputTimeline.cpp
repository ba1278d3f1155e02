/*
 * Turns a JSON script of timed input events into a flat list of actions and replays it into an
 * InputSystem. LoadText parses the text, has parseEntry expand each event into one or more
 * InputAction records, sorts them by time and stores them. CheckNames can then compare plain
 * button and axis names with an input map. Run, called with a growing time, feeds the actions that
 * have come due and moves the cursor next_ past them, so each action is delivered once per load.
 * Parse helpers report errors by throwing Bad, which LoadText turns into a failed LoadStatus.
 */
#include "platform/input/InputTimeline.h"

#include "platform/core/Application.h"
#include "platform/data/internal/JsonFields.h"
#include "platform/data/TextFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include "platform/input/InputMap.h"
#include "platform/input/InputSystem.h"

namespace platform {

namespace {
using nlohmann::json;

// Thrown by the parse helpers with just the complaint. LoadText catches it and adds the source and
// event index, so the helpers need not know which event they are reading.
struct Bad {
  std::string what;
};

// "Attack1", "key:Tab", "touch:AimButton", "pad:ButtonSouth" or "pad1:ButtonSouth".
InputTarget parseTarget(const json& j, const char* field) {
  // The field name serves the error message alone; the kind of target comes from the string's
  // prefix.
  if (!j.is_string() || j.get<std::string>().empty())
    throw Bad{std::string("\"") + field + "\" needs a non-empty name"};
  const std::string s = j.get<std::string>();
  InputTarget t;
  // The split is at the first colon, so a later colon stays in the name. Without a colon the whole
  // string is the name and the kind stays Button, which an axis entry also uses for a mapped axis.
  const auto colon = s.find(':');
  if (colon == std::string::npos) {
    t.name = s;
    return t;
  }
  const std::string prefix = s.substr(0, colon);
  t.name = s.substr(colon + 1);
  if (t.name.empty()) throw Bad{"\"" + s + "\" has no name after the prefix"};
  if (prefix == "key") {
    auto k = KeyCodeFromName(t.name);
    if (!k) throw Bad{"unknown key \"" + t.name + "\""};
    t.kind = InputTarget::Key;
    t.key = *k;
  } else if (prefix == "touch") {
    t.kind = InputTarget::Touch;
  } else if (prefix.rfind("pad", 0) == 0) {
    t.kind = InputTarget::Pad;
    // Whatever follows "pad" must be a number: "pad1" gives pad 1, a bare "pad" keeps pad 0, and
    // "paddle" fails on "dle".
    const std::string digits = prefix.substr(3);
    if (!digits.empty()) {
      // Two digits at most keeps std::stoi well inside int range, so it cannot throw here.
      if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        throw Bad{"bad pad number in \"" + s + "\""};
      t.pad = std::stoi(digits);
    }
  } else {
    throw Bad{"unknown prefix \"" + prefix + ":\" (use key:, touch: or pad:)"};
  }
  return t;
}

float number(const json& e, const char* field) {
  if (!e.contains(field) || !e[field].is_number()) throw Bad{std::string("needs a numeric \"") + field + "\""};
  // Finiteness is tested after narrowing to float, because a valid JSON number such as 1e39 does
  // not fit in one.
  const float v = e[field].get<float>();
  if (!std::isfinite(v)) throw Bad{std::string("\"") + field + "\" must be finite"};
  return v;
}

// Returns -1 when an optional "for" is absent. A given length must be above 0, so callers can tell
// the two apart by sign.
float duration(const json& e, bool required) {
  if (!e.contains("for")) {
    if (required) throw Bad{"needs \"for\": how long, in seconds"};
    return -1;
  }
  const float d = number(e, "for");
  if (d <= 0) throw Bad{"\"for\" must be more than 0"};
  return d;
}

// An entry must hold exactly one of these keys. A name added here also needs its own branch in
// parseEntry, since the last branch treats what is left as "gamepad", and a place in the
// hand-written list of the error message.
const char* kActions[] = {"press", "release", "hold", "axis", "type", "key", "touch", "gamepad", "focus"};

// Expands one script event into its actions. A single record is filled in, copied into the result,
// then altered and copied again where an end action is needed, so both copies share target and
// entry index.
std::vector<InputAction> parseEntry(const json& e, int index) {
  if (!e.is_object()) throw Bad{"must be an object"};
  const double t = number(e, "t");
  if (t < 0) throw Bad{"\"t\" must be zero or more"};
  std::string action;
  // The scan covers the full list even after a match, so an event with two actions is refused
  // instead of one being picked by list order.
  for (const char* a : kActions)
    if (e.contains(a)) {
      if (!action.empty()) throw Bad{"has both \"" + action + "\" and \"" + a + "\""};
      action = a;
    }
  if (action.empty())
    throw Bad{"needs one of \"press\", \"release\", \"hold\", \"axis\", \"type\", \"key\", \"touch\", \"gamepad\", "
              "\"focus\""};

  // Collects the keys this event may carry. Each branch adds its optional ones before the check at
  // the end of the function.
  std::set<std::string> allowed = {"t", action};
  InputAction a;
  a.t = t;
  a.entry = index;
  std::vector<InputAction> out;
  if (action == "press" || action == "release") {
    a.kind = action == "press" ? InputAction::Press : InputAction::Release;
    a.target = parseTarget(e[action], action.c_str());
    out.push_back(a);
  } else if (action == "hold" || action == "key") {
    allowed.insert("for");
    if (action == "key") {
      if (!e["key"].is_string()) throw Bad{"\"key\" needs a key name"};
      // The prefix is added here so that parseTarget does the key lookup. A script value of
      // "pad:X" becomes "key:pad:X" and fails as an unknown key.
      a.target = parseTarget(json("key:" + e["key"].get<std::string>()), "key");
    } else {
      a.target = parseTarget(e[action], action.c_str());
    }
    // A hold at t 1 with "for" 0.5 gives a press at 1 and a release at 1.5. A missing length comes
    // back as -1, which the max below turns into a release at the press time.
    const float d = duration(e, action == "hold");
    a.kind = InputAction::Press;
    out.push_back(a);
    a.kind = InputAction::Release;
    a.t = t + std::max(0.0f, d);  // a key without "for" is a tap: down one frame, up the next
    out.push_back(a);
  } else if (action == "axis") {
    allowed.insert({"value", "for"});
    a.kind = InputAction::Axis;
    a.target = parseTarget(e["axis"], "axis");
    if (a.target.kind == InputTarget::Key || a.target.kind == InputTarget::Touch)
      throw Bad{"\"axis\" takes an axis name or pad:Axis (touch values use \"touch\")"};
    a.value = number(e, "value");
    out.push_back(a);
    // With "for", a second action returns the axis to 0: value 1 at t 2 for 0.5 gives 1 at 2 and 0
    // at 2.5. Without it d is -1 and no reset is queued.
    if (const float d = duration(e, false); d > 0) {
      a.t = t + d;
      a.value = 0;
      out.push_back(a);
    }
  } else if (action == "type") {
    if (!e["type"].is_string()) throw Bad{"\"type\" needs the text to type"};
    a.kind = InputAction::Type;
    a.text = e["type"].get<std::string>();
    out.push_back(a);
  } else if (action == "touch") {
    allowed.insert({"value", "for"});
    if (!e["touch"].is_string() || e["touch"].get<std::string>().empty())
      throw Bad{"\"touch\" needs a control name"};
    a.kind = InputAction::TouchValue;
    a.target.kind = InputTarget::Touch;
    a.target.name = e["touch"].get<std::string>();
    // A missing "value" becomes a JSON null, which matches neither accepted form and so ends in
    // the error below.
    const json& v = e.contains("value") ? e["value"] : json();
    // A plain number fills x and leaves y at 0, the form a one-dimensional control such as the
    // steering wheel reads.
    if (v.is_number()) {
      a.vec = {v.get<float>(), 0};
    } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
      a.vec = {v[0].get<float>(), v[1].get<float>()};
    } else {
      throw Bad{"\"value\" must be a number or [x, y]"};
    }
    out.push_back(a);
    if (const float d = duration(e, false); d > 0) {
      a.t = t + d;
      a.vec = {};
      out.push_back(a);
    }
  } else if (action == "focus") {
    if (!e["focus"].is_boolean()) throw Bad{"\"focus\" must be true (regained) or false (lost)"};
    a.kind = InputAction::Focus;
    a.value = e["focus"].get<bool>() ? 1.0f : 0.0f;
    out.push_back(a);
  } else {  // gamepad
    const json& g = e["gamepad"];
    if (g == "connect") {
      allowed.insert({"name", "profile"});
      a.kind = InputAction::Connect;
      a.text = "Gamepad";
      if (e.contains("name")) {
        if (!e["name"].is_string()) throw Bad{"\"name\" must be text"};
        a.text = e["name"].get<std::string>();
      }
      if (e.contains("profile")) {
        if (!e["profile"].is_string()) throw Bad{"\"profile\" must be text"};
        a.profile = e["profile"].get<std::string>();
      }
    } else if (g == "disconnect") {
      allowed.insert("index");
      a.kind = InputAction::Disconnect;
      if (e.contains("index")) {
        if (!e["index"].is_number_integer() || e["index"].get<int>() < 0)
          throw Bad{"\"index\" must be a pad number from 0"};
        // Without "index" the target keeps its default, pad 0.
        a.target.pad = e["index"].get<int>();
      }
    } else {
      throw Bad{"\"gamepad\" must be \"connect\" or \"disconnect\""};
    }
    out.push_back(a);
  }
  // Rejects leftover keys, so a misspelt "for" is reported instead of silently changing what the
  // event does.
  for (auto& [k, v] : e.items())
    if (!allowed.count(k)) throw Bad{"unexpected \"" + k + "\" with \"" + action + "\""};
  return out;
}
}  // namespace

LoadStatus InputTimeline::LoadFile(const std::string& path) {
  std::optional<std::string> text = ReadTextFile(path);
  // LoadText resets the timeline itself, but it is not reached when the file cannot be read, so
  // the old script is dropped here.
  if (!text) {
    *this = InputTimeline();
    return LoadStatus::Failed(path, "", "cannot open the input script");
  }
  return LoadText(*text, path);
}

// Starts by resetting everything, including next_, so a reload plays from the beginning. The
// members are filled only after every event has parsed; one bad event leaves no partial script
// behind.
LoadStatus InputTimeline::LoadText(const std::string& text, const std::string& source) {
  *this = InputTimeline();
  json j;
  try {
    j = data::ParseJson(text, source);
  } catch (const LoadError& e) {
    return LoadStatus::Failed(e);
  }
  if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
    return LoadStatus::Failed(source, "", "expected an object with an \"events\" array");
  std::vector<InputAction> all;
  const auto& list = j["events"];
  for (size_t i = 0; i < list.size(); ++i) {
    try {
      for (auto& a : parseEntry(list[i], static_cast<int>(i))) all.push_back(std::move(a));
    } catch (const Bad& b) {
      return LoadStatus::Failed(source, "", "event " + std::to_string(i) + ": " + b.what);
    }
  }
  // The sort must be stable: a tap's press and release share one time, and the press has to stay
  // first. Sorting is also what lets Run stop at the first action not yet due.
  std::stable_sort(all.begin(), all.end(), [](const InputAction& a, const InputAction& b) { return a.t < b.t; });
  actions_ = std::move(all);
  source_ = source;
  return {};
}

LoadStatus InputTimeline::CheckNames(const InputMap& map) const {
  for (const InputAction& a : actions_) {
    // Key names were resolved while parsing, and touch and pad names are not looked up in the map.
    // Actions without a target, such as Type, keep the default Button kind and pass because
    // neither test below matches their action kind.
    if (a.target.kind != InputTarget::Button) continue;
    const std::string where = "event " + std::to_string(a.entry) + ": ";
    if ((a.kind == InputAction::Press || a.kind == InputAction::Release) && !map.knowsButton(a.target.name))
      return LoadStatus::Failed(source_, "", where + "no button \"" + a.target.name + "\" in the input map");
    if (a.kind == InputAction::Axis && !map.knowsAxis(a.target.name))
      return LoadStatus::Failed(source_, "", where + "no axis \"" + a.target.name + "\" in the input map");
  }
  return {};
}

// Delivers all due actions in one call, so a long frame catches up in time order. Passing an
// earlier time later does not replay anything, as next_ only moves forward here.
void InputTimeline::Run(double now, InputSystem& input) {
  // A little slack so that times written in decimals land on the frame they name.
  constexpr double kSlack = 1e-6;
  // Script times pass through float: 0.1 is read as about 0.1000000015, which would miss a frame
  // at exactly 0.1 without the slack.
  while (next_ < actions_.size() && actions_[next_].t <= now + kSlack) {
    const InputAction& a = actions_[next_++];
    const InputTarget& t = a.target;
    switch (a.kind) {
      case InputAction::Press:
      case InputAction::Release: {
        const bool down = a.kind == InputAction::Press;
        switch (t.kind) {
          case InputTarget::Button: down ? input.PressButton(t.name) : input.ReleaseButton(t.name); break;
          case InputTarget::Key: down ? input.PressKey(t.key) : input.ReleaseKey(t.key); break;
          case InputTarget::Touch: down ? input.PressTouch(t.name) : input.ReleaseTouch(t.name); break;
          case InputTarget::Pad:
            down ? input.PressPadControl(t.pad, t.name) : input.ReleasePadControl(t.pad, t.name);
            break;
        }
        break;
      }
      case InputAction::Axis:
        // A pad axis goes to the numbered pad's control, while a plain name sets the mapped axis
        // directly.
        if (t.kind == InputTarget::Pad) input.SetPadAxis(t.pad, t.name, a.value);
        else input.SetAxis(t.name, a.value);
        break;
      case InputAction::Type: input.TypeText(a.text); break;
      case InputAction::TouchValue: input.SetTouchValue(t.name, a.vec); break;
      case InputAction::Connect: input.ConnectGamepad(a.text, a.profile); break;
      case InputAction::Disconnect: input.DisconnectGamepad(t.pad); break;
      case InputAction::Focus: Application::setFocused(a.value != 0); break;
    }
  }
}

}  // namespace platform
