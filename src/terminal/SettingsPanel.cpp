/*
 * Runs the settings panel while the game is paused: it slides in and out, steps the selected row,
 * and applies and saves the result. Opening loads the stored string into the rows; holding an
 * arrow changes the row alone, and releasing it passes the value to the game and writes all rows
 * back. Data deletion is a separate path: a countdown routine locks Update through
 * GameDataScript::isDeletingAllData, and the pause button can stop it until the deletion itself
 * begins.
 */
#include "terminal/SettingsPanel.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/Tween.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameDataScript.h"
#include "terminal/PauseGameTerminal.h"
#include "terminal/PlayGameTerminal.h"
#include "terminal/SettingControl.h"
#include "terminal/SettingsValues.h"
#include "world/MusicManager.h"

namespace game {

HC_REGISTER_COMPONENT(SettingsPanel)

namespace {
using Display = GameDataScript::ConsoleDisplayType;
// Indexed by row number, so the order must match the cases of settings::Apply.
constexpr const char* kMessageWords[settings::kAppliedFields] = {
    "Graphics Rendering set to ", "Shadows set to ", "Camera Aiming set to ", "Fine Aiming set to ",
    "Music Volume set to "};
std::string CountdownLine(int seconds) { return "\n\tDeleting in... " + std::to_string(seconds) + " sec"; }
}  // namespace

void SettingsPanel::Fields(platform::FieldVisitor& v) {
  v("controls", controls);
  v("openXposition", openXposition);
  v("closeXposition", closeXposition);
  v("longPressRepeat", longPressRepeat);
}

void SettingsPanel::Awake() {
  rectTransform = GetComponent<platform::RectTransform>();
  xpositionLerp = closeXposition;
  std::size_t rows = 0;
  // Counts filled entries, so an empty reference in the list does not pass for a row.
  for (const auto& c : controls) rows += c ? 1 : 0;
  if (rows < kRows) {
    // Refused rather than run: its stored strings would reset every setting at the next read.
    platform::Log::Error("SettingsPanel on " + gameObject().name() + ": needs " + std::to_string(kRows) +
                         " rows, has " + std::to_string(rows) + "; the settings panel is off");
    // Update and both apply methods test this flag, so a short panel neither reacts to input nor
    // writes the preference.
    usable_ = false;
  }
}

void SettingsPanel::Start() {
  platform::Transform& root = transform().root();
  // Both lookups may come back empty; settings::Apply then skips the aiming or music fields, and
  // without the HUD manager the panel ignores gamepad stepping.
  screenButtons = root.GetComponent<OSD_toggleButtons>();
  if (auto* title = root.GetComponent<PlayGameTerminal>()) musicManager = title->GetMusicManager();
}

// Jumps to the closed place without a slide, so the panel counts as hidden when its object is
// enabled again.
void SettingsPanel::OnDisable() {
  isHidden = true;
  xpositionLerp = closeXposition;
  if (rectTransform) rectTransform->setAnchoredPosition({closeXposition, rectTransform->anchoredPosition().y});
}

SettingControl* SettingsPanel::Selected() const {
  // The index is public, so it is checked against the list before use; a null result makes the
  // callers do no row work.
  if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= controls.size()) return nullptr;
  return controls[static_cast<std::size_t>(selectedIndex)].get();
}

// Visits all rows so that the previous choice is released in the same pass, and records the index
// that Selected reads.
void SettingsPanel::SelectControl(SettingControl& control) {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!controls[i]) continue;
    bool chosen = controls[i].get() == &control;
    controls[i]->SelectControl(chosen);
    if (chosen) selectedIndex = static_cast<int>(i);
  }
}

void SettingsPanel::SelectControl(int index) {
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i]) controls[i]->SelectControl(static_cast<int>(i) == index);
}

// The tween only changes xpositionLerp; Update copies it to the transform. isHidden changes when
// the slide ends, so rows take no input during the 0.3 seconds of opening.
void SettingsPanel::ShowSettingsPanel(bool enable) {
  platform::Log::Info("ShowSettingsPanel " + std::string(enable ? "True" : "False") + " closeXposition " +
                      std::to_string(static_cast<int>(closeXposition)));
  // Two live slides would both write xpositionLerp, and the older one could set isHidden to the
  // wrong state when it finished.
  if (slideTween_) platform::Tween::Cancel(slideTween_);
  // The callbacks hold this reference and test it, since the panel may be destroyed before the
  // slide ends.
  platform::Ref<SettingsPanel> self(this);
  float from = enable ? closeXposition : openXposition, to = enable ? openXposition : closeXposition;
  slideTween_ = platform::Tween::Value(gameObject(), from, to, 0.3f)
                    .setEase(platform::Ease::InOutExpo)
                    .setIgnoreTimeScale(true)
                    .setOnUpdate([self](float x) {
                      if (self) self->xpositionLerp = x;
                    })
                    .setOnComplete([self, enable] {
                      if (self) self->isHidden = !enable;
                    })
                    .id();
  // Reloads on each opening, so the rows show what is stored and not what was left in them.
  if (enable) LoadCurrentValues();
}

void SettingsPanel::LoadCurrentValues() {
  std::string stored = GameDataScript::GetSettingsPrefs();
  // Stops at the five applied fields; the rows after them are actions and keep their own text.
  for (int i = 0; i < settings::kAppliedFields && static_cast<std::size_t>(i) < controls.size(); ++i)
    if (controls[static_cast<std::size_t>(i)]) controls[static_cast<std::size_t>(i)]->SetValue(settings::Field(stored, i));
}

// Changes the rows only. The caller must follow with ApplyAllValues for the game and the stored
// string to change.
void SettingsPanel::ResetToDefaults() {
  for (int i = 0; i < settings::kAppliedFields && static_cast<std::size_t>(i) < controls.size(); ++i)
    if (controls[static_cast<std::size_t>(i)])
      controls[static_cast<std::size_t>(i)]->SetValue(settings::Field(GameDataScript::kDefaultSettings, i));
}

// Joins the shown texts in row order, for example "10,08,05". Action rows are included because the
// stored string needs their fields too.
std::string SettingsPanel::GetAllValueString() const {
  std::string out;
  for (const auto& c : controls) {
    if (!c) continue;
    if (!out.empty()) out += ",";
    out += c->GetValueString();
  }
  return out;
}

void SettingsPanel::ApplyValues() {
  if (!usable_) return;
  SettingControl* row = Selected();
  // Action rows have no setting to apply or report. For row 1 showing "08" this applies 8 and
  // prints "Shadows set to 08".
  if (row && selectedIndex < settings::kAppliedFields) {
    settings::Apply(selectedIndex, row->GetValue(), screenButtons.get(), musicManager.get());
    PauseGameTerminal::ConsoleText(kMessageWords[selectedIndex] + row->GetValueString(), Display::SYSTEM);
  }
  // Saves all rows, not just the changed one, because the preference is a single string.
  GameDataScript::SaveSettingsPrefs(GetAllValueString());
}

void SettingsPanel::ApplyAllValues() {
  if (!usable_) return;
  for (int i = 0; i < settings::kAppliedFields && static_cast<std::size_t>(i) < controls.size(); ++i)
    if (SettingControl* row = controls[static_cast<std::size_t>(i)].get())
      settings::Apply(i, row->GetValue(), screenButtons.get(), musicManager.get());
  GameDataScript::SaveSettingsPrefs(GetAllValueString());
}

// Called each frame while an arrow is held. The timer rests at 1, above the default repeat of 0.2,
// so the first press steps at once and later steps come about every 0.2 seconds. Unscaled time
// keeps this working during a pause.
void SettingsPanel::Step(SettingControl& row, bool up) {
  updateTimer += platform::Time::unscaledDeltaTime();
  if (updateTimer < longPressRepeat) return;
  updateTimer = 0;
  up ? row.IncrementValue() : row.DecrementValue();
}

void SettingsPanel::Update() {
  // Must come before the isDeletingAllData test below: that flag is set during the countdown and
  // would make the cancel button unreachable.
  if (isCountingDown && !isStartingNewGame && platform::Input::GetButtonDown("PauseGame")) {
    CancelDataDeletion();
    return;
  }
  if (!usable_ || !GameDataScript::isGamePaused || GameDataScript::isDeletingAllData) return;
  if (rectTransform) rectTransform->setAnchoredPosition({xpositionLerp, rectTransform->anchoredPosition().y});
  const bool pad = screenButtons && screenButtons->HasGamePad();
  if (platform::Input::GetButtonDown("OPT_Settings") || platform::Input::GetButtonDown("Selection_R")) {
    // Read before the call and used for both steps, since isHidden does not change until the slide
    // is over.
    const bool open = isHidden;
    ShowSettingsPanel(open);
    if (open && pad) SelectControl(0);
  }
  if (isHidden) return;
  SettingControl* row = Selected();
  if (!row) return;
  // P1 serves two actions; which one runs depends on the button the selected row carries.
  if ((row->resetDemoTbutton && row->resetDemoTbutton->justReleased()) ||
      (row->resetDemoTbutton && platform::Input::GetButtonDown("P1"))) {
    StartDataDeletion();
    // Leaves at once so that no arrow input is handled in the frame that starts the countdown.
    return;
  }
  if ((row->defaultsTbutton && row->defaultsTbutton->justReleased()) ||
      (row->defaultsTbutton && platform::Input::GetButtonDown("P1"))) {
    ResetToDefaults();
    // Must follow ResetToDefaults, because it applies and saves what the rows now show.
    ApplyAllValues();
    PauseGameTerminal::ConsoleText("Default settings applied.", Display::SYSTEM);
  }
  if (row->dpadLeftTbutton && row->dpadLeftTbutton->pressed()) Step(*row, false);
  if (row->dpadRightTbutton && row->dpadRightTbutton->pressed()) Step(*row, true);
  // Values are applied and saved on release, so a long hold does not write the preference at each
  // step.
  if (platform::Input::GetButtonUp("Dpad_Left") || platform::Input::GetButtonUp("Dpad_Right") ||
      (row->dpadLeftTbutton && row->dpadLeftTbutton->justReleased()) ||
      (row->dpadRightTbutton && row->dpadRightTbutton->justReleased())) {
    // Rearms the timer so that the next press steps without waiting.
    updateTimer = 1;
    ApplyValues();
  }
  if (!pad) return;
  if (platform::Input::GetButton("Dpad_Left")) {
    Step(*row, false);
  } else if (platform::Input::GetButton("Dpad_Right")) {
    Step(*row, true);
  } else if (platform::Input::GetButtonDown("Dpad_Down")) {
    // Wraps at the end: with seven rows, index 6 goes to 7 % 7 = 0.
    SelectControl(*controls[static_cast<std::size_t>(selectedIndex + 1) % controls.size()]);
  } else if (platform::Input::GetButtonDown("Dpad_Up")) {
    std::size_t n = controls.size();
    // Adding n before subtracting keeps the unsigned index from going below zero: from row 0 of
    // seven, (0 + 7 - 1) % 7 = 6.
    SelectControl(*controls[(static_cast<std::size_t>(selectedIndex) + n - 1) % n]);
  }
}

// Sets the lock flags before the routine starts, and ignores a second request during a countdown.
// The first line shows 5; the routine replaces it from 4 down to 0.
void SettingsPanel::StartDataDeletion() {
  if (isCountingDown) return;
  GameDataScript::isDeletingAllData = true;
  isCountingDown = true;
  updateTimer = 0;
  PauseGameTerminal::ConsoleText("TAP or Press (START) to CANCEL, ", Display::SYSTEM);
  if (PauseGameTerminal* pause = PauseGameTerminal::Instance(); pause && pause->consoleText)
    pause->consoleText->text += CountdownLine(5);
  deletion_ = StartRoutine(DeletionRoutine());
}

platform::Routine SettingsPanel::DeletionRoutine() {
  for (int left = 4; left >= 0; --left) {
    // Real time keeps the countdown going in a paused game. Five waits of one second give the
    // player five seconds to cancel.
    co_await platform::WaitRealtime(1);
    PauseGameTerminal::ConsoleTextReplaceLastLine(CountdownLine(left));
  }
  // From here the deletion cannot be cancelled: Update and CancelDataDeletion both test this flag.
  // There is no wait between the last countdown line and this point.
  isStartingNewGame = true;
  PauseGameTerminal::ConsoleText("DELETING ALL GAME DATA...", Display::SYSTEM);
  GameDataScript::DeleteBackupData();
  GameDataScript::DeleteLocalData();
  GameDataScript::DeleteCloudData();
  GameDataScript::DeletePlayerCache();
  co_await platform::WaitRealtime(1.2f);
  PauseGameTerminal::ConsoleText("ALL GAME DATA DELETED.\n\tStarting new game.", Display::SYSTEM);
  for (int i = 0; i < 4; ++i) {
    co_await platform::WaitRealtime(0.25f);
    if (PauseGameTerminal* pause = PauseGameTerminal::Instance(); pause && pause->consoleText)
      pause->consoleText->text += ".";
  }
  co_await platform::WaitRealtime(0.2f);
  // Restores the normal time scale and clears the flags before the new game starts, so the panel's
  // lock does not carry over into it.
  platform::Time::setTimeScale(1);
  GameDataScript::isDeletingAllData = false;
  cancelGameDeletion = isStartingNewGame = isCountingDown = false;
  GameDataScript::ResetToNewGame();
}

void SettingsPanel::CancelDataDeletion() {
  // Does nothing without a countdown or once data is being deleted.
  if (!isCountingDown || isStartingNewGame) return;
  platform::Log::Info(">>> DELETE DATA CANCELED");
  cancelGameDeletion = true;
  // Stopping the routine is what prevents the deletion; clearing the flags then lets Update handle
  // rows again.
  StopRoutine(deletion_);
  GameDataScript::isDeletingAllData = false;
  cancelGameDeletion = isCountingDown = false;
  PauseGameTerminal::ConsoleText("DELETE DATA CANCELED", Display::SYSTEM);
}

}  // namespace game
