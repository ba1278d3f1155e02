/*
 * Exposes the test actions as handlers that can be started by name. The delayed leg loss runs as a
 * routine, while the push and the animation break go straight to the animation component on the
 * damageSys object. With no damageSys set, each action does nothing.
 */
#include "terminal/PlayerTests.h"

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "platform/core/Fields.h"
#include "player/A_PlayerAnimations.h"
#include "state/GameVocabulary.h"
#include "world/MusicManager.h"

namespace game {

HC_REGISTER_COMPONENT(PlayerTests)

void PlayerTests::Fields(platform::FieldVisitor& v) {
  v("damageSys", damageSys);
  v("detachLimb", detachLimb);
  v("animator", animator);
  v("musicManager", musicManager);
  v("cameraHub", cameraHub);
}

void PlayerTests::Register(platform::TypeBuilder<PlayerTests>& t) {
  t.handler("KillLeftLegDelay", &PlayerTests::KillLeftLegDelay);
  t.handler("PushBackSequence", &PlayerTests::PushBackSequence);
  t.handler("BreakAnim", &PlayerTests::BreakAnim);
  // StartRoutine finds the coroutine by this key, so the key here and the one in KillLeftLegDelay
  // must match.
  t.routine(routine::KillLegLDelay, &PlayerTests::KillLegLDelay);
}

void PlayerTests::KillLeftLegDelay(float delay) { StartRoutine(routine::KillLegLDelay, delay); }

// Despite its name it takes the right leg, as the test scenes expect.
platform::Routine PlayerTests::KillLegLDelay(float delay) {
  co_await platform::Wait(delay);
  // Checked after the wait because the body may have gone in the meantime; detachLimb is likewise
  // read at this moment, not when the delay began.
  if (!damageSys) co_return;
  if (detachLimb) {
    damageSys->DropLimbIndex(kRightLegSlot, false);
  } else if (damageSys->colliderLegRU) {
    damageSys->colliderLegRU->HitTakeLimb(true);
  }
}

namespace {
// Null when there is no body or it has no animation component; both callers test for that.
A_PlayerAnimations* playerAnimations(HumanoidDamageSys* body) {
  return body ? body->GetComponent<A_PlayerAnimations>() : nullptr;
}
}  // namespace

void PlayerTests::PushBackSequence(float duration) {
  if (auto* anims = playerAnimations(damageSys.get())) anims->PushBackSelf(duration);
}

void PlayerTests::BreakAnim() {
  if (auto* anims = playerAnimations(damageSys.get())) anims->BreakAnimation();
}

}  // namespace game
