// Dropping a robot's weapons into the world through the weapon's own drop, and
// keeping the slots right when a weapon leaves the robot.
#include "enemies/AI_Weapons.h"
#include "enemies/GlowEyesAnimations.h"

#include "interaction/ObjectTypeScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponType.h"
#include "weapons/WeaponsCollection.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(AI_Weapons)

void AI_Weapons::Register(TypeBuilder<AI_Weapons>& t) {
  t.handler(message::WeaponIsRemoved, &AI_Weapons::WeaponIsRemovedReciecer);
  t.routine(routine::CheckForWeaponOnHandDelay, &AI_Weapons::CheckForWeaponOnHandDelay);
}

namespace {
WeaponType* weaponUnder(const Ref<Transform>& hand) {
  return hand ? hand->GetComponentInChildren<WeaponType>(true) : nullptr;
}

// A dropped weapon is left alone by the robots for a moment.
void ignoreRobots(WeaponType& w) {
  if (auto* ot = w.GetComponent<ObjectTypeScript>()) ot->IgnoreAILayer(1);
}
}  // namespace

void AI_Weapons::DropGunHandWeapon() {
  if (currentWeapon == WeaponKind::Unarmed) return;
  droppedWeapon = weaponUnder(gunHandPos);
  WeaponType* w = droppedWeapon.get();
  if (!w) return;
  w->DropWeapon(true);
  currentWeapon = WeaponKind::Unarmed;
  pistol = nullptr;
  rifle = nullptr;
  ignoreRobots(*w);
}

void AI_Weapons::DropKnifeHandWeapon() {
  WeaponType* w = weaponUnder(knifeHandPos);
  if (!w) return;
  w->DropWeapon(true);
  knife = nullptr;
  currentWeapon = WeaponKind::Unarmed;
  ignoreRobots(*w);
}

void AI_Weapons::dropSlots(bool ignorePlayer) {
  for (Ref<Transform>* slot : {&knife, &pistol, &rifle}) {
    Transform* t = slot->get();
    *slot = nullptr;
    WeaponType* w = t ? t->GetComponent<WeaponType>() : nullptr;
    if (!w) continue;
    if (ignorePlayer) w->DropWeaponIgnorePlayerLayer();
    else w->DropWeapon(false);
    currentWeapon = WeaponKind::Unarmed;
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
  if (hasDroppedClips || !held) return;
  hasDroppedClips = true;
  const int capacity = held->GetMagCapacity();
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
    if (auto* ot = mag->GetComponent<ObjectTypeScript>()) ot->RestoreRigidBody(true);
  }
}

void AI_Weapons::setAnimatorWeaponType(WeaponKind kind) {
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

void AI_Weapons::WeaponIsRemovedReciecer(WeaponType* removedWeapon) {
  if (removedWeapon && currentWeapon > WeaponKind::Unarmed && removedWeapon == currentWeaponType.get()) {
    Ref<Transform>& slot = removedWeapon->weaponType == WeaponKind::Rifle    ? rifle
                           : removedWeapon->weaponType == WeaponKind::Pistol ? pistol
                                                                              : knife;
    if (slot.get() == &removedWeapon->transform()) slot = nullptr;
    currentWeaponType = nullptr;
    currentWeapon = WeaponKind::Unarmed;
    StartRoutine(routine::CheckForWeaponOnHandDelay, 1.0f);
  }
  Log::Info("AI weapon removed");
}

Routine AI_Weapons::CheckForWeaponOnHandDelay(float seconds) {
  co_await Wait(seconds);
  CheckForWeaponOnHand();
}

bool AI_Weapons::CheckForWeaponOnHand() {
  WeaponType* w = weaponUnder(gunHandPos);
  if (!w) return false;
  w->gameObject().setLayer(layer::RobotBody);
  if (w->weaponType == WeaponKind::Rifle) rifle = &w->transform();
  else if (w->weaponType == WeaponKind::Pistol) pistol = &w->transform();
  if (auto* ot = w->GetComponent<ObjectTypeScript>()) ot->DestroyRigidBody();
  currentWeapon = w->GetWeaponTypeAI();
  currentWeaponType = w;
  w->transform().setLocalPosition(Vector3::zero());
  w->transform().setLocalRotation(Quaternion::identity());
  w->SetWeaponUser(&transform());
  if (carryAmmo > 0) carryAmmo = w->GetMagCapacity() * carryMagMax;
  return true;
}

void AI_Weapons::Fields(FieldVisitor& v) {
  v("gunHandPos", gunHandPos);
  v("knifeHandPos", knifeHandPos);
  v("pistol", pistol);
  v("rifle", rifle);
  v("knife", knife);
  v("carryAmmo", carryAmmo);
  v("carryMagMax", carryMagMax);
  v("currentWeapon", currentWeapon);
  v("currentWeaponType", currentWeaponType);
  v("droppedWeapon", droppedWeapon);
  v("hasDroppedClips", hasDroppedClips);
}

void AI_Weapons::ReInitializeWeapons() {
  if (auto* animator = GetComponent<platform::Animator>())
    if (animator->HasParameter("WeaponType")) animator->SetInteger("WeaponType", static_cast<int>(currentWeapon));
}

float AI_Weapons::GetExtVisionDistance() const {
  const WeaponType* w = currentWeaponType.get();
  if (!w) return 0;
  switch (w->scopeType) {
    case ScopeKind::Short: return 30;
    case ScopeKind::Long: return 50;
    default: return 0;
  }
}

}  // namespace game
