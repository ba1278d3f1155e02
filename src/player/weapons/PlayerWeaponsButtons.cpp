// PlayerWeapons: the weapon button step. A tap selects a slot, a 2 s hold drops
// the weapon in hand (or, while aiming, throws it), a hold of the empty-hand
// slot drops everything, and untoggling the slot in hand swaps with the spare.
#include "body/HumanoidDamageSys.h"
#include "platform/base/NumberText.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/weapons/PlayerWeapons.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

namespace {
constexpr Color kRed{1, 0, 0, 1};
// The head brings its own opening bracket and this closes it: "Drop Rifle (" with 1.52 gives "Drop
// Rifle (1.5)".
std::string counted(const char* head, float c) { return std::string(head) + base::FormatFixed(c, 1) + ")"; }
}  // namespace

// The fields are set even when there is no HUD, so a state dump still tells what was last asked
// for.
void PlayerWeapons::showStatus(const std::string& text) {
  statusInfoText = text;
  statusInfoColor = kRed;
  statusInfoShown = true;
  if (OSD_toggleButtons* o = hud()) neighbour::Call(o->gameObject(), "ShowTextStatusInfo", Value(text));
}

// Only the shown flag falls; the last text and colour stay readable in their fields.
void PlayerWeapons::hideStatus() {
  statusInfoShown = false;
  if (OSD_toggleButtons* o = hud()) neighbour::Call(o->gameObject(), "HideTextStatusInfo");
}

// Hold cases 2 to 4: the weapon in hand of `kind` is dropped, or thrown while aiming.
bool PlayerWeapons::holdDropOrThrow(int kind, float dt) {
  OSD_toggleButtons* o = hud();
  // False tells WeaponButtonStep that nothing is held, which lets it look for a release. Holding
  // the aim button drives the same countdown as holding the slot.
  if (!o || !(o->GetWeaponButtonPress(kind) || o->GetAimingPress())) return false;
  const float T = dropWeaponInSec;
  dropWeaponCounter -= dt;
  float c = dropWeaponCounter;
  bool aiming = playerControl && playerControl->isAiming;
  const char* what = kind == 1 ? "Blade (" : kind == 2 ? "Pistol (" : isHeavyWeapon ? "Heavy Gun (" : "Rifle (";
  if (!aiming) {
    // The first 0.3 s count as a tap and show nothing. With a hold time of 2 the text appears once
    // the counter is below 1.7, and the drop comes at 0.1, after about 1.9 s.
    if (c < T - 0.3f) showStatus(counted((std::string("Drop ") + what).c_str(), c));
    if (c <= 0.1f) {
      if (kind == 1) DropKnifeHandWeapon();
      else DropGunHandWeapon();
      hideStatus();
      dropWeaponCounter = T;
    }
    return true;
  }
  if (c < T - 0.3f) {
    // The same 1.4 limit makes ThrowCurrentWeapon refuse the throw, so the warning matches what
    // would happen. The countdown goes on meanwhile.
    if (RaycastWallTooClose(1.4f)) {
      showStatus("Too Close");
      o->ShowThrowCrossHair(false);
    } else {
      showStatus(counted((std::string("Throw ") + what).c_str(), c));
      o->ShowThrowCrossHair(true);
    }
    // The ready flag makes this run once per hold rather than on each step. The knife moves to the
    // gun hand here, and the release branch of WeaponButtonStep moves it back if it is still
    // there.
    if (anim && !anim->IsThrowWeaponReady()) {
      sound("PlayArmWeapon", kind);
      if (kind == 1) KnifeSwitchHand(true);
      anim->SetThrowWeaponReady(true);
    }
  }
  if (c <= 0.1f) {
    // Only the animation starts here; the weapon leaves the hand in ThrowCurrentWeapon, which
    // checks the wall again.
    if (anim) anim->ThrowWeaponTrigger();
    hideStatus();
    dropWeaponCounter = T;
    if (kind == 3) o->ShowThrowCrossHair(false);
  }
  return true;
}

// A touch slot switches off as it is pressed, before the player has shown
// whether the touch is a tap or a hold: its swap waits for the release of a
// short tap (a hold drops or throws instead). A slot switched off on release
// (the pad) swaps at once.
void PlayerWeapons::startSwap(int kind) {
  OSD_toggleButtons* o = hud();
  if (o && o->GetWeaponButtonPress(kind)) {
    // WeaponButtonStep settles this on release, by how long the press lasted.
    pendingSwapKind_ = kind;
    return;
  }
  isSwapWeapons = true;
  if (o && kind > 1) o->ToggleScope(false);
}

// Looks only at the selected slot k, and toggles it on again so that the slot in hand stays
// selected. The HUD is not checked for null because WeaponButtonStep has already done so.
void PlayerWeapons::untoggledSlots(int k) {
  OSD_toggleButtons* o = hud();
  if (k == 0 && o->GetWeaponUntoggled(0)) o->ReToggleWeaponButtonDelay(0);
  if (k == 1 && o->GetWeaponUntoggled(1) && !armLDetached()) {
    if (holsterKnifeTempSwap && !swapWeaponHold) startSwap(1);
    o->ReToggleWeaponButtonDelay(1);
  }
  if (k == 2 && o->GetWeaponUntoggled(2) && !armRDetached()) {
    if (holsterPistolTempSwap && !swapWeaponHold) startSwap(2);
    o->ReToggleWeaponButtonDelay(2);
  }
  if (k == 3 && o->GetWeaponUntoggled(3) && !armRDetached()) {
    if (holsterRifleTempSwap && !swapWeaponHold) startSwap(3);
    WeaponType* held = GunHandWeapon();
    // A heavy weapon is dropped rather than holstered when the rifle holster has exactly one
    // child.
    if (held && held->isHeavyWeapon && rifleHolster && rifleHolster->childCount() == 1) DropHeavyWeapon();
    o->ReToggleWeaponButtonDelay(3);
  }
  // Lasts for one step only: it keeps the release that ends a readied throw from also swapping
  // weapons.
  swapWeaponHold = false;
}

void PlayerWeapons::clickedSlots(int k) {
  OSD_toggleButtons* o = hud();
  auto heavyInHand = [this] {
    WeaponType* held = GunHandWeapon();
    return held && held->isHeavyWeapon;
  };
  if (o->GetWeaponButtonClick(0)) {
    if (playerControl && playerControl->isAiming) {
      o->ToggleAiming(false);
      playerControl->isAiming = false;
    }
    // DropGunHandWeapon sets the selected kind to 0, so after a heavy drop the next call finds no
    // kind and does nothing.
    if (heavyInHand()) DropGunHandWeapon();
    DropWeaponOnHandWhenFull();
    o->ToggleWeaponButtons(0, false);
    showWeaponInfo = false;
  }
  for (int kind = 1; kind <= 3; ++kind) {
    if (!o->GetWeaponButtonClick(kind)) continue;
    // A heavy weapon must leave the hand before a knife or pistol is taken.
    if (kind < 3 && heavyInHand()) DropGunHandWeapon();
    bool detached = kind == 1 ? armLDetached() : armRDetached();
    if (detached) {
      o->ResetWeaponButton(kind);
      o->ReToggleWeaponButtonDelay(k);
    } else {
      Ref<WeaponType>& slot = *SlotRef(kind);
      // Moving to another filled slot: if a spare already occupies the holster of the current
      // kind, the weapon in hand cannot go back there and is dropped.
      if (k != kind && slot) DropWeaponOnHandWhenFull();
      if (slot) o->ToggleWeaponButtons(kind, kind == 3 && isHeavyWeapon);
      else o->ResetWeaponButton(kind);
    }
    showWeaponInfo = true;
  }
}

// The order matters: the selection is read first, then holds, then a release, and only then
// untoggled and clicked slots, which rely on the swap flags the release has set.
void PlayerWeapons::WeaponButtonStep(float dt) {
  OSD_toggleButtons* o = hud();
  ZK_PlayerControls* pc = playerControl.get();
  if (!o || !pc) return;
  int k = pc->weaponType;
  // While switching is locked, a click on another slot is undone and the current slot lit again.
  // Returning here also leaves the hold countdown untouched.
  if (!enableWeaponToggle || o->pauseUserInput) {
    for (int slot = 0; slot <= 3; ++slot) {
      if (o->GetWeaponButtonClick(slot) && k != slot) {
        o->ResetWeaponButton(slot);
        break;
      }
    }
    o->ReToggleWeaponButtonDelay(k);
    return;
  }
  // The HUD decides the selection and the controls copy it. Code that empties the hand must
  // therefore change both.
  k = o->weaponType;
  pc->weaponType = k;
  o->SetWeaponBaseColor(1, armLDetached() ? o->weaponDisableColor : o->weaponBaseColor);
  o->SetWeaponBaseColor(2, armRDetached() ? o->weaponDisableColor : o->weaponBaseColor);
  o->SetWeaponBaseColor(3, armRDetached() ? o->weaponDisableColor : o->weaponBaseColor);

  const float T = dropWeaponInSec;
  bool held = false;
  if (k == 0 && o->GetWeaponButtonPress(0)) {
    held = true;
    dropWeaponCounter -= dt;
    // While aiming, the counter runs but nothing is dropped; the press still counts as held.
    if (!pc->isAiming) {
      if (dropWeaponCounter < T - 0.3f) showStatus(counted("Drop All Weapons (", dropWeaponCounter));
      if (dropWeaponCounter <= 0.1f) {
        if (anim) anim->DropAllWeaponsAnim();
        DropAllWeapons(true);
        hideStatus();
        dropWeaponCounter = T;
      }
    }
  } else if (k >= 1 && k <= 3) {
    held = holdDropOrThrow(k, dt);
  }
  if (!held) {
    bool released = o->GetAimingRelease();
    for (int slot = 0; slot <= 3; ++slot) released = released || o->GetWeaponButtonReleased(slot);
    if (released) {
      // Must be read before the counter is reset. With a hold time of 2, a 0.2 s tap leaves 1.8
      // and passes 1.7, while a 0.5 s press leaves 1.5 and does not.
      bool shortTap = dropWeaponCounter >= T - 0.3f;
      hideStatus();
      dropWeaponCounter = T;
      if (anim && anim->IsThrowWeaponReady()) {
        if (WeaponType* g = GunHandWeapon(); g && g->weaponType == WeaponKind::Blade) KnifeSwitchHand(false);
        anim->SetThrowWeaponReady(false);
        swapWeaponHold = true;
      }
      o->ShowThrowCrossHair(false);
      int pending = pendingSwapKind_;
      // Cleared whatever the outcome, so an old request cannot cause a swap on a later release.
      pendingSwapKind_ = 0;
      if (pending == k && k >= 1 && k <= 3 && shortTap && !swapWeaponHold && *SpareRef(k)) {
        isSwapWeapons = true;
        if (k > 1) o->ToggleScope(false);
      }
    }
  }
  untoggledSlots(k);
  clickedSlots(k);
  // In the air or during a slide the animator is not told, and the request waits in isSwapWeapons.
  if (pc->isPlayerGrounded && !pc->isSliding && anim) anim->SetSwappableWeapons(isSwapWeapons);
}

}  // namespace game
