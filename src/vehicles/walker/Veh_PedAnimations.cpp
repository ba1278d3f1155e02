/*
 * Turns the walker's door, movement, boost and immobile states into parameter writes on one
 * Animator, found on the same object unless already set. Nothing is kept besides that reference,
 * so the immobile state is read back from the Animator itself, and without one the writes do
 * nothing.
 */
#include "vehicles/walker/Veh_PedAnimations.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(Veh_PedAnimations)

void Veh_PedAnimations::Awake() {
  if (!anim) anim = GetComponent<Animator>();
}

void Veh_PedAnimations::OpenEntry() {
  if (Animator* a = anim.get()) a->SetBool(kIsOpen, true);
}

void Veh_PedAnimations::CloseEntry() {
  if (Animator* a = anim.get()) a->SetBool(kIsOpen, false);
}

void Veh_PedAnimations::Move(Vector2 direction, bool) {
  Animator* a = anim.get();
  if (!a) return;
  a->SetFloat(kMoveX, direction.x);
  a->SetFloat(kMoveY, direction.y);
}

void Veh_PedAnimations::Boost(bool isOn) {
  if (Animator* a = anim.get()) a->SetBool(kIsBoost, isOn);
}

void Veh_PedAnimations::BoostJump() {
  // A trigger, unlike the boost bool, needs no call to reset it.
  if (Animator* a = anim.get()) a->SetTrigger(kBoostJump);
}

void Veh_PedAnimations::Immobile(bool isImmobile) {
  if (Animator* a = anim.get()) a->SetBool(kIsImmobile, isImmobile);
}

bool Veh_PedAnimations::IsImmobile() const {
  Animator* a = anim.get();
  return a && a->GetBool(kIsImmobile);
}

void Veh_PedAnimations::Fields(FieldVisitor& v) { v("anim", anim); }

}  // namespace game
