// A robot's weapon slots: the starting weapon, picking guns up, dropping them
// into the world through the weapon's own drop, and keeping the slots right
// when a weapon leaves the robot.
#include "enemies/AI_Weapons.h"

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "enemies/GlowEyesAnimations.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "weapons/SpBulletElectroStun.h"
#include "weapons/WeaponType.h"
#include "weapons/WeaponsCollection.h"

namespace game {

using namespace platform;

// Keeps the three weapon slots, the held weapon and its kind in step with the robot's hands and
// its animator. Weapons come in through LoadInitialWeapon or holdInGunHand, which the pick-up and
// the delayed hand check share, and go out through the drops, the destroys or the removal message.
// The draw and holster handlers only move a slot's weapon between hand and holster. Carry capacity
// depends on the held weapon, so that weapon must be set before the carry is restocked.
HC_REGISTER_COMPONENT(AI_Weapons)

void AI_Weapons::Register(TypeBuilder<AI_Weapons>& t) {
  t.handler(message::WeaponIsRemoved, &AI_Weapons::WeaponIsRemovedReciecer);
  // WeaponIsRemovedReciecer starts this routine by its key, so it has to be registered here.
  // GravityRecheckRoutine is started directly and needs no entry.
  t.routine(routine::CheckForWeaponOnHandDelay, &AI_Weapons::CheckForWeaponOnHandDelay);
  // Clip events of the robot's draw and holster animations.
  t.handler("ArmKnife", &AI_Weapons::ArmKnife);
  t.handler("ArmPistol", &AI_Weapons::ArmPistol);
  t.handler("ArmRifle", &AI_Weapons::ArmRifle);
  t.handler("DisarmKnife", &AI_Weapons::DisarmKnife);
  t.handler("DisarmPistol", &AI_Weapons::DisarmPistol);
  t.handler("DisarmRifle", &AI_Weapons::DisarmRifle);
}

namespace {
WeaponType* weaponUnder(const Ref<Transform>& hand) {
  return hand ? hand->GetComponentInChildren<WeaponType>(true) : nullptr;
}

// A dropped weapon is left alone by the robots for a moment.
void ignoreRobots(WeaponType& w) {
  if (auto* ot = w.GetComponent<ObjectTypeScript>()) ot->IgnoreAILayer(1);
}

// The local position and rotation are cleared after the parent changes, because they are relative
// to the new parent. The weapon then sits exactly on the hand or holster point.
void placeUnder(Transform& t, Transform* parent) {
  t.SetParent(parent, false);
  t.setLocalPosition(Vector3::zero());
  t.setLocalRotation(Quaternion::identity());
}
}  // namespace

void AI_Weapons::Start() {
  anim = GetComponent<AI_Animations>();
  damageSys = GetComponent<HumanoidDamageSys>();
  aiAgent = GetComponent<AI_MainControl>();
  limbs = GetComponent<LimbsPartManager>();
  // Both hands must exist and be active in the hierarchy, otherwise the robot gets no starting
  // weapon. The component lookups above run either way.
  if (gunHandPos && knifeHandPos && gunHandPos->gameObject().activeInHierarchy() &&
      knifeHandPos->gameObject().activeInHierarchy())
    LoadInitialWeaponDelay(1);
}

// The tween serves only as a timer. The callback holds a Ref, not a bare pointer, because the
// robot may be destroyed before the delay ends, and a robot that died meanwhile gets no weapon.
// startingWeapon is read when the timer ends, so a change made during the wait still counts.
void AI_Weapons::LoadInitialWeaponDelay(float delay) {
  Tween::Value(gameObject(), 0, 1, delay).setOnComplete([self = Ref<AI_Weapons>(this)] {
    if (!self) return;
    auto* life = self->GetComponent<LifeSys>();
    if (life && life->isDead) return;
    self->LoadInitialWeapon(self->startingWeapon, true);
  });
}

// The kind is found by looking for a part of the name, so "W_Rifle_AR556" goes to GetRifle, the
// rifle slot and the rifle holster. A name that matches none of the three parts creates nothing.
void AI_Weapons::LoadInitialWeapon(const std::string& weaponName, bool onHand) {
  const WeaponsCollection* catalogue = WeaponsCollection::collection;
  auto has = [&](const char* part) { return weaponName.find(part) != std::string::npos; };
  GameObject* made = nullptr;
  Ref<Transform>* slot = nullptr;
  Transform* holster = nullptr;
  Transform* hand = nullptr;
  if (catalogue && has("W_Knife")) {
    made = catalogue->GetKnife(weaponName), slot = &knife, holster = knifeHolster.get(), hand = knifeHandPos.get();
  } else if (catalogue && has("W_Pistol")) {
    made = catalogue->GetPistol(weaponName), slot = &pistol, holster = pistolHolster.get(), hand = gunHandPos.get();
  } else if (catalogue && has("W_Rifle")) {
    made = catalogue->GetRifle(weaponName), slot = &rifle, holster = rifleHolster.get(), hand = gunHandPos.get();
  }
  if (made && slot) {
    *slot = &made->transform();
    // The weapon goes to its holster first and moves to the hand only when onHand is set. Without
    // a holster it hangs on the robot's own transform.
    placeUnder(made->transform(), holster ? holster : &transform());
    made->setLayer(layer::RobotBody);
    if (auto* ot = made->GetComponent<ObjectTypeScript>()) ot->DestroyRigidBody();
    WeaponType* w = made->GetComponent<WeaponType>();
    if (onHand && w) {
      placeUnder(made->transform(), hand);
      currentWeapon = w->GetWeaponTypeAI();
      setAnimatorWeaponType(currentWeapon);
      if (anim) anim->SetGunShotType(static_cast<int>(w->shotType));
      currentWeaponType = w;
    }
  }
  // This runs even if nothing was created or the new weapon stayed in its holster: whatever weapon
  // is held gets its user set and a full carry.
  if (WeaponType* held = currentWeaponType.get()) {
    held->SetWeaponUser(&transform());
    RestockFullCarryAmmo();
  }
}

// The slot follows weaponType, while currentWeapon follows GetWeaponTypeAI, so the two kinds may
// differ for the same gun. A weapon that is neither rifle nor pistol is held without being filed
// in a slot. currentWeaponType is set before the restock, which takes its capacity from it: 5
// rounds carried, a magazine of 30 and carryMagMax 3 become 90.
void AI_Weapons::holdInGunHand(WeaponType& w) {
  placeUnder(w.transform(), gunHandPos.get());
  w.gameObject().setLayer(layer::RobotBody);
  if (w.weaponType == WeaponKind::Rifle) rifle = &w.transform();
  else if (w.weaponType == WeaponKind::Pistol) pistol = &w.transform();
  if (auto* ot = w.GetComponent<ObjectTypeScript>()) ot->DestroyRigidBody();
  currentWeapon = w.GetWeaponTypeAI();
  setAnimatorWeaponType(currentWeapon);
  if (anim) anim->SetGunShotType(static_cast<int>(w.shotType));
  currentWeaponType = &w;
  w.SetWeaponUser(&transform());
  // A robot that carries nothing stays dry and goes to fetch ammunition.
  if (carryAmmo > 0) RestockFullCarryAmmo();
}

void AI_Weapons::PickUpWeapon(Transform* weapon) {
  WeaponType* w = weapon ? weapon->GetComponent<WeaponType>() : nullptr;
  if (!w) return;
  // The removal message goes out while the weapon still hangs under its old parent. Sent after
  // holdInGunHand, it would start from this robot's hand and could clear the slot just filled.
  w->SendWeaponRemovedMessage();
  holdInGunHand(*w);
  w->PlayPickupSound();
}

bool AI_Weapons::CheckForWeaponOnHand() {
  WeaponType* w = weaponUnder(gunHandPos);
  if (!w) return false;
  holdInGunHand(*w);
  return true;
}

void AI_Weapons::WeaponIsRemovedReciecer(WeaponType* removedWeapon) {
  // Only the weapon now held resets the robot's state. A message about another weapon leaves the
  // hands and slots alone.
  if (removedWeapon && currentWeapon > WeaponKind::Unarmed && removedWeapon == currentWeaponType.get()) {
    setAnimatorWeaponType(WeaponKind::Unarmed);
    Ref<Transform>& slot = removedWeapon->weaponType == WeaponKind::Rifle    ? rifle
                           : removedWeapon->weaponType == WeaponKind::Pistol ? pistol
                                                                              : knife;
    // The slot is emptied only if it still points to this weapon, so a replacement already filed
    // there survives.
    if (slot.get() == &removedWeapon->transform()) slot = nullptr;
    currentWeaponType = nullptr;
    currentWeapon = WeaponKind::Unarmed;
    // One second later the gun hand is searched again, and a gun found there by then is taken up
    // as the held weapon.
    StartRoutine(routine::CheckForWeaponOnHandDelay, 1.0f);
  }
  // Pulling a plasma blade out of the robot lets its electric stun run out.
  if (removedWeapon && removedWeapon->weaponType == WeaponKind::Blade && removedWeapon->isPlasma && damageSys)
    if (A_HitCollissions* torso = damageSys->colliderTorso.get())
      if (auto* stun = torso->GetComponentInChildren<SpBulletElectroStun>(true))
        stun->ReadyToStop(static_cast<float>(removedWeapon->useDamagePerShot) * 0.5f);
  Log::Info("AI weapon removed");
}

Routine AI_Weapons::CheckForWeaponOnHandDelay(float seconds) {
  co_await Wait(seconds);
  CheckForWeaponOnHand();
}

// Sends the current kind and shot type to the animator again without touching slots, parents or
// ammunition.
void AI_Weapons::ReInitializeWeapons() {
  setAnimatorWeaponType(currentWeapon);
  if (WeaponType* w = currentWeaponType.get())
    if (anim) anim->SetGunShotType(static_cast<int>(w->shotType));
}

// The arm and disarm handlers change only the parent. Slot, currentWeapon and carry stay as they
// were, and an empty slot makes the call do nothing.
void AI_Weapons::ArmKnife() {
  if (knife) placeUnder(*knife, knifeHandPos.get());
}
void AI_Weapons::ArmPistol() {
  if (pistol) placeUnder(*pistol, gunHandPos.get());
}
void AI_Weapons::ArmRifle() {
  if (rifle) placeUnder(*rifle, gunHandPos.get());
}
void AI_Weapons::DisarmKnife() {
  if (knife) placeUnder(*knife, knifeHolster.get());
}
void AI_Weapons::DisarmPistol() {
  if (pistol) placeUnder(*pistol, pistolHolster.get());
}
void AI_Weapons::DisarmRifle() {
  if (rifle) placeUnder(*rifle, rifleHolster.get());
}

// --- ammunition ---------------------------------------------------------------------

std::string AI_Weapons::GetCurrentAmmoName() const {
  WeaponType* w = currentWeaponType.get();
  return w ? w->GetAmmoType() : std::string();
}

// A magazine of 30 with carryMagMax 3 gives 90. Without a held weapon the capacity is 0, so
// IsAmmoMaxCapacity then reports a full carry even at 0 rounds.
int AI_Weapons::GetAmmoCarryCapacity() const {
  const WeaponType* w = currentWeaponType.get();
  return w ? w->GetMagCapacity() * carryMagMax : 0;
}

// No cap is applied here, unlike AddClipAmmo, so the carry can rise above capacity. That is why
// IsAmmoMaxCapacity tests with >= and not for equality.
void AI_Weapons::AddCarryAmmo(int ammoCount) { carryAmmo += ammoCount; }

// A magazine tops the carry up to its capacity at most: a carry that is not a
// multiple of the magazine would otherwise never count as full.
void AI_Weapons::AddClipAmmo() {
  const WeaponType* w = currentWeaponType.get();
  if (!w) return;
  carryAmmo += w->GetMagCapacity();
  if (carryAmmo > GetAmmoCarryCapacity()) carryAmmo = GetAmmoCarryCapacity();
}

bool AI_Weapons::IsAmmoMaxCapacity() const { return carryAmmo >= GetAmmoCarryCapacity(); }

void AI_Weapons::RestockFullCarryAmmo() {
  if (currentWeaponType) carryAmmo = GetAmmoCarryCapacity();
}

// Hands out no more than is carried: asked for 30 with 20 left, it returns 20 and leaves 0; with
// 50 left, it returns 30 and leaves 20.
int AI_Weapons::TakeAmmo(int quantity) {
  const int taken = carryAmmo < quantity ? carryAmmo : quantity;
  carryAmmo = carryAmmo < quantity ? 0 : carryAmmo - quantity;
  return taken;
}

// --- drops and destroys -------------------------------------------------------------

void AI_Weapons::DropGunHandWeapon() {
  if (currentWeapon == WeaponKind::Unarmed) return;
  // The weapon is looked up before the drop, since it is found through its place under the hand.
  // droppedWeapon becomes null if the hand turns out to be empty.
  droppedWeapon = weaponUnder(gunHandPos);
  WeaponType* w = droppedWeapon.get();
  if (!w) return;
  w->DropWeapon(true);
  setAnimatorWeaponType(WeaponKind::Unarmed);
  currentWeapon = WeaponKind::Unarmed;
  // Both gun slots are emptied, whichever gun was in the hand.
  pistol = nullptr;
  rifle = nullptr;
  ignoreRobots(*w);
}

void AI_Weapons::DropKnifeHandWeapon() {
  WeaponType* w = weaponUnder(knifeHandPos);
  if (!w) return;
  w->DropWeapon(true);
  setAnimatorWeaponType(WeaponKind::Unarmed);
  knife = nullptr;
  currentWeapon = WeaponKind::Unarmed;
  ignoreRobots(*w);
}

// Works from the slots, so holstered weapons fall as well as the held one. Each slot is cleared
// before its weapon is dropped, so anything the drop calls back into finds it already empty.
void AI_Weapons::dropSlots(bool ignorePlayer) {
  for (Ref<Transform>* slot : {&knife, &pistol, &rifle}) {
    Transform* t = slot->get();
    *slot = nullptr;
    WeaponType* w = t ? t->GetComponent<WeaponType>() : nullptr;
    if (!w) continue;
    if (ignorePlayer) w->DropWeaponIgnorePlayerLayer();
    else w->DropWeapon(false);
    currentWeapon = WeaponKind::Unarmed;
    setAnimatorWeaponType(WeaponKind::Unarmed);
  }
  // Dropping everything means death or a carried body: the eyes flare and go out.
  if (auto* eyes = GetComponent<GlowEyesAnimations>()) eyes->SetFinalDeath();
}

void AI_Weapons::DropAllWeapons() { dropSlots(false); }

void AI_Weapons::DropAllWeaponsIgnorePlayerLayer() { dropSlots(true); }

// The carried ammunition falls out as magazines of the held gun, once per robot;
// the count itself stays, the spill is only what the player can pick up.
void AI_Weapons::DropCarryAmmoClips() {
  WeaponType* held = weaponUnder(gunHandPos);
  // The flag is set only once a gun is found in the hand, so a call made with an empty hand does
  // not use up the single spill.
  if (hasDroppedClips || !held) return;
  hasDroppedClips = true;
  const int capacity = held->GetMagCapacity();
  // Only whole magazines fall: 75 rounds at 30 per magazine give 2, and the other 15 produce
  // nothing. A plasma gun gives one item per carried unit. The capacity test prevents a division
  // by zero.
  const int count = held->isPlasma ? carryAmmo : (capacity > 0 ? carryAmmo / capacity : 0);
  WeaponsCollection* catalogue = WeaponsCollection::collection;
  if (!catalogue) return;
  const std::string code = held->GetAmmoType();
  const Vector3 at = transform().position() + Vector3(0, 1, 0);
  for (int i = 0; i < count; ++i) {
    GameObject* mag = catalogue->GetAmmoMag(code, false);
    if (!mag) return;
    mag->transform().setPosition(at);
    mag->transform().setRotation(Quaternion::identity());
    // The magazines all appear at one point, one unit above the robot's origin, and the restored
    // rigid body is what lets them fall from there.
    if (auto* ot = mag->GetComponent<ObjectTypeScript>()) ot->RestoreRigidBody(true);
  }
}

void AI_Weapons::setAnimatorWeaponType(WeaponKind kind) {
  // Robots whose animator is absent or has no such parameter are skipped, so callers need not
  // check first.
  if (auto* animator = GetComponent<Animator>())
    if (animator->HasParameter("WeaponType")) animator->SetInteger("WeaponType", static_cast<int>(kind));
}

void AI_Weapons::DestroyAllWeapons() {
  for (Ref<Transform>* slot : {&knife, &pistol, &rifle}) {
    if (Transform* t = slot->get()) Destroy(t->gameObject());
    *slot = nullptr;
  }
}

void AI_Weapons::DestroyGunHandWeapon() {
  if (WeaponType* w = weaponUnder(gunHandPos)) Destroy(w->gameObject());
  // The kind, the animator and both gun slots are reset even if the hand was empty, whereas
  // DropGunHandWeapon returns early in that case.
  currentWeapon = WeaponKind::Unarmed;
  setAnimatorWeaponType(WeaponKind::Unarmed);
  pistol = nullptr;
  rifle = nullptr;
}

void AI_Weapons::DestroyKnifeHandWeapon() {
  if (WeaponType* w = weaponUnder(knifeHandPos)) Destroy(w->gameObject());
  currentWeapon = WeaponKind::Unarmed;
  setAnimatorWeaponType(WeaponKind::Unarmed);
  knife = nullptr;
}

void AI_Weapons::SetGravityRecheck(Rigidbody* rBody) {
  if (rBody) StartRoutine(GravityRecheckRoutine(rBody, 0.1f));
}

// The body is taken as a Ref by value, so the routine keeps its own copy across the wait and can
// tell when the body was destroyed in the meantime.
Routine AI_Weapons::GravityRecheckRoutine(Ref<Rigidbody> body, float seconds) {
  co_await Wait(seconds);
  if (!body) co_return;
  body->setIsKinematic(false);
  body->setUseGravity(true);
}

// --- data ---------------------------------------------------------------------------

void AI_Weapons::AmmoConservation::Fields(FieldVisitor& v) {
  v("enableTimedShooting", enableTimedShooting);
  v("shootTime", shootTime);
  v("pauseTime", pauseTime);
  v("fullShotDistance", fullShotDistance);
  v("targetMinSpeed", targetMinSpeed);
  v("targetSpeedCompensation", targetSpeedCompensation);
  v("conserveAmmoCounter", conserveAmmoCounter);
  // hasTargetOldPos is not passed to the visitor. While it is false, the first ShootMovingTarget
  // call counts the movement as 0, whatever position was loaded here.
  v("targetOldPos", targetOldPos);
}

// The references to the animations, damage system, main control and limbs are left out because
// Start looks them up again.
void AI_Weapons::Fields(FieldVisitor& v) {
  v("gunHandPos", gunHandPos);
  v("knifeHandPos", knifeHandPos);
  v("pistol", pistol);
  v("rifle", rifle);
  v("knife", knife);
  v("pistolHolster", pistolHolster);
  v("rifleHolster", rifleHolster);
  v("knifeHolster", knifeHolster);
  v("carryAmmo", carryAmmo);
  v("carryMagMax", carryMagMax);
  v("startingWeapon", startingWeapon);
  v("currentWeapon", currentWeapon);
  v("gunAccuracyFactor", gunAccuracyFactor);
  v("conserveAmmo", conserveAmmo);
  v("currentWeaponType", currentWeaponType);
  v("droppedWeapon", droppedWeapon);
  v("hasDroppedClips", hasDroppedClips);
  v("isReloading", isReloading);
  v("oldTargetPosition", oldTargetPosition);
  v("oldTargetPos", oldTargetPos);
}

}  // namespace game
