/*
 * Starts a walk animation once, when the world clock enters a set window, and ends it after a
 * fixed time. Update polls the clock and launches StartAnimationSequence, which enables the
 * animator and sets its "Start" flag, then clears the flag through a tween. The sound and pause
 * handlers are registered by name and act independently of that sequence.
 */
#include "enemies/machines/AI_SimpleMove.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"
#include "world/DayNightCycle.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(AI_SimpleMove)

void AI_SimpleMove::Register(TypeBuilder<AI_SimpleMove>& t) {
  t.handler("PlayFootstepSound", &AI_SimpleMove::PlayFootstepSound);
  t.handler("PlayVocalStartSound", &AI_SimpleMove::PlayVocalStartSound);
  t.handler("PauseAnimator", &AI_SimpleMove::PauseAnimator);
  t.handler("PlayMechanicalSound", &AI_SimpleMove::PlayMechanicalSound);
  t.routine("StartAnimationSequence", &AI_SimpleMove::StartAnimationSequence);
  t.routine("StartSoundSequence", &AI_SimpleMove::StartSoundSequence);
}

void AI_SimpleMove::Awake() { anim_ = GetComponent<Animator>(); }

// Wakes once, and only while the clock lies in the window: a scene loaded
// after the window never walks.
void AI_SimpleMove::Update() {
  if (hasTriggered) return;
  DayNightCycle* clock = DayNightCycle::instance.get();
  if (!clock) return;
  // The window includes its start but not its end: with 5 and 6, the figure starts at 5.0 but not
  // at 6.0. The start must be the smaller number, so a window across midnight never matches.
  if (clock->timeOfDay >= timeOfdayWakeup && clock->timeOfDay < timeOfdayLimit) {
    StartRoutine(StartAnimationSequence(1));
    // Set at once, while the routine still waits its second, so the next frames don't start
    // another.
    hasTriggered = true;
  }
}

Routine AI_SimpleMove::StartAnimationSequence(float delay) {
  co_await Wait(delay);
  Animator* a = anim_.get();
  if (!a) co_return;
  // Needed because a disabled animator, as PauseAnimator leaves it, wouldn't play the walk.
  a->setEnabled(true);
  a->SetBool("Start", true);
  Ref<Animator> anim(a);
  // The tween serves only as a timer and its values go unused; at 140 seconds the flag clears
  // about 141 seconds after the wake-up. The animator is checked again because it may be gone by
  // then.
  Tween::Value(gameObject(), 1.0f, 0.0f, walkDuration).setOnComplete([anim] {
    if (anim) anim->SetBool("Start", false);
  });
}

Routine AI_SimpleMove::StartSoundSequence(float delay) {
  co_await Wait(delay);
  play(startSound, 3);
}

void AI_SimpleMove::play(const std::string& clip, float volume) {
  if (audioSourceMain && !clip.empty()) audioSourceMain->PlayOneShot(clip, volume);
}

void AI_SimpleMove::PlayFootstepSound() { play(footstepSound, 3); }
void AI_SimpleMove::PlayVocalStartSound() { play(startSound, 3); }

void AI_SimpleMove::PauseAnimator() {
  if (anim_) anim_->setEnabled(false);
}

void AI_SimpleMove::PlayMechanicalSound(int index) {
  // An index outside the list plays nothing; negatives must be caught before the cast, which would
  // turn them into huge positions.
  if (index < 0 || index >= static_cast<int>(mechanicalSounds.size())) return;
  play(mechanicalSounds[static_cast<size_t>(index)], 2);
}

void AI_SimpleMove::Fields(FieldVisitor& v) {
  v("walkDuration", walkDuration);
  v("audioSourceMain", audioSourceMain);
  v("startSound", startSound);
  v("footstepSound", footstepSound);
  v("mechanicalSounds", mechanicalSounds);
  v("timeOfdayWakeup", timeOfdayWakeup);
  v("timeOfdayLimit", timeOfdayLimit);
}

void AI_SimpleMove::RuntimeState(FieldVisitor& v) const {
  bool t = hasTriggered;
  v("hasTriggered", t);
}

}  // namespace game
