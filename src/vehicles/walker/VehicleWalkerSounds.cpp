/*
 * Plays the walker's sounds and places a noise tag for each audible footfall. The engine source
 * holds one clip at a time, so a boost takes it over from the engine sound and PlayBoostersEnd
 * later hands it back, using the clip name saved in Awake. Footsteps and mechanical sounds go out
 * as one-shots on the general source. Flags drop requests that arrive while a footstep, a boost or
 * a gear sound is still under way, and routines and tweens do the delayed follow-up.
 */
#include "vehicles/walker/VehicleWalkerSounds.h"

#include <cmath>

#include "body/SoundSensingFlags.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterMover.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(VehicleWalkerSounds)

namespace {
constexpr float kFootstepVolume = 4;
constexpr float kLandingFootstepVolume = 8;
constexpr float kGearVolume = 1.3f;
constexpr float kMechanicalVolume = 3;
// The engine source is shared, so whichever sound takes it over sets its own distance along with
// its clip.
constexpr float kBoostMinDistance = 14;
constexpr float kEngineMinDistance = 2;
constexpr float kBoostersEndSeconds = 1.5f;
constexpr float kEngineAfterBootSeconds = 2;
}  // namespace

void VehicleWalkerSounds::Register(TypeBuilder<VehicleWalkerSounds>& t) {
  t.handler("PlayFootstepSound", &VehicleWalkerSounds::PlayFootstepSound);
  t.handler("PlayMechanicalSound", &VehicleWalkerSounds::PlayMechanicalSound);
  t.handler("ApplyGravityOnJump", &VehicleWalkerSounds::ApplyGravityOnJump);
  t.routine(routine::PlayMotorGearDelay, &VehicleWalkerSounds::PlayMotorGearDelay);
  t.routine(routine::PlayFootstepDelay, &VehicleWalkerSounds::PlayFootstepDelay);
  t.routine(routine::PlayEngineSoundDelay, &VehicleWalkerSounds::PlayEngineSoundDelay);
  t.routine(routine::StopEngineSoundDelay, &VehicleWalkerSounds::StopEngineSoundDelay);
  t.routine(routine::PlayBoostersEnd, &VehicleWalkerSounds::PlayBoostersEnd);
  t.routine(routine::UnmuteDelay, &VehicleWalkerSounds::UnmuteDelay);
}

// Infinity and NaN come back as 0, which PlayFootstepSound treats as standing still. Otherwise
// 0.35 becomes 3.5, rounds to 4 and returns 0.4, while 0.45 becomes 4.5 and also returns 0.4.
float VehicleWalkerSounds::ToTenths(float speed) {
  if (!std::isfinite(speed)) return 0;
  // In float, as the speed is kept: 0.35 and 0.45 then sit exactly on their halves.
  return std::nearbyint(speed * 10.0f) * 0.1f;
}

void VehicleWalkerSounds::Awake() {
  if (!audioSource) audioSource = GetComponent<AudioSource>();
  if (!botController) botController = GetComponent<CharacterMover>();
  if (!soundFlags) soundFlags = GetComponent<SoundSensingFlags>();
  // Saved before a boost can replace the source's clip; PlayBoostersEnd needs this name to put the
  // engine sound back.
  if (AudioSource* e = engineAudioSource.get()) engineSound = e->clipName;
  StartRoutine(routine::UnmuteDelay, startMuteTimeSec);
}

// The mute holds back PlayMechanicalSound alone; footstep, engine and booster sounds ignore it.
Routine VehicleWalkerSounds::UnmuteDelay(float delay) {
  co_await Wait(delay);
  isMuted = false;
}

void VehicleWalkerSounds::oneShot(AudioSource* source, const std::string& clip, float volume) {
  if (source && !clip.empty()) source->PlayOneShot(clip, volume);
}

// The engine sound follows a fixed two seconds after the boot clip starts, whatever that clip's
// length.
void VehicleWalkerSounds::PlayBootUpSound() {
  oneShot(engineAudioSource.get(), bootUpSound, 1);
  StartRoutine(routine::PlayEngineSoundDelay, kEngineAfterBootSeconds);
}

void VehicleWalkerSounds::PlayBootDownSound() {
  AudioSource* e = engineAudioSource.get();
  if (!e) return;
  // Stopped first, so that the engine sound does not run on under the boot-down clip, which uses
  // the same source.
  e->Stop();
  oneShot(e, bootDownSound, 1);
}

void VehicleWalkerSounds::PlayFootstepSound() {
  if (isFootstepPlaying) return;
  // Set even when the step proves too slow to hear, so a silent footfall also holds off the next
  // one for a clip's length.
  isFootstepPlaying = true;
  Vector3 v = botController ? botController->velocity() : Vector3::zero();
  // The vertical part is left out, so falling straight down makes no footsteps.
  rawVelocity = Vector2{v.x, v.z}.magnitude();
  charVelocity = ToTenths(rawVelocity);
  // The rounded speed decides: 0.25 becomes 0.2 and stays silent, while 0.26 becomes 0.3 and is
  // heard.
  if (charVelocity > kFootstepAudible) {
    oneShot(audioSource.get(), footstepSound, kFootstepVolume);
    if (!isGearSoundPlaying) startGear(0.1f);
    if (SoundSensingFlags* s = soundFlags.get())
      s->PlaceTag(transform().position(), "SoundTagFootstep-" + gameObject().name(), SoundAlert::MinorSound,
                  kFootstepTagRadius, kTagLifetime);
  }
  // One footstep per footstep clip, counted in real time.
  AudioClip* clip = footstepSound.empty() ? nullptr : AudioSystem::current().clips().Find(footstepSound);
  // The component may be gone when the tween completes, so the callback holds a Ref and checks it
  // before clearing the flag.
  Ref<VehicleWalkerSounds> self(this);
  Tween::Value(gameObject(), 0.0f, 1.0f, clip ? clip->length() : 0.0f).setIgnoreTimeScale(true).setOnComplete([self] {
    if (VehicleWalkerSounds* me = self.get()) me->isFootstepPlaying = false;
  });
}

void VehicleWalkerSounds::startGear(float delay) {
  isGearSoundPlaying = true;  // pending from now, not from when the routine first runs
  StartRoutine(routine::PlayMotorGearDelay, delay);
}

Routine VehicleWalkerSounds::PlayMotorGearDelay(float delay) {
  isGearSoundPlaying = true;
  co_await Wait(delay);
  if (!otherMechanicalSounds.empty()) oneShot(audioSource.get(), otherMechanicalSounds[0], kGearVolume);
  // Cleared even when there is no gear clip; otherwise PlayFootstepSound would not start the gear
  // again.
  isGearSoundPlaying = false;
}

Routine VehicleWalkerSounds::PlayFootstepDelay(float delay) {
  co_await Wait(delay);
  oneShot(audioSource.get(), footstepSound, kLandingFootstepVolume);
}

Routine VehicleWalkerSounds::PlayEngineSoundDelay(float delay) {
  co_await Wait(delay);
  if (AudioSource* e = engineAudioSource.get()) e->Play();
}

Routine VehicleWalkerSounds::StopEngineSoundDelay(float delay) {
  co_await Wait(delay);
  if (AudioSource* e = engineAudioSource.get()) e->Stop();
}

// An index outside the list is ignored, so a clip event may name a sound this walker lacks.
void VehicleWalkerSounds::PlayMechanicalSound(int index) {
  if (isMuted || index < 0 || index >= static_cast<int>(otherMechanicalSounds.size())) return;
  oneShot(audioSource.get(), otherMechanicalSounds[static_cast<size_t>(index)], kMechanicalVolume);
}

// Repeated calls during a boost do nothing, so the booster clip is not restarted.
void VehicleWalkerSounds::PlayBoostSound() {
  if (isBoosting) return;
  if (AudioSource* e = engineAudioSource.get()) {
    e->setClip(boostersSound);
    e->Play();
    e->minDistance = kBoostMinDistance;
  }
  isBoosting = true;
}

// Does nothing unless a boost sound is on, so a second stop cannot replay the ending. The delayed
// steps and gear sounds that follow skip the speed test in PlayFootstepSound and place no noise
// tag.
void VehicleWalkerSounds::StopBoostSound() {
  if (!isBoosting) return;
  StartRoutine(routine::PlayBoostersEnd);
  isBoosting = false;
  StartRoutine(routine::PlayFootstepDelay, 0.6f);
  StartRoutine(routine::PlayFootstepDelay, 0.7f);
  StartRoutine(routine::PlayMotorGearDelay, 0.5f);
  StartRoutine(routine::PlayMotorGearDelay, 1.0f);
}

Routine VehicleWalkerSounds::PlayBoostersEnd() {
  if (AudioSource* e = engineAudioSource.get()) {
    e->Stop();
    oneShot(e, boostersEndSound, 1);
  }
  co_await Wait(kBoostersEndSeconds);
  // Looked up again because the source may have gone during the wait. Clip and distance are both
  // restored, undoing what PlayBoostSound set.
  if (AudioSource* e = engineAudioSource.get()) {
    e->setClip(engineSound);
    e->Play();
    e->minDistance = kEngineMinDistance;
  }
}

// The tween serves as a half-second clock: its value is unused, and each update moves the mover
// one unit down. It captures the mover's Ref, so a mover destroyed meanwhile is skipped.
void VehicleWalkerSounds::ApplyGravityOnJump() {
  Ref<CharacterMover> mover = botController;
  Tween::Value(gameObject(), 0.0f, 1.0f, kGravityPullSeconds).setOnUpdate([mover](float) {
    if (CharacterMover* m = mover.get()) m->Move(Vector3::down());
  });
}

void VehicleWalkerSounds::Fields(FieldVisitor& v) {
  v("engineAudioSource", engineAudioSource);
  v("footstepSound", footstepSound);
  v("bootUpSound", bootUpSound);
  v("bootDownSound", bootDownSound);
  v("boostersSound", boostersSound);
  v("boostersEndSound", boostersEndSound);
  v("otherMechanicalSounds", otherMechanicalSounds);
  v("startMuteTimeSec", startMuteTimeSec);
  v("audioSource", audioSource);
  v("botController", botController);
  v("soundFlags", soundFlags);
  v("rawVelocity", rawVelocity);
  v("charVelocity", charVelocity);
  v("engineSound", engineSound);
  v("isMuted", isMuted);
  v("isFootstepPlaying", isFootstepPlaying);
  v("isBoosting", isBoosting);
  v("isGearSoundPlaying", isGearSoundPlaying);
}

}  // namespace game
