// Clip files and the crossing test that turns playback steps into event calls.
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include "platform/anim/internal/JsonRead.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// Reads animation clips from JSON text and works out which clip events a playback step has
// crossed. Parsing is strict: an unknown key, a length not above 0 or an event outside the clip
// rejects the file with a message. It leaves the events sorted by time, and FireClipEvents relies
// on that order when it sends them to the target object. A handler may change playback, so the
// caller's keepGoing test is asked after each event sent.
bool parseClip(const std::string& text, AnimationClip& out, std::string& error) {
  using namespace animjson;
  // Filled locally and moved to out at the very end, so a failed parse leaves the caller's clip
  // unchanged.
  AnimationClip clip;
  Reader r(error);
  Json root;
  if (!r.parse(text, root) || !r.object(root, "clip") ||
      !r.onlyKeys(root, "clip", {"name", "length", "loop", "events", "rootMotionSpeed"}) ||
      !r.name(root, "name", "clip", clip.name) || !r.number(root, "length", "clip", clip.length, true))
    return false;
  if (!(clip.length > 0)) return r.fail("clip '" + clip.name + "': length must be above 0");
  if (!r.boolean(root, "loop", "clip", clip.loop) ||
      !r.vector(root, "rootMotionSpeed", "clip", clip.rootMotionSpeed))
    return false;
  if (root.contains("events")) {
    const Json& list = root["events"];
    if (!list.is_array()) return r.fail("clip '" + clip.name + "': events must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
      std::string where = "clip '" + clip.name + "' event " + std::to_string(i);
      ClipEvent ev;
      if (!r.object(e, where) || !r.onlyKeys(e, where, {"time", "function", "float", "int", "string"}) ||
          !r.number(e, "time", where, ev.time, true) || !r.name(e, "function", where, ev.function))
        return false;
      if (ev.time < 0 || ev.time > clip.length)
        return r.fail(where + ": time must lie within the clip (0 to its length)");
      // Counts the argument kinds present. An event with both float and int reaches 2 and is
      // refused below, so neither silently overwrites the other.
      int given = 0;
      if (e.contains("float")) {
        float f = 0;
        if (!r.number(e, "float", where, f, true)) return false;
        ev.argument = Value(f);
        ++given;
      }
      if (e.contains("int")) {
        if (!e["int"].is_number_integer()) return r.fail(where + ": int must be a whole number");
        ev.argument = Value(e["int"].get<int>());
        ++given;
      }
      if (e.contains("string")) {
        if (!e["string"].is_string()) return r.fail(where + ": string must be text");
        ev.argument = Value(e["string"].get<std::string>());
        ++given;
      }
      if (given > 1) return r.fail(where + ": an event carries at most one argument");
      clip.events.push_back(std::move(ev));
    }
  }
  // The stable sort keeps events with equal times in file order.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  out = std::move(clip);
  return true;
}
}  // namespace

LoadStatus AnimationClip::Parse(const std::string& text, const std::string& file, AnimationClip& out) {
  std::string error;
  if (!parseClip(text, out, error)) return LoadStatus::Failed(file, "", error);
  return {};
}

void SendClipEvent(GameObject& target, const AnimationClip& clip, const ClipEvent& ev) {
  // The return value is the number of receivers. At 0 the warning names the clip and the object,
  // which the message call itself does not know together.
  if (target.SendMessage(ev.function, ev.argument, SendMessageOptions::DontRequireReceiver) == 0)
    Log::Warning("Animation event '" + ev.function + "' of clip '" + clip.name + "' on '" +
                 target.name() + "' has no receiver");
}

// Covers the step without its start but with its end, so an event on the border of two steps fires
// once. includeFrom adds the start for a state's first step. Returns false as soon as keepGoing
// does.
bool FireClipEvents(GameObject& target, const AnimationClip& clip, bool loop, double from,
                    double to, bool includeFrom, const std::function<bool()>& keepGoing) {
  if (clip.events.empty() || clip.length <= 0) return true;
  const double len = clip.length;
  const bool forward = to >= from;
  if (!loop) {
    // Time may run past the end of a one-shot. With length 1, a step from 0.9 to 1.3 is cut to 1,
    // and one from 1.3 to 1.5 becomes empty and fires nothing.
    from = std::clamp(from, 0.0, len);
    to = std::clamp(to, 0.0, len);
    if (to == from && !includeFrom) return true;
  }
  const double lo = forward ? from : to, hi = forward ? to : from;
  // Cycles of a looping clip that the step touched; a runaway step (huge delta on
  // a tiny clip) is capped rather than firing without end.
  constexpr long kMaxCycles = 64;
  // With length 2, a step from 1.5 to 4.5 touches cycles 0 to 2. An event at 1 then lies at 1, 3
  // and 5, and only 3 is inside.
  long firstCycle = loop ? static_cast<long>(std::floor(lo / len)) : 0;
  long lastCycle = loop ? static_cast<long>(std::floor(hi / len)) : 0;
  if (lastCycle - firstCycle > kMaxCycles) {
    // Keeps the cycles nearest the end of the step in either direction. Going forward from cycle 0
    // to 1000 leaves 936 to 1000.
    if (forward)
      firstCycle = lastCycle - kMaxCycles;
    else
      lastCycle = firstCycle + kMaxCycles;
  }
  auto inside = [&](double t) {
    // The start of the step is excluded unless this is the state's first step.
    if (forward) return (includeFrom ? t >= from : t > from) && t <= to;
    return (includeFrom ? t <= from : t < from) && t >= to;
  };
  const long n = lastCycle - firstCycle + 1;
  const size_t count = clip.events.size();
  for (long k = 0; k < n; ++k) {
    long cycle = forward ? firstCycle + k : lastCycle - k;
    for (size_t j = 0; j < count; ++j) {
      // Backward playback walks both cycles and events in reverse, so handlers run in the order in
      // which the times are passed.
      const ClipEvent& ev = clip.events[forward ? j : count - 1 - j];
      if (!inside(cycle * len + ev.time)) continue;
      SendClipEvent(target, clip, ev);
      if (!keepGoing()) return false;
    }
  }
  return true;
}

}  // namespace platform
