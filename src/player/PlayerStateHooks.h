// Hooks the player's animator states carry: they switch the action input
// lock, the weapon's readiness to fire and reload, weapon switching, the aim
// layer and the crawl flag at the points the clips need. They keep no state.
#pragma once
#include "platform/anim/StateMachineBehaviour.h"

namespace game {

// Readiness of the weapon after leaving a state: a ready state that ends while
// the player fires and aims keeps the gun ready; a not-ready state that ends
// so leaves it not ready.
struct WeaponReadiness {
  bool fire = false, reload = false;
  static WeaponReadiness LeavingReadyState(bool firingWhileAiming) { return {firingWhileAiming, false}; }
  static WeaponReadiness LeavingNotReadyState(bool firingWhileAiming) { return {!firingWhileAiming, true}; }
};

#define HC_PLAYER_HOOK(Name, Body) \
  class Name : public platform::StateMachineBehaviour { \
   public: \
    using Animator = platform::Animator; \
    using AnimatorStateInfo = platform::AnimatorStateInfo; \
    Body \
  };

HC_PLAYER_HOOK(DisablePButtonHold,
               void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;
               void OnStateExit(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(EnablePButtonHold, void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(DisablePButtonHoldOnEnter, void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(DisablePButtonHoldOnEnterDelay,
               void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(SetReadyToMoveBehavior,
               void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;
               void OnStateExit(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(CrawlingStateBehavior,
               void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;
               void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override;
               void OnStateExit(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(BaseLayerOnlyBehavior,
               void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;
               void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(RagdollCheckBehavior, void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(HitFallBackBehavior, void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(SetReadyToFireBehavior,
               void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;
               void OnStateExit(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(SetNotReadyToFire,
               void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;
               void OnStateExit(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(DisableWeaponSwitchingBehavior,
               void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(EnableWeaponSwitchingBehavior,
               void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(RetoggleWeaponsBehavior, void OnStateExit(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(IdleStandAnimScript, void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;)
HC_PLAYER_HOOK(AnimBehavior_CheckWeapons, void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;)
// A falling state's marker: it does nothing of itself.
HC_PLAYER_HOOK(PlayerFallingBehavior, )

#undef HC_PLAYER_HOOK

}  // namespace game
