// The four weapon slots of the HUD manager, and its scene fields.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "player/hud/ActionButtons.h"
#include "player/hud/GamePadMarkers.h"
#include "player/hud/MainCrosshair.h"
#include "player/hud/OSD_toggleButtons.h"

namespace game {

using platform::FieldVisitor;

// Drives the weapon slots of the HUD: which button is toggled, which weapon picture shows, the
// ammunition texts and whether the panel is visible. A weapon type is an index into weaponButtons,
// and slot() checks it before a slot is touched by type. The immediate methods change the widgets
// at once, while the Delay variants start a routine that waits and then calls the immediate one.
// These share weaponType, the last valid selection, and isHeavyWeaponType, which carries the heavy
// flag across a wait. The rest registers the message handlers and names the fields for a visitor.
HC_REGISTER_COMPONENT(OSD_toggleButtons)

void OSD_toggleButtons::WeaponButton::Fields(FieldVisitor& v) {
  v("button", button);
  v("weaponImage1", weaponImage1);
  v("weaponImage2", weaponImage2);
  v("subCarryImage", subCarryImage);
  v("ammoText", ammoText);
  v("spriteAnimator", spriteAnimator);
  v("buttonName", buttonName);
}

// A slot counts as holding a weapon when either picture is enabled; no separate flag is kept. Code
// that switches the pictures, such as ShowWeaponImage and RemoveWeaponImage, therefore also
// changes this answer.
bool OSD_toggleButtons::WeaponButton::HasWeapon() const {
  return (weaponImage1 && weaponImage1->enabled()) || (weaponImage2 && weaponImage2->enabled());
}

// Bounded both by the list's real length and by kSlots, so a list filled with fewer entries gives
// null for the missing ones. The pointer goes into the vector and must not be kept across a change
// to weaponButtons.
OSD_toggleButtons::WeaponButton* OSD_toggleButtons::slot(int type) {
  if (type < 0 || type >= static_cast<int>(weaponButtons.size()) || type >= kSlots) return nullptr;
  return &weaponButtons[static_cast<size_t>(type)];
}

const OSD_toggleButtons::WeaponButton* OSD_toggleButtons::slot(int type) const {
  // The cast only shares the bounds check with the other overload; that one changes nothing, and
  // the result is const again on return.
  return const_cast<OSD_toggleButtons*>(this)->slot(type);
}

// Slot 3 is the one slot whose two pictures exclude each other: heavy shows weaponImage2,
// otherwise weaponImage1. For other types nothing changes, so callers may pass their type without
// testing it.
void OSD_toggleButtons::showSlotIcon(int type, bool isHeavy) {
  WeaponButton* s = slot(type);
  if (!s || type != 3) return;
  if (s->weaponImage1) s->weaponImage1->setEnabled(!isHeavy);
  if (s->weaponImage2) s->weaponImage2->setEnabled(isHeavy);
}

void OSD_toggleButtons::ToggleWeaponButtons(int type, bool isHeavy) {
  // All toggles are cleared before the type is checked, so a call with type -1 leaves every button
  // off.
  for (WeaponButton& s : weaponButtons)
    if (s.button) s.button->setToggleState(false);
  WeaponButton* s = slot(type);
  if (!s) return;  // an unknown kind selects nothing and leaves weaponType
  if (s->button) s->button->setToggleState(true);
  showSlotIcon(type, isHeavy);
  weaponType = type;
}

// Switches off one button and leaves weaponType alone, so the selection can still be restored from
// it.
void OSD_toggleButtons::ResetWeaponButton(int type) {
  if (WeaponButton* s = slot(type); s && s->button) s->button->setToggleState(false);
}

// Unlike ToggleWeaponButtons, this neither clears the other buttons nor updates weaponType; it
// only puts one slot's look back.
void OSD_toggleButtons::ReToggleWeaponButton(int type, bool isHeavy) {
  WeaponButton* s = slot(type);
  if (!s) return;
  if (s->button) s->button->setToggleState(true);
  showSlotIcon(type, isHeavy);
}

void OSD_toggleButtons::ReToggleWeaponButtonDelay(int type) { StartRoutine(ReToggleWeaponButtonDelayRoutine(type)); }

platform::Routine OSD_toggleButtons::ReToggleWeaponButtonDelayRoutine(int type) {
  co_await platform::WaitRealtime(0.13f);
  // The heavy flag is read after the wait, so it is the one stored by the latest
  // ToggleWeaponButtonsDelay call, even if that came during the wait.
  ReToggleWeaponButton(type, isHeavyWeaponType);
}

void OSD_toggleButtons::ToggleWeaponButtonsDelay(int type, bool isHeavyWeapon) {
  // Stored before the routine starts, because the routine is given only the type and takes the
  // flag from this member when it resumes.
  isHeavyWeaponType = isHeavyWeapon;
  StartRoutine(ToggleWeaponButtonsDelayRoutine(type));
}

platform::Routine OSD_toggleButtons::ToggleWeaponButtonsDelayRoutine(int type) {
  co_await platform::WaitRealtime(0.2f);
  ToggleWeaponButtons(type, isHeavyWeaponType);
}

void OSD_toggleButtons::BypassSoftToggleWeapon(float duration) { StartRoutine(WeaponButtonsSoftToggleRoutine(duration)); }

platform::Routine OSD_toggleButtons::WeaponButtonsSoftToggleRoutine(float duration) {
  // Counts the bypasses in progress so that overlapping ones end correctly. With one of 1 s
  // started at 0 and one of 0.5 s started at 0.2, the count is 2; at 0.7 it drops to 1 and the
  // flag stays true, and at 1.0 it reaches 0 and the flag clears.
  ++softToggleTimed_;
  weaponButtonsSoftToggle = true;
  co_await platform::WaitRealtime(duration);
  weaponButtonsSoftToggle = --softToggleTimed_ > 0;
}

void OSD_toggleButtons::ShowWeaponImage(int type, bool isHeavy) {
  WeaponButton* s = slot(type);
  if (!s) return;
  // Slot 3 must pick one of its two pictures; other slots just enable the first and leave
  // weaponImage2 as it is.
  if (type == 3) showSlotIcon(type, isHeavy);
  else if (s->weaponImage1) s->weaponImage1->setEnabled(true);
}

void OSD_toggleButtons::RemoveWeaponImage(int type) {
  WeaponButton* s = slot(type);
  if (!s) return;
  // Both pictures go off whichever was showing, so HasWeapon is false for the slot afterwards.
  if (s->weaponImage1) s->weaponImage1->setEnabled(false);
  if (s->weaponImage2) s->weaponImage2->setEnabled(false);
}

void OSD_toggleButtons::RemoveWeaponImageDelay(int type) { StartRoutine(RemoveWeaponImageDelayRoutine(type)); }

platform::Routine OSD_toggleButtons::RemoveWeaponImageDelayRoutine(int type) {
  co_await platform::WaitRealtime(0.3f);
  RemoveWeaponImage(type);
}

void OSD_toggleButtons::SetWeaponBaseColor(int type, platform::Color color) {
  if (WeaponButton* s = slot(type); s && s->spriteAnimator) s->spriteAnimator->SetNeutralColor(color);
}

void OSD_toggleButtons::ShowWeaponCarrySwapImage(int type) {
  // Starts at 1, so slot 0 is never touched. Type 2 enables the carry picture of slot 2 and
  // disables the others in the loop; type 0 or an unknown type disables them all.
  for (int i = 1; i < kSlots; ++i)
    if (WeaponButton* s = slot(i); s && s->subCarryImage) s->subCarryImage->setEnabled(i == type);
}

void OSD_toggleButtons::SetPistolTotAmmoText(const std::string& text) {
  if (WeaponButton* s = slot(2); s && s->ammoText) s->ammoText->text = text;
}

void OSD_toggleButtons::SetRifleTotAmmoText(const std::string& text) {
  if (WeaponButton* s = slot(3); s && s->ammoText) s->ammoText->text = text;
}

bool OSD_toggleButtons::IsPistolTotAmmoTextEmpty() const {
  const WeaponButton* s = slot(2);
  // A missing slot or text widget counts as empty, so callers need no separate check for an
  // incomplete HUD.
  return !s || !s->ammoText || s->ammoText->text.empty();
}

bool OSD_toggleButtons::IsRifleTotAmmoTextEmpty() const {
  const WeaponButton* s = slot(3);
  return !s || !s->ammoText || s->ammoText->text.empty();
}

void OSD_toggleButtons::ShowWeaponsPanel() {
  WeaponButton* s0 = slot(0);
  // The button of slot 0 stands for the whole panel. If it is already active nothing is done, so
  // repeated calls do not start further delayed toggles; without that button the panel is left
  // alone.
  if (!s0 || !s0->button || s0->button->gameObject().activeSelf()) return;
  for (WeaponButton& s : weaponButtons)
    if (s.button) s.button->gameObject().SetActive(true);
  if (weaponCoverTButton) weaponCoverTButton->gameObject().SetActive(true);
  if (crouchTButton) crouchTButton->gameObject().SetActive(true);
  // Restores the last selection 0.13 s after the buttons become active, not in the same step.
  ReToggleWeaponButtonDelay(weaponType);
}

// Mirrors ShowWeaponsPanel with the same slot 0 test. weaponType is kept, which is what lets the
// next show toggle the right button again.
void OSD_toggleButtons::HideWeaponsPanel() {
  WeaponButton* s0 = slot(0);
  if (!s0 || !s0->button || !s0->button->gameObject().activeSelf()) return;
  for (WeaponButton& s : weaponButtons)
    if (s.button) s.button->gameObject().SetActive(false);
  if (weaponCoverTButton) weaponCoverTButton->gameObject().SetActive(false);
  if (crouchTButton) crouchTButton->gameObject().SetActive(false);
}

void OSD_toggleButtons::Register(platform::TypeBuilder<OSD_toggleButtons>& t) {
  // The quoted string is the name the handler is registered under, so renaming the method alone
  // does not change it.
  t.handler("ShowCharacterControls", &OSD_toggleButtons::ShowCharacterControls);
  t.handler("ShowVehicleControls", &OSD_toggleButtons::ShowVehicleControls);
  t.handler("ShowWalkerControls", &OSD_toggleButtons::ShowWalkerControls);
  t.handler("HideAllControls", &OSD_toggleButtons::HideAllControls);
  t.handler("HideAllUI", &OSD_toggleButtons::HideAllUI);
  t.handler("ShowScopePanel", &OSD_toggleButtons::ShowScopePanel);
  t.handler("SetCameraPPManager", &OSD_toggleButtons::SetCameraPPManager);
}

void OSD_toggleButtons::Fields(FieldVisitor& v) {
  v("aim_Button", aim_Button);
  v("scope_Button", scope_Button);
  v("crouch_Button", crouch_Button);
  v("info_Button", info_Button);
  v("fullMap_Button", fullMap_Button);
  v("p1_Button", p1_Button);
  v("p2_Button", p2_Button);
  v("p3_Button", p3_Button);
  v("shootButton", shootButton);
  v("h_Axis", h_Axis);
  v("v_Axis", v_Axis);
  v("cameraH_Axis", cameraH_Axis);
  v("cameraV_Axis", cameraV_Axis);
  v("cameraMoveButton", cameraMoveButton);
  v("gp_shoulderL", gp_shoulderL);
  v("gp_shoulderR", gp_shoulderR);
  v("fineAim_Button", fineAim_Button);
  v("dpad_Up", dpad_Up);
  v("dpad_Down", dpad_Down);
  v("dpad_Left", dpad_Left);
  v("dpad_Right", dpad_Right);
  v("k_Lshift", k_Lshift);
  v("k_space", k_space);

  v("isAiming", isAiming);
  v("isScope", isScope);
  v("isCrouching", isCrouching);
  v("isShooting", isShooting);
  v("isSprinting", isSprinting);
  v("P1_Pressed", P1_Pressed);
  v("P2_Pressed", P2_Pressed);
  v("P3_Pressed", P3_Pressed);
  v("isInfoButton", isInfoButton);
  v("isInVehicle", isInVehicle);
  v("isVehicleAiming", isVehicleAiming);
  v("vehicleHasWeapon", vehicleHasWeapon);
  v("vehicleType", vehicleType);
  v("isCarryObject", isCarryObject);
  v("weaponType", weaponType);
  v("scopeType", scopeType);
  v("isThrowing", isThrowing);
  v("hideAllUI", hideAllUI);
  v("isGameTerminalOn", isGameTerminalOn);
  v("pauseUserInput", pauseUserInput);
  v("pauseMovement", pauseMovement);
  v("hasGamePad", hasGamePad);
  v("hasProfile", hasProfile);
  v("hasSoftControls", hasSoftControls);
  v("dpadActionButtonMode", dpadActionButtonMode);
  // Overwritten whenever a timed bypass starts or ends; the counter behind it, softToggleTimed_,
  // is not visited.
  v("weaponButtonsSoftToggle", weaponButtonsSoftToggle);
  v("weaponsCoverOverride", weaponsCoverOverride);
  v("fineAimingFactor", fineAimingFactor);
  v("fineAimingValue", fineAimingValue);
  v("cameraMoveSensitivity", cameraMoveSensitivity);
  v("fineAimingSensitivity", fineAimingSensitivity);
  v("cameraRecenterDoubleTap", cameraRecenterDoubleTap);
  v("fineAimingDoubleTap", fineAimingDoubleTap);

  v("weaponCoverTButton", weaponCoverTButton);
  v("crouchTButton", crouchTButton);
  v("aimTButton", aimTButton);
  v("scopeTButton", scopeTButton);
  v("shootTButton1", shootTButton1);
  v("shootTButton2", shootTButton2);
  v("p1TButton", p1TButton);
  v("p2TButton", p2TButton);
  v("p3TButton", p3TButton);
  v("pauseTButton", pauseTButton);
  v("infoTButton", infoTButton);
  v("objectMarkerLeftTButton", objectMarkerLeftTButton);
  v("objectMarkerRightTButton", objectMarkerRightTButton);
  v("car_exitTButton", car_exitTButton);
  v("car_accelerateTButton", car_accelerateTButton);
  v("car_brakeTButton", car_brakeTButton);
  v("car_handBrakeTButton", car_handBrakeTButton);
  v("car_SteerLeftTButton", car_SteerLeftTButton);
  v("car_SteerRightTButton", car_SteerRightTButton);
  v("car_steeringWheel", car_steeringWheel);
  v("cameraTrackPad", cameraTrackPad);
  v("p1Text", p1Text);
  v("p2Text", p2Text);
  v("p3Text", p3Text);
  // Order matters: the position in this list is the weapon type. Index 2 holds the pistol
  // ammunition text and index 3 the rifle's.
  v("weaponButtons", weaponButtons);

  v("analogStickRegion", analogStickRegion);
  v("digitalStickRegion", digitalStickRegion);
  v("scopePanel", scopePanel);
  v("miniMapPanel", miniMapPanel);
  v("hudPanel", hudPanel);
  v("parentCanvas", parentCanvas);
  v("hideFPSCounter", hideFPSCounter);

  v("mainCrosshair", mainCrosshair);
  v("vehicleHUD", vehicleHUD);
  v("limbInfoButtons", limbInfoButtons);
  v("terePodButtons", terePodButtons);
  v("abilityButtons", abilityButtons);
  v("activeAbilitiesInfoButton", activeAbilitiesInfoButton);
  v("helpTextInfo", helpTextInfo);
  v("objectInfoDisplay", objectInfoDisplay);
  v("objectMiniMarker", objectMiniMarker);
  v("gunInfoDisplay", gunInfoDisplay);
  v("weaponInfoDisplay", weaponInfoDisplay);
  v("statusMessageDisplay", statusMessageDisplay);
  v("statusTextMessageDisplay", statusTextMessageDisplay);
  v("miniTerminalDisplay", miniTerminalDisplay);
  v("mainCamera", mainCamera);
  v("vehicleCamera", vehicleCamera);
  v("cameraCrosshairPoint", cameraCrosshairPoint);

  v("weaponBaseColor", weaponBaseColor);
  v("weaponDisableColor", weaponDisableColor);
}

void OSD_toggleButtons::RuntimeState(FieldVisitor& v) const {
  // These values are worked out on the spot and have no field of their own, so each goes through a
  // local variable to be visited.
  bool mapOn = IsFullMapOn();
  v("isFullMapOn", mapOn);
  bool camHub = static_cast<bool>(_camPPManager);
  v("hasCameraHub", camHub);
}

}  // namespace game
