/*
 * Turns animator state events into flags and calls on the player's components, which are looked up
 * through the Animator passed to each hook. Enter or update sets a switch and exit clears it. The
 * hooks keep no state of their own, so the flags in the components are shared with other code that
 * writes them. A component that is not there is skipped.
 */
#include "player/ik/PlayerIKHooks.h"

#include "platform/anim/Animator.h"
#include "player/A_PlayerAnimations.h"
#include "player/ik/PlayerIKMechanics.h"
#include "player/weapons/PlayerWeapons.h"

namespace game {

using namespace platform;

HC_REGISTER_STATE_BEHAVIOUR(DisableGunIK)
HC_REGISTER_STATE_BEHAVIOUR(DisableLeftHandIK)
HC_REGISTER_STATE_BEHAVIOUR(DisableRightHandIK)
HC_REGISTER_STATE_BEHAVIOUR(FootIKPBPassEnableDisable)

namespace {
PlayerWeapons* weapons(Animator& a) { return a.GetComponent<PlayerWeapons>(); }
PlayerIKMechanics* ikOf(Animator& a) { return a.GetComponent<PlayerIKMechanics>(); }
void pauseLookTarget(Animator& a, bool pause) {
  if (auto* w = weapons(a)) w->pauseWeaponLookTarget = pause;
}
void pauseRightHand(Animator& a, bool pause) {
  if (auto* ik = ikOf(a)) ik->pauseRightHandIK = pause;
}
// With this flag on, FootPlacement may plant the feet although isPButtonActive is set; its other
// stance checks still apply.
void footPass(Animator& a, bool on) {
  if (auto* anims = a.GetComponent<A_PlayerAnimations>()) anims->footIkPBPass = on;
}
}  // namespace

void DisableGunIK::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) { pauseLookTarget(a, true); }
void DisableGunIK::OnStateExit(Animator& a, const AnimatorStateInfo&, int) { pauseLookTarget(a, false); }

void DisableLeftHandIK::OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) {
  // Called on each update because PauseLeftHandIK also moves the grips a small step per call,
  // besides setting the flag.
  if (auto* ik = ikOf(a)) ik->PauseLeftHandIK(true);
}
void DisableLeftHandIK::OnStateExit(Animator& a, const AnimatorStateInfo&, int) {
  if (auto* ik = ikOf(a)) ik->PauseLeftHandIK(false);
}

void DisableRightHandIK::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  pauseRightHand(a, true);
  // Paired with GunToRightHand in OnStateExit.
  if (auto* w = weapons(a)) w->GunToLeftHand();
}
void DisableRightHandIK::OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) {
  pauseRightHand(a, true);
  if (auto* w = weapons(a)) w->GunOnLeftUpdatePosition();
}
void DisableRightHandIK::OnStateExit(Animator& a, const AnimatorStateInfo&, int) {
  pauseRightHand(a, false);
  if (auto* w = weapons(a)) w->GunToRightHand();
}

void FootIKPBPassEnableDisable::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) { footPass(a, true); }
void FootIKPBPassEnableDisable::OnStateExit(Animator& a, const AnimatorStateInfo&, int) { footPass(a, false); }

}  // namespace game
