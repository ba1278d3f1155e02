/*
 * After each frame's updates, the controller's grounded, sprint and surface state is turned into a
 * wanted on or off for two sprays, and keep applies it only where the emitter differs. Surface 0
 * selects smoke and 1 selects rocks, so at most one is wanted at a time.
 */
#include "player/sound/FootstepEffects.h"

#include "platform/core/Fields.h"
#include "platform/fx/ParticleEmitter.h"
#include "player/ZK_PlayerControls.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(FootstepEffects)

namespace {
// Play and stop are issued only on a change, so a running spray is not restarted.
void keep(ParticleEmitter* e, bool playing) {
  if (!e || e->isEmitting() == playing) return;
  if (playing) e->Play();
  else e->Stop();
}
}  // namespace

void FootstepEffects::Fields(FieldVisitor& v) {
  v("sandSmokeEffect", sandSmokeEffect);
  v("sandRocksEffect", sandRocksEffect);
  v("boostEffect", boostEffect);
  v("playerCtrl", playerCtrl);
}

void FootstepEffects::Start() {
  // A controller already set through the fields wins over the parent search.
  if (!playerCtrl) playerCtrl = GetComponentInParent<ZK_PlayerControls>();
  if (sandSmokeEffect) sandSmokeEffect->Stop();
  if (sandRocksEffect) sandRocksEffect->Stop();
}

void FootstepEffects::LateUpdate() {
  bool sprinting = playerCtrl && playerCtrl->isPlayerGrounded && playerCtrl->isSprinting;
  // Without a controller the surface falls back to 2, which matches neither spray, so both stay
  // off.
  int surface = playerCtrl ? playerCtrl->floorSurfaceType : 2;
  keep(sandSmokeEffect.get(), sprinting && surface == 0);
  keep(sandRocksEffect.get(), sprinting && surface == 1);
}

}  // namespace game
