// PlayerSoundEffects: the sounds other parts ask for, and the loops and
// swooshes of the shared body source.
#include "body/SoundSensingFlags.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "player/ZK_PlayerControls.h"
#include "player/sound/PlayerSoundEffects.h"
#include "world/AudioTools.h"

namespace game {

using namespace platform;

namespace {
const std::string& byKind(int kind, const std::string& k1, const std::string& k2, const std::string& k3) {
  // The function returns a reference, so the fallback must outlive the call; a static does. A kind
  // outside 1 to 3 yields this empty name, which playOnce ignores.
  static const std::string none;
  return kind == 1 ? k1 : kind == 2 ? k2 : kind == 3 ? k3 : none;
}
}  // namespace

// Takes over the shared source and cuts off whatever it was playing. Every setting is written
// again because loops leave their own behind: after a slide, a swoosh would otherwise repeat.
void PlayerSoundEffects::playOnBody(const std::string& clip, float pitch) {
  if (!bodyAudioSource || clip.empty()) return;
  AudioSource& body = *bodyAudioSource;
  body.setClip(clip);
  body.loop = false;
  body.volume = 1;
  body.pitch = pitch;
  body.Play();
}

// ---- the body source's loops ----

void PlayerSoundEffects::PlaySlidingSound() {
  // Repeated calls during a slide return here, so neither the loop nor its spray restarts. A
  // swoosh or booster still sounding holds the slide back as well.
  if (!bodyAudioSource || bodyAudioSource->isPlaying()) return;
  AudioSource& body = *bodyAudioSource;
  int surface = playerCtrl ? playerCtrl->floorSurfaceType : 2;
  body.setClip(slideSound);
  body.loop = true;
  body.volume = 1;
  // The surface value is subtracted, so a larger one gives a deeper slide: 0.15 would give a pitch
  // of 1.0, and 0.35 would give 0.8.
  body.pitch = 1.15f - AudioTools::GetSoundPitchBasedOnSurfaceType(surface);
  body.Play();
  PlayFootParticlesPushBack(30);
}

void PlayerSoundEffects::StopSlidingSound() {
  if (!bodyAudioSource) return;
  AudioSource& body = *bodyAudioSource;
  // If another clip has since replaced the slide, this call must not cut it short. The closing
  // spray is then skipped too.
  if (!body.clip() || body.clip()->name() != slideSound) return;
  body.Stop();
  body.pitch = 1;
  body.loop = false;
  body.volume = 1;
  // The closing spray asks for 60, twice the rate used when the slide starts.
  PlayFootParticlesPushBack(60);
}

void PlayerSoundEffects::PlayBoosters(float duration, float pitch, float volume) {
  // Calls made while a boost is sounding are dropped, so its pitch, volume and remaining time stay
  // as first given.
  if (isBoostersPlaying || !bodyAudioSource || boosters.empty()) return;
  isBoostersPlaying = true;
  AudioSource& body = *bodyAudioSource;
  body.setClip(boosters);
  body.loop = true;
  body.pitch = pitch;
  body.volume = volume;
  body.Play();
  // The callbacks hold this reference and test it, since the tween may still be running when the
  // component is gone.
  Ref<PlayerSoundEffects> self(this);
  if (boosterTween_) Tween::Cancel(boosterTween_);
  // The volume fades from the given level to 0.2 in real time, slow at both ends: starting at 1 it
  // passes 0.6 at half of the duration.
  boosterTween_ = Tween::Value(gameObject(), volume, 0.2f, duration)
                      .setIgnoreTimeScale(true)
                      .setEase(Ease::InOutSine)
                      .setOnUpdate([self](float v) {
                        if (self && self->bodyAudioSource) self->bodyAudioSource->volume = v;
                      })
                      .setOnComplete([self] {
                        if (!self) return;
                        // Cleared before the source is looked at, so a body source that has gone
                        // cannot keep later boosts blocked.
                        self->isBoostersPlaying = false;
                        if (AudioSource* b = self->bodyAudioSource.get()) {
                          b->Stop();
                          b->volume = 1;
                          b->pitch = 1;
                        }
                      })
                      .id();
}

void PlayerSoundEffects::PlayPauseMeleeHitFeedback(bool play) {
  if (!bodyAudioSource) return;
  AudioSource& body = *bodyAudioSource;
  // Pausing keeps the place in the clip, so UnPause continues a swoosh or loop where it was held,
  // while Play would begin it again.
  if (!play && body.isPlaying()) body.Pause();
  else if (play && !body.isPlaying()) body.UnPause();
}

void PlayerSoundEffects::PlayVehiclePullSound(float pitch) { playOnBody(vehiclePullSound, pitch); }

void PlayerSoundEffects::StopVehiclePullSound() {
  if (!bodyAudioSource) return;
  bodyAudioSource->Stop();
  // Pitch and volume are left as they were, since each method that starts a clip on this source
  // sets its own.
  bodyAudioSource->loop = false;
}

void PlayerSoundEffects::PlayPunchSwoosh() {
  playOnBody(bladeSlash04, 1);
  // The tag is placed whether or not the clip could play, so a missing body source or clip does
  // not make the swing unnoticed.
  placeTag(sound::Gait::Run);
}

void PlayerSoundEffects::PlayPlayBladeSlash() {
  playOnBody(bladeSlash01, 1);
  placeTag(sound::Gait::Run);
}

void PlayerSoundEffects::PlayPlayBladeSlashSP() {
  playOnBody(bladeSlashSP01, 1);
  placeTag(sound::Gait::Run);
}

// ---- one shots ----

void PlayerSoundEffects::PlayMeleeHitSound(int soundIndx, float volume) {
  if (!audioSource) return;
  // A random pitch keeps repeated hits from sounding alike. The false below preserves it; it then
  // stays on the source until something sets another.
  audioSource->pitch = Random::Range(0.5f, 1.2f);
  audioSource->volume = 1;
  // Index 1 picks the second clip; any other value falls back to the first.
  playOnce(soundIndx == 1 ? meleeHit02 : meleeHit01, volume, false);
}

void PlayerSoundEffects::PlayBulletHitSound() {
  if (!audioSource) return;
  audioSource->pitch = Random::Range(0.5f, 1.2f);
  audioSource->volume = 1;
  // Volume varies between 0.4 and 0.9 on top of the random pitch.
  playOnce(bulletHit01, Random::Range(0.4f, 0.9f), false);
}

void PlayerSoundEffects::PlayKnifeHit1() {
  playOnce(knifeHit01, 0.5f);
  placeTag(sound::Gait::Walk);
}

void PlayerSoundEffects::PlayPullSpineSound() {
  playOnce(meleeSpinePull01, 0.7f);
  placeTag(sound::Gait::Walk);
}

void PlayerSoundEffects::PlayEnergyAbsorb01() {
  playOnce(energyAbsorb01, 1);
  placeTag(sound::Gait::Walk);
}

void PlayerSoundEffects::PlayTorsoRevive() { playOnce(torsoRevive01, 1); }

void PlayerSoundEffects::PlayThrowWeapon(int weaponType) {
  // Unlike arming and disarming, an unknown type still makes a sound, with the first slash clip.
  // The pitch is left as the source has it.
  const std::string& clip = weaponType == 3 ? bladeSlash03 : weaponType == 2 ? bladeSlash02 : bladeSlash01;
  playOnce(clip, 1, false);
}

void PlayerSoundEffects::PlayArmWeapon(int weaponType) {
  playOnce(byKind(weaponType, armKnifeSound, armPistolSound, armRifleSound), 1);
}

void PlayerSoundEffects::PlayDisArmWeapon(int weaponType) {
  playOnce(byKind(weaponType, disArmKnifeSound, disArmPistolSound, disArmRifleSound), 1);
}

// The flag lets the sound play once per aim: the first call returns true, and later ones return
// false and stay silent until AimingSoundTriggerReset. It is set even when no clip could be
// played.
bool PlayerSoundEffects::PlayStartAimingSound() {
  if (aimingHasPlayed) return false;
  aimingHasPlayed = true;
  playOnce(startAimingSound, 0.6f);
  return true;
}

// Tells whether the sound had been asked for since the last reset, so a second reset in a row
// returns false.
bool PlayerSoundEffects::AimingSoundTriggerReset() {
  bool was = aimingHasPlayed;
  aimingHasPlayed = false;
  return was;
}

void PlayerSoundEffects::PlayScopeOnSound() { playOnce(scopeOnSound, 0.4f); }
void PlayerSoundEffects::PlayScopeOffSound() { playOnce(scopeOffSound, 0.7f); }
void PlayerSoundEffects::PlayTimeDilationTo() { playOnce(timeDilationTo, 1); }
void PlayerSoundEffects::PlayTimeDilationFrom() { playOnce(timeDilationFrom, 0.7f); }

void PlayerSoundEffects::PlayPickUpItem(float pitch) {
  if (!audioSource) return;
  // Set here and kept by passing false below, so the caller can vary the pitch from one pickup to
  // the next.
  audioSource->pitch = pitch;
  playOnce(pickItemSound, 2, false);
}

void PlayerSoundEffects::PlayPickUpBuzz() { playOnce(pickUpBuzz, 2); }
void PlayerSoundEffects::PlayLimbPickupSound() { playOnce(pickLimbSound, 1.5f); }

// Sets the pitch and, for the duration in real time, stops timed steps from writing their slope
// pitch over it. Sounds played with the default reset still return it to 1.
void PlayerSoundEffects::ChangePitch(float pitch, float duration) {
  if (audioSource) audioSource->pitch = pitch;
  changePitchBypass = true;
  Tween::Value(gameObject(), 0, 1, duration)
      .setIgnoreTimeScale(true)
      .setOnComplete([self = Ref<PlayerSoundEffects>(this)] {
        // Only the hold ends here; the pitch itself is not restored, and the next timed step that
        // plays normally writes its own.
        if (self) self->changePitchBypass = false;
      });
}

}  // namespace game
