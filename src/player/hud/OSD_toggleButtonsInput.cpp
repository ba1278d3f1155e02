// The input side of the HUD manager: the per-frame step that turns the input
// names into the published flags, the gamepad check and the queries.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/Tween.h"
#include "player/hud/ActionButtons.h"
#include "player/hud/GamePadMarkers.h"
#include "player/hud/MainCrosshair.h"
#include "player/PlayerNeighbours.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameDataScript.h"
#include "world/map/MiniMapManager.h"

namespace game {

using platform::Input;
using platform::InputSystem;
using platform::KeyCode;
using platform::TouchButton;
using platform::Vector2;
using platform::Vector3;

namespace {

// An unset button is skipped, so a scene may leave out optional buttons without a test at each
// call.
void SetToggle(const platform::Ref<TouchButton>& b, bool on) {
  if (b) b->setToggleState(on);
}
// An unset button reads as not toggled, so the flags taken from it in Update become false.
bool ToggleOf(const platform::Ref<TouchButton>& b) { return b && b->toggleState(); }
void Show(const platform::Ref<TouchButton>& b, bool show, bool animate = true) {
  if (!b) return;
  if (show) b->Show(animate);
  else b->Hide(animate);
}

}  // namespace

// Per-frame input step.
void OSD_toggleButtons::Update() {
  // This comes before the pause tests, so plugging in or removing a gamepad switches the layout
  // even while the game is paused, and hasGamePad is fresh for the key choices below.
  CheckForGamepadUpdate();
  // Closing the command terminal ends its typing pause, however it was
  // closed (the console's timeout and the info readout clear the flag directly).
  if (terminalWasOn_ && !isGameTerminalOn && pauseForTyping_) EnableKeyboardTypingAndPauseUserInput(false);
  // Stored before the pause return below, so the change from on to off is seen once and not again
  // on the next frame.
  terminalWasOn_ = isGameTerminalOn;
  if (GameDataScript::isGamePaused) return;

  // Read before the pauseUserInput test, because the open map itself sets that pause. Placed after
  // the test, this button could open the map but not close it.
  if (Input::GetButtonDown(fullMap_Button)) fullMapToggle();
  // Stopping here must not leave a trigger or a P flag latched from the frame
  // before: the player controller would keep firing or acting while the map or
  // the mini terminal has the input.
  if (IsFullMapOn() || pauseUserInput) {
    // Clears the P flags, isShooting and isSprinting. Aiming and crouching live in the toggle
    // state of their buttons and are left alone.
    stopInput(true);
    return;
  }

  // Runs before isAiming is read for this frame, so its own test of isAiming sees the value of the
  // frame before.
  GamePadOtherControls();

  // isAiming takes the toggle as it stood at the start of the frame, and a flip is written only to
  // the button. Pressed in frame 10, the aim button changes isAiming in frame 11. In a vehicle or
  // while carrying, isAiming is not refreshed here.
  if (!isInVehicle && !isCarryObject) {
    isAiming = ToggleOf(aimTButton);
    bool flip = Input::GetButtonDown(aim_Button) || (!hasGamePad && Input::GetKeyUp(KeyCode::Tab));
    if (flip) SetToggle(aimTButton, !isAiming);
  }

  // The P flags still hold the values of the previous frame, so whichever input came first wins
  // while aiming. With P1 held and then the trigger pulled, isShooting stays false; when P1 is let
  // go, that frame still sees the old flag and shooting starts one frame later. With the trigger
  // held first, the block below keeps the P flags false.
  isShooting = Input::GetButton(shootButton) && !(P1_Pressed || P2_Pressed || P3_Pressed);

  if (isAiming) {
    isScope = ToggleOf(scopeTButton);
    // The scope flips on release, and like the aim toggle it reaches isScope on the next frame.
    if (Input::GetButtonUp(scope_Button)) SetToggle(scopeTButton, !isScope);
  }

  // The labels follow the state of this frame, with the vehicle tested first. On foot, aiming with
  // weaponType 1 gives "SP", "GRD", "EVD"; weaponType 2 changes the middle one to "RLD".
  if (isInVehicle) setLabels("ACT", "BST", "JMP");
  else if (isAiming) setLabels("SP", weaponType < 2 ? "GRD" : "RLD", "EVD");
  else setLabels("ACT", "RUN", "JMP");

  if (isAiming) {
    if (isShooting) {
      P1_Pressed = P2_Pressed = P3_Pressed = false;
    } else {
      // While aiming, the P flags are held states and stay true for as long as the button is down.
      P1_Pressed = Input::GetButton(p1_Button);
      P2_Pressed = Input::GetButton(p2_Button);
      P3_Pressed = Input::GetButton(p3_Button);
      if (!hasGamePad && !P3_Pressed) P3_Pressed = Input::GetButton(k_space);
    }
  } else {
    // Outside aiming the P flags are true only in the frame of the press, so holding a button
    // triggers its action once. They therefore block isShooting for just one frame.
    P1_Pressed = Input::GetButtonDown(p1_Button);
    P2_Pressed = Input::GetButtonDown(p2_Button);
    P3_Pressed = Input::GetButtonDown(p3_Button);
    isInfoButton = Input::GetButtonDown(info_Button);
    // The keyboard keys stand in only without a gamepad, and only when the mapped button has not
    // already set the flag.
    if (!hasGamePad) {
      if (!P2_Pressed) P2_Pressed = Input::GetButtonDown(k_Lshift);
      if (!P3_Pressed) P3_Pressed = Input::GetButtonDown(k_space);
    }
    // The double tap is tested only in a frame where the button was released, since the && stops
    // earlier otherwise. CancelRecenterCamera resets the same detector.
    if (Input::GetButtonUp(cameraMoveButton) && cameraRecenterDoubleTap.CheckDoubleTap())
      neighbour::Call(_camPPManager.get(), "RecenterCameraToFront");
  }

  // These stay null when the crosshair object or one of its buttons is not set, so each use below
  // tests its pointer.
  MainCrosshair* cross = mainCrosshair.get();
  TouchButton* gunCross = cross ? cross->crossHairTButton.get() : nullptr;
  TouchButton* meleeCross = cross ? cross->crossHairMeleeTButton.get() : nullptr;
  TouchButton* vehicleCross = cross ? cross->crossHairVehicleTButton.get() : nullptr;

  // The vehicle branch returns on both of its paths, so the crouch, sprint and weapon crosshair
  // steps further down run only on foot.
  if (isInVehicle) {
    isVehicleAiming = ToggleOf(aimTButton);
    if (Input::GetButtonUp(aim_Button)) SetToggle(aimTButton, !isVehicleAiming);
    // Leaving aim puts the factor back to 1 at once; otherwise GetCameraMovement would go on
    // turning at the fine aiming speed.
    if (!isVehicleAiming) {
      fineAimingDoubleTap.Reset();
      fineAimingFactor = 1;
      if (vehicleCross) vehicleCross->Hide();
      // This runs every frame, so without the hideAllUI test it would bring back the exit button
      // that hideControls has just hidden.
      if (!hideAllUI) Show(car_exitTButton, true);
      Show(shootTButton1, false);
      Show(shootTButton2, false);
      return;
    }
    if (vehicleHasWeapon) {
      if (vehicleCross) vehicleCross->Show();
      if (!hasGamePad) {
        Show(shootTButton1, true);
        if (shootTButton2 && !shootTButton2->isVisible()) shootTButton2->Show();
      }
    } else {
      if (vehicleCross) vehicleCross->Hide();
      Show(shootTButton1, false);
      Show(shootTButton2, false);
    }
    // With no vehicle crosshair the second argument is false, so the factor stays 1.
    fineAimStep(vehicleCross, vehicleCross && vehicleCross->toggleState());
    return;
  }

  if (vehicleCross) vehicleCross->Hide();
  // A hidden or disabled crouch button is neither read nor flipped, and isCrouching keeps its last
  // value until the button is back.
  if (crouchTButton && crouchTButton->isActiveAndEnabled() && crouchTButton->isVisible()) {
    isCrouching = crouchTButton->toggleState();
    if (Input::GetButtonUp(crouch_Button)) crouchTButton->setToggleState(!isCrouching);
  }
  // Sprinting is a held state on the same button that gives P2_Pressed its single-frame press, so
  // one press on foot sets both.
  isSprinting = !isAiming && (Input::GetButton(p2_Button) || (!hasGamePad && Input::GetButton(k_Lshift)));
  // The cover button follows the trigger frame by frame. ShowWeaponsCover sets the override so
  // that this line does not hide the button again on the next frame.
  if (!weaponsCoverOverride) Show(weaponCoverTButton, isShooting, false);

  if (!isAiming) {
    fineAimingDoubleTap.Reset();
    // The crosshair toggle is the memory of fine aiming, so clearing it here makes the next aim
    // start at normal speed.
    if (gunCross) gunCross->setToggleState(false);
    fineAimingFactor = 1;
    if (gunCross) gunCross->Hide();
    if (meleeCross) meleeCross->Hide();
    Show(shootTButton1, false);
    Show(shootTButton2, false);
    Show(scopeTButton, false);
    isScope = false;
    if (!hideAllUI && !hasGamePad) Show(infoTButton, true);
    return;
  }
  // ShowThrowCrossHair picks the crosshair during a throw, and this choice by weapon would undo
  // it. With weaponType 0 neither branch runs and the crosshairs stay as they are.
  if (!isThrowing) {
    if (weaponType > 1) {
      if (gunCross) gunCross->Show();
      if (meleeCross) meleeCross->Hide();
      Show(scopeTButton, scopeType > 0);
    } else if (weaponType == 1) {
      if (meleeCross) meleeCross->Show();
      if (gunCross) gunCross->Hide();
      Show(scopeTButton, false);
    }
  }
  if (!hasGamePad) {
    Show(shootTButton1, true);
    Show(shootTButton2, true);
    Show(infoTButton, false);
  }
  RepositionCrosshairs();
  // Holding the aim button counts as fine aiming even when the crosshair is not toggled, so the
  // slow speed lasts until the button is released.
  bool a = (gunCross && gunCross->toggleState()) || GetAimingPress();
  fineAimStep(gunCross, a);
}

// Fine aim (the crosshair's toggle state): the factor of this frame follows
// the state at its start; a change made now counts from the next frame.
bool OSD_toggleButtons::fineAimStep(TouchButton* crosshair, bool a) {
  // The new toggle is the opposite of a, but a itself is unchanged. Released while a is true, the
  // button clears the toggle and this frame still ends with fineAimingValue.
  if (Input::GetButtonUp(fineAim_Button) && crosshair) crosshair->setToggleState(!a);
  bool padReleased = cameraTrackPad && cameraTrackPad->justReleased();
  // A track pad release in the same frame as the trigger's release is not counted as a tap, so
  // letting go of a shot does not switch fine aiming.
  if (padReleased && !Input::GetButtonUp(shootButton) && fineAimingDoubleTap.CheckDoubleTap()) {
    if (!a) {
      if (crosshair) crosshair->setToggleState(true);
      fineAimingFactor = 1;
      return false;
    }
    if (crosshair) crosshair->setToggleState(false);
  } else if (!a) {
    fineAimingFactor = 1;
    return false;
  }
  fineAimingFactor = fineAimingValue;
  return true;
}

void OSD_toggleButtons::stopInput(bool clearAll) {
  P1_Pressed = P2_Pressed = P3_Pressed = false;
  if (clearAll) isShooting = isSprinting = false;
}

void OSD_toggleButtons::setLabels(const char* p1, const char* p2, const char* p3) {
  if (p1Text) p1Text->text = p1;
  if (p2Text) p2Text->text = p2;
  if (p3Text) p3Text->text = p3;
}

// The minimap manager's own flag decides when there is a manager; fullMapOpen_ is the answer only
// when there is none.
bool OSD_toggleButtons::IsFullMapOn() const {
  if (platform::Component* map = miniMapManager.get()) return neighbour::GetBool(map, "isFullMapOn", false);
  return fullMapOpen_;
}

// Closing is handled first and ignores pauseUserInput, while opening needs it to be false. As
// pauseForMap_ stays set for 0.7 s after closing, a press in that time does not reopen the map.
void OSD_toggleButtons::fullMapToggle() {
  if (IsFullMapOn()) {
    ShowCharacterVehiclesControl();
    Show(pauseTButton, true);
    // Called, not sent: the minimap's own object is off while the full map is up.
    if (auto* map = dynamic_cast<MiniMapManager*>(miniMapManager.get())) map->ShowFullMap(false, 0.8f);
    fullMapOpen_ = false;
    // Input comes back 0.7 s (scaled) after the map closes.
    if (unpauseTween_) platform::Tween::Cancel(unpauseTween_);
    unpauseTween_ = platform::Tween::Value(gameObject(), 0.0f, 1.0f, 0.7f)
                        .setOnComplete([this] {
                          // The id is cleared first so that a later close does not try to cancel a
                          // finished tween.
                          unpauseTween_ = 0;
                          pauseForMap_ = false;
                          // The pause is worked out again and not simply set to false, because
                          // typing or a timed pause may still hold it.
                          refreshPause();
                        })
                        .id();
    return;
  }
  if (pauseUserInput) return;
  HideAllControls();
  Show(pauseTButton, false);
  if (auto* map = dynamic_cast<MiniMapManager*>(miniMapManager.get())) map->ShowFullMap(true, 0);
  fullMapOpen_ = true;
  if (isAiming) {
    SetToggle(aimTButton, false);
    // Cleared directly because Update returns right after the map opens and does not get to read
    // the toggle.
    isAiming = false;
  }
  pauseForMap_ = true;
  refreshPause();
}

// Three independent causes share one flag. If the map closes while the player is typing,
// pauseForTyping_ keeps pauseUserInput true. Change the causes and then call this; a direct write
// to pauseUserInput is lost at the next call.
void OSD_toggleButtons::refreshPause() { pauseUserInput = pauseForMap_ || pauseForTyping_ || pauseTimed_ > 0; }

void OSD_toggleButtons::EnableKeyboardTypingAndPauseUserInput(bool enable) {
  pauseForTyping_ = enable;
  refreshPause();
}

void OSD_toggleButtons::PauseInputSec(float time) { StartRoutine(PauseInputSecRoutine(time)); }

platform::Routine OSD_toggleButtons::PauseInputSecRoutine(float time) {
  // A counter and not a flag, so pauses may overlap. A 2 s pause at time 0 and a 1 s pause at 0.5
  // bring it to 2; it drops to 1 at 1.5 and to 0 at 2, when input returns.
  ++pauseTimed_;
  refreshPause();
  co_await platform::WaitRealtime(time);
  --pauseTimed_;
  refreshPause();
}

void OSD_toggleButtons::PauseMovementSec(float time) { StartRoutine(PauseMovementSecRoutine(time)); }

platform::Routine OSD_toggleButtons::PauseMovementSecRoutine(float time) {
  ++pauseMovementTimed_;
  pauseMovement = true;
  co_await platform::WaitRealtime(time);
  // The flag falls only when the last overlapping pause ends. It stops GetCharacterMovement but
  // not the camera.
  pauseMovement = --pauseMovementTimed_ > 0;
}

// Gamepad check, first thing every frame.
void OSD_toggleButtons::CheckForGamepadUpdate() {
  InputSystem& input = InputSystem::current();
  platform::Gamepad* pad = input.activeGamepadCount() > 0 ? input.connectedGamepad(0) : nullptr;
  // Only the first connected pad counts, and one with an empty profile name is treated as no
  // gamepad.
  if (pad && !pad->profileName().empty()) {
    SetGamePadProfile(*pad);
    hasGamePad = true;
    HideSoftControls();
    // Repeated every frame because HideSoftControls acts only on the switch; this keeps the scope
    // button below the aim button afterwards.
    placeScopeUnderAim();
    return;
  }
  // Forgetting the profile makes SetGamePadProfile apply it again when a pad returns.
  hasProfile = false;
  // Must come before ShowSoftControls, whose layout reads hasGamePad to decide whether to show the
  // touch buttons.
  hasGamePad = false;
  ShowSoftControls();
}

void OSD_toggleButtons::SetGamePadProfile(platform::Gamepad& pad) {
  // The profile is applied once per connection. If the lookup fails, hasProfile stays false and
  // the search is repeated on the next frame.
  if (hasProfile) return;
  const platform::GamepadProfile* profile = InputSystem::current().FindBuiltinProfile(kProfileName);
  if (!profile) {
    hasProfile = false;
    return;
  }
  pad.SetProfile(*profile);
  hasProfile = true;
  platform::Log::Info(">>> Profile = " + profile->name);
}

void OSD_toggleButtons::GamePadOtherControls() {
  if (!hasGamePad) return;
  ActionButtons* actions = objActionButtons.get();
  GamePadMarkers* markers = gamePadMarkers.get();
  // The d-pad moves through the action list only when there is a choice to make; with a single
  // action it goes on to the cases below.
  if (actions && actions->IsVisible() && actions->GetButtonCount() > 1) {
    dpadActionButtonMode = true;
    if (markers) markers->ShowDpadActionButtons();
    // The count is cut to the number of buttons that exist, so the wrapped index stays inside the
    // list. With 3 buttons, left from 0 goes to 2 and right from 2 goes to 0.
    int count = std::min(actions->GetButtonCount(), static_cast<int>(actions->buttons.size()));
    int i = actions->GetSelectedButton();
    if (count > 0 && Input::GetButtonDown(dpad_Left)) actions->ToggleOne(i - 1 < 0 ? count - 1 : i - 1);
    if (count > 0 && Input::GetButtonDown(dpad_Right)) actions->ToggleOne(i + 1 >= count ? 0 : i + 1);
  } else if (isCarryObject || isInVehicle) {
    if (markers) {
      markers->HideDpadWeaponButtons();
      markers->HideDpadActionButtons();
    }
  } else {
    dpadActionButtonMode = false;
    if (markers) markers->ShowDpadWeaponButtons();
    if (Input::GetButtonDown(dpad_Left)) stepDpadWeapons(-1);
    if (Input::GetButtonDown(dpad_Right)) stepDpadWeapons(+1);
    if (Input::GetButton(dpad_Down))
      if (WeaponButton* s = slot(weaponType); s && s->button)
        platform::Tween::Scale(s->button->gameObject(), Vector3{1, 1, 1}, 0.1f);
  }
  if (!isAiming && !isVehicleAiming) {
    if (Input::GetButtonDown(gp_shoulderL) && objectMarkerLeftTButton)
      platform::Tween::Scale(objectMarkerLeftTButton->gameObject(), Vector3{1.2f, 1.2f, 1.2f}, 0.13f);
    if (Input::GetButtonDown(gp_shoulderR) && objectMarkerRightTButton)
      platform::Tween::Scale(objectMarkerRightTButton->gameObject(), Vector3{1.2f, 1.2f, 1.2f}, 0.13f);
    // With a gamepad a single press recenters the camera, with no double tap needed.
    if (Input::GetButtonDown(cameraMoveButton)) neighbour::Call(_camPPManager.get(), "RecenterCameraToFront");
  }
}

// Steps from the current slot to the next one holding a weapon. At most one
// round: a scene whose slot 0 lost its icon must not hang the game.
void OSD_toggleButtons::stepDpadWeapons(int direction) {
  int w = weaponType;
  for (int tries = 0; tries < kSlots; ++tries) {
    // The remainder of a negative number is negative in C++, so kSlots is added before the second
    // %. From slot 0 with direction -1 this gives kSlots - 1. The last try comes back to the
    // starting slot.
    w = ((w + direction) % kSlots + kSlots) % kSlots;
    WeaponButton* s = slot(w);
    if (s && s->HasWeapon()) {
      // Only the button is toggled here; weaponType is left unchanged by this method.
      if (s->button) s->button->Retoggle();
      return;
    }
  }
}

// Queries.
Vector2 OSD_toggleButtons::GetCharacterMovement() {
  if (pauseMovement || pauseUserInput) return {};
  Vector2 m{Input::GetAxis(h_Axis), Input::GetAxis(v_Axis)};
  // Only sideways movement cancels the recentering; walking straight forward or back lets it
  // finish.
  if (std::fabs(m.x) > 0.1f) CancelRecenterCamera();
  return m;
}

Vector2 OSD_toggleButtons::GetCameraMovement() {
  if (pauseUserInput) return {};
  // A factor below 1 also selects the fine aiming sensitivity. With a gamepad and a factor of 0.5,
  // the scale is 0.75 times fineAimingSensitivity; at factor 1 it is 1.5 times
  // cameraMoveSensitivity.
  float s = (hasGamePad ? 1.5f : 1.0f) * fineAimingFactor *
            (fineAimingFactor < 1 ? fineAimingSensitivity : cameraMoveSensitivity);
  Vector2 c{Input::GetAxis(cameraH_Axis), Input::GetAxis(cameraV_Axis)};
  if (std::fabs(c.x) > 0.1f) CancelRecenterCamera();
  return {c.x * s, c.y * s};
}

bool OSD_toggleButtons::GetAimingPress() const {
  return Input::GetButton(aim_Button) || (aimTButton && aimTButton->pressed());
}
bool OSD_toggleButtons::GetAimingToggle() const { return ToggleOf(aimTButton); }
bool OSD_toggleButtons::GetAimingRelease() const {
  return Input::GetButtonUp(aim_Button) || (aimTButton && aimTButton->justReleased());
}

bool OSD_toggleButtons::GetWeaponButtonClick(int type) const {
  const WeaponButton* s = slot(type);
  if (weaponButtonsSoftToggle || !s) return false;
  return Input::GetButtonDown(s->buttonName);
}

// With a gamepad the type is ignored, since the d-pad's down direction serves whichever weapon is
// current. The touch path asks the button of the given slot.
bool OSD_toggleButtons::GetWeaponUntoggled(int type) const {
  if (GameDataScript::isGamePaused || weaponButtonsSoftToggle || dpadActionButtonMode) return false;
  if (hasGamePad) return Input::GetButtonUp(dpad_Down);
  const WeaponButton* s = slot(type);
  return s && s->button && s->button->justUntoggled();
}

bool OSD_toggleButtons::GetWeaponButtonPress(int type) const {
  if (GameDataScript::isGamePaused || weaponButtonsSoftToggle || dpadActionButtonMode || isCarryObject) return false;
  if (hasGamePad) return Input::GetButton(dpad_Down);
  const WeaponButton* s = slot(type);
  return s && s->button && s->button->pressed();
}

// Unlike GetWeaponButtonPress, this does not test the game pause, the soft toggle or carrying, so
// a release is still reported in those states.
bool OSD_toggleButtons::GetWeaponButtonReleased(int type) const {
  if (dpadActionButtonMode) return false;
  if (hasGamePad) return Input::GetButtonUp(dpad_Down);
  const WeaponButton* s = slot(type);
  return s && s->button && s->button->justReleased();
}

// Reads the button directly and not P1_Pressed, so it is a held state outside aiming too.
bool OSD_toggleButtons::GetP1ButtonPressed() const { return !isShooting && Input::GetButton(p1_Button); }
bool OSD_toggleButtons::GetP1ButtonRelease() const { return !isShooting && Input::GetButtonUp(p1_Button); }

// Answers false while the object info display is active; a display that is not set counts as not
// shown.
bool OSD_toggleButtons::GetP1ButtonPressForMarkers() const {
  bool markerShown = objectInfoDisplay && objectInfoDisplay->activeInHierarchy();
  return Input::GetButton(p1_Button) && !markerShown;
}

bool OSD_toggleButtons::GetHiddenConsolePress() const {
  return Input::GetButton(p1_Button) && Input::GetButton(p3_Button) && Input::GetButton(crouch_Button);
}

void OSD_toggleButtons::CancelRecenterCamera() {
  // Drops a first tap made before the movement, so it cannot pair with a later one.
  cameraRecenterDoubleTap.Reset();
  neighbour::Call(_camPPManager.get(), "CancelRecenterCamera");
}

// Acts only on a real change, so repeated calls do not log or hide the displays again. isAiming
// follows when Update next reads the button.
void OSD_toggleButtons::ToggleAiming(bool toggle) {
  if (!aimTButton || aimTButton->toggleState() == toggle) return;
  platform::Log::Info("ToggleAiming");
  aimTButton->setToggleState(toggle);
  if (!toggle) HideAllInfoDisplay();
}

void OSD_toggleButtons::ToggleScope(bool toggle) {
  if (scopeTButton && scopeTButton->toggleState() != toggle) scopeTButton->setToggleState(toggle);
}

void OSD_toggleButtons::ToggleCrouching(bool toggle) {
  if (crouchTButton && crouchTButton->toggleState() != toggle) crouchTButton->setToggleState(toggle);
}

void OSD_toggleButtons::ToggleCrouchingDelay(bool toggle, float delay) {
  // The wanted state is a shared member and not an argument of the routine. If true is asked for
  // with a 1 s delay and false half a second later, both routines apply false.
  crouchToggle = toggle;
  StartRoutine(ToggleCrouchingDelayRoutine(delay));
}

platform::Routine OSD_toggleButtons::ToggleCrouchingDelayRoutine(float delay) {
  co_await platform::WaitRealtime(delay);
  SetToggle(crouchTButton, crouchToggle);
}

// A request to show is turned into a hide while the interface is hidden.
void OSD_toggleButtons::EnableCrouchButton(bool show) { Show(crouchTButton, show && !hideAllUI); }

}  // namespace game
