// Animation clip assets: a length, a loop flag, timed events that call message
// handlers by name, and the root-motion velocity the clip carries its body with.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/core/Value.h"
#include "platform/data/LoadResult.h"
#include "platform/math/Vector.h"

namespace platform {

class GameObject;

struct ClipEvent {
  float time = 0;            // seconds into the clip
  std::string function;      // handler name on the animator's object
  Value argument;            // float, int, string or nothing
};

struct AnimationClip {
  std::string name;
  float length = 1;          // seconds, > 0
  bool loop = false;
  std::vector<ClipEvent> events;  // sorted by time
  Vector3 rootMotionSpeed;   // metres per second in the body's local space

  // Parses a clip file's text; a failure names `file` and says why.
  static LoadStatus Parse(const std::string& text, const std::string& file, AnimationClip& out);
};

// Sends the events of `clip` whose times playback crossed going from clip time
// `from` to `to` (seconds, unwrapped: a looping clip's second cycle starts at
// `length`). The window is (from, to], or [from, to] when `includeFrom` (the
// first step after a state starts, so events at its start time fire). Playing
// backwards crosses [to, from). Stops early, returning false, once `keepGoing`
// says the receiver is no longer updating (a handler disabled or swapped it).
// `loop` says how the player wraps the clip (a state may override the clip's flag).
bool FireClipEvents(GameObject& target, const AnimationClip& clip, bool loop, double from,
                    double to, bool includeFrom, const std::function<bool()>& keepGoing);

// Delivers one event to the object's handlers; warns when nothing received it.
void SendClipEvent(GameObject& target, const AnimationClip& clip, const ClipEvent& ev);

}  // namespace platform
