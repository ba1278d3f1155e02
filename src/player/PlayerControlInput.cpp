// What the player controller reads from and asks of the on-screen controls:
// the scene's HUD manager. Without one the robot stands still and the
// toggles it would switch stay as they are.
#include "player/ZK_PlayerControls.h"

#include "platform/core/GameObject.h"
#include "player/PlayerNeighbours.h"
#include "player/hud/OSD_toggleButtons.h"

namespace game {

using namespace platform;

namespace {
OSD_toggleButtons* hud() {
  GameObject* go = OSD_toggleButtons::thisObject.get();
  return go ? go->GetComponent<OSD_toggleButtons>() : nullptr;
}
}  // namespace

Component* ZK_PlayerControls::osd() const { return hud(); }

PlayerControlInput ZK_PlayerControls::ReadControls() const {
  PlayerControlInput in;
  OSD_toggleButtons* o = hud();
  if (!o) return in;
  in.stick = o->GetCharacterMovement();
  in.aimToggle = o->isAiming;
  in.crouchToggle = o->isCrouching;
  in.scopeToggle = o->isScope;
  in.pauseUserInput = o->pauseUserInput;
  in.p1 = o->P1_Pressed;
  in.p2 = o->P2_Pressed;
  in.p3 = o->P3_Pressed;
  in.sprint = o->isSprinting;
  return in;
}

Vector2 ZK_PlayerControls::cameraInput() const {
  OSD_toggleButtons* o = hud();
  return o ? o->GetCameraMovement() : Vector2{};
}

void ZK_PlayerControls::ToggleAimingButtonFalse() {
  if (OSD_toggleButtons* o = hud()) o->ToggleAiming(false);
  isAiming = false;
}

// The controller's own flag follows at the next physics step.
void ZK_PlayerControls::DisableCrouching() {
  if (OSD_toggleButtons* o = hud()) o->ToggleCrouching(false);
}

void ZK_PlayerControls::ToggleScopeOff() {
  if (OSD_toggleButtons* o = hud()) o->ToggleScope(false);
}

void ZK_PlayerControls::ShareCarryFlag() {
  if (OSD_toggleButtons* o = hud()) o->isCarryObject = isCarryObject;
}

// The game-over terminal sits on the HUD's object.
void ZK_PlayerControls::ShowGameOverTerminal() {
  if (OSD_toggleButtons* o = hud()) neighbour::Call(o->gameObject(), "StartGameOverSequence");
}

void ZK_PlayerControls::HideUIMarker() {
  if (OSD_toggleButtons* o = hud()) neighbour::Call(o->gameObject(), "HideMarker");
}

void ZK_PlayerControls::DisableScreenUI() {
  if (OSD_toggleButtons* o = hud()) o->HideAllUI();
}

void ZK_PlayerControls::HideAllControlUI() {
  if (OSD_toggleButtons* o = hud()) o->HideAllControls();
}

}  // namespace game
