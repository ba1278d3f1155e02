// WeaponType: the shot (single and automatic), charging, the trigger resets,
// the magazine and the weapon's sounds.
#include <cmath>

#include "body/A_HitCollissions.h"
#include "body/SoundSensingFlags.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"
#include "weapons/GeneralBullet.h"
#include "weapons/WeaponAnimations.h"
#include "weapons/WeaponType.h"
#include "world/AudioTools.h"
#include "world/MusicManager.h"

namespace game {

using namespace platform;

namespace {
// Fires the weapon and runs what surrounds a shot: charge, magazine, recoil and sound. ShootGun
// and ShootGunAuto follow much the same path, from refusesShot through weapon life, muzzle flash
// and spawnBullet to the sound, the noise tag and armBullet, but pace themselves differently: the
// first by singleShotHold, which a routine clears, the second by shootAutoTimer, which its own
// calls count down. A mounted gun recoils towards gunShakePos where a hand-held one spends its
// magazine. ResetCharging and ResetAutoShooting put back the counters that the next charge or
// burst starts from.
constexpr float kShakeEase = 14;  // easing speed of a mounted gun's recoil, per second
constexpr float kDistantShot = 150;

AudioMixerGroup* weaponsGroup() { return MusicManager::WeaponsGroup(); }
AudioClip* clipNamed(const std::string& name) {
  return name.empty() ? nullptr : AudioSystem::current().FindClip(name);
}
// At 50 frames a second this is 0.02 * 14 = 0.28 of the remaining way per frame; the clamp keeps a
// slow frame from overshooting.
float easeFraction() { return Mathf::Clamp01(Time::deltaTime() * kShakeEase); }
}  // namespace

// A plasma shot costs perShot hundredths: 40 with a perShot of 25 leaves 39.75, where another gun
// with 20 and a perShot of 1 leaves 19. A shot that costs more than is left ends at exactly 0, the
// value refusesShot compares with.
float WeaponType::MagazineAfterShot(float remaining, int perShot, bool plasma) {
  double left = plasma ? static_cast<double>(remaining) - perShot / 100.0
                       : static_cast<double>(remaining) - perShot;
  // Charge is counted in hundredths; the default rounding mode takes halves to even.
  if (plasma) left = std::nearbyint(left * 100) / 100;
  return left < 0 ? 0.0f : static_cast<float>(left);
}

bool WeaponType::refusesShot() const {
  return GetWeaponLife() <= 0 || !gameObject().activeInHierarchy() || !weaponUser || remainingBullets == 0;
}

void WeaponType::spendWeaponLife() {
  if (A_HitCollissions* life = weaponLife.get()) life->UseDamage(isMounted ? useDamagePerShot * 2 : useDamagePerShot);
}

void WeaponType::shrinkChargeGlow() {
  if (ParticleEmitter* glow = plasmaCharge.get()) glow->transform().setLocalScale(Vector3::zero());
}

void WeaponType::playMuzzleFlash() {
  if (ParticleEmitter* flash = muzzleFlash.get()) flash->Play();
}

// The bullet starts at the muzzle, or at the weapon itself without one, and is turned towards
// point. Its damage and muzzle are set before SetActive, so that they are in place once it is
// switched on. The result is null when InstantiateTemplate gives no bullet, which armBullet
// accepts.
GameObject* WeaponType::spawnBullet(Vector3 point) {
  Transform* muzzle = muzzlePoint ? muzzlePoint.get() : &transform();
  GameObject* bullet = InstantiateTemplate(plasmaBullet, muzzle->position(), Quaternion::identity());
  if (!bullet) return nullptr;
  bullet->transform().SetParent(nullptr, true);
  bullet->transform().LookAt(point);
  if (auto* b = bullet->GetComponent<GeneralBullet>()) {
    b->muzzleTransform = muzzle;
    b->bulletDamage = bulletDamage;
    b->isPlasma = isPlasma;
  }
  bullet->SetActive(true);
  return bullet;
}

void WeaponType::armBullet(GameObject* bullet) {
  Transform* holder = weaponUser.get();
  if (!bullet || !holder) return;
  auto* b = bullet->GetComponent<GeneralBullet>();
  auto* noise = holder->GetComponent<SoundSensingFlags>();
  if (b) b->SetWeaponUser(noise ? noise->soundTagBulletHit : std::string(), holder);
}

void WeaponType::takeFromMagazine() {
  remainingBullets = MagazineAfterShot(remainingBullets, bulletsPerShot, isPlasma);
}

Vector3 WeaponType::recoilPosition() const {
  Vector3 back = transform().InverseTransformDirection(transform().forward()) * 0.25f;
  Vector3 down = transform().InverseTransformDirection(transform().up()) * 0.1f;
  return (gunOrigPos - back - down) * camShakeValue;
}

void WeaponType::easeTowardShake() {
  transform().setLocalPosition(Vector3::Lerp(transform().localPosition(), gunShakePos, easeFraction()));
}

void WeaponType::playOneShot(const std::string& clip, float volume) {
  AudioSource* src = audioSource.get();
  AudioClip* c = clipNamed(clip);
  if (src && c) src->PlayOneShot(c, volume);
}

// The power-down clip needs an empty magazine and a clip name; otherwise the charging clip is
// heard. A gun without a charging clip stays silent either way.
void WeaponType::playWindDown() {
  if (plasmaChargingSound.empty()) return;
  bool empty = remainingBullets <= 0 && !plasmaPowerDownSound.empty();
  playOneShot(empty ? plasmaPowerDownSound : plasmaChargingSound, 0.4f);
}

// Returns true for a shot and also for a call inside the interval; false means that refusesShot
// turned it down.
bool WeaponType::ShootGun(Vector3 point) {
  if (refusesShot()) return false;
  if (singleShotHold) {
    // Still inside the interval: the trigger counts as answered.
    gunShakePos = gunOrigPos;
    return true;
  }
  singleShotHold = true;
  shrinkChargeGlow();
  spendWeaponLife();
  playMuzzleFlash();
  GameObject* bullet = spawnBullet(point);
  StartRoutine(ShootGunInterval(shootInterval));
  PlayGunShotSound(point);
  if (Transform* holder = weaponUser.get()) {
    if (auto* noise = holder->GetComponent<SoundSensingFlags>())
      noise->PlaceTagGunSound(transform().position(), soundTagRange);
    armBullet(bullet);
  }
  if (isMounted) {
    gunShakePos = recoilPosition();
    StartRoutine(GunShakeReset(0.4f));
  } else {
    takeFromMagazine();
  }
  return true;
}

// Has to be called each frame while firing goes on, since shootAutoTimer runs down only inside
// these calls. With a shootInterval of 0.5 and frames of 0.2 s, the timer goes to 0.3, 0.1 and
// -0.1 over three calls and the fourth fires.
bool WeaponType::ShootGunAuto(Vector3 point) {
  if (refusesShot()) return false;
  if (isMounted) easeTowardShake();
  if (shootAutoTimer > 0) {
    camShakeValue = camShakeValueSave;
    shootAutoTimer -= Time::deltaTime();
    gunShakePos = gunOrigPos;
    return true;
  }
  shootAutoTimer = shootInterval;
  shrinkChargeGlow();
  spendWeaponLife();
  playMuzzleFlash();
  GameObject* bullet = spawnBullet(point);
  PlayGunShotSound(point);
  // Negated before recoilPosition reads it below; the waiting calls above restore the saved value.
  camShakeValue = -camShakeValueSave;
  if (Transform* holder = weaponUser.get()) {
    // One noise tag per burst: the flag stays set until ResetAutoShooting clears it.
    if (!soundTagAutoOnce) {
      if (auto* noise = holder->GetComponent<SoundSensingFlags>())
        noise->PlaceTagGunSound(holder->position(), soundTagRange);
      soundTagAutoOnce = true;
    }
    armBullet(bullet);
  }
  if (isMounted) gunShakePos = recoilPosition();
  else takeFromMagazine();
  return true;
}

// Advances the charge by one frame and returns true while it is under way, or while singleShotHold
// is set. False means that the weapon cannot charge or that the charge is complete.
bool WeaponType::StartCharging() {
  if (!weaponUser || !gameObject().activeInHierarchy()) return false;
  if (singleShotHold) return true;
  // The zero check also protects the division by chargingTime below.
  if (chargingTime == 0 || remainingBullets <= 0) return false;
  AudioSource* src = audioSource.get();
  ParticleEmitter* glow = plasmaCharge.get();
  if (chargingTimeCount == 0) {
    if (src) {
      src->setClip(clipNamed(chargingSound));
      src->pitch = 0;
      src->Play();
      src->volume = chargingVolume;
    }
    if (glow) {
      glow->Play();
      glow->transform().setLocalScale(Vector3::zero());
    }
  }
  // With a chargingTime of 1, sound and glow are ended from 1 on, but true is still returned until
  // the count reaches 1.1.
  if (chargingTimeCount >= chargingTime + 0.1f) return false;
  if (chargingTimeCount >= chargingTime) {
    if (src) {
      src->setClip(nullptr);
      src->volume = 1;
      src->pitch = 1;
    }
    if (glow) {
      glow->transform().setLocalScale(Vector3::zero());
      glow->Stop();
    }
  }
  chargingTimeCount += Time::deltaTime();
  // At half charge the pitch is 1 and the volume half of chargingVolume; the pitch nears 2 towards
  // full charge.
  float fraction = chargingTimeCount / chargingTime;
  if (src && src->isPlaying()) {
    src->pitch = 2 * fraction;
    src->volume = chargingVolume * fraction;
  }
  if (glow && glow->isPlaying()) glow->transform().setLocalScale(Vector3::one() * fraction);
  return true;
}

void WeaponType::ResetCharging() {
  if (chargingTimeCount == 0) return;
  ParticleEmitter* glow = plasmaCharge.get();
  // The power-down sound is heard only if the glow is still playing, so a gun without a glow just
  // has its count cleared.
  if (glow && glow->isPlaying()) {
    if (AudioSource* src = audioSource.get()) {
      src->setClip(nullptr);
      src->pitch = 1;
    }
    glow->transform().setLocalScale(Vector3::zero());
    glow->Stop();
    playOneShot(plasmaPowerDownSound, 0.4f);
  }
  chargingTimeCount = 0;
}

void WeaponType::ResetAutoShooting() {
  if (shootAutoTimer == 0) return;
  playWindDown();
  shootAutoTimer = 0;
  soundTagAutoOnce = false;
  if (isMounted) {
    gunShakePos = gunOrigPos;
    transform().setLocalPosition(gunOrigPos);
  }
  if (WeaponAnimations* a = anim.get()) a->StopShootAnim();
}

// More than a getter: on a mounted gun each call moves it one easing step, so the number of calls
// per frame changes its motion.
bool WeaponType::GetShootOnceTrigger() {
  if (isMounted) {
    easeTowardShake();
    if (shootOnceTrigger) gunShakePos = gunOrigPos;
  }
  return shootOnceTrigger;
}

void WeaponType::PlayShootingAnim() {
  if (WeaponAnimations* a = anim.get()) a->PlayShootingAnim();
}

void WeaponType::StopShootingAnim() {
  if (WeaponAnimations* a = anim.get()) a->StopShootAnim();
}

// ShootGun sets singleShotHold and this routine lets it go; cut short, it would leave the gun
// answering true without firing.
Routine WeaponType::ShootGunInterval(float seconds) {
  playWindDown();
  // Real time: the least interval between single shots holds at any time scale.
  co_await WaitRealtime(seconds);
  singleShotHold = false;
}

Routine WeaponType::GunShakeReset(float seconds) {
  co_await Wait(seconds);
  transform().setLocalPosition(Vector3::Lerp(transform().localPosition(), gunOrigPos, easeFraction()));
}

Routine WeaponType::PlaySoundDelay(float seconds) {
  co_await Wait(seconds);
  AudioTools::PlayClipAtPointWide(clipNamed(fireSoundSingle), transform().position(), 1, weaponsGroup(),
                                  delaySoundPitch);
}

void WeaponType::PlayGunShotSound(Vector3 point) {
  if (Vector3::Distance(transform().position(), point) > kDistantShot &&
      !IsPlayerBody(gameObject())) {
    float delay = AudioTools::GetSpeedOfSoundDelay(transform().position(), delaySoundPitch);
    StartRoutine(PlaySoundDelay(delay));
    return;
  }
  // Charging may have left the source at another pitch, which would distort the shot.
  if (AudioSource* src = audioSource.get()) src->pitch = 1;
  playOneShot(fireSoundSingle, fireVolume);
  // The outdoor echo (no indoor areas are known to the weapon here).
  AudioTools::PlayClipAtPointWide(clipNamed(fireSoundSingle), transform().position() + transform().forward() * 3,
                                  fireVolume / 3, weaponsGroup(), 0.6f);
}

void WeaponType::PlayDryGunSound() { playOneShot(emptyClickSound, 0.3f); }
void WeaponType::CockGunSound() { playOneShot(cockSound, 0.3f); }
void WeaponType::PlayPickupSound() { playOneShot(pickUpSound, 0.5f); }

void WeaponType::dropMagazine(float drag) {
  Transform* mag = magazine.get();
  if (!mag) return;
  auto* rb = mag->GetComponent<Rigidbody>();
  if (!rb) rb = mag->gameObject().AddComponent<Rigidbody>();
  rb->setIsKinematic(false);
  rb->setUseGravity(true);
  if (drag > 0) rb->setDrag(drag);
  mag->SetParent(nullptr, true);
}

void WeaponType::ReloadGun(float count) {
  remainingBullets = count;
  playOneShot(reloadSound, 0.3f);
  dropMagazine(3);
}

void WeaponType::ResetMagazine() {
  Transform* mag = magazine.get();
  if (!mag) return;
  if (auto* rb = mag->GetComponent<Rigidbody>()) {
    // Kinematic first, so that physics stops moving the magazine even if the body outlives this
    // call.
    rb->setIsKinematic(true);
    Destroy(rb);
  }
  mag->SetParent(&transform(), false);
  mag->setLocalPosition(magOrigPos);
  mag->setLocalRotation(Quaternion::identity());
}

void WeaponType::DisableMagazineOnMounts() {
  if (Transform* mag = magazine.get()) mag->gameObject().SetActive(false);
}

void WeaponType::ReloadMountedGun() {
  Log::Info("... ReloadMountedGun");
  remainingBullets = static_cast<float>(magCapacity);
  playOneShot(reloadSound, 0.3f);
  Transform* mag = magazine.get();
  if (!mag) return;
  dropMagazine(0);
  // The tween goes on after this call, and either object may be gone by then, so it holds
  // references and checks them instead of keeping raw pointers.
  Ref<Transform> magRef = mag;
  Ref<WeaponType> self = this;
  Tween::Value(gameObject(), 4.0f, 0.0f, 1.0f)
      .setEase(Ease::InOutSine)
      .setOnUpdate([magRef, self](float value) {
        if (!magRef || !self) return;
        if (auto* rb = magRef->GetComponent<Rigidbody>())
          rb->AddForce((Vector3::up() * 4 + self->transform().right()) * value);
      })
      .setOnComplete([magRef, self] {
        if (!magRef || !self) return;
        if (auto* rb = magRef->GetComponent<Rigidbody>()) {
          rb->setIsKinematic(true);
          Destroy(rb);
        }
        magRef->SetParent(&self->transform(), false);
        magRef->setLocalPosition(self->magOrigPos);
        magRef->setLocalRotation(Quaternion::identity());
        magRef->gameObject().SetActive(false);
      });
}

}  // namespace game
