/*
 * Ties the firing and melee flags of the AI_Animations beside the animator to its state; an object
 * without that component is left alone.
 */
#include "enemies/SetReadyToFireAIBehavior.h"

#include "enemies/AI_Animations.h"
#include "platform/anim/Animator.h"
#include "state/GameVocabulary.h"

namespace game {

HC_REGISTER_STATE_BEHAVIOUR(SetReadyToFireAIBehavior)

void SetReadyToFireAIBehavior::OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
  auto* driver = animator.GetComponent<AI_Animations>();
  if (!driver) return;
  driver->isReadyToFire = true;
  driver->isMeleeAnimating = false;
}

void SetReadyToFireAIBehavior::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
  auto* driver = animator.GetComponent<AI_Animations>();
  if (!driver) return;
  if (!driver->isShooting) driver->isReadyToFire = false;
  // Comes after the isShooting test and overrides it for pistols. HasParameter goes first so that
  // animators without "WeaponType" are not asked for its value.
  if (animator.HasParameter("WeaponType") &&
      animator.GetInteger("WeaponType") == static_cast<int>(WeaponKind::Pistol))
    driver->isReadyToFire = false;
  driver->isMeleeAnimating = false;
}

}  // namespace game
