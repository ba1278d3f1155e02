// A scripted input timeline (the program's --input file; format in
// docs/input-script.md): presses, releases, holds, axis values over an
// interval, typed text, touch values and gamepad connections at given times,
// in unscaled seconds from the frame the timeline starts on, and the
// application losing or regaining focus.
#pragma once
#include "platform/data/LoadResult.h"
#include <string>
#include <vector>
#include "platform/input/KeyCode.h"
#include "platform/math/Vector.h"

namespace platform {

class InputSystem;
class InputMap;

struct InputTarget {
  enum Kind { Button, Key, Touch, Pad } kind = Button;
  std::string name;  // button, axis, touch control or pad control
  KeyCode key = KeyCode::None;
  int pad = 0;
};

struct InputAction {
  enum Kind { Press, Release, Axis, Type, TouchValue, Connect, Disconnect, Focus } kind = Press;
  double t = 0;
  int entry = 0;  // index of the script entry it came from
  InputTarget target;
  float value = 0;
  Vector2 vec;
  std::string text;  // typed text; pad name for Connect
  std::string profile;
};

class InputTimeline {
 public:
  // A failure names the file and the entry index; the timeline is then empty.
  LoadStatus LoadFile(const std::string& path);
  LoadStatus LoadText(const std::string& text, const std::string& source);
  // Fails on a button or axis name the map does not know.
  LoadStatus CheckNames(const InputMap& map) const;

  // Feeds every action due by `now` (seconds since the timeline started).
  void Run(double now, InputSystem& input);
  bool finished() const { return next_ >= actions_.size(); }
  const std::vector<InputAction>& actions() const { return actions_; }
  const std::string& source() const { return source_; }

 private:
  std::vector<InputAction> actions_;  // by time, file order within a time
  size_t next_ = 0;
  std::string source_;
};

}  // namespace platform
