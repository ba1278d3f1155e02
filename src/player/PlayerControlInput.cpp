// What the player controller reads from and asks of the on-screen controls.
// The HUD's manager is the scene's; without one the robot stands still.
#include "player/ZK_PlayerControls.h"

namespace game {

using namespace platform;

Component* ZK_PlayerControls::osd() const { return nullptr; }

PlayerControlInput ZK_PlayerControls::ReadControls() const { return {}; }

void ZK_PlayerControls::ToggleAimingButtonFalse() { isAiming = false; }

void ZK_PlayerControls::DisableCrouching() {}

void ZK_PlayerControls::ShareCarryFlag() {}

void ZK_PlayerControls::ToggleScopeOff() {}

void ZK_PlayerControls::ShowGameOverTerminal() {}

void ZK_PlayerControls::HideUIMarker() {}

void ZK_PlayerControls::DisableScreenUI() {}

void ZK_PlayerControls::HideAllControlUI() {}

}  // namespace game
