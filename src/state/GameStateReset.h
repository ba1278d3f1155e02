// Puts the game's static state (the hub, the file and cloud manager, the boot
// flags, the shared console text, the ad views) back to program start, for a fresh run.
#pragma once

namespace game {

void ResetGameState();

}  // namespace game
