// PlayerWeapons: taking a weapon (pick-up, swap with one in a rack, a mount or
// a body), arming and disarming (clip events), the swap with the spare,
// storing in a rack, a weapon taken away, and the heavy gun's hand transfer.
#include "body/A_HitCollissions.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/weapons/PlayerWeapons.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponIK.h"
#include "weapons/WeaponStorage.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

namespace {
// Matches the word anywhere in the name, not just at its start.
bool holds(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }
int kindOf(const WeaponType& w) { return static_cast<int>(w.weaponType); }
WeaponStorage* rackAbove(const Transform& t) {
  // The rack sits on the slot's parent: the weapon's grandparent, or up to two levels higher.
  const Transform* p = t.parent() ? t.parent()->parent() : nullptr;
  for (int i = 0; p && i < 3; ++i, p = p->parent())
    if (auto* rack = p->GetComponent<WeaponStorage>()) return rack;
  return nullptr;
}
}  // namespace

void PlayerWeapons::onHandAnim(int kind, bool on) {
  A_PlayerAnimations* a = anim.get();
  if (!a) return;
  if (kind == 1) a->IsKnifeOnHand(on);
  if (kind == 2) a->IsPistolOnHand(on);
  if (kind == 3) a->IsRifleOnHand(on);
}

void PlayerWeapons::PickWeapon() {
  WeaponType* w = weaponToPick.get();
  if (!w) return;
  int kind = kindOf(*w);
  // A knife needs the left arm and a gun the right. A refused pick-up leaves weaponToPick set and
  // nothing else changed.
  if ((kind == 1 && armLDetached()) || (kind > 1 && armRDetached())) {
    buzz();
    return;
  }
  OSD_toggleButtons* o = hud();
  if (o) {
    neighbour::Call(o->gameObject(), "ShowHelpTextWeaponsHoldDrop");
    neighbour::Call(o->gameObject(), "ShowHelpAimingToggle");
  }
  // Must be read now, because the Grab calls below move the weapon to the hand and its rack could
  // no longer be found from it.
  bool fromRack = w->GetComponentInParent<WeaponStorage>() != nullptr;
  if (o) o->BypassSoftToggleWeapon(0.5f);
  bool heavyIcon = kind == 3 && w->isHeavyWeapon;
  if (o) {
    if (HasWeapon() || !IsWeaponGrounded(*w)) o->ToggleWeaponButtonsDelay(kind, heavyIcon);
    else o->ToggleWeaponButtons(kind, heavyIcon);
  }
  WeaponType* inHand = GunHandWeapon();
  if (!inHand) inHand = KnifeHandWeapon();
  // When both hand and holster hold the same kind, the weapon in hand has to go before a new one
  // is taken. With one pistol in hand, another holstered and a rifle to pick, the hand pistol
  // takes the rifle's place or is dropped, and the holstered pistol becomes the slot's weapon.
  if (inHand && CheckHolsterHasWeapon(kindOf(*inHand))) {
    int handKind = kindOf(*inHand);
    if (!ReplaceWeapon(inHand, w)) DropWeapon(inHand, true, false);
    if (WeaponType* holstered = GetHolsterWeapon(handKind)) {
      *SlotRef(handKind) = holstered;
    } else {
      *SlotRef(handKind) = nullptr;
      if (o) o->RemoveWeaponImage(handKind);
    }
    // The hand of that kind is empty now, so the holstered weapon is no spare.
    *SpareRef(handKind) = nullptr;
    onHandAnim(handKind, false);
  }
  // The former holder is told before the player becomes the user and before Grab files the weapon
  // in a slot. WeaponIsRemovedReciecer clears slots that hold a removed weapon, so a notice
  // arriving after the grab could undo it.
  w->SendWeaponRemovedMessage();
  w->SetWeaponUser(&transform());
  if (kind == 1) GrabKnife(w);
  else if (kind == 2) GrabPistol(w);
  else if (kind == 3) GrabRifle(w);
  if (o) neighbour::Call(o->gameObject(), "HideMarker");
  // Weapons handed out during loading are taken without a sound.
  if (isInitLoadingDone) w->PlayPickupSound();
  weaponToPick = nullptr;
  showWeaponInfo = true;
  if (playerControl) playerControl->ApplySmallGravity();
  if (!fromRack) neighbour::Call(gameObject(), "ActivateRigidBodiesAround", Value(0.5f));
}


// Puts the hand weapon where the new one is now, or drops it when there is no such place. True
// means the hand weapon has been dealt with; false means nothing was moved, because an argument
// was null or the rack takes the other weight class, and callers then drop the weapon themselves.
// It must run before the new weapon is moved to the hand.
bool PlayerWeapons::ReplaceWeapon(WeaponType* handWeapon, WeaponType* newWeapon) {
  Log::Info("ReplaceWeapon");
  if (!handWeapon || !newWeapon) return false;
  Transform* parent = newWeapon->transform().parent();
  if (parent) {
    auto* partHit = parent->GetComponent<A_HitCollissions>();
    Transform* body = partHit ? partHit->GetRootBodyObject() : nullptr;
    if (body && (holds(body->gameObject().name(), "VEH_") || holds(body->gameObject().name(), "OBJ_"))) {
      // A weapon fixed to a vehicle or object body is released first, and its parent is read again
      // because the drop may have changed it.
      newWeapon->DropWeapon(true);
      parent = newWeapon->transform().parent();
    } else if (WeaponStorage* rack = rackAbove(newWeapon->transform())) {
      // The class must match both ways: a heavy gun is refused by a light rack and a light one by
      // a heavy rack.
      if (handWeapon->isHeavyWeapon != rack->forHeavyWeapons) {
        buzz();
        return false;
      }
    }
  }
  // The exchange needs a real mount: the new weapon must be off the ground and have a parent, and
  // that parent must not be the player's own. Anything else ends in the plain drop at the bottom.
  if (!IsWeaponGrounded(*newWeapon) && parent && parent != transform().parent()) {
    Transform& t = handWeapon->transform();
    t.SetParent(parent, false);
    handWeapon->EnableColliders(true);
    handWeapon->gameObject().setTag(tag::ObjectTag);
    // A parent with "Pos" in its name is an anchor that already gives the pose, so the weapon sits
    // at its origin. Under any other parent it copies the new weapon's local pose, which is still
    // intact because that weapon has not been moved yet.
    if (holds(parent->gameObject().name(), "Pos")) {
      t.setLocalPosition(Vector3::zero());
      t.setLocalRotation(Quaternion::identity());
    } else {
      t.setLocalPosition(newWeapon->transform().localPosition());
      t.setLocalRotation(newWeapon->transform().localRotation());
    }
    // A mounted weapon follows its parent, so its rigid body is removed to keep physics from
    // moving it.
    if (auto* ot = handWeapon->GetComponent<ObjectTypeScript>()) ot->DestroyRigidBody();
    handWeapon->SetWeaponUser(nullptr);
    handWeapon->SetWeaponLayerBasedOnParent(parent);
    // On a body part the pose just set is final. The adjustments below are for other mounts, racks
    // above all.
    if (parent->GetComponent<A_HitCollissions>()) return true;
    int kind = kindOf(*handWeapon);
    // This turn stands for a knife on an ordinary mount; under a "WeaponStorage" parent it is
    // replaced by the rack pose that follows.
    if (kind == 1) t.setLocalRotation(Quaternion::Euler(90, 0, 0));
    Transform* grand = parent->parent();
    if (grand && holds(grand->gameObject().name(), "WeaponStorage")) {
      if (kind == 1) {
        t.setLocalPosition({0, 0.1f, 0.6f});
        t.setLocalRotation(Quaternion::Euler(0, -90, 90));
      } else if (kind == 3) {
        t.setLocalPosition(Vector3::zero());
        t.setLocalRotation(Quaternion::identity());
      } else if (kind == 2) {
        t.setLocalPosition({0, 0, 0.6f});
        t.setLocalRotation(Quaternion::Euler(0, 180, 0));
      }
    }
    return true;
  }
  DropWeapon(handWeapon, true, false);
  // Returning true here as well keeps the caller from dropping the same weapon a second time.
  handWeapon->SetWeaponUser(nullptr);
  return true;
}

void PlayerWeapons::GrabKnife(WeaponType* weapon) {
  // Only a knife actually in the hand is exchanged. A holstered one stays where it is, and arm
  // then records it as the spare.
  if (knife && KnifeHandWeapon() && !ReplaceWeapon(knife.get(), weapon)) DropWeapon(knife.get(), true, false);
  weapon->gameObject().setTag(tag::Untagged);
  weapon->gameObject().setLayer(layer::PlayerBody);
  if (auto* ot = weapon->GetComponent<ObjectTypeScript>()) ot->DestroyRigidBody();
  knife = weapon;
  ArmKnife();
  if (OSD_toggleButtons* o = hud()) o->ShowWeaponImage(1, false);
}

// A gun of the slot's kind in hand that cannot take the new one's place is dropped first.
void PlayerWeapons::grabGun(int kind, WeaponType* weapon) {
  // A reference to the member itself, so the assignment further down changes the player's slot and
  // not a copy.
  Ref<WeaponType>& slot = *SlotRef(kind);
  WeaponType* held = GunHandWeapon();
  // Replacing comes before anything is done to the new weapon, since ReplaceWeapon reads its
  // parent and pose.
  if (slot && held && kindOf(*held) == kind && !ReplaceWeapon(slot.get(), weapon)) DropWeapon(slot.get(), true, false);
  weapon->gameObject().setTag(tag::Untagged);
  SetLayerRecursively(weapon->gameObject(), layer::PlayerBody);
  if (auto* ot = weapon->GetComponent<ObjectTypeScript>()) ot->DestroyRigidBody();
  // The slot must be filled before arm, which takes the weapon from there and refuses a gun kind
  // with an empty slot.
  slot = weapon;
  // Only a rifle changes the flag, so picking a pistol leaves the state of a carried rifle alone.
  if (kind == 3) isHeavyWeapon = weapon->isHeavyWeapon;
  arm(kind);
  if (OSD_toggleButtons* o = hud()) o->ShowWeaponImage(kind, kind == 3 && isHeavyWeapon);
}

void PlayerWeapons::GrabPistol(WeaponType* weapon) { grabGun(2, weapon); }
void PlayerWeapons::GrabRifle(WeaponType* weapon) { grabGun(3, weapon); }

float PlayerWeapons::AutomaticShootAnimSpeed(float shootInterval, float timeScale) {
  // A shorter interval gives a faster animation: 0.1 at normal time gives (0.7 - 0.07) * 1.3 =
  // 0.819. The result reaches zero at an interval of 1 and is negative above it. The time scale
  // multiplies it, so slowed time slows the animation too.
  return (0.7f - 0.7f * shootInterval) * 1.3f * timeScale;
}

void PlayerWeapons::ArmKnife(int) { arm(1); }
void PlayerWeapons::ArmPistol(int) { arm(2); }
void PlayerWeapons::ArmRifle(int) { arm(3); }
void PlayerWeapons::DisarmKnife(int) { disarm(1); }
void PlayerWeapons::DisarmPistol(int) { disarm(2); }
void PlayerWeapons::DisarmRifle(int) { disarm(3); }

// Moves the slot's weapon, or the spare during a swap, into the hand and makes it current. In a
// swap with A in the slot and B as spare, disarm first puts A into the holster beside B; this
// method then takes B, stores it in the slot and finds A in the holster as the new spare.
void PlayerWeapons::arm(int kind) {
  Ref<WeaponType>& slot = *SlotRef(kind);
  Ref<WeaponType>& spare = *SpareRef(kind);
  Transform* hand = kind == 1 ? knifeHandPos.get() : gunHandPos.get();
  if (!hand) return;
  if (kind > 1 && !slot) return;
  // Already in hand, so a repeated call changes nothing. The swap flag is left as it is too.
  if (slot && slot->transform().parent() == hand) return;
  WeaponType* k = isSwapWeapons && spare ? spare.get() : slot.get();
  if (!k) return;
  // The parent is set without keeping the world pose, and the local pose is then cleared, so the
  // weapon sits exactly on the hand's anchor.
  k->transform().SetParent(hand, false);
  k->transform().setLocalPosition(Vector3::zero());
  k->transform().setLocalRotation(Quaternion::identity());
  k->transform().setLocalScale(Vector3::one());
  onHandAnim(kind, true);
  slot = k;
  currentWeaponType = k;
  k->SetAsActiveWeapon(true);
  A_PlayerAnimations* a = anim.get();
  if (kind > 1) {
    if (OSD_toggleButtons* o = hud()) o->SetScopeType(k->GetScopeType());
    // Comes after the slot has been assigned, since the total is drawn from the slot's weapon and
    // must show the one now in hand.
    refreshSlotTotal(kind);
    if (a) {
      a->SetGunShotType(static_cast<int>(k->shotType));
      bool automatic = kind == 3 && k->shotType == ShotKind::Automatic;
      // Only automatic rifles match the animation to their firing rate; other guns and blades play
      // it at normal speed.
      a->ShootAnimSpeed(automatic ? AutomaticShootAnimSpeed(k->shootInterval, Time::timeScale()) : 1.f);
    }
  } else if (a) {
    a->ShootAnimSpeed(1);
  }
  // The holstered one of the kind, beside the one now in hand, is the spare.
  if (WeaponType* holstered = GetHolsterWeapon(kind); holstered && holstered != k) spare = holstered;
  else if (Transform* h = Holster(kind); h && h->childCount() == 0) spare = nullptr;
  if (isInitLoadingDone) sound("PlayArmWeapon", kind);
  // A swap request serves one arming; the next arm takes the slot's weapon again.
  isSwapWeapons = false;
  pauseWeaponLookTarget = false;
}

void PlayerWeapons::disarm(int kind) {
  if (!isInitLoadingDone) return;
  // The arm that holds the kind must still be there: left for a knife, right for a gun.
  if (kind == 1 ? armLDetached() : armRDetached()) return;
  Ref<WeaponType>& slot = *SlotRef(kind);
  Transform* holster = Holster(kind);
  if (!slot || !holster || slot->transform().parent() == holster) return;
  WeaponType* holstered = GetHolsterWeapon(kind);
  if (holstered && holstered != slot.get()) {
    *SpareRef(kind) = holstered;
    // A full holster is accepted only during a swap, where arm is about to take the other weapon
    // out of it. Otherwise the hand weapon is dropped and the method ends before any holstering.
    if (!isSwapWeapons) {
      // No room in the holster: the weapon in hand goes down behind the player.
      DropWeapon(slot.get(), false, true);
      RetoggleWeapons(0);
      onHandAnim(kind, false);
      return;
    }
  }
  WeaponType* w = slot.get();
  w->transform().SetParent(holster, false);
  w->transform().setLocalPosition(Vector3::zero());
  w->transform().setLocalRotation(Quaternion::identity());
  w->SetAsActiveWeapon(false);
  sound("PlayDisArmWeapon", kind);
  onHandAnim(kind, false);
  // Another weapon may already be current by now, so the reference is cleared only if it still
  // points to the one put away.
  if (currentWeaponType == w) {
    hideWeaponInfo();
    currentWeaponType = nullptr;
  }
}

void PlayerWeapons::StoreWeapon(WeaponStorage* storage) {
  int kind = playerControl ? playerControl->weaponType : 0;
  if (kind <= 0 || kind > 3 || !storage) return;
  Ref<WeaponType>& slot = *SlotRef(kind);
  WeaponType* w = slot.get();
  if (!w) return;
  // The class is judged from the weapon in hand; with none in hand it counts as light.
  bool heavy = currentWeaponType && currentWeaponType->isHeavyWeapon;
  if (heavy != storage->forHeavyWeapons || !storage->HasEmptySlot()) {
    // A rack of the other class, or one with no free slot, keeps nothing.
    buzz();
    return;
  }
  Log::Info("StoreWeapon");
  // Ends the reload while the weapon is still the player's. If the rack then refuses the weapon,
  // the reload stays ended.
  if (reloadingWeapon_ == w) endReload();
  // Slots, HUD and current weapon are changed only after the rack has accepted the weapon, so a
  // refusal leaves them as they were.
  if (!storage->PlaceWeapon(w)) {
    buzz();
    return;
  }
  OSD_toggleButtons* o = hud();
  slot = nullptr;
  onHandAnim(kind, false);
  if (o && kind == 2) o->SetPistolTotAmmoText("");
  if (o && kind == 3) o->SetRifleTotAmmoText("");
  Ref<WeaponType>& spare = *SpareRef(kind);
  // The spare moves up into the slot, and its total replaces the text blanked above. Without a
  // spare the slot stays empty.
  if (spare) {
    slot = spare;
    spare = nullptr;
    refreshSlotTotal(kind);
  }
  // The picture goes only when the holster has no weapon of this kind left to show.
  if (!CheckHolsterHasWeapon(kind) && o) o->RemoveWeaponImage(kind);
  isHeavyWeapon = false;
  w->SetWeaponUser(nullptr);
  if (A_HitCollissions* life = w->weaponLife.get()) life->PlayHitShakeAnim();
  if (currentWeaponType == w) {
    hideWeaponInfo();
    currentWeaponType = nullptr;
  }
  sound("PlayDisArmWeapon", kind);
  if (o) o->ToggleWeaponButtons(0, false);
}

void PlayerWeapons::WeaponIsRemovedReciecer(WeaponType* removedWeapon) {
  Log::Info("WeaponIsRemovedReciecer " + gameObject().name());
  if (!removedWeapon) return;
  // Frees the player to reload again; otherwise the state would last until the hold routine woke.
  if (reloadingWeapon_ == removedWeapon) endReload();
  OSD_toggleButtons* o = hud();
  if (currentWeaponType == removedWeapon) {
    int kind = kindOf(*removedWeapon);
    if (kind >= 1 && kind <= 3) {
      // If the holster can supply a weapon of the kind, the slot stays in use and only the spare
      // is cleared. Otherwise the slot and its HUD picture are emptied.
      if (SetHolsterWeapon(kind)) {
        *SpareRef(kind) = nullptr;
      } else {
        *SlotRef(kind) = nullptr;
        if (o) o->RemoveWeaponImage(kind);
      }
      if (removedWeapon->isHeavyWeapon) isHeavyWeapon = false;
      onHandAnim(kind, false);
    }
    currentWeaponType = nullptr;
    if (playerControl) {
      // With nothing in hand the controls must drop to kind 0 and leave the aim, as Update takes
      // both from them each frame.
      playerControl->weaponType = 0;
      playerControl->ToggleAimingButtonFalse();
    }
    if (o) o->ToggleWeaponButtons(0, false);
  }
  // A weapon can be taken while holstered or kept as a spare, when the branch above does not
  // apply. This sweep over all three kinds makes sure no slot or spare still refers to it.
  for (int kind = 1; kind <= 3; ++kind) {
    if (*SlotRef(kind) == removedWeapon) {
      *SlotRef(kind) = nullptr;
      if (o) o->RemoveWeaponImage(kind);
    }
    if (*SpareRef(kind) == removedWeapon) *SpareRef(kind) = nullptr;
  }
}

void PlayerWeapons::RetoggleWeapons(int type) {
  if (OSD_toggleButtons* o = hud()) o->ReToggleWeaponButtonDelay(type);
}

void PlayerWeapons::ResetAnimationParameters() {
  // These two flags are restored before the animation component is checked, so they are reset even
  // when there is none.
  enableWeaponToggle = true;
  if (playerControl) playerControl->isAttacking = false;
  A_PlayerAnimations* a = anim.get();
  if (!a) return;
  a->AttackAnimation(false);
  WeaponType* w = currentWeaponType.get();
  if (!w) return;
  int kind = kindOf(*w);
  onHandAnim(kind, true);
  if (kind == 3)
    a->ShootAnimSpeed(w->shotType == ShotKind::Automatic ? AutomaticShootAnimSpeed(w->shootInterval, Time::timeScale())
                                                         : 1.f);
}

void PlayerWeapons::ResetObjectPickFlags() {
  if (A_PlayerAnimations* a = anim.get()) {
    // Undoes what Update sets each frame while a weapon is within reach.
    a->SetObjectToPick(false);
    a->SetObjectToPickGrounded(false);
    a->SetPickUpType(0);
  }
}

// ---- heavy gun hand transfer ----

void PlayerWeapons::GunToLeftHand() {
  if (!isHeavyWeapon) return;
  // Taken from the rifle slot, and null when that is empty, which also turns the later transfer
  // calls into no-ops.
  gunTransfer = rifle ? &rifle->transform() : nullptr;
  if (!gunTransfer || !knifeHandPos) return;
  // The weapon's own IK stays off while the gun hangs from the left hand; GunToRightHand turns it
  // on again at the end.
  if (auto* ik = gunTransfer->GetComponent<WeaponIK>()) ik->setEnabled(false);
  gunTransfer->SetParent(knifeHandPos.get(), false);
  GunOnLeftUpdatePosition();
}

void PlayerWeapons::GunOnLeftUpdatePosition() {
  if (!isHeavyWeapon || !gunTransfer) return;
  // These values are relative to the left hand, so the gun must already be its child for the pose
  // to fit.
  gunTransfer->setLocalPosition({-0.09102745f, 0.4350491f, 0.1018999f});
  gunTransfer->setLocalRotation(Quaternion::Euler(101.187f, -34.313f, 44.403f));
}

// Keeps the gun in its left-hand pose for 0.7 seconds of unscaled time, then moves it to the right
// hand. The tween serves only as a timer that sets the pose again on each step; its value is not
// used.
void PlayerWeapons::GunToRightHand() {
  if (!isHeavyWeapon || !gunTransfer) return;
  GunOnLeftUpdatePosition();
  // The slot may hold another rifle, or none, since GunToLeftHand ran. In that case no timed move
  // is started.
  if (!rifle || gunTransfer.get() != &rifle->transform()) return;
  // Held as references and not raw pointers, because the player or the gun may be destroyed before
  // the tween ends and the callbacks must be able to notice.
  Ref<PlayerWeapons> self = this;
  Ref<Transform> gun = gunTransfer;
  // Dropped or taken meanwhile, the gun is no longer the player's to move.
  auto stillOurs = [self, gun] {
    // The existence tests come first, so the later ones never reach through an empty reference.
    // The gun must still be in the rifle slot and also still name this player as its user.
    return self && gun && self->rifle && &self->rifle->transform() == gun.get() &&
           self->rifle->GetWeaponUser() == &self->transform();
  };
  Tween::Value(gameObject(), 0.f, 1.f, 0.7f)
      .setIgnoreTimeScale(true)
      .setOnUpdate([self, stillOurs](float) {
        if (stillOurs()) self->GunOnLeftUpdatePosition();
      })
      .setOnComplete([self, gun, stillOurs] {
        // Checked once more at the end. If the gun is no longer the player's or the right hand is
        // missing, it stays where it is.
        if (!stillOurs() || !self->gunHandPos) return;
        if (auto* ik = gun->GetComponent<WeaponIK>()) ik->setEnabled(true);
        gun->SetParent(self->gunHandPos.get(), false);
        gun->setLocalPosition(Vector3::zero());
        gun->setLocalRotation(Quaternion::identity());
      });
}

Transform* PlayerWeapons::GetLeftHandIKPos() {
  WeaponType* w = currentWeaponType.get();
  if (!w) {
    leftHandRifleIK = nullptr;
    return nullptr;
  }
  // The grip point is made on first use as a child of the weapon, so it moves with it, and later
  // calls return the same one while it exists. With no weapon in hand the method gives null and
  // forgets the stored point.
  if (!leftHandRifleIK) {
    GameObject& grip = CreateObject("WeaponLeftHandIK", &w->transform());
    grip.transform().setLocalPosition({-0.13f, 0.07f, 0.35f});
    grip.transform().setLocalRotation(Quaternion::Euler(-15, 0, -180));
    leftHandRifleIK = &grip.transform();
  }
  return leftHandRifleIK.get();
}

}  // namespace game
