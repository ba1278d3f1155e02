// The player's side of the body state: what losing a limb, a knock-down, the
// get-up and death do to the player's controls, animation and camera. The
// camera hub, weapon handling and carrying are reached through the handlers
// they register on the player object; a scene without them skips those steps.
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CharacterMover.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "world/camera/CamGuideControl.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

namespace {
// The camera guide follows the torso while the body lies as a ragdoll.
void cameraFollowsTorso(const GameObject& player, bool follow) {
  const auto* controls = player.GetComponent<ZK_PlayerControls>();
  const CameraPPManager* hub = controls ? controls->cppmManager.get() : nullptr;
  if (CamGuideControl* guide = hub ? hub->playerCamGuide.get() : nullptr) guide->followTorso = follow;
}
}  // namespace

void HumanoidDamageSys::AttachHeadCameraEffects() {
  if (auto* anim = GetComponent<A_PlayerAnimations>()) anim->SetHeadDetached(false);
  neighbour::Call(gameObject(), "SetNormalPostEffects", Value(false));
}

void HumanoidDamageSys::DetachHeadCameraEffects() {
  neighbour::Call(gameObject(), "SetHeadlessPostEffects");
  if (auto* anim = GetComponent<A_PlayerAnimations>()) anim->SetHeadDetached(true);
}

bool HumanoidDamageSys::playerIgnoresKnockDown() const {
  auto* controls = GetComponent<ZK_PlayerControls>();
  return controls && controls->isDriving;
}

void HumanoidDamageSys::PlayerLimbLost(int slot) {
  auto* anim = GetComponent<A_PlayerAnimations>();
  switch (slot) {
    case 2:
      neighbour::Call(gameObject(), "DropKnifeHandWeapon");
      if (anim) anim->SetArmLdetached(true);
      break;
    case 3:
      neighbour::Call(gameObject(), "DropGunHandWeapon");
      if (anim) anim->SetArmRdetached(true);
      break;
    case 4:
      if (anim) anim->SetLegLdetached(true);
      break;
    case 5:
      if (anim) anim->SetLegRdetached(true);
      break;
    default:
      return;
  }
  neighbour::Call(gameObject(), "UnparentCarryObject", Value(true));
}

void HumanoidDamageSys::PlayerKnockDown() {
  if (auto* mover = GetComponent<CharacterMover>()) mover->setEnabled(false);
  neighbour::SetBool(gameObject(), "PlayerWeapons", "enableWeaponToggle", false);
  if (neighbour::GetBool(gameObject(), "PlayerWeapons", "isHeavyWeapon", false))
    neighbour::Call(gameObject(), "DropGunHandWeapon");
  if (auto* anim = GetComponent<A_PlayerAnimations>()) {
    anim->ClearAnimation();
    anim->setEnabled(false);
  }
  if (auto* animator = GetComponent<Animator>()) animator->setEnabled(false);
  if (auto* controls = GetComponent<ZK_PlayerControls>()) {
    controls->ToggleAimingButtonFalse();
    controls->isPButtonActive = true;
  }
  cameraFollowsTorso(gameObject(), true);
  neighbour::Call(gameObject(), "UnparentCarryObject", Value(true));
}

void HumanoidDamageSys::PlayerGetUpStart() {
  if (auto* animator = GetComponent<Animator>()) animator->setEnabled(true);
  if (auto* anim = GetComponent<A_PlayerAnimations>()) anim->setEnabled(true);
}

void HumanoidDamageSys::PlayerControlsBack() {
  if (auto* mover = GetComponent<CharacterMover>()) mover->setEnabled(true);
  if (auto* controls = GetComponent<ZK_PlayerControls>()) {
    controls->setEnabled(true);
    controls->isPButtonActive = false;
  }
  cameraFollowsTorso(gameObject(), false);
  neighbour::Call(gameObject(), "ResetAnimationParameters");
}

void HumanoidDamageSys::PlayerGetUpChoice(bool isFacingDown) {
  auto* anim = GetComponent<A_PlayerAnimations>();
  if (isLegLDetached || isLegRDetached) {
    if (anim) {
      anim->SetProneStateNoAnim(true);
      anim->SetCoreTransferResumeAnim(isFacingDown ? 4 : 2);
    }
    return;
  }
  if (anim) {
    if (isFacingDown) anim->GetUpFlatFront();
    else anim->GetUpFlatBack();
  } else if (auto* animator = GetComponent<Animator>()) {
    animator->Play(isFacingDown ? "Hit_Flat_Front_GetUp" : "Hit_Flat_Back_GetUp");
  }
}

void HumanoidDamageSys::PlayerDeath() {
  neighbour::Call(gameObject(), "DropGunHandWeapon");
  if (auto* mover = GetComponent<CharacterMover>()) mover->setEnabled(false);
  if (auto* controls = GetComponent<ZK_PlayerControls>()) {
    controls->setEnabled(false);
    controls->isAiming = false;
    controls->isScope = false;
    controls->ToggleAimingButtonFalse();
    controls->FreezeCameraRotation(0, 0);
  }
  neighbour::Call(gameObject(), "AbilityTimeDilationEffect", Value(false));
  if (!(lifeSystem && lifeSystem->isProning)) cameraFollowsTorso(gameObject(), true);
  neighbour::Call(gameObject(), "SetDeathCameraSettings");
  neighbour::Call(gameObject(), "UnparentCarryObject", Value(true));
  if (auto* controls = GetComponent<ZK_PlayerControls>()) controls->ShowGameOverTerminal();
}

}  // namespace game
