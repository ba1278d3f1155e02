// PlayerWeapons: the trigger handed to the weapon, what the player feels of a
// shot, reloading from the carry ledger, the aim-follow, the HUD's ammunition
// and weapon texts, and the per-frame step.
#include <cmath>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/base/NumberText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/MainCrosshair.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/weapons/PlayerInventory.h"
#include "player/weapons/PlayerWeapons.h"
#include "state/GameDataScript.h"
#include "weapons/WeaponType.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

namespace {
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
// The fraction is scaled and rounded before formatting, so 0.756 becomes 75.6, then 76, and prints
// as "76" with no decimals.
std::string percent(float fraction) { return base::FormatFixed(std::round(fraction * 100), 0); }
bool playerHasPowerUp(const GameObject& go, const char* field) {
  return neighbour::GetBool(go, "PlayerPowerUps", field, false);
}
}  // namespace

void PlayerWeapons::RegisterFiring(TypeBuilder<PlayerWeapons>& t) {
  t.handler("ReloadGun", &PlayerWeapons::ReloadGun);
  t.handler("ReloadGunDelay", &PlayerWeapons::ReloadGunDelay);
  t.handler("SPMeleeStart", &PlayerWeapons::SPMeleeStart);
  t.handler("SPMeleeEnd", &PlayerWeapons::SPMeleeEnd);
  t.handler("ShootReset", &PlayerWeapons::ShootReset);
  t.handler("ShowAmmoStatus", &PlayerWeapons::ShowAmmoStatus);
  t.handler("HideAmmoStatus", &PlayerWeapons::HideAmmoStatus);
  t.handler("UpdateWeaponsAmmoText", &PlayerWeapons::UpdateWeaponsAmmoText);
  t.handler("WeaponLookTargetReset", &PlayerWeapons::WeaponLookTargetReset);
  t.routine("StopShootingDelay", &PlayerWeapons::StopShootingDelay);
  t.routine("ResetFiringBoolDelay", &PlayerWeapons::ResetFiringBoolDelay);
  t.routine("ReloadGunHoldRoutine", &PlayerWeapons::ReloadGunHoldRoutine);
  t.routine("ShootingCamShakeRoutine", &PlayerWeapons::ShootingCamShakeRoutine);
  t.routine("ShootingCamShakeScopeRoutine", &PlayerWeapons::ShootingCamShakeScopeRoutine);
}

// ---- texts ----

std::string PlayerWeapons::AmmoStatusText(const WeaponType& weapon, float shown, int carried) {
  // A plasma weapon keeps its charge as a fraction and not as a round count: a shown value of 0.5
  // with 3 carried gives "50%" above "3". Other weapons print the number itself.
  if (weapon.isPlasma) return percent(shown) + "%\n" + std::to_string(carried);
  return base::FormatFloat(shown) + "\n" + std::to_string(carried);
}

std::string PlayerWeapons::SlotTotalText(const WeaponType& weapon, int carried) {
  // Loaded and carried rounds are added: 12 in the magazine and 30 carried read "42". The
  // truncation drops a part-used plasma charge, so 0.5 left adds nothing and only a full 1.0
  // counts as one.
  return base::FormatFloat(static_cast<float>(carried) + std::trunc(weapon.remainingBullets));
}

std::string PlayerWeapons::WeaponInfoText(const WeaponType& weapon) {
  auto* o = weapon.GetComponent<ObjectTypeScript>();
  auto* h = weapon.weaponLife.get();
  std::string name = o ? o->objectName : weapon.GetCleanName();
  // The life line is left out altogether when the weapon has no life component. A blade then
  // returns just its name and life, before any ammunition text is built.
  std::string life = h ? "\nLife: " + std::to_string(h->lifeValue) + "/" + std::to_string(h->maxLifeValue) : "";
  if (weapon.weaponType == WeaponKind::Blade) return name + life;
  // The ammunition code is the part of the description before the first slash. With no slash, find
  // gives npos and substr keeps the whole description.
  std::string code = o ? o->description.substr(0, o->description.find('/')) : "";
  if (weapon.isPlasma) return name + "\nAmmo: " + code + " (" + percent(weapon.remainingBullets) + "%)" + life;
  return name + "\nAmmo: " + code + " (" + base::FormatFloat(weapon.remainingBullets) + "/" +
         std::to_string(weapon.magCapacity) + ")" + life;
}

void PlayerWeapons::SetPistolTotalAmmoText(WeaponType* weapon) {
  // The weapon is remembered before the null test, so passing null also makes later calls of
  // UpdateWeaponsAmmoText leave the pistol text as it is.
  lastPistolWeapon = weapon;
  if (!weapon) return;
  if (OSD_toggleButtons* o = hud()) o->SetPistolTotAmmoText(SlotTotalText(*weapon, carried(*weapon)));
}

void PlayerWeapons::SetRifleTotalAmmoText(WeaponType* weapon) {
  lastRifleWeapon = weapon;
  if (!weapon) return;
  if (OSD_toggleButtons* o = hud()) o->SetRifleTotAmmoText(SlotTotalText(*weapon, carried(*weapon)));
}

// Kind 2 is the pistol slot and kind 3 the rifle slot. A knife has no total, so kind 1 falls
// through without effect.
void PlayerWeapons::refreshSlotTotal(int kind) {
  if (kind == 2) SetPistolTotalAmmoText(pistol.get());
  if (kind == 3) SetRifleTotalAmmoText(rifle.get());
}

void PlayerWeapons::UpdateWeaponsAmmoText() {
  OSD_toggleButtons* o = hud();
  if (!o) return;
  // A total whose text is empty is not on display and stays that way. StoreWeapon blanks the text
  // when a gun leaves, and this test keeps a refresh from bringing it back.
  if (!o->IsPistolTotAmmoTextEmpty()) SetPistolTotalAmmoText(lastPistolWeapon.get());
  if (!o->IsRifleTotAmmoTextEmpty()) SetRifleTotalAmmoText(lastRifleWeapon.get());
}

void PlayerWeapons::refreshTotalsAfterShot(WeaponType& weapon) {
  // Both guns may use the same ammunition type, and a reload takes rounds from the ledger by that
  // type. The other slot's total is therefore redrawn too when the types match, and left alone
  // otherwise.
  const std::string code = weapon.GetAmmoType();
  if (weapon.weaponType == WeaponKind::Pistol) {
    SetPistolTotalAmmoText(&weapon);
    if (rifle && rifle->GetAmmoType() == code) SetRifleTotalAmmoText(rifle.get());
  } else if (weapon.weaponType == WeaponKind::Rifle) {
    SetRifleTotalAmmoText(&weapon);
    if (pistol && pistol->GetAmmoType() == code) SetPistolTotalAmmoText(pistol.get());
  }
}

// ---- trigger ----

void PlayerWeapons::ShootGun(Vector3 hitPoint) {
  WeaponType* w = currentWeaponType.get();
  if (!w || w->weaponType < WeaponKind::Pistol) return;
  if (w->remainingBullets > 0) w->PlayShootingAnim();
  else w->StopShootingAnim();
  if (w->weaponType == WeaponKind::Rifle && w->shotType == ShotKind::Automatic) ShootGunAuto(hitPoint);
  else if (w->weaponType == WeaponKind::Pistol || w->shotType == ShotKind::Single) ShootGunOnce(hitPoint);
  if (currentWeaponType) refreshTotalsAfterShot(*currentWeaponType);
}

void PlayerWeapons::ShootGunOnce(Vector3 hitPoint) {
  WeaponType* w = currentWeaponType.get();
  if (!w) return;
  // The trigger flag stays set from the first pull until ResetWeapon clears it. Calls made while
  // it is set fire nothing: they only schedule the end of the attack animation after 0.3 seconds
  // and of the firing state after the weapon's own shoot interval.
  if (w->GetShootOnceTrigger()) {
    StartRoutine(StopShootingDelay(0.3f));
    StartRoutine(ResetFiringBoolDelay(w->shootInterval));
    return;
  }
  w->hasReset = false;
  // While the weapon is charging no shot is made and the trigger flag is not set yet, so the next
  // call comes back here and asks again.
  if (w->StartCharging()) {
    isWeaponFiring = false;
    return;
  }
  // Set before the ammunition is known, so an empty gun also uses up the pull and clicks once
  // instead of on each call. A weapon with singleShotHold stops here with the flag set and no shot
  // made by this method.
  w->shootOnceTrigger = true;
  if (w->singleShotHold) return;
  gunHasAmmo = w->ShootGun(hitPoint);
  if (!gunHasAmmo) {
    isWeaponFiring = false;
    w->PlayDryGunSound();
    AimCrossHairShakeAnimation(false);
    return;
  }
  if (anim) anim->AttackAnimation(true);
  shake(playerControl && playerControl->isScope);
  AimCrossHairShakeAnimation(true);
  // The ironStanceAbility power-up cancels both penalties: the push back from a cannon-type
  // weapon, and the loss of a heavy gun 0.2 seconds after it is fired without the left arm.
  if (!playerHasPowerUp(gameObject(), "ironStanceAbility")) {
    if (w->isCanonType && anim) anim->PushBackSelf(0.5f);
    if (isHeavyWeapon && armLDetached()) DropGunHandWeaponDelay(0.2f);
  }
  isWeaponFiring = true;
}

void PlayerWeapons::ShootGunAuto(Vector3 hitPoint) {
  WeaponType* w = currentWeaponType.get();
  if (!w) return;
  w->hasReset = false;
  if (w->StartCharging()) {
    isWeaponFiring = false;
    return;
  }
  gunHasAmmo = w->ShootGunAuto(hitPoint);
  if (!gunHasAmmo) {
    isWeaponFiring = false;
    // This path runs again for as long as the trigger is held, so the dry click goes through the
    // once-only variant, which borrows the flag that single shots use.
    PlayDryGunSoundOnce();
    if (anim) anim->AttackAnimation(false);
    AimCrossHairShakeAnimation(false);
    return;
  }
  if (anim) anim->AttackAnimation(true);
  shake(playerControl && playerControl->isScope);
  AimCrossHairShakeAnimation(true);
  // The old value of isWeaponFiring is tested before it is set below, so a burst schedules the
  // drop on its first shot and not again for each round. Moving the assignment above this line
  // would stop the drop from ever being scheduled here.
  if (!isWeaponFiring && isHeavyWeapon && armLDetached()) DropGunHandWeaponDelay(1.0f);
  isWeaponFiring = true;
}

void PlayerWeapons::ShootReset() {
  if (anim) anim->AttackAnimation(false);
  // Both firing paths clear hasReset and ResetWeapon sets it, so repeated releases do the weapon's
  // reset work once per firing.
  if (WeaponType* w = currentWeaponType.get(); w && !w->hasReset) ResetWeapon(w);
}

void PlayerWeapons::ResetWeapon(WeaponType* weapon) {
  if (!weapon) return;
  weapon->StopShootingAnim();
  weapon->ResetAutoShooting();
  weapon->ResetCharging();
  weapon->shootOnceTrigger = false;
  weapon->hasReset = true;
}

// Compares with zero instead of one, so a plasma weapon with part of a charge left still counts as
// loaded.
bool PlayerWeapons::HasAmmo() const { return currentWeaponType && currentWeaponType->remainingBullets != 0; }

void PlayerWeapons::PlayDryGunSoundOnce() {
  WeaponType* w = currentWeaponType.get();
  if (!w || w->GetShootOnceTrigger()) return;
  w->shootOnceTrigger = true;
  w->PlayDryGunSound();
}

Routine PlayerWeapons::StopShootingDelay(float seconds) {
  // Real time is used here and in the other firing and reload delays, so a changed time scale
  // neither stretches nor shortens them. The camera shake routines use the scaled Wait instead.
  co_await WaitRealtime(seconds);
  if (anim) anim->AttackAnimation(false);
}

Routine PlayerWeapons::ResetFiringBoolDelay(float seconds) {
  co_await WaitRealtime(seconds);
  isWeaponFiring = false;
  AimCrossHairShakeAnimation(false);
}

void PlayerWeapons::shake(bool scope) {
  if (scope) ShootingCamShakeScopeDelay(0.1f);
  else ShootingCamShakeDelay(0.15f);
}

void PlayerWeapons::ShootingCamShakeDelay(float delay) { StartRoutine(ShootingCamShakeRoutine(delay)); }
void PlayerWeapons::ShootingCamShakeScopeDelay(float delay) { StartRoutine(ShootingCamShakeScopeRoutine(delay)); }

namespace {
// Crouching and the zeroRecoilAbility power-up both divide the weapon's shake, one after the
// other: a value of 5.1 becomes 3 when crouching and 1 with the power-up as well.
float shakeAmount(const PlayerWeapons& pw, const WeaponType& w) {
  float a = w.camShakeValue;
  if (pw.controls() && pw.controls()->isCrouching) a /= 1.7f;
  if (playerHasPowerUp(pw.gameObject(), "zeroRecoilAbility")) a /= 3;
  return a;
}
}  // namespace

Routine PlayerWeapons::ShootingCamShakeRoutine(float seconds) {
  co_await Wait(seconds);
  // The weapon is fetched after the wait, because it may have been dropped or swapped during the
  // delay. The shake then follows whatever is in hand, or is skipped when nothing is.
  WeaponType* w = currentWeaponType.get();
  if (!w || !playerControl) co_return;
  float a = shakeAmount(*this, *w);
  // With an amount of 2.4 the crosshair moves at most 0.1 either way on each axis, while the
  // second camera value falls between 1.2 and 2.4, so that kick never drops below half strength.
  float x = Random::Range(-a / 24, a / 24);
  float y = Random::Range(-a / 24, a / 24);
  playerControl->CrosshairShootShake(x, y);
  playerControl->ShootingCamShake(0, Random::Range(a * 0.5f, a));
}

Routine PlayerWeapons::ShootingCamShakeScopeRoutine(float seconds) {
  co_await Wait(seconds);
  WeaponType* w = currentWeaponType.get();
  if (!w || !playerControl) co_return;
  float a = shakeAmount(*this, *w);
  // In scope view the crosshair is left alone and the camera gets the sideways part itself, a
  // sixth of the amount: 2.4 gives up to 0.4 either way.
  float x = Random::Range(-a / 6, a / 6);
  playerControl->ShootingCamShake(x, Random::Range(a * 0.5f, a));
}

void PlayerWeapons::AimCrossHairShakeAnimation(bool play) {
  OSD_toggleButtons* o = hud();
  MainCrosshair* cross = o ? o->mainCrosshair.get() : nullptr;
  if (!cross) return;
  // A shake value of 3 gives 3 / 1.5 + 1 = 3, and the added 1 keeps a weapon with no shake at 1.
  // Asking to play with no weapon in hand resets the crosshair instead.
  if (play && currentWeaponType) cross->CrossHairShootAnimation(currentWeaponType->camShakeValue / 1.5f + 1);
  else cross->CrossHairShootAnimationReset();
}

// ---- reloading ----

void PlayerWeapons::ReloadGun() {
  WeaponType* w = currentWeaponType.get();
  if (!isReadyToReload || isReloading || !w) return;
  // Recorded before the magazine changes, because ShowAmmoStatus needs the old count while the
  // reload is in progress.
  ammoCountBeforeReload = static_cast<int>(std::trunc(w->remainingBullets));
  if (OSD_toggleButtons* o = hud()) o->ToggleScope(false);
  PlayerInventory* inv = inventory.get();
  const std::string code = w->GetAmmoType();
  // Cocking alone holds the reloading state for 0.8 seconds; a real reload raises this to 1.5.
  float hold = 0.8f;
  if (!inv || inv->carryAmmo.GetStoredAmmo(code) <= 0 || w->IsAmmoFull()) {
    w->CockGunSound();
    if (anim) anim->ReloadAnimation(false);
  } else {
    // A full magazine is asked for, but the weapon is loaded with the number the ledger hands
    // back.
    int n = inv->carryAmmo.TakeAmmo(code, w->magCapacity);
    w->ReloadGun(static_cast<float>(n));
    if (anim) anim->ReloadAnimation(true);
    hold = 1.5f;
  }
  reloadingWeapon_ = w;
  isReloading = true;
  // Raised before the routine starts, so the routine reads its own number and can tell later
  // whether another reload has begun.
  ++reloadSeq_;
  StartRoutine(ReloadGunHoldRoutine(hold));
}

Routine PlayerWeapons::ReloadGunHoldRoutine(float seconds) {
  // Kept across the wait for comparison. If reload 4 is cut short by storing the weapon and reload
  // 5 starts, the routine of reload 4 wakes, sees 4 against 5 and leaves without touching the
  // newer reload.
  const int seq = reloadSeq_;
  co_await WaitRealtime(seconds);
  if (seq != reloadSeq_) co_return;  // a later reload owns the animation now
  if (anim) anim->ReloadAnimation(false);
  // Ended early (the weapon dropped, stored or taken away) or at its time: either way it is over.
  if (isReloading) endReload();
  if (currentWeaponType) refreshTotalsAfterShot(*currentWeaponType);
}

// The reload hold ends whatever became of its weapon: the magazine is given
// back and reloading is free again.
void PlayerWeapons::endReload() {
  if (WeaponType* w = reloadingWeapon_.get()) w->ResetMagazine();
  reloadingWeapon_ = nullptr;
  isReloading = false;
}

void PlayerWeapons::ReloadGunDelay(float delay) { StartRoutine(ReloadGunDelayRoutine(delay)); }

Routine PlayerWeapons::ReloadGunDelayRoutine(float seconds) {
  co_await WaitRealtime(seconds);
  if (anim) anim->PressPButton(2);
  // ReloadGun repeats its own checks after the wait, so if another reload has begun or the weapon
  // is gone by then, no reload starts from here.
  ReloadGun();
}

void PlayerWeapons::SPMeleeStart() {
  // Shares its gate with ReloadGun, so the special melee cannot start in the middle of a reload.
  // SPMeleeEnd has no such gate and can clear the animation at any time.
  if (!isReadyToReload || isReloading) return;
  if (OSD_toggleButtons* o = hud()) o->ToggleScope(false);
  if (anim) anim->SPMeleeAnimation(true);
}

void PlayerWeapons::SPMeleeEnd() {
  if (anim) anim->SPMeleeAnimation(false);
}

// ---- aim-follow ----

void PlayerWeapons::WeaponLookTarget(Vector3 target) {
  // The aim-follow rests while pauseWeaponLookTarget is set; arm clears the flag once a weapon has
  // been placed in the hand.
  if (pauseWeaponLookTarget || !currentWeaponType) return;
  currentWeaponType->LookAtLerp(target, 50);
}

void PlayerWeapons::WeaponLookTargetReset() {
  if (!currentWeaponType) return;
  currentWeaponType->LookAtLerpReset();
  currentWeaponType->ResetRotations();
}

// ---- HUD texts ----

void PlayerWeapons::ShowAmmoStatus() {
  WeaponType* w = currentWeaponType.get();
  if (!w || w->weaponType == WeaponKind::Blade) return;
  int c = carried(*w);
  float shown = w->remainingBullets;
  // With rounds still carried, a reload shows a full count only if the magazine was full before
  // it, that is when the gun was merely cocked. For a capacity of 30, a count of 30 shows 30,
  // while 12 shows 0 until the reload ends.
  if (isReloading && c > 0) shown = ammoCountBeforeReload == w->magCapacity ? static_cast<float>(ammoCountBeforeReload) : 0;
  ammoStatusText = AmmoStatusText(*w, shown, c);
  ammoStatusColor = w->remainingBullets != 0 ? kGreen : kRed;
  ammoStatusShown = true;
  if (OSD_toggleButtons* o = hud()) neighbour::Call(o->gameObject(), "ShowAmmoStatusText", Value(ammoStatusText));
}

void PlayerWeapons::HideAmmoStatus() {
  // The flag makes this cheap to call repeatedly: the HUD is told to hide the text only if it was
  // shown.
  if (!ammoStatusShown) return;
  ammoStatusShown = false;
  if (OSD_toggleButtons* o = hud()) neighbour::Call(o->gameObject(), "HideAmmoStatusText");
}

void PlayerWeapons::hideWeaponInfo() {
  if (!weaponInfoShown) return;
  weaponInfoShown = false;
  if (OSD_toggleButtons* o = hud()) neighbour::Call(o->gameObject(), "HideWeaponStatusText");
}

// Runs each frame from Update and shows the panel only while the player is slow, not aiming and
// showWeaponInfo is set. Moving above the limit clears that flag, so stopping again does not bring
// the panel back; a pick-up or the aiming toggle must set it first. A paused game leaves the panel
// as it is.
void PlayerWeapons::ShowCurrentWeaponInfo() {
  if (GameDataScript::isGamePaused || !playerControl) return;
  float limit = playerControl->isProning ? 0.9f : 1.f;
  WeaponType* w = currentWeaponType.get();
  if (w && playerControl->moveSpeed <= limit && !playerControl->isAiming && showWeaponInfo) {
    weaponInfoText = WeaponInfoText(*w);
    // A worn weapon shows red; a sound one shows the panel's own colour again.
    int life = w->GetWeaponLife();
    // The limit is inclusive: a life of 200 is red and 201 is white.
    weaponInfoColor = life <= 200 ? kRed : kWhite;
    weaponInfoShown = true;
    if (OSD_toggleButtons* o = hud()) neighbour::Call(o->gameObject(), "ShowWeaponStatusText", Value(weaponInfoText));
  } else {
    hideWeaponInfo();
  }
  if (playerControl->moveSpeed > limit) showWeaponInfo = false;
}

// ---- per-frame step ----

// The scope view opens while the HUD's scope is on and the main camera still
// renders, and closes once both are off; each branch acts once, since the
// camera switch ends its condition. While driving the main camera's object is
// off and neither applies.
namespace {
void scopeCameraStep(GameObject& player, WeaponType* w, OSD_toggleButtons* o, ZK_PlayerControls* pc) {
  CameraPPManager* hub = pc ? pc->cppmManager.get() : nullptr;
  Camera* main = hub ? hub->mainCamera.get() : nullptr;
  if (!o || !main || !main->gameObject().activeInHierarchy()) return;
  if (o->isScope && main->enabled()) {
    // A weapon without a scope leaves the main camera running, so this branch is simply tried
    // again next frame.
    if (!w || w->GetScopeType() <= 0) return;
    hub->ScopeCameraEffects(w->ScopeFOV());
    if (Camera* scope = hub->scopeCamera.get())
      scope->transform().setLocalRotation(Quaternion::Euler(w->ScopeRotationAdjs(), 0, 0));
    // The bias grows by 3 with each scope type: type 1 gives 3 and type 2 gives 6.
    pc->scopeCameraInputBias = 3.f * static_cast<float>(w->GetScopeType());
    neighbour::Call(player, "PlayScopeOnSound");
  } else if (!o->isScope && !main->enabled()) {
    hub->SetNormalPostEffects(true);
    neighbour::Call(player, "PlayScopeOffSound");
  }
}
}  // namespace

void PlayerWeapons::Update() {
  // Nothing below runs for a dead player or before loading has finished.
  if ((lifeSys && lifeSys->isDead) || !isInitLoadingDone) return;
  OSD_toggleButtons* o = hud();
  ZK_PlayerControls* pc = playerControl.get();
  // While an object is carried, both the ragdoll test and the weapons cover are skipped. Otherwise
  // a ragdoll pose puts the cover up and ends the step here, so aiming, scope and buttons stand
  // still until the pose is over.
  if (!pc || !pc->isCarryObject) {
    if (lifeSys && lifeSys->isRagdollPose) {
      if (o) o->ShowWeaponsCover(true);
      return;
    }
    if (o) o->ShowWeaponsCover(false);
  }
  bool aiming = pc && pc->isAiming;
  if (WeaponType* w = weaponToPick.get(); w && !aiming && anim) {
    anim->SetObjectToPick(true);
    anim->SetPickUpType(static_cast<int>(w->weaponType));
    anim->SetObjectToPickGrounded(IsWeaponGrounded(*w));
  }
  int kind = pc ? pc->weaponType : 0;
  if (!aiming || kind < 2) {
    // Leaving the aim, or holding no gun, arms the first-frame branch again, so each new aim plays
    // its sound once.
    aimStarted_ = false;
    neighbour::SetBool(gameObject(), "PlayerSoundEffects", "aimingHasPlayed", false);
  } else if (!aimStarted_) {
    // The first frame of aiming a gun: the aiming sound, and an empty magazine reloads.
    aimStarted_ = true;
    neighbour::Call(gameObject(), "PlayStartAimingSound");
    if (currentWeaponType && currentWeaponType->remainingBullets == 0) {
      ReloadGunDelay(0.5f);
      Log::Info("Aim Auto Reload Gun");
    }
  }
  if (aiming && kind > 0 && o) neighbour::Call(o->gameObject(), "ShowHelpAimingThrow");
  scopeCameraStep(gameObject(), currentWeaponType.get(), o, pc);
  WeaponButtonStep(Time::unscaledDeltaTime());
  // Set before the call below, which still keeps the panel hidden while aiming. The panel can thus
  // appear once the aim is released, provided the player has not moved too fast meanwhile.
  if (o && o->GetAimingToggle()) showWeaponInfo = true;
  ShowCurrentWeaponInfo();
}

}  // namespace game
