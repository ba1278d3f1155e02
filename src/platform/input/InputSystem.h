// The input module: samples every source once at the start of each frame, so
// that held / went down / went up of keys, named buttons and touch controls are
// fixed for the whole frame. Sources are the feed below (used by scripted
// timelines and tests) and the gamepads; the mapping onto names is data.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputMap.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector.h"

namespace platform {

class TouchControl;
class InputTimeline;

class InputSystem : public EngineModule {
 public:
  InputSystem();
  ~InputSystem() override;
  static InputSystem& current();  // of Engine::current()

  // The mapping (assets/input/map.json, loaded on first use; tests may replace it).
  InputMap& map();
  void setMap(InputMap m);

  // Queries, fixed for the frame.
  bool GetKey(KeyCode k) const;
  bool GetKeyDown(KeyCode k) const;
  bool GetKeyUp(KeyCode k) const;
  bool anyKeyDown() const;
  const std::string& inputString() const { return typedThisFrame_; }
  bool GetButton(const std::string& name) const;
  bool GetButtonDown(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;
  float GetAxis(const std::string& name) const;

  // Feed: takes effect at the next frame's sampling. A press and release of the
  // same thing between two samplings still gives one frame held (went down),
  // then went up on the frame after.
  void PressKey(KeyCode k);
  void ReleaseKey(KeyCode k);
  void PressButton(const std::string& name);
  void ReleaseButton(const std::string& name);
  void SetAxis(const std::string& name, float value);  // stays until changed
  // The text is this frame's typed characters (inputString) at the next
  // sampling, and each character is also a key tap (KeyStrokeFor), one per
  // frame from then on, with shift held on the frame of a shifted one. A key
  // typed twice in a row is up for one frame between the taps.
  void TypeText(const std::string& text);
  void PressTouch(const std::string& control);
  void ReleaseTouch(const std::string& control);
  void SetTouchValue(const std::string& control, Vector2 value);  // pad drag or wheel (x)
  void PressPadControl(int pad, const std::string& control);
  void ReleasePadControl(int pad, const std::string& control);
  void SetPadAxis(int pad, const std::string& axis, float value);
  void ReleaseAll();

  // Gamepads.
  Gamepad& ConnectGamepad(const std::string& name, const std::string& reportedProfile);
  void DisconnectGamepad(int index);
  int activeGamepadCount() const { return static_cast<int>(pads_.size()); }
  Gamepad* connectedGamepad(int index);
  const GamepadProfile* FindBuiltinProfile(const std::string& name);

  // Touch controls register themselves.
  void addTouchControl(TouchControl& c);
  TouchControl* FindTouchControl(const std::string& name) const;
  bool touchHeld(const std::string& control) const { return touchHeld_.count(control) != 0; }
  Vector2 touchValue(const std::string& control) const;

  // A scripted timeline, run from the frame it is set on (its times count from then).
  // Fails when it names buttons or axes the map does not know.
  LoadStatus setTimeline(std::unique_ptr<InputTimeline> timeline);
  // Loads assets/input/map.json once (first use does it too, logging a failure).
  LoadStatus LoadMap();
  InputTimeline* timeline() const { return timeline_.get(); }

  void onFrameBegin() override;

 private:
  struct Event {
    enum Kind { Key, Button, Touch, Pad } kind;
    std::string target;
    KeyCode key = KeyCode::None;
    int pad = 0;
    bool down = false;
  };
  struct Edge {
    bool held = false, prev = false;
  };
  void feed(Event e) { events_.push_back(std::move(e)); }
  void applyEvents();
  void stepKeyTaps();
  bool keyHeldNow(KeyCode k) const;
  void sample();
  bool buttonHeldNow(const std::string& name) const;
  float axisNow(const std::string& name) const;
  void ensureMap();
  void warnUnknown(const std::string& what, const std::string& name) const;

  InputMap map_;
  bool mapLoaded_ = false;
  LoadStatus mapStatus_;
  std::vector<Event> events_, deferred_;
  std::set<KeyCode> keysHeld_;
  std::set<std::string> buttonsHeld_, touchHeld_;
  std::map<std::string, float> axisValues_;
  std::map<std::string, Vector2> touchValues_;
  std::string typedPending_, typedThisFrame_;
  std::deque<KeyStroke> keyTaps_;  // typed characters still to tap
  KeyStroke tap_;                  // the tap down this frame (key None: none)
  std::vector<Edge> keyEdges_;
  std::map<std::string, Edge> buttonEdges_;
  std::map<std::string, float> axisFrame_;
  std::vector<std::unique_ptr<Gamepad>> pads_;
  std::vector<Ref<TouchControl>> touch_;
  std::unique_ptr<InputTimeline> timeline_;
  double timelineOrigin_ = 0;
  mutable std::set<std::string> warned_;
};

// Static facade for game code.
class Input {
 public:
  static bool GetKey(KeyCode k) { return InputSystem::current().GetKey(k); }
  static bool GetKeyDown(KeyCode k) { return InputSystem::current().GetKeyDown(k); }
  static bool GetKeyUp(KeyCode k) { return InputSystem::current().GetKeyUp(k); }
  static bool anyKeyDown() { return InputSystem::current().anyKeyDown(); }
  static const std::string& inputString() { return InputSystem::current().inputString(); }
  static bool GetButton(const std::string& n) { return InputSystem::current().GetButton(n); }
  static bool GetButtonDown(const std::string& n) { return InputSystem::current().GetButtonDown(n); }
  static bool GetButtonUp(const std::string& n) { return InputSystem::current().GetButtonUp(n); }
  static float GetAxis(const std::string& n) { return InputSystem::current().GetAxis(n); }
  static float GetAxisRaw(const std::string& n) { return InputSystem::current().GetAxis(n); }
};

// For the program's --input option: loads the script and runs it on the current
// engine's input from the next frame. A failure names the file and the entry.
LoadStatus StartInputScript(const std::string& path);

}  // namespace platform
