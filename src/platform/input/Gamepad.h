// Gamepads as the input module sees them: connected pads with the profile name
// the device reports, the profile assigned to them, and their controls' state.
// A pad feeds input names only once it has a profile.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "platform/input/InputMap.h"

namespace platform {

class Gamepad {
 public:
  Gamepad(std::string name, std::string reportedProfile)
      : name_(std::move(name)), reportedProfile_(std::move(reportedProfile)) {}
  const std::string& name() const { return name_; }
  // The profile name the device was detected with ("" when unknown).
  const std::string& profileName() const { return reportedProfile_; }
  const GamepadProfile* profile() const { return profile_ ? &*profile_ : nullptr; }
  void SetProfile(const GamepadProfile& p) { profile_ = p; }
  void ClearProfile() { profile_.reset(); }

  // Raw control state, written by the input module's feed.
  std::set<std::string> heldControls;
  std::map<std::string, float> axisValues;

 private:
  std::string name_;
  std::string reportedProfile_;
  std::optional<GamepadProfile> profile_;
};

}  // namespace platform
