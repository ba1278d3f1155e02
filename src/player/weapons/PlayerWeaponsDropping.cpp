// PlayerWeapons: letting weapons go. A dropped weapon lands by the player's
// posture (behind with a wall ahead), a thrown one flies toward the crosshair,
// and a lost arm drops what its hand holds.
#include "body/A_HitCollissions.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/weapons/PlayerInventory.h"
#include "player/weapons/PlayerWeapons.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

namespace {
// The enum value doubles as the slot number, 1 to 3, that SlotRef and SpareRef take.
int kindOf(const WeaponType& w) { return static_cast<int>(w.weaponType); }
}  // namespace

// The strings are the names by which clips and other callers reach these methods, so renaming one
// here breaks those callers even though the code still builds.
void PlayerWeapons::RegisterDropping(TypeBuilder<PlayerWeapons>& t) {
  t.handler("DropGunHandWeapon", &PlayerWeapons::DropGunHandWeapon);
  t.handler("DropKnifeHandWeapon", &PlayerWeapons::DropKnifeHandWeapon);
  t.handler("DropAllWeapons", &PlayerWeapons::DropAllWeapons);
  t.handler("DropAllAmmo", &PlayerWeapons::DropAllAmmo);
  t.handler("DropHolsterRifle", &PlayerWeapons::DropHolsterRifle);
  t.handler("DropHeavyWeapon", &PlayerWeapons::DropHeavyWeapon);
  t.handler("DropWeaponOnHandWhenFull", &PlayerWeapons::DropWeaponOnHandWhenFull);
  t.handler("DropWeaponOnHand", &PlayerWeapons::DropWeaponOnHand);
  t.handler("DropGunHandWeaponDelay", &PlayerWeapons::DropGunHandWeaponDelay);
  t.handler("DropCarryItems", &PlayerWeapons::DropCarryItems);
  t.handler("ThrowCurrentWeapon", &PlayerWeapons::ThrowCurrentWeapon);
  t.handler("KnifeSwitchHand", &PlayerWeapons::KnifeSwitchHand);
  t.routine("DropGunHandWeaponDelayRoutine", &PlayerWeapons::DropGunHandWeaponDelayRoutine);
}

bool PlayerWeapons::RaycastWallTooClose(float minDistance) const {
  Vector3 forward = transform().forward();
  // The cast starts one unit up and half a unit behind the player, so that a wall right in front
  // is still ahead of the sphere. The hit distance counts from that start: a limit of 1.4 includes
  // the half unit behind.
  Vector3 origin = transform().position() + Vector3::up() - forward * 0.5f;
  int mask = playerControl ? playerControl->crosshairRaycastLayers : Physics::DefaultRaycastLayers;
  RaycastHit hit;
  return Physics::SphereCast(origin, 0.4f, forward, hit, 10, mask) && hit.distance < minDistance;
}

PlayerWeapons::DropPose PlayerWeapons::DropPlacement(Vector3 p, Vector3 f, Vector3 r, Vector3 pe, Vector3 we,
                                                     bool knife, bool toBack, bool crouching, bool prone,
                                                     bool aiming) {
  DropPose pose;
  // The first match wins: behind the player, crouching, prone while aiming, prone, standing. For
  // example, a gun dropped standing lands a third of a unit ahead, and one sent to the back two
  // thirds behind.
  if (toBack) pose.position = p - f / 1.5f;
  else if (crouching) pose.position = p + f * 0.5f;
  else if (prone && aiming) pose.position = p + f / 5.f + (knife ? r * -0.5f : r * 0.5f);
  else if (prone) pose.position = knife ? p + f * 0.25f - r / 6.f : p + f / 1.7f + r * 0.25f;
  else pose.position = knife ? p - r * 0.25f : p + f / 3.f;
  // The rotation depends only on prone and knife, so a weapon sent behind a prone player still
  // gets the prone angles.
  if (prone) pose.euler = knife ? Vector3(pe.x + 30, pe.y, pe.z + 60) : Vector3(we.x, pe.y - 60, 60);
  else pose.euler = knife ? Vector3(pe.x + 90, pe.y, pe.z + 180) : Vector3(we.x, we.y, 60);
  return pose;
}

// Works on the weapon alone. The caller must update slot, spare and HUD, or the player would still
// count the weapon as carried.
void PlayerWeapons::releaseToWorld(WeaponType& weapon, bool checkFrontWall, bool forceDropAtBack) {
  weapon.AddToDropList();
  sound("PlayDisArmWeapon", kindOf(weapon));
  Transform& t = weapon.transform();
  SetLayerRecursively(weapon.gameObject(), layer::LooseObject);
  // The weapon becomes a sibling of the player, so it no longer moves with the hand or holster.
  t.SetParent(transform().parent(), true);
  weapon.EnableColliders(true);
  weapon.SetWeaponUser(nullptr);
  if (auto* ot = weapon.GetComponent<ObjectTypeScript>()) {
    ot->RestoreRigidBody(false);
    ot->IgnorePlayerLayer(1);
    ot->WakeUpCollidingBodies(1.5f);
  }
  if (weapon.isHeavyWeapon) isHeavyWeapon = false;
  bool isKnife = weapon.weaponType == WeaponKind::Blade;
  if (isKnife) t.setLocalRotation(Quaternion::Euler(20, 0, 0));
  // A forced back drop skips the cast. The limit here is 1, shorter than the 1.4 used for throws.
  bool toBack = forceDropAtBack || (checkFrontWall && RaycastWallTooClose(1));
  ZK_PlayerControls* pc = playerControl.get();
  DropPose pose = DropPlacement(t.position(), transform().forward(), transform().right(), transform().eulerAngles(),
                                t.eulerAngles(), isKnife, toBack, pc && pc->isCrouching, pc && pc->isProning,
                                pc && pc->isAiming);
  t.setPosition(pose.position);
  t.setRotation(Quaternion::Euler(pose.euler));
  float floor = transform().position().y;
  // Keeps the weapon from starting in the ground: anything lower than 0.1 above the player's
  // origin is raised to 0.5 above it. With the player at height 2, a weapon at 2.05 goes to 2.5.
  if (t.position().y < floor + 0.1f) t.setPosition({t.position().x, floor + 0.5f, t.position().z});
}

// Takes a weapon out of the player's record and then releases it. The spare moves up by kind,
// without comparing the weapon with the slot, so pass the slot's weapon and not the spare. Null is
// ignored.
void PlayerWeapons::DropWeapon(WeaponType* weapon, bool checkFrontWall, bool forceDropAtBack) {
  if (!weapon) return;
  isReadyToReload = true;
  // The reload ends while the weapon is still in its slot.
  if (isReloading) endReload();
  int kind = kindOf(*weapon);
  OSD_toggleButtons* o = hud();
  if (kind >= 1 && kind <= 3) {
    Ref<WeaponType>& slot = *SlotRef(kind);
    Ref<WeaponType>& spare = *SpareRef(kind);
    // The holstered weapon of the kind, if there is one, now stands for the slot; otherwise the
    // slot becomes empty. The weapon pointer is separate from the slot, so it still names the one
    // being dropped.
    slot = spare;
    spare = nullptr;
    if (kind == 3) {
      if (slot) {
        SetRifleTotalAmmoText(slot.get());
        if (o) o->ReToggleWeaponButton(3, slot->isHeavyWeapon);
      } else if (o) {
        o->SetRifleTotAmmoText("");
      }
    } else if (kind == 2) {
      if (slot) SetPistolTotalAmmoText(slot.get());
      else if (o) o->SetPistolTotAmmoText("");
    }
  }
  releaseToWorld(*weapon, checkFrontWall, forceDropAtBack);
  if (currentWeaponType == weapon) currentWeaponType = nullptr;
  // Done on a drop of any kind. The reference is cleared together with its object so that nothing
  // goes on using a destroyed target.
  if (leftHandRifleIK) {
    Destroy(leftHandRifleIK->gameObject());
    leftHandRifleIK = nullptr;
  }
}

// After the weapon in hand of a kind left: the slot takes the holstered one, or empties.
void PlayerWeapons::takeHolsteredOrClear(int kind) {
  if (!SetHolsterWeapon(kind)) {
    *SlotRef(kind) = nullptr;
    // The picture goes only when no holstered weapon of the kind takes the slot.
    if (OSD_toggleButtons* o = hud()) o->RemoveWeaponImage(kind);
  }
  onHandAnim(kind, false);
}

void PlayerWeapons::DropGunHandWeapon() {
  WeaponType* w = GunHandWeapon();
  if (!w) return;
  // Read before the drop, because the steps after it still need the kind.
  int kind = kindOf(*w);
  DropWeapon(w, true, false);
  // Controls and HUD both go to the empty hand, since WeaponButtonStep copies the HUD's selection
  // back into the controls on its next run.
  if (playerControl) playerControl->weaponType = 0;
  if (OSD_toggleButtons* o = hud()) o->ToggleWeaponButtons(0, false);
  if (kind == 3 || kind == 2) takeHolsteredOrClear(kind);
}

void PlayerWeapons::DropKnifeHandWeapon() {
  WeaponType* w = KnifeHandWeapon();
  if (!w) return;
  DropWeapon(w, true, false);
  if (playerControl) playerControl->weaponType = 0;
  if (OSD_toggleButtons* o = hud()) o->ToggleWeaponButtons(0, false);
  takeHolsteredOrClear(1);
}

void PlayerWeapons::DropAllWeapons(bool checkFrontWall) {
  // The hands go first so that spares move up into the slots, where the loop finds them. With two
  // rifles, the one in hand falls here and the other falls in the loop. These two calls check for
  // a wall whatever checkFrontWall says.
  DropGunHandWeapon();
  DropKnifeHandWeapon();
  OSD_toggleButtons* o = hud();
  for (int kind = 1; kind <= 3; ++kind) {
    Ref<WeaponType>& slot = *SlotRef(kind);
    if (!slot) continue;
    DropWeapon(slot.get(), checkFrontWall, false);
    if (o) o->RemoveWeaponImage(kind);
    slot = nullptr;
  }
  if (o) o->ToggleWeaponButtons(0, false);
}

void PlayerWeapons::DropAllAmmo(bool) {
  if (PlayerInventory* inv = inventory.get()) inv->carryAmmo.ClearAllAmmo();
  // Refreshes the HUD totals, which would otherwise still show the ammunition just cleared.
  UpdateWeaponsAmmoText();
}

void PlayerWeapons::DropHolsterRifle() {
  WeaponType* held = GunHandWeapon();
  if (held && held == rifle.get() && holsterRifleTempSwap) {
    // With a rifle in hand the holstered one is the spare: that one goes, the
    // one in hand keeps its slot.
    WeaponType* spare = holsterRifleTempSwap.get();
    // The spare is released directly, because DropWeapon would move it into the slot of the rifle
    // in hand.
    holsterRifleTempSwap = nullptr;
    // Only a reload of the spare itself is ended; one running on the rifle in hand goes on.
    if (isReloading && reloadingWeapon_ == spare) endReload();
    releaseToWorld(*spare, false, false);
    return;
  }
  // Otherwise the rifle slot's own weapon goes, with no wall check.
  if (!rifle) return;
  DropWeapon(rifle.get(), false, false);
  if (OSD_toggleButtons* o = hud()) o->RemoveWeaponImage(3);
  rifle = nullptr;
}

void PlayerWeapons::DropHeavyWeapon() {
  WeaponType* w = GunHandWeapon();
  if (!w || !w->isHeavyWeapon) return;
  DropWeapon(w, true, false);
  // Unlike DropGunHandWeapon, this leaves the selection on the rifle slot, where DropWeapon has
  // already put any spare.
  if (OSD_toggleButtons* o = hud()) o->ToggleWeaponButtonsDelay(3, false);
}

// With a spare holstered, the slot weapon of the kind in hand has nowhere to go: it is dropped.
void PlayerWeapons::dropHandWeaponWhenFull(bool atBack) {
  int kind = playerControl ? playerControl->weaponType : 0;
  if (kind < 1 || kind > 3) return;
  WeaponType* w = SlotRef(kind)->get();
  // All three must hold: a spare, a slot weapon and an occupied holster. Otherwise there is room
  // to put the weapon away, or nothing to drop.
  if (!*SpareRef(kind) || !w || !CheckHolsterHasWeapon(kind)) return;
  Transform* parent = w->transform().parent();
  // A slot weapon whose parent has "Holster" in its name is not in hand and stays. This depends on
  // the names of the scene objects, upper case included.
  if (parent && parent->gameObject().name().find("Holster") != std::string::npos) return;
  DropWeapon(w, true, atBack);
  onHandAnim(kind, false);
}

void PlayerWeapons::DropWeaponOnHandWhenFull() { dropHandWeaponWhenFull(false); }

void PlayerWeapons::DropWeaponOnHand() {
  WeaponType* held = GunHandWeapon();
  if (held && held->isHeavyWeapon) {
    // A heavy weapon is held through the rifle slot and is dropped behind the player, spare or
    // not.
    DropWeapon(rifle.get(), true, true);
    if (anim) anim->IsRifleOnHand(false);
    return;
  }
  dropHandWeaponWhenFull(true);
}

void PlayerWeapons::DropGunHandWeaponDelay(float delay) { StartRoutine(DropGunHandWeaponDelayRoutine(delay)); }

// Waits in real time, so slow motion does not stretch the delay. The hand is looked at only
// afterwards: what it holds by then is dropped, and an empty hand is harmless.
Routine PlayerWeapons::DropGunHandWeaponDelayRoutine(float seconds) {
  co_await WaitRealtime(seconds);
  DropGunHandWeapon();
}

Vector3 PlayerWeapons::ThrowForce(int kind, bool heavy, Vector3 aimPoint, Vector3 weaponPos, Vector3 camForward,
                                  Vector3 camRight, Vector3 camUp, bool crouching, bool prone) {
  if (kind == 1) {
    Vector3 o = crouching ? Vector3::zero() : prone ? camRight * 0.5f : camRight * 0.25f;
    // This vector is not normalised, so a knife gets more force the farther the aim point is.
    // Standing with the point 10 units straight ahead, the force is 1900 forward, 47.5 to the
    // right and 38 up.
    Vector3 d = aimPoint - weaponPos + o;
    return (d + camUp / 5.f) * 190.f;
  }
  // Guns ignore the aim point and follow the camera. A normal gun gets 700 forward and 140 up; a
  // heavy one gets 3200 forward and 6400 up, a high arc.
  Vector3 d = camForward + camRight / 15.f;
  if (heavy) return (d + camUp * 2.f) * 3200.f;
  return (d + camUp / 5.f) * 700.f;
}

void PlayerWeapons::ThrowCurrentWeapon() {
  WeaponType* w = currentWeaponType.get();
  // The player may have moved since the countdown, so the wall is checked again at the moment of
  // the throw.
  if (!w || RaycastWallTooClose(1.4f)) {
    // Nothing leaves the hand: a knife readied for the throw goes back.
    if (w && w->weaponType == WeaponKind::Blade && GunHandWeapon() == w) KnifeSwitchHand(false);
    return;
  }
  ZK_PlayerControls* pc = playerControl.get();
  // Without controls there is no crosshair, and a point 80 units ahead of the weapon serves
  // instead.
  Vector3 aim = pc ? pc->GetRayCastCrosshairHitPoint() : w->transform().position() + transform().forward() * 80.f;
  Transform* cam = Camera::main() ? &Camera::main()->transform() : &transform();
  int kind = kindOf(*w);
  if (kind == 1) w->transform().setRotation(cam->rotation() * Quaternion::Euler(90, 0, 0));
  // Worked out before DropWeapon moves the weapon, so the direction starts from the hand and not
  // from the drop position.
  Vector3 force = ThrowForce(kind, w->isHeavyWeapon, aim, w->transform().position(), cam->forward(), cam->right(),
                             cam->up(), pc && pc->isCrouching, pc && pc->isProning);
  Log::Info("Weapon to throw " + w->gameObject().name());
  // Must come before the force: it detaches the weapon and restores its rigid body. It also clears
  // currentWeaponType, which is why the rest uses the local pointer.
  DropWeapon(w, true, false);
  if (A_HitCollissions* life = w->weaponLife.get()) life->EnableThrowHitDamage(3, w->meleeDamage);
  sound("PlayThrowWeapon", kind);
  if (auto* rb = w->GetComponent<Rigidbody>()) rb->AddForce(force);
  if (pc) pc->weaponType = 0;
  if (OSD_toggleButtons* o = hud()) o->ToggleWeaponButtons(0, false);
  // DropWeapon has already moved up the spare; this completes the change for the slot, its picture
  // and the hand animation.
  takeHolsteredOrClear(kind);
}

void PlayerWeapons::KnifeSwitchHand(bool forThrowing) {
  Log::Info(std::string("KnifeSwitchHand ") + (forThrowing ? "True" : "False"));
  // Without the right arm the knife cannot change hands, so it only turns within the knife hand,
  // to the throwing angle or back.
  if (armRDetached()) {
    WeaponType* k = KnifeHandWeapon();
    if (!k) return;
    k->transform().setLocalPosition(Vector3::zero());
    k->transform().setLocalRotation(forThrowing ? Quaternion::Euler(-90, 90, 90) : Quaternion::identity());
    return;
  }
  if (forThrowing) {
    WeaponType* k = KnifeHandWeapon();
    if (!k || !gunHandPos) return;
    k->transform().SetParent(gunHandPos.get(), false);
    k->transform().setLocalPosition(Vector3::zero());
    k->transform().setLocalRotation(Quaternion::Euler(90, 0, 0));
  } else {
    // Moves whatever the gun hand holds, without checking that it is a knife. Callers passing
    // false check for a blade first.
    WeaponType* g = GunHandWeapon();
    if (!g || !knifeHandPos) return;
    g->transform().SetParent(knifeHandPos.get(), false);
    g->transform().setLocalPosition(Vector3::zero());
    g->transform().setLocalRotation(Quaternion::identity());
  }
}

}  // namespace game
