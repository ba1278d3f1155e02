// The hardware keyboard of the mini terminal: F12 opens and closes it, keys
// type into it, and Return hands the typed command to the console.
#pragma once
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"

namespace game {

class OSD_toggleButtons;

class HardControls : public platform::Component {
  HC_COMPONENT(HardControls, platform::Component)
 public:
  enum class ControlTypes { Screen = 0, Gamepad = 1, Keyboard = 2 };

  static constexpr float kRepeatAfter = 0.5f;
  static constexpr float kRepeatEvery = 0.05f;
  static constexpr const char* kTerminalStart = "Kallix Terminal\n>>> ";

  // A typing key and the characters it gives without and with shift, in the
  // order the keys are read each frame.
  struct CharKey {
    platform::KeyCode key;
    char plain, shifted;
  };
  static const std::array<CharKey, 44>& CharacterKeys();

  platform::Ref<OSD_toggleButtons> osdButtons;
  ControlTypes selectedControl = ControlTypes::Screen;
  float backspaceHoldTimer = 0;
  float backspaceRepeatTimer = 0;
  std::string lastCommand;

  void ShowCommandTerminal();
  // The keyboard step, once per frame after the frame's updates: the command
  // when Return was pressed, else the empty text.
  std::string GameTerminalUpdate();
  std::string GetTerminalCurrentCommand() const;
  void EnableKeyboardControls(bool) {}
  void MouseKeyboardControlUpdate() {}
  void GamePadControlUpdate() {}

  // The keyboard of the HUD in the scene, if any.
  static HardControls* Find();

  void Start() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

 private:
  void closeTerminal();
  void append(const std::string& text) const;
  bool started_ = false;
};

}  // namespace game
