// WeaponType: creation, accessors, holder changes, aiming, layers, names,
// dropping and the removal notice. The shot itself is in WeaponFiring.cpp.
#include "weapons/WeaponType.h"

#include "body/A_HitCollissions.h"
#include "body/LimbAbilities.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameVocabulary.h"
#include "weapons/KnifeEffects.h"
#include "weapons/WeaponAnimations.h"
#include "weapons/WeaponDropsManager.h"
#include "weapons/WeaponIK.h"
#include "weapons/WeaponStorage.h"

namespace game {

using namespace platform;

// Carries a weapon through being set up, held, aimed and dropped. Awake records the rest positions
// of muzzle and magazine and fills the gun's magazine; SetWeaponUser then decides from the
// holder's name whether the weapon is mounted, and that flag opens the aiming methods to weapons
// without pointToTarget. DropWeapon undoes the holding: it tells the former owner, detaches the
// object, clears the holder and has the weapon listed as a drop a second later.
HC_REGISTER_COMPONENT(WeaponType)

namespace {
bool holds(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

bool isMountName(const std::string& name) { return holds(name, "VEH_") || holds(name, "DRONE_"); }

WeaponDropsManager* dropsManager() { return FindObjectOfType<WeaponDropsManager>(); }
}  // namespace

void WeaponType::Register(TypeBuilder<WeaponType>& t) {
  t.routine(routine::ShootGunInterval, &WeaponType::ShootGunInterval);
  t.routine(routine::GunShakeReset, &WeaponType::GunShakeReset);
  t.routine(routine::PlaySoundDelay, &WeaponType::PlaySoundDelay);
  t.routine(routine::AddToDropListForSavingRoutine, &WeaponType::AddToDropListForSavingRoutine);
}

void WeaponType::Awake() {
  audioSource = GetComponent<AudioSource>();
  weaponLife = GetComponent<A_HitCollissions>();
  anim = GetComponent<WeaponAnimations>();
  // Blades and unarmed kinds keep the field defaults from here on: no full magazine, no saved
  // muzzle position and no traits read from the description.
  if (!isGun()) return;
  if (AudioSource* src = audioSource.get()) src->pitch = Random::Range(0.95f, 1.2f);
  shootAutoTimer = 0;
  camShakeValueSave = camShakeValue;
  remainingBullets = static_cast<float>(magCapacity);
  if (Transform* m = muzzlePoint.get()) muzzlePointOrigLocalPos = m->localPosition();
  if (Transform* m = magazine.get()) magOrigPos = m->localPosition();
  // The description can only switch a trait on. A flag already set, such as isStunType, stays set
  // when its word is missing.
  if (auto* ot = GetComponent<ObjectTypeScript>()) {
    const std::string& d = ot->description;
    if (holds(d, "Silencer")) isSilent = true;
    if (holds(d, "Stun")) isStunType = true;
    if (holds(d, "Cannon")) isCanonType = true;
    if (holds(d, "Heavy")) isHeavyWeapon = true;
  }
}

int WeaponType::GetWeaponLife() const {
  A_HitCollissions* life = weaponLife.get();
  return life ? life->lifeValue : 0;
}

// The part of the description before the first slash, so "A/B" gives "A"; without a slash it is
// the whole text. The result is kept in ammoType, so later changes to the description are not
// seen.
std::string WeaponType::GetAmmoType() {
  if (ammoType.empty()) {
    if (auto* ot = GetComponent<ObjectTypeScript>()) ammoType = ot->description.substr(0, ot->description.find('/'));
  }
  return ammoType;
}

float WeaponType::ScopeFOV() const {
  if (scopeType == ScopeKind::Short) return 14;
  if (scopeType == ScopeKind::Long) return 4;
  return 0;
}

float WeaponType::ScopeRotationAdjs() const {
  if (scopeType == ScopeKind::Short) return -2.2f;
  if (scopeType == ScopeKind::Long) return -3.2f;
  return 0;
}

// Null means no holder: the weapon is unmounted, made inactive and shows its magazine again. A
// holder named as a vehicle or drone mounts it and hides the magazine; another holder leaves it
// unmounted, and does not make it active by itself.
void WeaponType::SetWeaponUser(Transform* holder) {
  weaponUser = holder;
  if (isGun()) {
    // Takes back the forward shift that MuzzlePointMotionAdjUpdate may have left under the
    // previous holder.
    if (Transform* m = muzzlePoint.get()) m->setLocalPosition(muzzlePointOrigLocalPos);
  }
  if (auto* ik = GetComponent<WeaponIK>()) ik->ReceiveWeaponUser(holder);
  Transform* mag = magazine.get();
  if (!holder) {
    isMounted = false;
    SetAsActiveWeapon(false);
    if (mag) mag->gameObject().SetActive(true);
  } else if (isMountName(holder->gameObject().name())) {
    isMounted = true;
    if (mag) mag->gameObject().SetActive(false);
  } else {
    isMounted = false;
    if (mag) mag->gameObject().SetActive(true);
  }
  if (holder) {
    if (WeaponDropsManager* drops = dropsManager()) {
      drops->RemoveFromPlayerDrops(this);
      drops->RemoveFromAiDrops(this);
    }
  }
  // Read relative to the current parent, so the weapon has to be parented before this call, as
  // DropWeapon does.
  gunOrigPos = transform().localPosition();
}

void WeaponType::SetAsActiveWeapon(bool active) {
  isActive = active;
  if (weaponType == WeaponKind::Blade) {
    if (auto* edge = GetComponent<KnifeEffects>()) edge->ShowPlasmaBlade(active);
  } else if (auto* ik = GetComponent<WeaponIK>()) {
    ik->ReceiveActiveWeapon(active);
  }
}

void WeaponType::LookAt(Vector3 point) {
  if (!pointToTarget && !isMounted) return;
  transform().LookAt(point);
  lookPoint = point;
}

void WeaponType::LookAtLerp(Vector3 point, float speed) { LookAtLerp(point, speed, Vector3::up()); }

void WeaponType::LookAtLerp(Vector3 point, float speed, Vector3 worldUp) {
  if (!pointToTarget && !isMounted) return;
  // Moves the aim by a share of the remaining distance: at 0.02 s and speed 5 it covers a tenth of
  // it, and from speed 50 on it lands on the point at once. lookPoint below takes the real target,
  // not the eased one.
  lookAtLerp = Vector3::Lerp(lookAtLerp, point, Mathf::Clamp01(Time::deltaTime() * speed));
  transform().LookAt(lookAtLerp, worldUp);
  lookPoint = point;
}

// Starts the easing from a point 100 units ahead of the holder, so the next LookAtLerp does not
// swing in from an old target. Without a holder the old point stays.
void WeaponType::LookAtLerpReset() {
  if (Transform* h = weaponUser.get()) lookAtLerp = h->position() + h->forward() * 100;
}

void WeaponType::ResetRotations() {
  if (pointToTarget || isMounted) transform().setLocalRotation(Quaternion::identity());
}

void WeaponType::MuzzlePointMotionAdjUpdate() {
  Vector3 now = transform().position();
  // A zero previous position means that none is recorded yet, so the first call only stores one.
  // Later calls push the muzzle forward from its saved place, not from its last one, so shifts do
  // not add up: a move of 0.2 since the last call gives 0.7.
  if (weaponPreviousPos != Vector3::zero()) {
    if (Transform* m = muzzlePoint.get()) {
      Vector3 p = muzzlePointOrigLocalPos;
      p.z += Vector3::Distance(now, weaponPreviousPos) + 0.5f;
      m->setLocalPosition(p);
    }
  }
  weaponPreviousPos = now;
}

std::string WeaponType::CleanName(const std::string& name) {
  std::string n = name;
  // The copy suffix goes first, then everything from the last blank: "W_Knife(Clone)" and "W_Knife
  // (1)" both become "W_Knife". A name that itself contains a blank loses its last word.
  if (holds(n, "Clone")) n = n.substr(0, n.find('('));
  size_t blank = n.find_last_of(' ');
  if (blank != std::string::npos) n = n.substr(0, blank);
  return n;
}

std::string WeaponType::GetCleanName() const { return CleanName(gameObject().name()); }

void WeaponType::EnableColliders(bool enable) {
  for (Collider* c : GetComponents<Collider>()) c->setEnabled(enable);
}

void WeaponType::SetLayerRecursively(int layer) {
  gameObject().setLayer(layer);
  // Reaches direct children only; deeper objects keep their layer, as do effect and outline
  // children.
  for (Transform* child : transform().children()) {
    const std::string& n = child->gameObject().name();
    if (holds(n, "Effects") || holds(n, "outline")) continue;
    child->gameObject().setLayer(layer);
  }
}

void WeaponType::SetWeaponLayerBasedOnParent(Transform*) { SetLayerRecursively(layer::LooseObject); }

void WeaponType::AddToDropList() {
  if (WeaponDropsManager* drops = dropsManager()) drops->AddToDropList(this, weaponUser.get());
}

Routine WeaponType::AddToDropListForSavingRoutine(float seconds) {
  // The holder is copied before the wait because DropWeapon clears weaponUser meanwhile, and the
  // drop list still needs to know who dropped the weapon. self turns null if the weapon is
  // destroyed during the wait.
  Ref<Transform> holder = weaponUser;
  Ref<WeaponType> self = this;
  co_await Wait(seconds);
  // Taken up again meanwhile: a held weapon is no loose drop.
  if (!self || self->weaponUser) co_return;
  if (WeaponDropsManager* drops = dropsManager()) drops->AddToDropList(self.get(), holder.get());
}

void WeaponType::DropWeapon(bool addUpForce) {
  // The order matters: this routine and the removal notice need the old holder and parent, so both
  // come before the detaching. SetWeaponUser(nullptr) follows SetParent so that gunOrigPos is
  // measured under the new parent.
  StartRoutine(AddToDropListForSavingRoutine(1));
  SendWeaponRemovedMessage();
  Transform* holder = weaponUser.get();
  transform().SetParent(holder ? holder->parent() : nullptr, true);
  transform().setLocalScale(Vector3::one());
  if (auto* ot = GetComponent<ObjectTypeScript>()) ot->RestoreRigidBody(addUpForce);
  EnableColliders(true);
  SetWeaponUser(nullptr);
  gameObject().setTag(tag::ObjectTag);
  SetLayerRecursively(layer::LooseObject);
  if (isGun()) {
    Vector3 e = transform().eulerAngles();
    transform().setEulerAngles(Vector3(e.x, e.y, 60));
  }
  if (WeaponAnimations* a = anim.get()) a->StopAnimations();
}

void WeaponType::DropWeaponIgnorePlayerLayer() {
  DropWeapon(false);
  if (auto* ot = GetComponent<ObjectTypeScript>()) ot->IgnorePlayerLayer(1.5f);
}

// Finds who must learn of the removal from the parent, so it has to run while the weapon is still
// attached. Transporters, parts of VEH_ or OBJ_ bodies and limbs with LimbAbilities get no notice;
// a rack above the weapon is called directly; otherwise the message goes to the root object, or to
// the body whose part held the weapon.
void WeaponType::SendWeaponRemovedMessage() {
  Transform* parent = transform().parent();
  if (!parent || holds(parent->gameObject().name(), "VehicleObjectTransporter")) return;
  auto* partHit = parent->GetComponent<A_HitCollissions>();
  if (partHit) {
    Transform* body = partHit->GetRootBodyObject();
    if (body && (holds(body->gameObject().name(), "VEH_") || holds(body->gameObject().name(), "OBJ_"))) return;
  }
  if (parent->GetComponent<LimbAbilities>()) return;
  if (auto* rack = gameObject().GetComponentInParent<WeaponStorage>()) {
    rack->WeaponIsRemovedReciecer(this);
    return;
  }
  if (!partHit) {
    transform().root().gameObject().SendMessage(message::WeaponIsRemoved, Value(this),
                                                SendMessageOptions::DontRequireReceiver);
    return;
  }
  // Pulled out of a body part: the part is hurt on the way out and the body told.
  partHit->MeleeHit(meleeDamage);
  if (Transform* body = partHit->GetRootBodyObject())
    body->gameObject().SendMessage(message::WeaponIsRemoved, Value(this), SendMessageOptions::RequireReceiver);
  if (A_HitCollissions* own = weaponLife.get()) own->PlayThrowImpactEffect(transform().position());
}

// Visits running state, such as the bullet count and trigger latches, along with the setup values.
// A field added to the class is reached by visitors only once it is listed here too.
void WeaponType::Fields(FieldVisitor& v) {
  v("weaponType", weaponType);
  v("shotType", shotType);
  v("scopeType", scopeType);
  v("isPlasma", isPlasma);
  v("isStunType", isStunType);
  v("pointToTarget", pointToTarget);
  v("muzzlePoint", muzzlePoint);
  v("muzzleFlash", muzzleFlash);
  v("plasmaBullet", plasmaBullet);
  v("plasmaCharge", plasmaCharge);
  v("emptyClickSound", emptyClickSound);
  v("fireSoundSingle", fireSoundSingle);
  v("reloadSound", reloadSound);
  v("cockSound", cockSound);
  v("plasmaChargingSound", plasmaChargingSound);
  v("plasmaPowerDownSound", plasmaPowerDownSound);
  v("chargingSound", chargingSound);
  v("pickUpSound", pickUpSound);
  v("magazine", magazine);
  v("magCapacity", magCapacity);
  v("bulletsPerShot", bulletsPerShot);
  v("chargingTime", chargingTime);
  v("chargingVolume", chargingVolume);
  v("fireVolume", fireVolume);
  v("shootInterval", shootInterval);
  v("bulletDamage", bulletDamage);
  v("meleeDamage", meleeDamage);
  v("soundTagRange", soundTagRange);
  v("remainingBullets", remainingBullets);
  v("camShakeValue", camShakeValue);
  v("camShakeValueSave", camShakeValueSave);
  v("useDamagePerShot", useDamagePerShot);
  v("singleShotHold", singleShotHold);
  v("shootAutoTimer", shootAutoTimer);
  v("soundTagAutoOnce", soundTagAutoOnce);
  v("chargingTimeCount", chargingTimeCount);
  v("shootOnceTrigger", shootOnceTrigger);
  v("hasReset", hasReset);
  v("lookAtLerp", lookAtLerp);
  v("weaponUser", weaponUser);
  v("audioSource", audioSource);
  v("weaponLife", weaponLife);
  v("anim", anim);
  v("isMounted", isMounted);
  v("gunOrigPos", gunOrigPos);
  v("gunShakePos", gunShakePos);
  v("isHeavyWeapon", isHeavyWeapon);
  v("isCanonType", isCanonType);
  v("isActive", isActive);
  v("isSilent", isSilent);
  v("muzzlePointOrigLocalPos", muzzlePointOrigLocalPos);
  v("lookPoint", lookPoint);
  v("reverbSound", reverbSound);
  v("magOrigPos", magOrigPos);
  v("ammoType", ammoType);
  v("weaponPreviousPos", weaponPreviousPos);
  v("delaySoundPitch", delaySoundPitch);
}

}  // namespace game
