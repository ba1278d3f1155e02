// The one on-screen control and HUD manager of the game scene, on the root of
// the HUD. Every input the player gives passes through it: it reads the input
// names once per frame into the published flags the player controller, weapon
// handling and the vehicles read, switches the control layouts, and keeps the
// four weapon slots, the scope panel and the crosshairs.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputRig.h"
#include "platform/input/TouchButtonColors.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "player/hud/DoubleTapChecker.h"

namespace game {

// This header uses these types only through pointers and references, so their names are enough
// here. Code that calls into one has to include that widget's own header.
class AbilityButtons;
class ActionButtons;
class ActiveAbilitiesInfoButton;
class GamePadMarkers;
class LimbInfoActionButtons;
class MainCrosshair;
class TerePodActionButtons;
class UIInfoDisplay;
class UIhelpTextInfo;

// Other components reach the HUD through the static thisObject, as HardControls::Find does, and
// get null while it is unset. That lookup also expects HardControls on the same object. The state
// is public, and some of it is written from outside: HardControls sets isGameTerminalOn itself.
class OSD_toggleButtons : public platform::Component {
  HC_COMPONENT(OSD_toggleButtons, platform::Component)
 public:
  // One weapon slot, indexed by weapon kind (0 unarmed, 1 blade, 2 pistol,
  // 3 rifle or heavy gun). It has a weapon while its icon or heavy icon is on.
  struct WeaponButton {
    platform::Ref<platform::TouchButton> button;
    platform::Ref<platform::Image> weaponImage1;
    platform::Ref<platform::Image> weaponImage2;   // slot 3's heavy-gun icon
    platform::Ref<platform::Image> subCarryImage;  // carry or swap sub-icon
    platform::Ref<platform::Text> ammoText;
    platform::Ref<platform::TouchButtonColors> spriteAnimator;
    // Each slot starts with this same name, as a default can't depend on the index. Slots that
    // need different names must have them set one by one.
    std::string buttonName = "Weapon1";
    void Fields(platform::FieldVisitor& v);
    // The answer comes from the icons, so switching an icon on or off also changes whether the
    // slot counts as filled.
    bool HasWeapon() const;
  };
  // weaponButtons is a vector filled from outside this constant, so its length isn't bound to 4 by
  // the type. Check an index against the real size before using it.
  static constexpr int kSlots = 4;
  static constexpr const char* kProfileName = "STANDARD PAD";
  static constexpr float kScopeBelowAim = 50;

  // The HUD manager's own object; owns the double-tap timers.
  static inline platform::Ref<platform::GameObject> thisObject;

  // Input names (scene may override).
  std::string aim_Button = "Aim", scope_Button = "Scope", crouch_Button = "Crouch", info_Button = "Info";
  std::string fullMap_Button = "MiniMap";
  std::string p1_Button = "P1", p2_Button = "P2", p3_Button = "P3", shootButton = "Attack1";
  std::string h_Axis = "Horizontal", v_Axis = "Vertical", cameraH_Axis = "Mouse X", cameraV_Axis = "Mouse Y";
  std::string cameraMoveButton = "CameraReset";
  std::string gp_shoulderL = "Selection_L", gp_shoulderR = "Selection_R", fineAim_Button = "FineAim";
  std::string dpad_Up = "Dpad_Up", dpad_Down = "Dpad_Down", dpad_Left = "Dpad_Left", dpad_Right = "Dpad_Right";
  std::string k_Lshift = "K_Lshift", k_space = "K_spacebar";

  // Published flags and state.
  bool isAiming = false;
  bool isScope = false;
  bool isCrouching = false;
  bool isShooting = false;
  bool isSprinting = false;
  bool P1_Pressed = false, P2_Pressed = false, P3_Pressed = false;
  bool isInfoButton = false;
  bool isInVehicle = false;
  bool isVehicleAiming = false;
  bool vehicleHasWeapon = false;
  int vehicleType = 0;
  bool isCarryObject = false;
  // Uses the same numbers as the slots, because ReToggleCurrentWeaponButtons passes it on as the
  // slot type: 2 means the pistol slot.
  int weaponType = 0;
  int scopeType = 0;
  bool isThrowing = false;
  bool hideAllUI = false;
  // Decides whether HardControls reads typing keys at all, and whether F12 opens or closes. It has
  // to change together with the terminal display and the typing pause, or keys would go to a
  // hidden terminal or to the game as well.
  bool isGameTerminalOn = false;
  // Input paused while any cause holds: the full map (until 0.7 s after it
  // closes), mini-terminal typing, or a timed pause. Read it; set it through
  // EnableKeyboardTypingAndPauseUserInput / PauseInputSec.
  bool pauseUserInput = false;
  // Separate from pauseUserInput, with a counter of its own in pauseMovementTimed_.
  bool pauseMovement = false;
  bool hasGamePad = false;
  bool hasProfile = false;
  bool hasSoftControls = true;
  bool dpadActionButtonMode = false;
  bool weaponButtonsSoftToggle = false;
  bool weaponsCoverOverride = false;
  float fineAimingFactor = 1;
  float fineAimingValue = 0.1f;
  float cameraMoveSensitivity = 1;
  float fineAimingSensitivity = 1;
  DoubleTapChecker cameraRecenterDoubleTap, fineAimingDoubleTap;
  // Held as a plain Component, so the hub's type isn't needed here. It is null until
  // SetCameraPPManager is called, so test it before use.
  platform::Ref<platform::Component> _camPPManager;  // the camera hub, once its camera starts

  // Touch controls.
  platform::Ref<platform::TouchButton> weaponCoverTButton, crouchTButton, aimTButton, scopeTButton;
  platform::Ref<platform::TouchButton> shootTButton1, shootTButton2, p1TButton, p2TButton, p3TButton;
  platform::Ref<platform::TouchButton> pauseTButton, infoTButton, objectMarkerLeftTButton, objectMarkerRightTButton;
  platform::Ref<platform::TouchButton> car_exitTButton, car_accelerateTButton, car_brakeTButton;
  platform::Ref<platform::TouchButton> car_handBrakeTButton, car_SteerLeftTButton, car_SteerRightTButton;
  platform::Ref<platform::TouchSteeringWheel> car_steeringWheel;
  platform::Ref<platform::TouchPad> cameraTrackPad;
  // The P buttons' labels.
  platform::Ref<platform::Text> p1Text, p2Text, p3Text;
  // Indexed by weapon kind, so the order of the entries matters: moving one gives its widgets to
  // another weapon.
  std::vector<WeaponButton> weaponButtons;

  // Regions and panels.
  platform::Ref<platform::GameObject> analogStickRegion, digitalStickRegion;
  platform::Ref<platform::GameObject> scopePanel, miniMapPanel, hudPanel;
  platform::Ref<platform::Canvas> parentCanvas;
  bool hideFPSCounter = false;

  // Widgets of this HUD and neighbours reached through scene objects.
  platform::Ref<MainCrosshair> mainCrosshair;
  // These are held as plain objects, and the scene may lack some of them. The accessors further
  // down turn them into the actual widgets and can return null.
  platform::Ref<platform::GameObject> vehicleHUD, limbInfoButtons, terePodButtons, abilityButtons;
  platform::Ref<platform::GameObject> activeAbilitiesInfoButton, helpTextInfo;
  platform::Ref<platform::GameObject> objectInfoDisplay, objectMiniMarker, gunInfoDisplay, weaponInfoDisplay;
  platform::Ref<platform::GameObject> statusMessageDisplay, statusTextMessageDisplay, miniTerminalDisplay;

  // Set by the camera hub when it is created.
  platform::Ref<platform::Camera> mainCamera, vehicleCamera;

  // Colours.
  platform::Color weaponBaseColor{1, 1, 1, 0.5f};
  platform::Color weaponDisableColor{1, 0, 0, 0.8f};
  platform::Color crossHairDefaultColor{1, 1, 1, 1};
  platform::Color scopeDefaultColor{1, 1, 1, 1};
  // Kind 3 covers both the rifle and the heavy gun, so the number in weaponType can't tell the two
  // apart.
  bool isHeavyWeaponType = false;
  bool crouchToggle = false;

  // Lifecycle.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The names listed here can be read from outside by text, as hudlink::ReadBool does. Renaming
  // one makes such readers fall back to their default without an error.
  void Fields(platform::FieldVisitor& v) override;
  // hudlink::ReadBool turns to these values only when Fields doesn't list the name, so a name used
  // in both is answered from Fields.
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<OSD_toggleButtons>& t);

  // Queries.
  platform::Vector2 GetCharacterMovement();
  platform::Vector2 GetCameraMovement();
  bool GetAimingPress() const;
  bool GetAimingToggle() const;
  bool GetAimingRelease() const;
  // The type in this and the next three queries is the weapon kind, 0 to 3, not a position on
  // screen.
  bool GetWeaponButtonClick(int type) const;
  bool GetWeaponUntoggled(int type) const;
  bool GetWeaponButtonPress(int type) const;
  bool GetWeaponButtonReleased(int type) const;
  bool GetP1ButtonPressed() const;
  bool GetP1ButtonRelease() const;
  bool GetP1ButtonPressForMarkers() const;
  bool GetHiddenConsolePress() const;
  bool HasGamePad() const { return hasGamePad; }
  // Tells that input is paused but not why, as all causes share one flag. Ending one cause doesn't
  // mean this turns false.
  bool IsInputPaused() const { return pauseUserInput; }
  // Typing is only one of the pause causes. With a timed pause still running, passing false ends
  // the typing part and input stays paused until the timer is done. HardControls passes true on
  // opening the terminal, and false on closing it and at its start.
  void EnableKeyboardTypingAndPauseUserInput(bool enable);
  // The time is in seconds. Calls may overlap, as running pauses are counted and not kept as a
  // single flag.
  void PauseInputSec(float time);
  void PauseMovementSec(float time);
  // The value is stored as given, without limits, so zero or a negative number has to be ruled out
  // by the caller.
  void SetCameraSensitivity(float s) { cameraMoveSensitivity = s; }
  float GetCameraSensitivity() const { return cameraMoveSensitivity; }
  void SetFineAimSensitivity(float s) { fineAimingSensitivity = s; }
  float GetFineAimSensitivity() const { return fineAimingSensitivity; }
  // Passing null clears the link.
  void SetCameraPPManager(platform::Component* hub) { _camPPManager = hub; }
  // Records the number and nothing else; the control layout is switched by the separate Show
  // methods.
  void SetVehicleType(int type) { vehicleType = type; }
  // Only the number is stored. The isScope flag and the scope panel don't change with it.
  void SetScopeType(int type) { scopeType = type; }
  void CancelRecenterCamera();
  void ToggleAiming(bool toggle);
  void ToggleScope(bool toggle);
  void ToggleCrouching(bool toggle);
  void ToggleCrouchingDelay(bool toggle, float delay);
  void EnableCrouchButton(bool show);
  // Whether the full map is up (the map's own flag; without a map component,
  // the HUD's record of having opened it).
  bool IsFullMapOn() const;

  // Layouts and panels.
  void ShowCharacterControls();
  void ShowVehicleControls();
  void ShowWalkerControls();
  void ShowCharacterVehiclesControl();
  void HideAllControls();
  void HideAllUI();
  void HideSoftControls();
  void ShowSoftControls();
  void EnableFPSCounter(bool enable);
  void ShowWeaponsPanel();
  void HideWeaponsPanel();
  void ShowWeaponsCover(bool enable);
  void HideAimAndCrouchButton(bool hide);
  void ShowScopeButton(bool state);
  void ShowScopePanel(bool state);
  void ShowThrowCrossHair(bool show);
  void RepositionCrosshairs();
  platform::Vector3 WorldToUISpace(platform::Vector3 worldPos) const;
  // The HUD knows two cameras, mainCamera and vehicleCamera, and one world point lands on
  // different screen spots in each. This overload lets the caller name the camera that is in use.
  platform::Vector3 WorldToUISpace(const platform::Camera* cam, platform::Vector3 worldPos) const;
  void HideAllInfoDisplay();

  // Weapon slots.
  void ToggleWeaponButtons(int type, bool isHeavy);
  void ReToggleCurrentWeaponButtons() { ToggleWeaponButtons(weaponType, false); }
  void ResetWeaponButton(int type);
  void ReToggleWeaponButton(int type, bool isHeavy);
  void ReToggleWeaponButtonDelay(int type);
  void ToggleWeaponButtonsDelay(int type, bool isHeavyWeapon);
  // The duration is in seconds. Overlapping calls are tracked by softToggleTimed_, so a short one
  // need not end a longer one.
  void BypassSoftToggleWeapon(float duration);
  // The heavy flag matters for slot 3, which has a second icon. As HasWeapon looks at the icons,
  // showing one also marks the slot as filled.
  void ShowWeaponImage(int type, bool isHeavy);
  // Taking the icon away is also what makes the slot count as empty.
  void RemoveWeaponImage(int type);
  void RemoveWeaponImageDelay(int type);
  void SetWeaponBaseColor(int type, platform::Color color);
  void ShowWeaponCarrySwapImage(int type);
  void SetPistolTotAmmoText(const std::string& text);
  void SetRifleTotAmmoText(const std::string& text);
  bool IsPistolTotAmmoTextEmpty() const;
  bool IsRifleTotAmmoTextEmpty() const;

  // Text displays, markers and what other parts of the game forward to the
  // HUD's widgets (OSD_toggleButtonsTexts.cpp). Widgets the scene lacks are
  // skipped: a query answers false or empty.
  bool isBoostMsg = false;
  platform::GameObject* GetMiniMarker();
  void ShowMarker(const std::string& displayString, platform::Vector3 objPosition, bool toggleMode);
  void HideMarker();
  void HideActionButtons();
  void SetMarkerColor(platform::Color color, bool textOnly);
  void ShowMarkerSelectionButtons();
  void HideMarkerSelectionButtons();
  void ShowActionButtons(const std::vector<std::string>& buttonNames);
  bool ActionButtonsVisible() const;
  void UpdateActionButtonNames(const std::vector<std::string>& buttonNames);
  int GetSelectedActionIndex() const;
  std::string GetSelectedActionName() const;
  bool GetSelectedButtonRelease() const;

  void ShowAmmoStatusText(const std::string& displayString, platform::Vector3 objPosition);
  // The vector type picks the overload: a Vector3 is an object's position, a Vector2 is already a
  // place on the screen.
  void ShowAmmoStatusText(const std::string& displayString, platform::Vector2 screenPosition);
  void HideAmmoStatusText();
  void SetAmmoStatusColor(platform::Color color, bool textOnly);
  void ShowWeaponStatusText(const std::string& displayString, platform::Vector3 objPosition);
  void HideWeaponStatusText();
  void SetWeaponStatusColor(platform::Color color, bool textOnly);
  bool IsWeaponStatusActive() const;
  void ShowStatusInfo(const std::string& statusText, platform::Color color, platform::Vector3 postition);
  void SetStatusInfoColor(platform::Color color, bool textOnly);
  void SetStatusInfoDefaultColor();
  void HideLimbStatusInfo();
  bool IsStatusMsgInfoActive() const;
  void ShowBoostStatusInfo(int barNum, int maxNum);
  void HideBoostInfo();
  void ShowTextStatusInfo(const std::string& msgStr);
  // The timed form runs as a routine whose handle is kept in textStatusRoutine_; the form without
  // a duration has no end time.
  void ShowTextStatusInfo(const std::string& msgStr, float duration);
  void SetTextStatusInfoColor(platform::Color color, bool textOnly);
  void SetTextStatusInfoDefaultColor();
  void HideTextStatusInfo();
  // "[", one "|" per bar, one "-" per bar left to the maximum, "]".
  static std::string BoostBar(int barNum, int maxNum);

  // HardControls opens with a heading line and a ">>> " prompt. The prompt has to be part of the
  // text, because the typed command is later found by searching for it.
  void ShowMiniTerminalDisplay(const std::string& displayString, bool showCursur);
  // HardControls sends single characters, spaces and a whole recalled command through here, and
  // passes true for preventOverflow each time.
  void AppendMiniTerminalDisplay(const std::string& displayString, bool preventOverflow);
  // To keep typing usable, the new text should end in a line with the ">>> " prompt. Without it
  // HardControls finds no command and Return gives empty text.
  void SetMiniTerminalText(const std::string& text);
  std::string GetMiniTerminalText() const;
  // HardControls calls this once per press and then repeatedly while the key is held, so it should
  // stay cheap.
  void BackspaceMiniTerminalDisplay();
  // HardControls reads the command from this text. It relies on '\n' between lines and on an
  // unchanged prompt, so any markup or wrapping added to the result would end up in the command or
  // hide it.
  std::string GetTextMiniTerminalDisplay() const;
  // Asks about the display, whereas isGameTerminalOn is the flag that lets keys through.
  bool IsMiniTerminalOn() const;
  // HardControls clears isGameTerminalOn before this call and ends the typing pause after it.
  // Other callers should keep the three together.
  void HideMiniTerminalDisplay();

  void ShowLimbStatusText(int limbIndex, const std::string& typeStr, const std::string& abilityStr,
                          platform::Vector3 objPosition);
  void ShowLimbRestoreLifeText(int limbIndex, const std::string& displayString, platform::Vector3 objPosition,
                               bool isDriving);
  void UpdateLimbStatusTextPosition(int limbIndex, platform::Vector3 objPosition, bool isDriving);
  void LimbStatusInfoAlignment(int limbIndex, platform::Vector3 refPosition);
  void SetLimbAbilityDetails(int limbIndex, const std::string& infoDetails);
  void SetLimbStatusColor(int limbIndex, platform::Color color, bool textOnly);
  void HideLimbStatusText(int limbIndex);
  // Called by HardControls on every accepted F12 press, for closing as well as opening, so it must
  // cope with nothing being shown.
  void HideAllLimbStatusText();
  bool IsLimbDetachButton(int limbIndex);
  bool GetLimbInfoButtonRelease(int limbIndex);

  void ShowAbilityButtons(const std::string& abilityNames, const std::string& shortDescription);
  void HideAbilityButtons();
  void UntoggleAbilityButtons();
  void UntoggleAbilityButton(const std::string& buttonName);
  bool IsAbilityButtonToggled(const std::string& buttonName);
  // Same question by position instead of name. A plain number selects this overload, a text the
  // one above.
  bool IsAbilityButtonToggled(int buttonIndex);
  void SetAbilityButtonTimers(int buttonIndex, float duration, float coolDownTime);
  void ShowAbilityDescription(int buttonIndex, const std::string& shortDescription);
  void ShowActiveAbilitiesText(bool fullNames, bool setTimeout);
  void SetActiveAbilitiesNames(const std::string& shortNames, const std::string& fullNames);
  void SetActiveAbilitiesDetails(const std::string& detailsInfo);

  bool IsCrosshairactivated() const;
  void SetCrosshairColor(platform::Color color);
  // MainCrosshair expects a position in UI space, while this takes a world point and the camera to
  // view it through, so the conversion belongs on this side.
  void SetCrosshairPosition(const platform::Camera* cam, platform::Vector3 worldPos);
  void UpdateVehicleCrosshair(const platform::Camera* cam, platform::Vector3 cameraCrosshairPoint);
  // The scale multiplies the crosshair's rest size, so 1 means no kick. Follow it with
  // CrossHairShootAnimationReset, or the crosshair stays enlarged.
  void CrossHairShootAnimation(float scaleValue);
  void CrossHairShootAnimationReset();
  void SetTargetInfoText(const std::string& targetInfo);
  // In MainCrosshair this also starts the settling to the new rest size, so no separate reset is
  // needed after it.
  void ShowCrosshairHasTarget(bool hasTarget);

  // The pod buttons (OSD_toggleButtonsPods.cpp).
  bool TerePodButtonJustReleased(int buttonIndex);
  bool TerePodButtonLongPressed(int buttonIndex);
  void TerePodButtonSetAsAssigned(int buttonIndex, bool isAssigned);
  void TerePodButtonSetText(int buttonIndex, const std::string& text, platform::Color color);
  void TerePodButtonSetReadyToTransport(int buttonIndex, bool isReady, bool silent);
  void TerePodButtonsSetAsTransporing(bool isTransporting);
  // The name comes back through actionName, so read it only when the result is true.
  bool TerePodSubActionButtonRelase(int buttonIndex, std::string& actionName);
  void TerePodShowSubActionInfoText(int buttonIndex, const std::string& infoText);
  void TerePodShowSubActionsWithInfo(int buttonIndex, const std::string& infoText);
  void TerePodShowSetOutOfRange(int buttonIndex, bool isOutOfRange);
  void TerePodStoreInfoText(int buttonIndex, const std::string& infoText);

  void ShowHelpTextWeaponsHoldDrop();
  void ShowHelpAimingToggle();
  void ShowHelpAimingThrow();
  void ShowHelpInfoButton();
  void ShowHelpTextTerePod();

  // The widgets, from the scene's objects (null when absent).
  UIInfoDisplay* InfoDisplay(const platform::Ref<platform::GameObject>& display) const;
  // Looked up through the scene object on each call and null when the scene has no terminal, so
  // test the result before use.
  UIInfoDisplay* MiniTerminal() const { return InfoDisplay(miniTerminalDisplay); }
  LimbInfoActionButtons* LimbButtons() const;
  TerePodActionButtons* PodButtons() const;
  AbilityButtons* AbilityRow() const;
  ActiveAbilitiesInfoButton* ActiveAbilitiesInfo() const;
  UIhelpTextInfo* HelpHints() const;

  platform::Ref<ActionButtons> objActionButtons;
  // A plain Component, like the camera hub, so the map's type isn't needed to build the HUD.
  platform::Ref<platform::Component> miniMapManager;
  platform::Ref<GamePadMarkers> gamePadMarkers;
  platform::Ref<platform::InputRig> inputRigMain;
  platform::Ref<platform::Transform> cameraCrosshairPoint;
  platform::Ref<platform::Image> scopePanelImage;
  platform::Vector3 scopeButtonOrigPos;

 private:
  // Per-frame input step and its parts.
  void CheckForGamepadUpdate();
  // Takes a reference, so a gamepad must have been found before this is called.
  void SetGamePadProfile(platform::Gamepad& pad);
  void GamePadOtherControls();
  void stepDpadWeapons(int direction);
  void fullMapToggle();
  bool fineAimStep(platform::TouchButton* crosshair, bool a);
  void stopInput(bool clearAll);
  // Works out pauseUserInput from the three causes: pauseForMap_, pauseForTyping_ and pauseTimed_
  // above zero. Call it after changing any of them. A value written straight into pauseUserInput
  // is lost at the next refresh.
  void refreshPause();
  void setLabels(const char* p1, const char* p2, const char* p3);
  void showDriving(bool walker);
  void placeScopeUnderAim();
  void hideControls(bool wholeUI);
  void showWeaponSlots(bool on);
  // Points at the members themselves and so avoids copying references; the result is valid only as
  // long as this HUD. Six car touch buttons are declared and the array has room for five, so check
  // which are covered before relying on it for all.
  std::array<const platform::Ref<platform::TouchButton>*, 5> carButtons() const;
  // The pointers are raw and can be null for displays the scene lacks, so test each entry.
  std::array<platform::GameObject*, 6> infoDisplays() const;
  // Returns a pointer so that a type without a slot can be answered with null. Use this and not a
  // direct index when the type comes from outside.
  WeaponButton* slot(int type);
  const WeaponButton* slot(int type) const;
  void showSlotIcon(int type, bool isHeavy);
  // The routines run on after the call that started them, so their parameters are plain values. A
  // reference parameter could point at something already gone when the routine resumes.
  platform::Routine PauseInputSecRoutine(float time);
  platform::Routine PauseMovementSecRoutine(float time);
  platform::Routine ToggleCrouchingDelayRoutine(float delay);
  platform::Routine ReToggleWeaponButtonDelayRoutine(int type);
  platform::Routine ToggleWeaponButtonsDelayRoutine(int type);
  platform::Routine WeaponButtonsSoftToggleRoutine(float duration);
  platform::Routine RemoveWeaponImageDelayRoutine(int type);
  platform::Routine EnableInputRigDelay(float delay);
  platform::Routine ShowTextStatusInfoRoutine(float duration);
  // Kept so the running timer can be stopped when a newer message arrives. Otherwise a 5 s message
  // followed by another at 3 s would hide the second one after only 2 s.
  platform::RoutineHandle textStatusRoutine_{};

  bool fullMapOpen_ = false;   // without a map component: the HUD opened it
  bool pauseForMap_ = false;   // from opening the full map until 0.7 s after closing
  bool pauseForTyping_ = false;
  bool terminalWasOn_ = false;
  // A count and not a flag, because pauses can overlap. With 1 s and 3 s pauses started together
  // it goes 2, 1, 0, and input returns after 3 s; a flag would release it after 1 s.
  int pauseTimed_ = 0;         // running timed pauses
  int pauseMovementTimed_ = 0;
  // Counts running soft-toggle periods in the same way, so the first to end doesn't cut off the
  // others.
  int softToggleTimed_ = 0;
  uint64_t unpauseTween_ = 0;
};

}  // namespace game
