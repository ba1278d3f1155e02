// The settings panel of the pause screen: rows of two-digit values (render
// scale, shadows, camera and fine aiming, music volume, then rows that restore
// the defaults or delete all game data after a cancellable countdown). Every
// change is applied at once, reported on the pause console and stored in the
// "Settings" preference.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"

namespace game {

class MusicManager;
class OSD_toggleButtons;
class SettingControl;

class SettingsPanel : public platform::Component {
  HC_COMPONENT(SettingsPanel, platform::Component)
 public:
  // The stored string needs this many fields; a panel with fewer rows would
  // write strings that the next read throws away.
  static constexpr std::size_t kRows = 7;

  std::vector<platform::Ref<SettingControl>> controls;
  float openXposition = -75;
  float closeXposition = 70;
  int selectedIndex = 0;
  float longPressRepeat = 0.2f;
  bool isHidden = true;
  float updateTimer = 1;
  float xpositionLerp = 70;
  bool cancelGameDeletion = false;
  bool isStartingNewGame = false;
  bool isCountingDown = false;
  platform::Ref<OSD_toggleButtons> screenButtons;
  platform::Ref<platform::RectTransform> rectTransform;
  platform::Ref<MusicManager> musicManager;

  void SelectControl(SettingControl& control);
  void SelectControl(int index);
  void ShowSettingsPanel(bool enable);
  void LoadCurrentValues();
  void ResetToDefaults();
  void ApplyValues();
  void ApplyAllValues();
  std::string GetAllValueString() const;
  void CancelDataDeletion();
  void StartDataDeletion();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  bool usable_ = true;  // false for a panel without its seven rows
  uint64_t slideTween_ = 0;
  platform::RoutineHandle deletion_;
  SettingControl* Selected() const;
  void Step(SettingControl& row, bool up);
  platform::Routine DeletionRoutine();
};

}  // namespace game
