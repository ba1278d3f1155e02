// The mapping of keys, gamepad controls and touch controls onto input names,
// and the bank of built-in gamepad profiles (assets/input/map.json).
#pragma once
#include "platform/data/LoadResult.h"
#include <map>
#include <string>
#include <vector>
#include "platform/input/KeyCode.h"

namespace platform {

struct ButtonBinding {
  std::vector<KeyCode> keys;
  std::vector<std::string> touch;  // touch controls by name
};

struct AxisBinding {
  std::vector<KeyCode> negative, positive;
  std::vector<std::string> touch;  // "Control" (wheel) or "Control.x" / "Control.y" (pad)
  bool unbounded = false;          // pointer-like axes are not clamped to [-1, 1]
};

// A gamepad profile maps the pad's controls onto input names.
struct GamepadProfile {
  std::string name;
  std::map<std::string, std::string> buttons;  // "ButtonSouth" -> "P3"
  std::map<std::string, std::string> axes;     // "LeftStickX" -> "Horizontal"
};

class InputMap {
 public:
  // A failure names the file and the entry; the map is then left as it was.
  LoadStatus LoadFile(const std::string& path);
  LoadStatus LoadText(const std::string& text, const std::string& source);

  std::map<std::string, ButtonBinding> buttons;
  std::map<std::string, AxisBinding> axes;
  std::vector<GamepadProfile> profiles;

  const GamepadProfile* FindProfile(const std::string& name) const;
  bool knowsButton(const std::string& name) const { return buttons.count(name) != 0; }
  bool knowsAxis(const std::string& name) const { return axes.count(name) != 0; }
};

}  // namespace platform
