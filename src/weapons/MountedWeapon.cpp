// MountedWeapon: activation and stand-down, the driver's and the robots' aim,
// the gear loop, the volley with its spread and self-hit test, and the resets.
#include "weapons/MountedWeapon.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponAnimations.h"
#include "weapons/WeaponMountAnimation.h"
#include "weapons/WeaponStorage.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

// Runs a set of guns as one unit, with gun slot i paired to the moving part extraMeshToAiming[i].
// ActivateWeapons swings the guns forward and opens the aiming methods at once through
// isWeaponsActive, while a routine sets hasFinishedActivation later. RayCastCrosshair yields a
// point and distance of the kind that WeaponLookAt and ShootGun take, and ShootGun hands the guns
// on to fireGun. Flags kept on each gun carry the trigger state between calls, so a reset has to
// come between two single shots. DeActivateWeapons cancels pending switch work and returns
// everything to rest.
HC_REGISTER_COMPONENT(MountedWeapon)

namespace {
constexpr float kAheadDistance = 80;   // rest aim and open-sky answer
constexpr float kSwitchSeconds = 0.7f;  // guns turning up or home
constexpr float kReadyWithClip = 1.5f;
constexpr float kReadyWithoutClip = 0.5f;
constexpr float kSelfHitRadius = 0.2f;

void dropRoll(Transform& t) {
  Vector3 e = t.eulerAngles();
  t.setEulerAngles(Vector3(e.x, e.y, 0));
}

// Relies on the order of WeaponKind: Pistol and every kind after it count as guns, kinds before it
// do not.
bool isGunKind(const WeaponType& w) { return w.weaponType >= WeaponKind::Pistol; }
}  // namespace

void MountedWeapon::Register(TypeBuilder<MountedWeapon>& t) {
  t.handler(message::UpdateWeapons, &MountedWeapon::UpdateWeaponsReciever);
  t.handler(message::WeaponIsRemoved, &MountedWeapon::WeaponIsRemovedReciecer);
  t.routine(routine::StartActivation, &MountedWeapon::StartActivation);
}

void MountedWeapon::Awake() {
  // The parts' rest pose is read here, before any aiming turns them. A null part still gets an
  // identity entry, so the indices stay in step with extraMeshToAiming.
  weaponDefaultRot = Quaternion::identity();
  extraMeshDefaultLocalRotations.clear();
  for (auto& part : extraMeshToAiming)
    extraMeshDefaultLocalRotations.push_back(part ? part->localRotation() : Quaternion::identity());
}

void MountedWeapon::Start() {
  if (WeaponStorage* rack = weaponMountStorage.get()) {
    AudioSource* src = rack->gameObject().AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->volume = 1;
    src->setOutputAudioMixerGroup(AudioSystem::current().FindGroup("Weapons"));
    src->spatialBlend = 1;
    src->minDistance = 5;
    src->maxDistance = 30;
    src->setClip(weaponMoveSoundLoop);
    mountAudioSource = src;
  }
  for (auto& w : weapons)
    if (WeaponType* gun = w.get()) gun->SetLayerRecursively(gameObject().layer());
  hasWeapon = anyGun();
}

bool MountedWeapon::anyGun() const {
  for (auto& w : weapons)
    if (w && isGunKind(*w)) return true;
  return false;
}

// The part list may be shorter than the gun list, so a slot without a part gives null instead of
// reading past the end.
Transform* MountedWeapon::extraMesh(size_t slot) const {
  return slot < extraMeshToAiming.size() ? extraMeshToAiming[slot].get() : nullptr;
}

void MountedWeapon::playMountClip(const std::string& clip) {
  AudioSource* src = mountAudioSource.get();
  if (!src || clip.empty()) return;
  // AimingGearSound bends the pitch of this same source, so it is put back to 1 before the
  // one-shot.
  src->pitch = 1;
  src->PlayOneShot(clip);
}

void MountedWeapon::cancelSwitchWork() {
  // A quick switch back must not let the last switch's delay or tweens finish.
  if (activation_) StopRoutine(activation_);
  activation_ = {};
  for (uint64_t id : switchTweens_) Tween::Cancel(id);
  switchTweens_.clear();
}

void MountedWeapon::ActivateWeapons() {
  if (isWeaponsActive || !hasWeapon) return;
  cancelSwitchWork();
  WeaponStorage* rack = weaponMountStorage.get();
  WeaponMountAnimation* clip = rack ? rack->GetComponent<WeaponMountAnimation>() : nullptr;
  if (clip) clip->PlayActivateAnim();
  // The wait is 1.5 seconds if the rack has a mount animation and 0.5 without one. The handle is
  // kept so that cancelSwitchWork can stop it.
  activation_ = StartRoutine(StartActivation(clip ? kReadyWithClip : kReadyWithoutClip));
  Ref<MountedWeapon> self = this;
  for (size_t i = 0; i < weapons.size(); ++i) {
    WeaponType* gun = weapons[i].get();
    if (!gun) continue;
    gun->SetWeaponUser(&transform());
    gun->transform().setLocalRotation(weaponDefaultRot);
    gun->LookAtLerpReset();
    if (AudioSource* src = gun->audioSource.get()) src->volume = weaponSoundsVol;
    Ref<Transform> gunT = &gun->transform();
    Ref<Transform> part = extraMesh(i);
    // The tweened value is ignored: the tween serves as a per-frame callback for 0.7 seconds. The
    // point ahead is worked out anew each time, so the guns keep facing forward while the mount
    // moves.
    auto tween = Tween::Value(gun->gameObject(), 0.0f, 1.0f, kSwitchSeconds).setOnUpdate([self, gunT, part](float) {
      if (!self) return;
      Vector3 ahead = self->transform().position() + self->transform().forward() * kAheadDistance;
      if (gunT) {
        gunT->LookAt(ahead);
        if (self->freezeZ) dropRoll(*gunT);
      }
      if (part) part->LookAt(ahead);
    });
    switchTweens_.push_back(tween.id());
  }
  playMountClip(activateWeaponsSound);
  isWeaponsActive = true;
}

Routine MountedWeapon::StartActivation(float seconds) {
  hasFinishedActivation = false;
  co_await Wait(seconds);
  hasFinishedActivation = true;
}

void MountedWeapon::DeActivateWeapons() {
  if (!isWeaponsActive) return;
  // Stopping the pending activation keeps it from setting hasFinishedActivation after the
  // stand-down has cleared it.
  cancelSwitchWork();
  isWeaponsActive = false;
  hasFinishedActivation = false;
  if (WeaponStorage* rack = weaponMountStorage.get())
    if (auto* clip = rack->GetComponent<WeaponMountAnimation>()) clip->PlayDeActivateAnim();
  Ref<MountedWeapon> self = this;
  for (size_t i = 0; i < weapons.size(); ++i) {
    if (WeaponType* gun = weapons[i].get()) {
      ResetWeapon(*gun);
      // Each gun's completion runs WeaponLookAtReset, which puts all guns and parts in their exact
      // rest pose; repeated calls give the same result.
      auto tween = Tween::RotateLocal(gun->gameObject(), weaponDefaultRot.eulerAngles(), kSwitchSeconds)
                       .setOnComplete([self] {
                         if (self) self->WeaponLookAtReset();
                       });
      switchTweens_.push_back(tween.id());
    }
    if (Transform* part = extraMesh(i)) {
      Quaternion rest = i < extraMeshDefaultLocalRotations.size() ? extraMeshDefaultLocalRotations[i]
                                                                  : Quaternion::identity();
      switchTweens_.push_back(Tween::RotateLocal(part->gameObject(), rest.eulerAngles(), kSwitchSeconds).id());
    }
  }
  playMountClip(deactivateWeaponSound);
}

void MountedWeapon::WeaponLookAtReset() {
  for (auto& w : weapons) {
    WeaponType* gun = w.get();
    if (!gun) continue;
    if (AudioSource* src = gun->audioSource.get()) src->volume = 1;
    gun->transform().setLocalRotation(weaponDefaultRot);
    gun->LookAtLerpReset();
  }
  for (size_t i = 0; i < extraMeshToAiming.size(); ++i)
    if (Transform* part = extraMesh(i))
      part->setLocalRotation(i < extraMeshDefaultLocalRotations.size() ? extraMeshDefaultLocalRotations[i]
                                                                        : Quaternion::identity());
}

void MountedWeapon::WeaponLookAtResetLerp() {
  // At 50 frames a second and the default speed of 10, t is 0.02 * 10 = 0.2, so each call covers a
  // fifth of the angle still left and the motion slows as it nears rest.
  float t = Time::deltaTime() * lookAtSpeed;
  for (size_t i = 0; i < weapons.size(); ++i) {
    if (WeaponType* gun = weapons[i].get()) {
      Transform& g = gun->transform();
      g.setLocalRotation(Quaternion::Slerp(g.localRotation(), weaponDefaultRot, t));
      if (AudioSource* src = gun->audioSource.get()) src->volume = 1;
      gun->LookAtLerpReset();
    }
    if (Transform* part = extraMesh(i)) {
      Quaternion rest = i < extraMeshDefaultLocalRotations.size() ? extraMeshDefaultLocalRotations[i]
                                                                  : Quaternion::identity();
      part->setLocalRotation(Quaternion::Slerp(part->localRotation(), rest, t));
    }
  }
}

Vector3 MountedWeapon::RayCastCrosshair(const Transform& origin, float& distance, Transform*& hitTransform) {
  // The ray starts targetingOrigin ahead of the origin, so distances count from there: with the
  // default 3, a wall 10 units from the origin gives 7. A miss gives 80 and a point 83 units out.
  Vector3 start = origin.position() + origin.forward() * targetingOrigin;
  RaycastHit hit;
  if (Physics::Raycast(start, origin.forward(), hit, INFINITY, Physics::AllLayers)) {
    distance = hit.distance;
    hitTransform = hit.transform();
    return hit.point;
  }
  distance = kAheadDistance;
  hitTransform = nullptr;
  return start + origin.forward() * kAheadDistance;
}

void MountedWeapon::WeaponLookAt(Vector3 point) {
  if (!isWeaponsActive || weapons.empty()) return;
  // The part of an empty slot copies the last gun before it. Identity marks that no gun has been
  // seen yet, in which case the part is not turned to follow one.
  Quaternion lastGunRot = Quaternion::identity();
  for (size_t i = 0; i < weapons.size(); ++i) {
    WeaponType* gun = weapons[i].get();
    if (gun) {
      gun->LookAtLerp(point, lookAtSpeed, transform().up());
      if (freezeZ) dropRoll(gun->transform());
      lastGunRot = gun->transform().rotation();
    }
    Transform* part = extraMesh(i);
    if (!part) continue;
    if (gun) part->setRotation(gun->transform().rotation());
    else if (!(lastGunRot == Quaternion::identity())) part->setRotation(lastGunRot);
    if (freezeZ) dropRoll(*part);
  }
}

void MountedWeapon::WeaponLookAtAI(Vector3 point) {
  if (!isWeaponsActive) return;
  float t = Time::deltaTime() * lookAtSpeed;
  for (size_t i = 0; i < weapons.size(); ++i) {
    WeaponType* gun = weapons[i].get();
    if (!gun) continue;
    Transform& g = gun->transform();
    Quaternion look = Quaternion::LookRotation(point - g.position(), Vector3::up());
    g.setRotation(Quaternion::Slerp(g.rotation(), look, t));
    Transform* part = extraMesh(i);
    if (!part) continue;
    // The gun eases toward the point while its part takes the full look rotation at once; with
    // extraMeshFreezeRotationXZ the part keeps only the yaw.
    if (extraMeshFreezeRotationXZ) part->setRotation(Quaternion::Euler(0, look.eulerAngles().y, 0));
    else part->setRotation(look);
    if (freezeZ) dropRoll(*part);
  }
}

void MountedWeapon::AimingGearSound(Vector2 input) {
  if (!hasWeapon || !hasFinishedActivation) return;
  AudioSource* src = mountAudioSource.get();
  if (!src) return;
  if (!src->isPlaying()) src->Play();
  float target = (input.x != 0 || input.y != 0) ? 0.5f : 0.0f;
  // Input pulls the value toward 0.5 and idling toward 0, and the loop keeps sounding only above
  // 0.1. At 60 frames a second an idle step keeps five sixths, so from 0.5 it takes nine frames to
  // fall silent.
  inputAudioPitch = Mathf::Lerp(inputAudioPitch, target, Mathf::Clamp01(Time::deltaTime() * 10));
  src->pitch = inputAudioPitch + 0.1f;
  if (inputAudioPitch <= 0.1f) src->Stop();
  else if (!src->isPlaying()) src->Play();
}

void MountedWeapon::stopRackFiringClip() {
  if (WeaponStorage* rack = weaponMountStorage.get())
    if (auto* clip = rack->GetComponent<WeaponAnimations>()) clip->StopShootAnim();
}

bool MountedWeapon::MuzzleBlockedByMount(const WeaponType& gun) {
  ParticleEmitter* flash = gun.muzzleFlash.get();
  // The cast starts at the muzzle flash if there is one, else at muzzlePoint, else at the gun
  // itself. Its radius of 0.2 also catches hull edges that a thin ray would slip past.
  const Transform& from = flash ? flash->transform() : (gun.muzzlePoint ? *gun.muzzlePoint : gun.transform());
  RaycastHit hit;
  if (!Physics::SphereCast(from.position(), kSelfHitRadius, from.forward(), hit, INFINITY, Physics::AllLayers))
    return false;
  Transform* struck = hit.transform();
  // Sharing a root object is what counts as the mount's own hull; a hit on something else leaves
  // the gun free to fire.
  return struck && &struck->root() == &transform().root();
}

void MountedWeapon::ShootGun(Vector3 point, float distance) {
  WeaponStorage* rack = weaponMountStorage.get();
  WeaponAnimations* rackClip = rack ? rack->GetComponent<WeaponAnimations>() : nullptr;
  for (auto& slot : weapons) {
    WeaponType* gun = slot.get();
    if (!gun) continue;
    if (!isGunKind(*gun)) {
      // Kinds that are not guns do not fire here; one whose reset flag is still down is reset once
      // and then skipped.
      if (!gun->GetResetTrigger()) {
        if (rackClip) rackClip->StopShootAnim();
        ResetWeapon(*gun);
      }
      continue;
    }
    if (!gun->gameObject().activeSelf()) continue;
    // A gun without bullets only stops its animation here. It still goes on toward fireGun, where
    // a refused shot plays the dry sound.
    if (gun->remainingBullets > 0) {
      if (rackClip) rackClip->PlayShootingAnim();
      gun->PlayShootingAnim();
    } else {
      gun->StopShootingAnim();
    }
    // The spread grows with distance; each gun's offsets add to the ones before it.
    float c = gun->camShakeValue;
    // This comes to distance / optimalShootingDistance: with the default 30, a target at 15 halves
    // the offsets, one at 30 keeps them and one at 60 doubles them.
    float f = 1 - (optimalShootingDistance - distance) / optimalShootingDistance;
    float dx = Random::Range(-1.13f, 1.13f);
    dx += Random::Range(-c / 4, c / 4);
    float dy = Random::Range(-0.3f, 0.3f);
    dy += Random::Range(-c / 4, c / 4);
    point.x += dx * f;
    point.y += dy * f;
    gun->MuzzlePointMotionAdjUpdate();
    // Tested after the spread is added, so a blocked gun still shifts the point for the guns after
    // it.
    if (MuzzleBlockedByMount(*gun)) continue;
    fireGun(*gun, point);
  }
}

void MountedWeapon::fireGun(WeaponType& gun, Vector3 point) {
  if (gun.weaponType == WeaponKind::Rifle && gun.shotType == ShotKind::Automatic) {
    // A lowered reset flag tells ShootReset that this gun needs cleaning up. It is lowered before
    // charging, so a trigger released in mid-charge still leads to ResetCharging.
    gun.SetResetTrigger(false);
    if (gun.StartCharging()) return;
    if (!gun.ShootGunAuto(point)) gun.PlayDryGunSound();
    return;
  }
  bool single = gun.weaponType == WeaponKind::Pistol ||
                (gun.weaponType == WeaponKind::Rifle && gun.shotType == ShotKind::Single);
  if (!single || gun.GetShootOnceTrigger()) return;
  gun.SetResetTrigger(false);
  if (gun.StartCharging()) return;
  // The latch goes up only once StartCharging returns false, so repeated calls can carry a charge
  // to its end. After that no shot follows until ResetWeapon lowers it. With singleShotHold the
  // latch is set but nothing is fired here.
  gun.SetShootOnceTrigger(true);
  if (gun.singleShotHold) return;
  if (!gun.ShootGun(point)) gun.PlayDryGunSound();
}

void MountedWeapon::ResetWeapon(WeaponType& gun) {
  gun.StopShootingAnim();
  gun.ResetAutoShooting();
  gun.ResetCharging();
  gun.SetShootOnceTrigger(false);
  // ShootReset passes over guns with this flag up, so an idle gun is not reset again on each call.
  gun.SetResetTrigger(true);
}

void MountedWeapon::ShootReset() {
  for (auto& w : weapons)
    if (WeaponType* gun = w.get())
      if (!gun->GetResetTrigger()) ResetWeapon(*gun);
  stopRackFiringClip();
}

void MountedWeapon::ShootResetSingleFire() {
  for (auto& w : weapons) {
    WeaponType* gun = w.get();
    if (!gun || gun->GetResetTrigger()) continue;
    // Automatic rifles are passed over, so their fire and charge are left alone; ShootReset covers
    // them too.
    if (gun->weaponType == WeaponKind::Rifle && gun->shotType == ShotKind::Automatic) continue;
    ResetWeapon(*gun);
  }
  stopRackFiringClip();
}

void MountedWeapon::UpdateWeaponsReciever() {
  WeaponStorage* rack = weaponMountStorage.get();
  // A rack that is missing or inactive leaves the present weapon list as it is.
  if (!rack || !rack->gameObject().activeInHierarchy()) return;
  rack->EnableCollidersDelay(1);
  weapons.clear();
  for (WeaponType* w : rack->GetWeapons()) weapons.emplace_back(w);
  for (auto& w : weapons) {
    if (WeaponType* gun = w.get()) {
      gun->SetWeaponUser(&transform());
      ResetWeapon(*gun);
    }
  }
  hasWeapon = anyGun();
  longestChargeTime = GetLongestChargeTime();
}

void MountedWeapon::WeaponIsRemovedReciecer(WeaponType* gun) {
  for (auto& w : weapons) {
    if (gun && w.get() == gun) {
      ResetWeapon(*gun);
      // The slot is emptied, not erased; erasing would shift the later guns onto the parts of
      // other slots.
      w = nullptr;
      return;
    }
  }
}

float MountedWeapon::GetLongestChargeTime() const {
  float longest = 0;
  for (auto& w : weapons)
    if (w && w->chargingTime > longest) longest = w->chargingTime;
  return longest;
}

void MountedWeapon::SaveMountedWeapons() {
  if (WeaponStorage* rack = weaponMountStorage.get()) rack->SaveWeaponsStorage();
}

void MountedWeapon::Fields(FieldVisitor& v) {
  v("weaponMountStorage", weaponMountStorage);
  v("extraMeshToAiming", extraMeshToAiming);
  v("extraMeshFreezeRotationXZ", extraMeshFreezeRotationXZ);
  v("weapons", weapons);
  v("targetingOrigin", targetingOrigin);
  v("aimingCamXlimits", aimingCamXlimits);
  v("aimingCamYlimits", aimingCamYlimits);
  v("optimalShootingDistance", optimalShootingDistance);
  v("freezeZ", freezeZ);
  v("weaponSoundsVol", weaponSoundsVol);
  v("isWeaponsActive", isWeaponsActive);
  v("lookAtSpeed", lookAtSpeed);
  v("activateWeaponsSound", activateWeaponsSound);
  v("deactivateWeaponSound", deactivateWeaponSound);
  v("weaponMoveSoundLoop", weaponMoveSoundLoop);
  v("mountAudioSource", mountAudioSource);
  v("weaponDefaultRot", weaponDefaultRot);
  v("extraMeshDefaultLocalRotations", extraMeshDefaultLocalRotations);
  v("hasWeapon", hasWeapon);
  v("hasFinishedActivation", hasFinishedActivation);
  v("inputAudioPitch", inputAudioPitch);
  v("longestChargeTime", longestChargeTime);
}

}  // namespace game
