// A robot's sounds: footsteps, calls, hits, slide and death.
#include "enemies/AI_SoundEffects.h"

#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "body/SoundSensingFlags.h"
#include "enemies/AI_Animations.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

// Nearly all sounds go as one-shots through a single audio source, whose pitch is shared, so most
// methods set the pitch just before they play. Footsteps are called on every update of a gait and
// paced by one timer, while hits, calls and death play once per request. The slide differs: it
// takes over the source's own clip and volume for its duration. Steps and landings of allies also
// leave noise tags for robots to hear.
HC_REGISTER_COMPONENT(AI_SoundEffects)

void AI_SoundEffects::Register(TypeBuilder<AI_SoundEffects>& t) {
  // The names must match those used by the animation events and by StartRoutine, since the methods
  // are found by name.
  t.handler("AnimSoundJumpLanding", &AI_SoundEffects::AnimSoundJumpLanding);
  t.handler("AnimPlayGetUpVocalization", &AI_SoundEffects::AnimPlayGetUpVocalization);
  t.routine(routine::PlayDeathSoundDelay, &AI_SoundEffects::DeathSoundDelay);
}

void AI_SoundEffects::Awake() {
  audioSource = GetComponent<AudioSource>();
  soundFlags = GetComponent<SoundSensingFlags>();
  lifeSystem = GetComponent<LifeSys>();
  limbsParts = GetComponent<LimbsPartManager>();
  animations = GetComponent<AI_Animations>();
}

bool AI_SoundEffects::isFemale() const { return limbsParts && limbsParts->isFemale; }
bool AI_SoundEffects::isAlly() const { return gameObject().CompareTag(tag::Player); }

// A missing source or an empty clip name means silence, so callers need not test for either.
void AI_SoundEffects::playOnce(const std::string& clip, float volume) {
  if (audioSource && !clip.empty()) audioSource->PlayOneShot(clip, volume);
}

void AI_SoundEffects::stepUpdate(Gait gait) {
  if (lifeSystem && lifeSystem->isDead) return;
  float interval = gait == Gait::Walk ? 0.74f : gait == Gait::Run ? 0.43f : 0.28f;
  if (gait == Gait::Sprint && animations) {
    // A robot whose gait has not started yet (factor 0) takes no sprint steps.
    float factor = animations->GetMovementAnimSpeed();
    // Also keeps the division below from dividing by zero. A factor of 2 halves the sprint
    // interval from 0.28 to 0.14 s, in step with the faster legs.
    if (factor <= 0) return;
    interval /= factor;
  }
  // The gaits share this timer. After 0.5 s of walking, a change to running gives a step at once,
  // because 0.5 is already over 0.43.
  moveTimer += Time::deltaTime();
  if (moveTimer < interval) return;
  moveTimer = 0;
  // Set again for each step because a hit may have left a random pitch on the source.
  if (audioSource) audioSource->pitch = isFemale() ? 1.2f : 1.f;
  playOnce(gait == Gait::Walk ? walkSound : runSound, gait == Gait::Walk ? 0.3f : gait == Gait::Run ? 0.6f : 1.f);
  // Only allies leave footstep noise: hostile robots do not alert each other.
  if (!isAlly() || !soundFlags) return;
  Vector3 at = transform().position();
  if (gait == Gait::Walk) soundFlags->PlaceTagFootstepWalk(at);
  else if (gait == Gait::Run) soundFlags->PlaceTagFootstepRun(at);
  else soundFlags->PlaceTagFootstepSprint(at);
}

void AI_SoundEffects::PlayWalkSoundUpdate() { stepUpdate(Gait::Walk); }
void AI_SoundEffects::PlayRunSoundUpdate() { stepUpdate(Gait::Run); }
void AI_SoundEffects::PlaySprintSoundUpdate() { stepUpdate(Gait::Sprint); }

void AI_SoundEffects::PlayDetectionVocalization(int alertType) {
  // The value indexes the three clips below, so anything outside 0 to 2 is dropped.
  if (alertType < 0 || alertType > 2) return;
  if (audioSource) audioSource->pitch = 1;
  const std::string* clips[] = {&minorDetectionSound, &heavyDetectionSound, &majorDetectionSound};
  playOnce(*clips[alertType], 1);
}

void AI_SoundEffects::PlayMeleeHitSound(int soundIndx, float volume) {
  if (audioSource) audioSource->pitch = Random::Range(0.7f, 1.5f);
  // Index 1 selects the second clip and any other value the first.
  playOnce(soundIndx == 1 ? meleeHit02 : meleeHit01, volume);
}

void AI_SoundEffects::PlayBulletHit() {
  if (audioSource) audioSource->pitch = Random::Range(0.7f, 1.5f);
  playOnce(bulletHit, 1);
}

void AI_SoundEffects::PlayPlasmaHit() {
  if (audioSource) audioSource->pitch = Random::Range(0.7f, 1.5f);
  playOnce(plasmaHit, 1);
}

void AI_SoundEffects::PlaySlideSoundOnce(float duration, float pitch) {
  if (!audioSource) return;
  audioSource->pitch = pitch;
  // Looping needs the source's own clip, as a one-shot cannot loop. The tween below decides when
  // the sound ends.
  audioSource->setClip(slideSound);
  audioSource->loop = true;
  audioSource->Play();
  // The callbacks hold this reference instead of the component, and test it because the source may
  // be destroyed before the tween ends.
  Ref<AudioSource> src = audioSource;
  Tween::Value(gameObject(), 0, 1, duration)
      .setEase(Ease::InOutSine)
      .setOnUpdate([src](float v) {
        // The volume rises from 0 to 1 over the duration, with 0.5 at the halfway point.
        if (src) src->volume = v;
      })
      .setOnComplete([src] {
        if (!src) return;
        src->Stop();
        // Pitch and volume go back to 1 because later one-shots use the same source.
        src->pitch = 1;
        src->volume = 1;
      });
}

void AI_SoundEffects::PlayDeathSoundEffect(float delay) { StartRoutine(routine::PlayDeathSoundDelay, delay); }

Routine AI_SoundEffects::DeathSoundDelay(float delay) {
  co_await Wait(delay);
  // Rolled after the wait, so a sound played during the delay cannot change the pitch of the death
  // sound.
  if (audioSource) audioSource->pitch = Random::Range(0.7f, 1.5f);
  playOnce(deathSound, 1);
}

void AI_SoundEffects::AnimSoundJumpLanding(float) {
  // Louder than a running step, which plays at 0.6, and an ally's landing is as noticeable as a
  // sprint step.
  playOnce(runSound, 1.5f);
  if (isAlly() && soundFlags) soundFlags->PlaceTagFootstepSprint(transform().position());
}

void AI_SoundEffects::AnimPlayGetUpVocalization() {
  // Returns before the pitch is touched, so a robot without this clip leaves the source as it was.
  if (getUpVocals.empty()) return;
  if (audioSource) audioSource->pitch = isFemale() ? 1.1f : 0.8f;
  playOnce(getUpVocals, 1);
}

void AI_SoundEffects::Fields(FieldVisitor& v) {
  // Clip names come from data under these keys. One left empty simply mutes its sound.
  v("walkSound", walkSound);
  v("runSound", runSound);
  v("slideSound", slideSound);
  v("meleeHit01", meleeHit01);
  v("meleeHit02", meleeHit02);
  v("deathSound", deathSound);
  v("minorDetectionSound", minorDetectionSound);
  v("heavyDetectionSound", heavyDetectionSound);
  v("majorDetectionSound", majorDetectionSound);
  v("getUpVocals", getUpVocals);
  v("bulletHit", bulletHit);
  v("plasmaHit", plasmaHit);
}

}  // namespace game
