/*
 * Turns animator state changes into flags. Each hook finds its target from the animator's own
 * object at the moment it fires: the player controls directly, the weapon handling by name through
 * the neighbour functions. When the target is missing the hook leaves things as they are, so the
 * same clips can run on an object without controls or weapons. The flags are then read by the
 * controller's own steps, which is where their effect shows.
 */
#include "player/PlayerStateHooks.h"

#include <string>

#include "body/LifeSys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"

namespace game {

using namespace platform;

// A hook class added to the header needs its line here as well, even one with an empty body such
// as PlayerFallingBehavior.
HC_REGISTER_STATE_BEHAVIOUR(DisablePButtonHold)
HC_REGISTER_STATE_BEHAVIOUR(EnablePButtonHold)
HC_REGISTER_STATE_BEHAVIOUR(DisablePButtonHoldOnEnter)
HC_REGISTER_STATE_BEHAVIOUR(DisablePButtonHoldOnEnterDelay)
HC_REGISTER_STATE_BEHAVIOUR(SetReadyToMoveBehavior)
HC_REGISTER_STATE_BEHAVIOUR(CrawlingStateBehavior)
HC_REGISTER_STATE_BEHAVIOUR(BaseLayerOnlyBehavior)
HC_REGISTER_STATE_BEHAVIOUR(RagdollCheckBehavior)
HC_REGISTER_STATE_BEHAVIOUR(HitFallBackBehavior)
HC_REGISTER_STATE_BEHAVIOUR(SetReadyToFireBehavior)
HC_REGISTER_STATE_BEHAVIOUR(SetNotReadyToFire)
HC_REGISTER_STATE_BEHAVIOUR(DisableWeaponSwitchingBehavior)
HC_REGISTER_STATE_BEHAVIOUR(EnableWeaponSwitchingBehavior)
HC_REGISTER_STATE_BEHAVIOUR(RetoggleWeaponsBehavior)
HC_REGISTER_STATE_BEHAVIOUR(IdleStandAnimScript)
HC_REGISTER_STATE_BEHAVIOUR(AnimBehavior_CheckWeapons)
HC_REGISTER_STATE_BEHAVIOUR(PlayerFallingBehavior)

namespace {
ZK_PlayerControls* controls(Animator& a) { return a.GetComponent<ZK_PlayerControls>(); }

// While this lock is on, ZK_PlayerControls ignores the stick, clears its three action buttons and
// moves the body only for evades and jumps.
void setLock(Animator& a, bool on) {
  if (auto* c = controls(a)) c->isPButtonActive = on;
}

// The weapon handling on the player, when the scene gives it one.
constexpr const char* kWeapons = "PlayerWeapons";

void setReadiness(Animator& a, WeaponReadiness r) {
  neighbour::SetBool(a.gameObject(), kWeapons, "isReadyToFire", r.fire);
  neighbour::SetBool(a.gameObject(), kWeapons, "isReadyToReload", r.reload);
}

// Answers false without controls, so leaving a ready state then gives {false, false} and leaving a
// not-ready state gives {true, true}.
bool attackingAndAiming(Animator& a) {
  auto* c = controls(a);
  return c && c->isAttacking && c->isAiming;
}
}  // namespace

void DisablePButtonHold::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) { setLock(a, true); }
void DisablePButtonHold::OnStateExit(Animator& a, const AnimatorStateInfo&, int) { setLock(a, false); }
// Sets the same lock as the hook above but has no exit, so something else has to release it.
void EnablePButtonHold::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) { setLock(a, true); }

void DisablePButtonHoldOnEnter::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  if (auto* c = controls(a)) c->PButtonDeActivate();
}

void DisablePButtonHoldOnEnterDelay::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  if (auto* c = controls(a)) c->PButtonDeActivateDelay(1.6f);
}

void SetReadyToMoveBehavior::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  if (auto* c = controls(a)) c->isReadyToMovebyAnim = true;
}
void SetReadyToMoveBehavior::OnStateExit(Animator& a, const AnimatorStateInfo&, int) {
  if (auto* c = controls(a)) c->isReadyToMovebyAnim = false;
}

void CrawlingStateBehavior::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  if (auto* c = controls(a)) c->proneCrawlState = true;
}
// Repeated on each update so that a clear from elsewhere, such as another crawl state's exit,
// lasts only until the next update.
void CrawlingStateBehavior::OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) {
  if (auto* c = controls(a)) c->proneCrawlState = true;
}
void CrawlingStateBehavior::OnStateExit(Animator& a, const AnimatorStateInfo&, int) {
  if (auto* c = controls(a)) c->proneCrawlState = false;
}

void BaseLayerOnlyBehavior::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  // Layer 1 exists only when the animator has at least two layers. The update below repeats the
  // write, so a weight set by other code while the state runs doesn't last.
  if (a.layerCount() > 1) a.SetLayerWeight(1, 0);
}
void BaseLayerOnlyBehavior::OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) {
  if (a.layerCount() > 1) a.SetLayerWeight(1, 0);
}

// Checked on update and not on enter, because the ragdoll can start in the middle of the clip.
void RagdollCheckBehavior::OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) {
  auto* life = a.GetComponent<LifeSys>();
  if (!life || !life->isRagdollPose) return;
  if (auto* anims = a.GetComponent<A_PlayerAnimations>()) anims->BreakAnimation();
}

void HitFallBackBehavior::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  // Guards against animator controllers that lack the parameter.
  if (a.HasParameter("isHitFallBack")) a.SetBool("isHitFallBack", false);
}

void SetReadyToFireBehavior::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  setReadiness(a, {true, true});
}
void SetReadyToFireBehavior::OnStateExit(Animator& a, const AnimatorStateInfo&, int) {
  // Firing while aiming leaves {fire true, reload false}, anything else {false, false}. Reload is
  // withdrawn in both cases.
  setReadiness(a, WeaponReadiness::LeavingReadyState(attackingAndAiming(a)));
}

void SetNotReadyToFire::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) { setReadiness(a, {false, false}); }
void SetNotReadyToFire::OnStateExit(Animator& a, const AnimatorStateInfo&, int) {
  // The mirror of the ready state: firing while aiming gives {fire false, reload true}, anything
  // else {true, true}.
  setReadiness(a, WeaponReadiness::LeavingNotReadyState(attackingAndAiming(a)));
}

void DisableWeaponSwitchingBehavior::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  // No exit hook undoes this: switching stays off until EnableWeaponSwitchingBehavior or another
  // writer turns it on.
  neighbour::SetBool(a.gameObject(), kWeapons, "enableWeaponToggle", false);
}
void EnableWeaponSwitchingBehavior::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  neighbour::SetBool(a.gameObject(), kWeapons, "enableWeaponToggle", true);
}

void RetoggleWeaponsBehavior::OnStateExit(Animator& a, const AnimatorStateInfo&, int) {
  neighbour::Call(a.gameObject(), "RetoggleWeapons", Value(false));
}

void IdleStandAnimScript::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  auto* c = controls(a);
  int kind = c ? c->weaponType : 0;
  static constexpr const char* kIdle[] = {nullptr, "Knife Idle Stand StateMachine", "Pistol Idle Stand StateMachine",
                                          "Rifle Idle Stand StateMachine"};
  // The range check keeps the null entry at index 0 and out-of-range types away from Play. Type 2,
  // for instance, plays the pistol idle, while type 0 leaves the current state running.
  if (kind >= 1 && kind <= 3) a.Play(kIdle[kind]);
  Log::Info("Idle state enter " + std::to_string(kind));
}

// Only logs the weapon type, with 0 standing in when there are no controls.
void AnimBehavior_CheckWeapons::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  auto* c = controls(a);
  Log::Info("AnimBehavior_CheckWeapons weaponType " + std::to_string(c ? c->weaponType : 0));
}

}  // namespace game
