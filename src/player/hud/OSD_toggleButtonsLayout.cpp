// The show and hide side of the HUD manager: creation and start, the control
// layouts, the touch / gamepad switch, the scope panel and crosshair placement.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "player/hud/ActionButtons.h"
#include "player/hud/GamePadMarkers.h"
#include "player/hud/MainCrosshair.h"
#include "player/PlayerNeighbours.h"
#include "player/hud/OSD_toggleButtons.h"

namespace game {

using platform::GameObject;
using platform::TouchButton;
using platform::Vector2;
using platform::Vector3;

namespace {

// Unset buttons are skipped, which lets the layouts below walk through whole button lists without
// testing each entry.
void Show(const platform::Ref<TouchButton>& b, bool show, bool animate = true) {
  if (!b) return;
  if (show) b->Show(animate);
  else b->Hide(animate);
}
void On(const platform::Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
void HideCross(const platform::Ref<TouchButton>& b) { Show(b, false); }

}  // namespace

void OSD_toggleButtons::Awake() {
  thisObject = &gameObject();
  // Slot 0 is left out here and toggled on below as the starting choice. The loop ends at the
  // first missing slot.
  for (int i = 1; i < kSlots; ++i) {
    WeaponButton* s = slot(i);
    if (!s) break;
    if (s->weaponImage1) s->weaponImage1->setEnabled(false);
    if (s->weaponImage2) s->weaponImage2->setEnabled(false);
    if (s->subCarryImage) s->subCarryImage->setEnabled(false);
    if (s->ammoText) s->ammoText->text = "";
  }
  if (WeaponButton* s0 = slot(0); s0 && s0->button) s0->button->setToggleState(true);
  if (parentCanvas) {
    // The mask stays on through the start of the scene; EnableInputRigDelay switches it off one
    // second after Start.
    if (auto* mask = parentCanvas->GetComponent<platform::Mask>()) mask->setEnabled(true);
    if (platform::Transform* parent = parentCanvas->transform().parent())
      inputRigMain = parent->gameObject().GetComponent<platform::InputRig>();
  }
  On(hudPanel, false);
  if (inputRigMain) inputRigMain->SetSwitchOffWhenInactive(true);
  if (objectInfoDisplay) objActionButtons = objectInfoDisplay->GetComponent<ActionButtons>();
  miniMapManager = neighbour::Find(miniMapPanel.get(), "MiniMapManager");
  gamePadMarkers = GetComponent<GamePadMarkers>();
  // Must be saved before the first gamepad check, because placeScopeUnderAim overwrites the
  // position and ShowSoftControls needs the original to put it back.
  if (scopeTButton) scopeButtonOrigPos = scopeTButton->transform().localPosition();
  neighbour::Call(terePodButtons.get(), "HideButtons");
  neighbour::Call(abilityButtons.get(), "HideButtons");
  neighbour::Call(helpTextInfo.get(), "HideAll", true);
}

void OSD_toggleButtons::Start() {
  if (scopePanel) {
    scopePanelImage = scopePanel->GetComponent<platform::Image>();
    // Taken before the panel is first used, since ShowScopePanel fades the colour and later
    // restores this value.
    if (scopePanelImage) scopeDefaultColor = scopePanelImage->color;
  }
  MainCrosshair* cross = mainCrosshair.get();
  if (cross && cross->scopeExtraCrosshair) cross->scopeExtraCrosshair->gameObject().SetActive(false);
  HideAllInfoDisplay();
  neighbour::Call(miniTerminalDisplay.get(), "HideInfoDisplay");
  if (gamePadMarkers) gamePadMarkers->Hide();
  if (cross) {
    HideCross(cross->crossHairTButton);
    HideCross(cross->crossHairVehicleTButton);
    HideCross(cross->crossHairMeleeTButton);
  }
  Show(scopeTButton, false);
  Show(shootTButton1, false);
  Show(shootTButton2, false);
  Show(weaponCoverTButton, false, false);
  On(digitalStickRegion, false);
  Show(objectMarkerLeftTButton, false);
  Show(objectMarkerRightTButton, false);
  // Comes after the hiding above, because the layout shows some of the same buttons again and sets
  // isInVehicle and hideAllUI for the first frame.
  ShowCharacterControls();
  if (cross && cross->gunCrossHairImage) crossHairDefaultColor = cross->gunCrossHairImage->color;
  // A point set beforehand is kept. Otherwise the first sprite found under the camera marks where
  // RepositionCrosshairs places the crosshairs.
  if (mainCamera && !cameraCrosshairPoint) {
    if (auto* sprite = mainCamera->GetComponentInChildren<platform::SpriteRenderer>())
      cameraCrosshairPoint = &sprite->transform();
  }
  StartRoutine(EnableInputRigDelay(1));
}

platform::Routine OSD_toggleButtons::EnableInputRigDelay(float delay) {
  co_await platform::WaitRealtime(delay);
  if (parentCanvas)
    if (auto* mask = parentCanvas->GetComponent<platform::Mask>()) mask->setEnabled(false);
}

void OSD_toggleButtons::OnDestroy() {
  // The pointer is cleared only if it still names this object, so a manager that has since
  // replaced it in Awake keeps its entry.
  if (thisObject == &gameObject()) thisObject = nullptr;
}

// This changes state as well as visibility: it ends vehicle mode and lifts hideAllUI, so Update
// takes the on-foot path from the next frame.
void OSD_toggleButtons::ShowCharacterControls() {
  isInVehicle = false;
  hideAllUI = false;
  On(analogStickRegion, true);
  On(digitalStickRegion, false);
  showWeaponSlots(true);
  EnableFPSCounter(true);
  Show(weaponCoverTButton, true);
  Show(crouchTButton, true);
  Show(aimTButton, true);
  bool soft = !hasGamePad;
  Show(infoTButton, soft);
  // The shoot buttons belong to aiming, so the layout shows them only when aiming is already on,
  // which matches what Update does each frame.
  Show(shootTButton1, soft && isAiming);
  Show(shootTButton2, soft && isAiming);
  Show(p1TButton, soft);
  Show(p2TButton, soft);
  Show(p3TButton, soft);
  Show(car_exitTButton, false);
  for (const auto* b : carButtons()) Show(*b, false);
  if (car_steeringWheel) car_steeringWheel->Hide();
  On(vehicleHUD, false);
  neighbour::Call(terePodButtons.get(), "ShowButtons", 4);
}

void OSD_toggleButtons::ShowVehicleControls() { showDriving(false); }

void OSD_toggleButtons::ShowWalkerControls() { showDriving(true); }

// The car and the walker: the same layout but for the stick region, P2 and P3,
// and the car's own buttons (which the walker hides only for touch play).
void OSD_toggleButtons::showDriving(bool walker) {
  isInVehicle = true;
  hideAllUI = false;
  On(analogStickRegion, false);
  On(digitalStickRegion, walker);
  showWeaponSlots(false);
  EnableFPSCounter(false);
  for (const auto* b : {&weaponCoverTButton, &crouchTButton, &infoTButton, &shootTButton1, &shootTButton2, &p1TButton})
    Show(*b, false);
  Show(aimTButton, true);
  bool soft = !hasGamePad;
  Show(p2TButton, walker && soft);
  Show(p3TButton, walker && soft);
  Show(car_exitTButton, soft);
  // In a car the buttons are shown for touch and hidden with a gamepad. In a walker they are
  // hidden for touch, and with a gamepad the loop is skipped.
  if (!walker || soft)
    for (const auto* b : carButtons()) Show(*b, !walker && soft);
  On(vehicleHUD, true);
  neighbour::Call(terePodButtons.get(), "HideButtons");
  neighbour::Call(abilityButtons.get(), "HideButtons");
}

// Rebuilds the layout that fits the current state, after the map closes or touch play returns. A
// vehicleType of 29 gives the car layout and 30 the walker one.
void OSD_toggleButtons::ShowCharacterVehiclesControl() {
  if (!isInVehicle) ShowCharacterControls();
  else if (vehicleType >= 30) ShowWalkerControls();
  else ShowVehicleControls();
}

void OSD_toggleButtons::HideAllControls() { hideControls(false); }

void OSD_toggleButtons::HideAllUI() { hideControls(true); }

// Hiding the controls leaves the pause button, the minimap and the help hints;
// hiding the whole interface takes those too but leaves the limb info buttons.
void OSD_toggleButtons::hideControls(bool wholeUI) {
  // Update and EnableCrouchButton read this flag so that they do not bring buttons back. It stays
  // set until one of the character, car or walker layouts is shown.
  hideAllUI = true;
  On(analogStickRegion, false);
  On(digitalStickRegion, false);
  showWeaponSlots(false);
  EnableFPSCounter(false);
  for (const auto* b : {&weaponCoverTButton, &crouchTButton, &aimTButton, &scopeTButton, &infoTButton,
                        &shootTButton1, &shootTButton2, &p1TButton, &p2TButton, &p3TButton, &car_exitTButton})
    Show(*b, false);
  for (const auto* b : carButtons()) Show(*b, false);
  if (wholeUI) Show(pauseTButton, false);
  if (car_steeringWheel) car_steeringWheel->Hide();
  On(vehicleHUD, false);
  neighbour::Call(terePodButtons.get(), "HideButtons");
  neighbour::Call(abilityButtons.get(), "HideButtons");
  // Closing the scope panel switches the minimap panel on, so this has to come before the line
  // further down that hides the minimap for the whole interface.
  ShowScopePanel(false);
  for (platform::GameObject* d : infoDisplays()) neighbour::Call(d, "HideInfoDisplay");
  neighbour::Call(miniTerminalDisplay.get(), "HideInfoDisplay");
  // Update compares this flag with its value of the frame before, so clearing it here also ends a
  // typing pause on the next frame.
  isGameTerminalOn = false;
  if (!wholeUI) {
    neighbour::Call(limbInfoButtons.get(), "HideAllButtons");
    return;
  }
  On(miniMapPanel, false);
  neighbour::SetActive(neighbour::GetObject(miniMapManager.get(), "fullMapPanel"), false);
  neighbour::Call(helpTextInfo.get(), "HideAll", true);
}

// Returns pointers to the button members, so the list copies no references and stays valid only as
// long as this object.
std::array<const platform::Ref<TouchButton>*, 5> OSD_toggleButtons::carButtons() const {
  return {&car_accelerateTButton, &car_brakeTButton, &car_handBrakeTButton, &car_SteerLeftTButton,
          &car_SteerRightTButton};
}

// An entry is null when its display is not set in the scene. The mini terminal is not in the list,
// so Start and hideControls hide it with a call of their own.
std::array<platform::GameObject*, 6> OSD_toggleButtons::infoDisplays() const {
  return {objectInfoDisplay.get(), objectMiniMarker.get(), gunInfoDisplay.get(), statusMessageDisplay.get(),
          statusTextMessageDisplay.get(), weaponInfoDisplay.get()};
}

void OSD_toggleButtons::showWeaponSlots(bool on) {
  // Switches the button objects themselves on or off, with no show or hide animation.
  for (const WeaponButton& s : weaponButtons)
    if (s.button) s.button->gameObject().SetActive(on);
}

void OSD_toggleButtons::HideSoftControls() {
  // The gamepad check calls this every frame, and hasSoftControls lets the work run only on the
  // change from touch to gamepad. Buttons shown later are not hidden again by it.
  if (!hasSoftControls) return;
  if (gamePadMarkers) gamePadMarkers->Show();
  for (const auto* b : {&infoTButton, &shootTButton1, &shootTButton2, &p1TButton, &p2TButton, &p3TButton,
                        &car_exitTButton, &objectMarkerLeftTButton, &objectMarkerRightTButton})
    Show(*b, false);
  for (const auto* b : carButtons()) Show(*b, false);
  if (car_steeringWheel) car_steeringWheel->Hide();
  placeScopeUnderAim();
  hasSoftControls = false;
}

// With a gamepad the scope button sits under the aim button.
void OSD_toggleButtons::placeScopeUnderAim() {
  // Copies the aim button's local position and lowers it by kScopeBelowAim, so x and z stay equal.
  // Both positions are local, so the result lines up only if the two buttons share a parent.
  if (scopeTButton && aimTButton)
    scopeTButton->transform().setLocalPosition(aimTButton->transform().localPosition() -
                                               Vector3{0, 1, 0} * kScopeBelowAim);
}

void OSD_toggleButtons::ShowSoftControls() {
  // The counterpart of HideSoftControls, run once on the return to touch play.
  if (hasSoftControls) return;
  if (gamePadMarkers) gamePadMarkers->Hide();
  // The layout depends on hasGamePad, which the caller has already set to false; with the old
  // value the touch buttons would stay hidden.
  ShowCharacterVehiclesControl();
  if (scopeTButton) scopeTButton->transform().setLocalPosition(scopeButtonOrigPos);
  hasSoftControls = true;
}

void OSD_toggleButtons::EnableFPSCounter(bool enable) {
  if (!hudPanel) return;
  // With hideFPSCounter set, a request to enable is ignored and a panel that is still active is
  // switched off.
  if (!hideFPSCounter) hudPanel->SetActive(enable);
  else if (hudPanel->activeSelf()) hudPanel->SetActive(false);
}

void OSD_toggleButtons::ShowWeaponsCover(bool enable) {
  // Both branches act only on a change, so repeated calls with the same value do nothing.
  if (enable && !weaponsCoverOverride) {
    Show(weaponCoverTButton, true, false);
    // From here Update leaves the cover button alone; without the flag it would hide the button as
    // soon as the player is not shooting.
    weaponsCoverOverride = true;
    HideAimAndCrouchButton(true);
  } else if (!enable && weaponsCoverOverride) {
    Show(weaponCoverTButton, false, false);
    weaponsCoverOverride = false;
    HideAimAndCrouchButton(false);
  }
}

void OSD_toggleButtons::HideAimAndCrouchButton(bool hide) {
  Show(crouchTButton, !hide);
  Show(aimTButton, !hide);
  // The info button is for touch play, so it comes back only when there is no gamepad.
  Show(infoTButton, !hide && !hasGamePad);
}

void OSD_toggleButtons::ShowScopeButton(bool state) { Show(scopeTButton, state); }

void OSD_toggleButtons::ShowScopePanel(bool state) {
  On(scopePanel, state);
  MainCrosshair* cross = mainCrosshair.get();
  if (cross && cross->scopeExtraCrosshair) cross->scopeExtraCrosshair->gameObject().SetActive(state);
  if (scopePanelImage) {
    // A direct colour write cancels a running fade, so "off" wins over a fade
    // started just before it.
    if (state) scopePanelImage->CrossFadeColor(platform::Color{0, 0.6f, 1, 0}, 0.5f, false, true);
    else scopePanelImage->color = scopeDefaultColor;
  }
  // The minimap and the abilities button are the reverse of the scope panel, so turning the panel
  // off shows them even if it was already off.
  On(miniMapPanel, !state);
  On(activeAbilitiesInfoButton, !state);
}

void OSD_toggleButtons::ShowThrowCrossHair(bool show) {
  MainCrosshair* cross = mainCrosshair.get();
  if (show) {
    if (cross) {
      HideCross(cross->crossHairTButton);
      Show(cross->crossHairMeleeTButton, true);
    }
    // While this is set, Update leaves the choice of crosshair alone. Once it is cleared, the next
    // aiming frame picks by weaponType again.
    isThrowing = true;
  } else {
    if (cross) HideCross(cross->crossHairMeleeTButton);
    isThrowing = false;
  }
}

void OSD_toggleButtons::RepositionCrosshairs() {
  MainCrosshair* cross = mainCrosshair.get();
  if (!cross || !cameraCrosshairPoint) return;
  // The gun and melee crosshairs share one point, so switching between them does not move the aim
  // on screen. Update calls this only while aiming on foot.
  Vector3 ui = WorldToUISpace(cameraCrosshairPoint->position());
  if (cross->crossHairTButton) cross->crossHairTButton->transform().setPosition(ui);
  if (cross->crossHairMeleeTButton) cross->crossHairMeleeTButton->transform().setPosition(ui);
}

Vector3 OSD_toggleButtons::WorldToUISpace(Vector3 worldPos) const { return WorldToUISpace(mainCamera.get(), worldPos); }

// The point goes from world to screen, then to a local position in the canvas rectangle, and back
// to world through the canvas transform, which puts it on the canvas plane at local z 0. A missing
// camera, canvas or rectangle, or a failed conversion, gives the zero vector.
Vector3 OSD_toggleButtons::WorldToUISpace(const platform::Camera* cam, Vector3 worldPos) const {
  if (!cam || !parentCanvas) return {};
  auto* rect = parentCanvas->GetComponent<platform::RectTransform>();
  if (!rect) return {};
  Vector2 screen = platform::RectTransformUtility::WorldToScreenPoint(cam, worldPos);
  Vector2 local;
  if (!platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen,
                                                                          parentCanvas->screenCamera(), local))
    return {};
  return parentCanvas->transform().TransformPoint(Vector3{local.x, local.y, 0});
}

// Also hides the limb info buttons but leaves the mini terminal open, so turning aiming off
// through ToggleAiming does not close the terminal.
void OSD_toggleButtons::HideAllInfoDisplay() {
  for (platform::GameObject* d : infoDisplays()) neighbour::Call(d, "HideInfoDisplay");
  neighbour::Call(limbInfoButtons.get(), "HideAllButtons");
}

}  // namespace game
