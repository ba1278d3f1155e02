// Hit-reaction message receivers of a robot.
#include "enemies/AI_Animations.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "state/GameVocabulary.h"

namespace game {

HC_REGISTER_COMPONENT(AI_Animations)

void AI_Animations::Register(platform::TypeBuilder<AI_Animations>& t) {
  t.handler(message::HitBodyPartsAnim, &AI_Animations::HitBodyPartsAnimRoutine);
  t.handler(message::HitPushBackAnim, &AI_Animations::HitPushBackAnim);
  t.handler(message::BodyGroundHitAnim, &AI_Animations::BodyGroundHitAnimRoutine);
}

void AI_Animations::HitBodyPartsAnimRoutine(int hitPartCode) {
  lastHitPart = hitPartCode;
  ++attackHitCounter;
}

void AI_Animations::HitPushBackAnim() { ++attackHitCounter; }

void AI_Animations::BodyGroundHitAnimRoutine(int hitPartCode) { lastHitPart = hitPartCode; }

// A robot back on its feet counts as hit ten times, so its hearing stays off.
void AI_Animations::GetUpFlatFront() {
  if (auto* animator = GetComponent<platform::Animator>()) animator->Play("Hit_Flat_Front_GetUp");
  attackHitCounter += 10;
}

void AI_Animations::GetUpFlatBack() {
  if (auto* animator = GetComponent<platform::Animator>()) animator->Play("Hit_Flat_Back_GetUp");
  attackHitCounter += 10;
}

void AI_Animations::ClearAnimations() {
  if (auto* animator = GetComponent<platform::Animator>())
    if (animator->HasParameter("AttackType")) animator->SetInteger("AttackType", 0);
}

void AI_Animations::Fields(platform::FieldVisitor& v) { v("attackHitCounter", attackHitCounter); }

}  // namespace game
