// The HUD manager's text displays and what other parts of the game forward
// through it: object markers and the action menu, ammunition, weapon and
// status texts, the boost bar, timed messages, the mini terminal, the limb
// info buttons, the ability buttons, the crosshair and the help hints.
#include "body/AbilityButtons.h"
#include "body/ActiveAbilitiesInfoButton.h"
#include "body/LimbInfoActionButtons.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "player/hud/ActionButtons.h"
#include "player/hud/MainCrosshair.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/hud/UIInfoDisplay.h"
#include "player/hud/UIhelpTextInfo.h"
#include "terminal/ConsoleEcho.h"

namespace game {

using platform::Color;
using platform::Vector3;

namespace {
// Routes text, colour and visibility requests from the game to the HUD's display objects, and
// answers questions about what they show. The template below fetches a component from a scene
// object, or null if the reference is empty, and the private getters build on it, so most methods
// look up, test and forward. World positions go through WorldToUISpace first. Some displays yield
// to others: visible limb buttons suppress the object marker and action menu, and the mini
// terminal or full map suppresses the ability buttons. Shared state is small: isBoostMsg marks a
// boost bar on the status display, and textStatusRoutine_ holds the timer of a timed message.
template <class T>
T* on(const platform::Ref<platform::GameObject>& object) {
  return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

// Serves all the text displays, which differ only in the object passed in. The pointer is borrowed
// for the current call and may be null, so callers test it before use.
UIInfoDisplay* OSD_toggleButtons::InfoDisplay(const platform::Ref<platform::GameObject>& display) const {
  return on<UIInfoDisplay>(display);
}
LimbInfoActionButtons* OSD_toggleButtons::LimbButtons() const { return on<LimbInfoActionButtons>(limbInfoButtons); }
AbilityButtons* OSD_toggleButtons::AbilityRow() const { return on<AbilityButtons>(abilityButtons); }
ActiveAbilitiesInfoButton* OSD_toggleButtons::ActiveAbilitiesInfo() const {
  return on<ActiveAbilitiesInfoButton>(activeAbilitiesInfoButton);
}
UIhelpTextInfo* OSD_toggleButtons::HelpHints() const { return on<UIhelpTextInfo>(helpTextInfo); }

// Object markers and the object action menu.

platform::GameObject* OSD_toggleButtons::GetMiniMarker() {
  // The scene object serves as a template and is never shown or changed itself; without one there
  // is no marker.
  if (!objectMiniMarker) return nullptr;
  platform::GameObject* copy = platform::Instantiate(*objectMiniMarker, objectMiniMarker->transform().parent());
  // Activated explicitly, so the template can stay inactive in the scene. No reference to the copy
  // is kept here, so the caller has to hold on to it.
  if (copy) copy->SetActive(true);
  return copy;
}

void OSD_toggleButtons::ShowMarker(const std::string& displayString, Vector3 objPosition, bool toggleMode) {
  LimbInfoActionButtons* limbs = LimbButtons();
  // Limb buttons have priority. Instead of just ignoring the request, everything belonging to the
  // object marker is taken down, so a marker shown before the limb buttons appeared does not
  // linger.
  if (limbs && limbs->isVisible) {
    HideMarker();
    HideMarkerSelectionButtons();
    HideActionButtons();
    return;
  }
  if (UIInfoDisplay* d = InfoDisplay(objectInfoDisplay)) {
    d->ShowInfoDisplay(displayString, WorldToUISpace(objPosition));
    d->ToggleMode(toggleMode);
  }
}

// Also hides the action menu, since its entries belong to the marked object. The button names
// survive here; HideActionButtons is the one that clears them.
void OSD_toggleButtons::HideMarker() {
  if (UIInfoDisplay* d = InfoDisplay(objectInfoDisplay)) d->HideInfoDisplay();
  if (objActionButtons) objActionButtons->HideButtons();
}

void OSD_toggleButtons::HideActionButtons() {
  if (!objActionButtons) return;
  objActionButtons->HideButtons();
  objActionButtons->ClearButtonNames();
}

void OSD_toggleButtons::SetMarkerColor(Color color, bool textOnly) {
  if (UIInfoDisplay* d = InfoDisplay(objectInfoDisplay)) d->SetColor(color, textOnly);
}

void OSD_toggleButtons::ShowMarkerSelectionButtons() {
  // Iterates over the addresses of the two members, so the references are not copied and each
  // button may be missing independently.
  for (auto* b : {&objectMarkerLeftTButton, &objectMarkerRightTButton})
    if (*b) (*b)->Show();
}

void OSD_toggleButtons::HideMarkerSelectionButtons() {
  for (auto* b : {&objectMarkerLeftTButton, &objectMarkerRightTButton})
    if (*b) (*b)->Hide();
}

void OSD_toggleButtons::ShowActionButtons(const std::vector<std::string>& buttonNames) {
  LimbInfoActionButtons* limbs = LimbButtons();
  // Same priority as in ShowMarker, but a menu that is already open is left as it is; ShowMarker
  // does the closing.
  if (limbs && limbs->isVisible) return;
  if (objActionButtons) objActionButtons->ShowButtons(buttonNames);
}

bool OSD_toggleButtons::ActionButtonsVisible() const { return objActionButtons && objActionButtons->IsVisible(); }

void OSD_toggleButtons::UpdateActionButtonNames(const std::vector<std::string>& buttonNames) {
  if (objActionButtons) objActionButtons->UpdateButtonNames(buttonNames);
}

// Gives 0 when there is no menu, so the index alone does not prove a choice.
// GetSelectedButtonRelease is false in that case and tells the two apart.
int OSD_toggleButtons::GetSelectedActionIndex() const {
  return objActionButtons ? objActionButtons->GetSelectedButton() : 0;
}

std::string OSD_toggleButtons::GetSelectedActionName() const {
  return objActionButtons ? objActionButtons->GetSelectedButtonName() : std::string();
}

bool OSD_toggleButtons::GetSelectedButtonRelease() const {
  return objActionButtons && objActionButtons->GetSelectedButtonRelease();
}

// Ammunition, weapon and status texts.

void OSD_toggleButtons::ShowAmmoStatusText(const std::string& displayString, Vector3 objPosition) {
  if (UIInfoDisplay* d = InfoDisplay(gunInfoDisplay)) d->ShowInfoDisplay(displayString, WorldToUISpace(objPosition));
}

void OSD_toggleButtons::ShowAmmoStatusText(const std::string& displayString, platform::Vector2 screenPosition) {
  // This overload is given a screen position and skips the world conversion: (320, 200) reaches
  // the display as (320, 200, 0).
  if (UIInfoDisplay* d = InfoDisplay(gunInfoDisplay))
    d->ShowInfoDisplay(displayString, Vector3{screenPosition.x, screenPosition.y, 0});
}

void OSD_toggleButtons::HideAmmoStatusText() {
  if (UIInfoDisplay* d = InfoDisplay(gunInfoDisplay)) d->HideInfoDisplay();
}

void OSD_toggleButtons::SetAmmoStatusColor(Color color, bool textOnly) {
  if (UIInfoDisplay* d = InfoDisplay(gunInfoDisplay)) d->SetColor(color, textOnly);
}

void OSD_toggleButtons::ShowWeaponStatusText(const std::string& displayString, Vector3 objPosition) {
  if (UIInfoDisplay* d = InfoDisplay(weaponInfoDisplay)) d->ShowInfoDisplay(displayString, WorldToUISpace(objPosition));
}

void OSD_toggleButtons::HideWeaponStatusText() {
  if (UIInfoDisplay* d = InfoDisplay(weaponInfoDisplay)) d->HideInfoDisplay();
}

void OSD_toggleButtons::SetWeaponStatusColor(Color color, bool textOnly) {
  if (UIInfoDisplay* d = InfoDisplay(weaponInfoDisplay)) d->SetColor(color, textOnly);
}

bool OSD_toggleButtons::IsWeaponStatusActive() const {
  UIInfoDisplay* d = InfoDisplay(weaponInfoDisplay);
  return d && d->IsActiveAndVisible();
}

void OSD_toggleButtons::ShowStatusInfo(const std::string& statusText, Color color, Vector3 postition) {
  if (UIInfoDisplay* d = InfoDisplay(statusMessageDisplay)) {
    d->ShowInfoDisplay(statusText, WorldToUISpace(postition));
    // Colours only the text, whereas SetStatusInfoDefaultColor passes false for the same argument.
    d->SetColor(color, true);
  }
}

void OSD_toggleButtons::SetStatusInfoColor(Color color, bool textOnly) {
  if (UIInfoDisplay* d = InfoDisplay(statusMessageDisplay)) d->SetColor(color, textOnly);
}

void OSD_toggleButtons::SetStatusInfoDefaultColor() {
  // The default colour comes from the display itself, so each display can have its own.
  if (UIInfoDisplay* d = InfoDisplay(statusMessageDisplay)) d->SetColor(d->defaultColor, false);
}

// Despite the name, this hides the general status display that ShowStatusInfo and
// ShowBoostStatusInfo write to. The buttons on the limbs are hidden by HideLimbStatusText and
// HideAllLimbStatusText.
void OSD_toggleButtons::HideLimbStatusInfo() {
  if (UIInfoDisplay* d = InfoDisplay(statusMessageDisplay)) d->HideInfoDisplay();
}

bool OSD_toggleButtons::IsStatusMsgInfoActive() const {
  UIInfoDisplay* d = InfoDisplay(statusMessageDisplay);
  return d && d->IsActiveAndVisible();
}

// Draws the filled part as | and the remainder as -, so 3 of 5 gives [|||--] and -2 of 5 gives
// [-----].
std::string OSD_toggleButtons::BoostBar(int barNum, int maxNum) {
  // A negative count draws no bars rather than a string of negative length.
  int bars = std::max(barNum, 0);
  // Clamped as well, because a negative length converted to size_t would become huge. A count
  // above the maximum is not cut: 7 of 5 draws seven bars and no dashes.
  int rest = std::max(maxNum - bars, 0);
  return "[" + std::string(static_cast<size_t>(bars), '|') + std::string(static_cast<size_t>(rest), '-') + "]";
}

void OSD_toggleButtons::ShowBoostStatusInfo(int barNum, int maxNum) {
  // Records that the status display now carries a boost bar, which HideBoostInfo checks before it
  // hides anything.
  isBoostMsg = true;
  if (UIInfoDisplay* d = InfoDisplay(statusMessageDisplay)) d->ShowInfoDisplay(BoostBar(barNum, maxNum));
}

void OSD_toggleButtons::HideBoostInfo() {
  // The boost bar shares its display with other status messages. Without this test, a routine call
  // with no boost bar up would hide someone else's message.
  if (!isBoostMsg) return;
  if (UIInfoDisplay* d = InfoDisplay(statusMessageDisplay)) d->HideInfoDisplay();
  isBoostMsg = false;
}

void OSD_toggleButtons::ShowTextStatusInfo(const std::string& msgStr) {
  if (UIInfoDisplay* d = InfoDisplay(statusTextMessageDisplay)) d->ShowInfoDisplay(msgStr);
}

void OSD_toggleButtons::ShowTextStatusInfo(const std::string& msgStr, float duration) {
  // Stops the previous timer, or it would hide the new text too early. With a 3 s message at 0 and
  // another at 2, the second would vanish at 3 instead of 5.
  if (textStatusRoutine_.id) StopRoutine(textStatusRoutine_);
  ShowTextStatusInfo(msgStr);
  textStatusRoutine_ = StartRoutine(ShowTextStatusInfoRoutine(duration));
}

platform::Routine OSD_toggleButtons::ShowTextStatusInfoRoutine(float duration) {
  co_await platform::WaitRealtime(duration);
  // The handle is reset before the routine ends, so the next timed message does not try to stop a
  // timer that has already run out.
  textStatusRoutine_ = {};
  HideTextStatusInfo();
}

void OSD_toggleButtons::SetTextStatusInfoColor(Color color, bool textOnly) {
  if (UIInfoDisplay* d = InfoDisplay(statusTextMessageDisplay)) d->SetColor(color, textOnly);
}

void OSD_toggleButtons::SetTextStatusInfoDefaultColor() {
  if (UIInfoDisplay* d = InfoDisplay(statusTextMessageDisplay)) d->SetColor(d->defaultColor, false);
}

void OSD_toggleButtons::HideTextStatusInfo() {
  if (UIInfoDisplay* d = InfoDisplay(statusTextMessageDisplay)) d->HideInfoDisplay();
}

// The mini terminal.

void OSD_toggleButtons::ShowMiniTerminalDisplay(const std::string& displayString, bool showCursur) {
  // The ability buttons give way to the terminal. ShowAbilityButtons makes the same check from its
  // side, so they stay away while the terminal is on.
  HideAbilityButtons();
  if (UIInfoDisplay* d = MiniTerminal()) d->ShowTextOnly(displayString, showCursur);
}

void OSD_toggleButtons::AppendMiniTerminalDisplay(const std::string& displayString, bool preventOverflow) {
  UIInfoDisplay* d = MiniTerminal();
  // Text is appended only to a visible terminal; when it is hidden the text is dropped, not
  // queued, and not logged either.
  if (!d || !d->IsActiveAndVisible()) return;
  d->AppendTextOnly(displayString, preventOverflow);
  // The log shows messages, not each typed character.
  if (displayString.find('\n') != std::string::npos) ConsoleEcho::Write("mini", displayString);
}

// Works on a hidden terminal too, unlike the append and backspace methods.
void OSD_toggleButtons::SetMiniTerminalText(const std::string& text) {
  if (UIInfoDisplay* d = MiniTerminal()) d->SetText(text);
}

// Returns the text even while the terminal is hidden. GetTextMiniTerminalDisplay gives an empty
// string in that case, so the two are not interchangeable.
std::string OSD_toggleButtons::GetMiniTerminalText() const {
  UIInfoDisplay* d = MiniTerminal();
  return d ? d->GetText() : std::string();
}

void OSD_toggleButtons::BackspaceMiniTerminalDisplay() {
  UIInfoDisplay* d = MiniTerminal();
  if (d && d->IsActiveAndVisible()) d->BackspaceText();
}

std::string OSD_toggleButtons::GetTextMiniTerminalDisplay() const {
  UIInfoDisplay* d = MiniTerminal();
  return d && d->IsActiveAndVisible() ? d->GetText() : std::string();
}

bool OSD_toggleButtons::IsMiniTerminalOn() const {
  UIInfoDisplay* d = MiniTerminal();
  return d && d->IsActiveAndVisible();
}

void OSD_toggleButtons::HideMiniTerminalDisplay() {
  if (UIInfoDisplay* d = MiniTerminal()) d->HideInfoDisplay();
}

// The limb info buttons.

void OSD_toggleButtons::ShowLimbStatusText(int limbIndex, const std::string& typeStr, const std::string& abilityStr,
                                           Vector3 objPosition) {
  LimbInfoActionButtons* limbs = LimbButtons();
  if (!limbs) return;
  ActiveAbilitiesInfoButton* info = ActiveAbilitiesInfo();
  // While the sub action of the active abilities button is enabled, all limb buttons are hidden,
  // not just the one asked for, and the new text is discarded.
  if (info && info->IsSubActionEnabled()) {
    limbs->HideAllButtons();
    return;
  }
  limbs->ShowLimbStatusButton(limbIndex, typeStr, abilityStr, WorldToUISpace(objPosition));
}

void OSD_toggleButtons::ShowLimbRestoreLifeText(int limbIndex, const std::string& displayString, Vector3 objPosition,
                                                bool isDriving) {
  // The view differs while driving, so the point must be projected with the vehicle camera then
  // and with the main camera otherwise.
  if (LimbInfoActionButtons* limbs = LimbButtons())
    limbs->ShowLimbLifeRestoreText(limbIndex, displayString,
                                   WorldToUISpace(isDriving ? vehicleCamera.get() : mainCamera.get(), objPosition));
}

// Moves a button without changing its text. The camera choice must match ShowLimbRestoreLifeText,
// or the button would jump between two projections.
void OSD_toggleButtons::UpdateLimbStatusTextPosition(int limbIndex, Vector3 objPosition, bool isDriving) {
  if (LimbInfoActionButtons* limbs = LimbButtons())
    limbs->UpdatePosition(limbIndex, WorldToUISpace(isDriving ? vehicleCamera.get() : mainCamera.get(), objPosition));
}

void OSD_toggleButtons::LimbStatusInfoAlignment(int limbIndex, Vector3 refPosition) {
  if (LimbInfoActionButtons* limbs = LimbButtons()) limbs->AlignUiText(limbIndex, WorldToUISpace(refPosition));
}

void OSD_toggleButtons::SetLimbAbilityDetails(int limbIndex, const std::string& infoDetails) {
  if (LimbInfoActionButtons* limbs = LimbButtons()) limbs->SetAbilityDetails(limbIndex, infoDetails);
}

void OSD_toggleButtons::SetLimbStatusColor(int limbIndex, Color color, bool textOnly) {
  if (LimbInfoActionButtons* limbs = LimbButtons()) limbs->SetStatusColor(limbIndex, color, textOnly);
}

void OSD_toggleButtons::HideLimbStatusText(int limbIndex) {
  if (LimbInfoActionButtons* limbs = LimbButtons()) limbs->HideButton(limbIndex);
}

void OSD_toggleButtons::HideAllLimbStatusText() {
  if (LimbInfoActionButtons* limbs = LimbButtons()) limbs->HideAllButtons();
}

bool OSD_toggleButtons::IsLimbDetachButton(int limbIndex) {
  LimbInfoActionButtons* limbs = LimbButtons();
  return limbs && limbs->ButtonDetachLimb(limbIndex);
}

bool OSD_toggleButtons::GetLimbInfoButtonRelease(int limbIndex) {
  LimbInfoActionButtons* limbs = LimbButtons();
  return limbs && limbs->GetButtonRelease(limbIndex);
}

// The ability buttons.

void OSD_toggleButtons::ShowAbilityButtons(const std::string& abilityNames, const std::string& shortDescription) {
  AbilityButtons* row = AbilityRow();
  if (!row) return;
  // An open terminal or map not only refuses the request but hides a row that is already up, so a
  // caller that repeats this call also clears the row.
  if (IsMiniTerminalOn() || IsFullMapOn()) {
    row->HideButtons();
    return;
  }
  row->ShowButtons(abilityNames, shortDescription);
}

void OSD_toggleButtons::HideAbilityButtons() {
  if (AbilityButtons* row = AbilityRow()) row->HideButtons();
}

void OSD_toggleButtons::UntoggleAbilityButtons() {
  if (AbilityButtons* row = AbilityRow()) row->UntoggleButtons();
}

void OSD_toggleButtons::UntoggleAbilityButton(const std::string& buttonName) {
  if (AbilityButtons* row = AbilityRow()) row->UntoggleButton(buttonName);
}

bool OSD_toggleButtons::IsAbilityButtonToggled(const std::string& buttonName) {
  AbilityButtons* row = AbilityRow();
  return row && row->IsButtonToggled(buttonName);
}

// Looks the button up by position instead of name; both overloads answer false when there is no
// row.
bool OSD_toggleButtons::IsAbilityButtonToggled(int buttonIndex) {
  AbilityButtons* row = AbilityRow();
  return row && row->IsButtonToggled(buttonIndex);
}

void OSD_toggleButtons::SetAbilityButtonTimers(int buttonIndex, float duration, float coolDownTime) {
  if (AbilityButtons* row = AbilityRow()) row->SetButtonTimers(buttonIndex, duration, coolDownTime);
}

void OSD_toggleButtons::ShowAbilityDescription(int buttonIndex, const std::string& shortDescription) {
  if (AbilityButtons* row = AbilityRow()) row->ShowButtonDescription(buttonIndex, shortDescription);
}

void OSD_toggleButtons::ShowActiveAbilitiesText(bool fullNames, bool setTimeout) {
  if (ActiveAbilitiesInfoButton* info = ActiveAbilitiesInfo()) info->ShowNames(fullNames, setTimeout);
}

void OSD_toggleButtons::SetActiveAbilitiesNames(const std::string& shortNames, const std::string& fullNames) {
  if (ActiveAbilitiesInfoButton* info = ActiveAbilitiesInfo()) info->SetAbilityNames(shortNames, fullNames);
}

void OSD_toggleButtons::SetActiveAbilitiesDetails(const std::string& detailsInfo) {
  if (ActiveAbilitiesInfoButton* info = ActiveAbilitiesInfo()) info->SetAbilityDetails(detailsInfo);
}

// The crosshair.

bool OSD_toggleButtons::IsCrosshairactivated() const { return mainCrosshair && mainCrosshair->IsCrosshairactivated(); }

void OSD_toggleButtons::SetCrosshairColor(Color color) {
  if (mainCrosshair) mainCrosshair->SetCrosshairColor(color);
}

// The camera is the caller's choice, because the same world point lands elsewhere on screen under
// another camera.
void OSD_toggleButtons::SetCrosshairPosition(const platform::Camera* cam, Vector3 worldPos) {
  if (mainCrosshair) mainCrosshair->SetCrosshairPosition(WorldToUISpace(cam, worldPos));
}

// The parameter hides the member cameraCrosshairPoint, so the point used here is the caller's and
// not the scene field.
void OSD_toggleButtons::UpdateVehicleCrosshair(const platform::Camera* cam, Vector3 cameraCrosshairPoint) {
  if (mainCrosshair) mainCrosshair->SetVehicleCrosshairPosition(WorldToUISpace(cam, cameraCrosshairPoint));
}

void OSD_toggleButtons::CrossHairShootAnimation(float scaleValue) {
  if (mainCrosshair) mainCrosshair->CrossHairShootAnimation(scaleValue);
}

void OSD_toggleButtons::CrossHairShootAnimationReset() {
  if (mainCrosshair) mainCrosshair->CrossHairShootAnimationReset();
}

void OSD_toggleButtons::SetTargetInfoText(const std::string& targetInfo) {
  if (mainCrosshair) mainCrosshair->SetInfoText(targetInfo);
}

void OSD_toggleButtons::ShowCrosshairHasTarget(bool hasTarget) {
  // Target changes are ignored while isShooting is set, so the crosshair keeps its last target
  // state until shooting ends and the next call arrives.
  if (mainCrosshair && !isShooting) mainCrosshair->ShowCrosshairHasTarget(hasTarget);
}

// The help hints.

void OSD_toggleButtons::ShowHelpTextWeaponsHoldDrop() {
  // Like the other hints below, this does nothing when the HUD has no help text component, so game
  // code can request hints unconditionally.
  if (UIhelpTextInfo* h = HelpHints()) h->ShowWeaponDropInfoHelp();
}
void OSD_toggleButtons::ShowHelpAimingToggle() {
  if (UIhelpTextInfo* h = HelpHints()) h->ShowAimToggleInfoHelp();
}
void OSD_toggleButtons::ShowHelpAimingThrow() {
  if (UIhelpTextInfo* h = HelpHints()) h->ShowAimThrowInfoHelp();
}
void OSD_toggleButtons::ShowHelpInfoButton() {
  if (UIhelpTextInfo* h = HelpHints()) h->ShowInfoButtonHelp();
}
void OSD_toggleButtons::ShowHelpTextTerePod() {
  if (UIhelpTextInfo* h = HelpHints()) h->ShowTerePodInfoHelp();
}

}  // namespace game
