/*
 * Runs the strike cycle of a melee robot. A clip event enables one trigger's collider for a set
 * time, Update polls the triggers against a fixed rule table, and the follow-up either pauses the
 * animator or pushes the struck body. The animator doubles as a gate: while it is off no trigger
 * is read, so a hit stop also blocks further hits. The knock-back fields are shared by
 * KnockBackTarget, its tween callbacks and MoveTargetOnImpactUpdate, which limits the robot to one
 * shove at a time. Start has to run first, since Update skips every trigger until the animator is
 * found.
 */
#include "enemies/AI_MeleeAttacks.h"

#include <algorithm>

#include "body/A_MeleeCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "enemies/AI_SoundEffects.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/SceneData.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "player/ZK_PlayerControls.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(AI_MeleeAttacks)

namespace {
const Vector3 kFootBoxOpen{1, 1.52f, 0.38f};
const Vector3 kFootBoxClosed{1, 0.31f, 0.38f};
constexpr float kPushBackWindow = 0.02f;

using Rule = AI_MeleeAttacks::HitRule;
using Limb = AI_MeleeAttacks::Limb;
using FollowUp = AI_MeleeAttacks::FollowUp;
// Row order must match the indices in trigger(), because Update pairs the two by index.
const Rule kRules[AI_MeleeAttacks::kTriggerCount] = {
    {"MeleeHit", 25, Limb::LegL, false, FollowUp::HitStop, 1, 1.5f},      // left foot
    {"HitPushBack", 20, Limb::LegR, false, FollowUp::KnockBack, 1, 1.5f}, // right foot
    {"MeleeHit", 15, Limb::ArmL, false, FollowUp::HitStop, 0, 1.f},       // left hand
    {"MeleeHit", 20, Limb::ArmR, false, FollowUp::HitStop, 0, 1.f},       // right hand
    {"MeleeHit", 20, Limb::None, true, FollowUp::HitStop, -1, 0.f},       // knife
};
}  // namespace

// Out-of-range indices are clamped instead of failing: -2 gives the left foot row, 7 gives the
// knife row.
const AI_MeleeAttacks::HitRule& AI_MeleeAttacks::RuleFor(int trigger) {
  return kRules[std::clamp(trigger, 0, kTriggerCount - 1)];
}

// Clip events reach these handlers by name, so each string has to stay equal to the event name in
// the clips.
void AI_MeleeAttacks::Register(TypeBuilder<AI_MeleeAttacks>& t) {
  t.handler("PushBackAttack", &AI_MeleeAttacks::PushBackAttack);
  t.handler("EnableMeleeCollisionFR", &AI_MeleeAttacks::EnableMeleeCollisionFR);
  t.handler("EnableMeleeCollisionFL", &AI_MeleeAttacks::EnableMeleeCollisionFL);
  t.handler("EnableMeleeCollisionHL", &AI_MeleeAttacks::EnableMeleeCollisionHL);
  t.handler("EnableMeleeCollisionHR", &AI_MeleeAttacks::EnableMeleeCollisionHR);
  t.handler("EnableKnifeCollision", &AI_MeleeAttacks::EnableKnifeCollision);
}

void AI_MeleeAttacks::Start() {
  anim = GetComponent<Animator>();
  damageSys = GetComponent<HumanoidDamageSys>();
  soundEffects = GetComponent<AI_SoundEffects>();
  for (int i = 0; i < kTriggerCount; ++i)
    if (A_MeleeCollissions* t = trigger(i)) t->gameObject().setLayer(layer::IgnoreRaycast);
}

// Any index outside 0 to 3 yields the knife. The result is null when the slot is empty, so callers
// check it.
A_MeleeCollissions* AI_MeleeAttacks::trigger(int index) const {
  switch (index) {
    case 0: return feetLCollission.get();
    case 1: return feetRCollission.get();
    case 2: return handLCollission.get();
    case 3: return handRCollission.get();
    default: return knifeCollision.get();
  }
}

// A robot without a damage system counts as whole. The knife depends on no limb and so passes even
// with an arm gone.
bool AI_MeleeAttacks::limbAttached(Limb limb) const {
  const HumanoidDamageSys* body = damageSys.get();
  if (!body) return true;
  switch (limb) {
    case Limb::LegL: return !body->isLegLDetached;
    case Limb::LegR: return !body->isLegRDetached;
    case Limb::ArmL: return !body->isArmLDetached;
    case Limb::ArmR: return !body->isArmRDetached;
    case Limb::None: return true;
  }
  return true;
}

void AI_MeleeAttacks::Update() {
  for (int i = 0; i < kTriggerCount; ++i) {
    A_MeleeCollissions* t = trigger(i);
    const Rule& rule = kRules[i];
    // The animator is tested again for each trigger on purpose: if the left foot lands, its hit
    // stop switches the animator off and the other four rows are skipped in the same pass. A
    // knock-back leaves it on, so the hands and knife can still land.
    if (!t || !t->isHit || !anim || !anim->enabled() || !limbAttached(rule.limb)) continue;
    GameObject* touched = t->GetTarget();
    if (!touched) continue;
    // A strike that starts inside the robot's own limbs touches them first:
    // the robot never hits itself, and the window stays open for the target.
    if (t->GetTargetRootBody() == &transform()) {
      t->ResetTargetHits();
      continue;
    }
    // The effect appears at the striking trigger, not at the origin of the object it touched.
    const Vector3 at = t->transform().position();
    if (rule.slashEffect) ShowSlashEffectMetal(at);
    else ShowHitEffectOrganic(at);
    touched->SendMessage(rule.message, Value(rule.amount), SendMessageOptions::DontRequireReceiver);
    if (rule.followUp == FollowUp::KnockBack) KnockBackTarget(t, kKnockBackSeconds);
    else MeleeImpactFeedback(kHitStopSeconds);
    if (rule.soundIndex >= 0 && soundEffects) soundEffects->PlayMeleeHitSound(rule.soundIndex, rule.volume);
  }
}

// --- windows ------------------------------------------------------------------------

void AI_MeleeAttacks::openWindow(A_MeleeCollissions* t, float seconds, bool footBox) {
  if (!t) return;
  Collider* c = t->GetCollider();
  if (!c) c = t->GetComponent<Collider>();
  if (footBox)
    if (auto* box = dynamic_cast<BoxCollider*>(c)) box->setSize(kFootBoxOpen);
  if (c) c->setEnabled(true);
  StartRoutine(CloseWindowRoutine(t, seconds, footBox));
}

// Takes a Ref rather than a raw pointer because the trigger may be destroyed during the wait. The
// collider is looked up again afterwards for the same reason.
Routine AI_MeleeAttacks::CloseWindowRoutine(Ref<A_MeleeCollissions> t, float seconds, bool footBox) {
  co_await Wait(seconds);
  if (!t) co_return;
  Collider* c = t->GetCollider();
  if (!c) c = t->GetComponent<Collider>();
  if (c) c->setEnabled(false);
  // The touch flag is cleared along with the collider, otherwise Update would go on counting a
  // touch from a window that has ended.
  t->isHit = false;
  if (footBox)
    if (auto* box = dynamic_cast<BoxCollider*>(c)) box->setSize(kFootBoxClosed);
}

void AI_MeleeAttacks::PushBackAttack() { openWindow(feetRCollission.get(), kPushBackWindow, true); }
void AI_MeleeAttacks::EnableMeleeCollisionFR(float timeEnabled) { openWindow(feetRCollission.get(), timeEnabled, true); }
void AI_MeleeAttacks::EnableMeleeCollisionFL(float timeEnabled) { openWindow(feetLCollission.get(), timeEnabled, true); }
void AI_MeleeAttacks::EnableMeleeCollisionHL(float timeEnabled) { openWindow(handLCollission.get(), timeEnabled, false); }
void AI_MeleeAttacks::EnableMeleeCollisionHR(float timeEnabled) { openWindow(handRCollission.get(), timeEnabled, false); }
void AI_MeleeAttacks::EnableKnifeCollision(float timeEnabled) { openWindow(knifeCollision.get(), timeEnabled, false); }

// --- follow-ups ---------------------------------------------------------------------

void AI_MeleeAttacks::MeleeImpactFeedback(float delay) {
  if (!anim) return;
  anim->setEnabled(false);
  StartRoutine(HitStopRoutine(delay));
}

Routine AI_MeleeAttacks::HitStopRoutine(float delay) {
  co_await Wait(delay);
  // A body that fell into its ragdoll meanwhile keeps its animator off.
  const auto* ragdoll = GetComponent<BasicRagdoll>();
  if (ragdoll && ragdoll->isRagdollState && ragdoll->isRagdollPose) co_return;
  if (anim) anim->setEnabled(true);
}

void AI_MeleeAttacks::KnockBackTarget(A_MeleeCollissions* collision, float duration) {
  // A shove in progress owns the shared target fields, so a second one is dropped until the tween
  // completes.
  if (isMoveTarget || !collision) return;
  targetToMove = collision->GetTargetRootBody();
  isMoveTarget = true;
  // Stays null when the struck body is not a player; the push itself still works, only the player
  // flag is left out.
  pushedPlayer = targetToMove ? targetToMove->GetComponent<ZK_PlayerControls>() : nullptr;
  Ref<AI_MeleeAttacks> self = this;
  // The value falls from 1 to 0 and drops fastest at the start: with OutQuad, halfway through the
  // 0.3 seconds it is already down to 0.25. The callbacks hold a Ref to the robot, so they do
  // nothing once it is gone.
  Tween::Value(gameObject(), 1, 0, duration)
      .setIgnoreTimeScale(true)
      .setEase(Ease::OutQuad)
      .setOnUpdate([self](float e) {
        if (!self) return;
        self->MoveTargetOnImpactUpdate(e);
        if (ZK_PlayerControls* p = self->pushedPlayer.get()) p->isHitPushBack = true;
      })
      .setOnComplete([self] {
        if (!self) return;
        self->isMoveTarget = false;
        // Zeroed so the next shove builds up from rest instead of inheriting the last step.
        self->targetMoveToLerp = Vector3::zero();
        if (ZK_PlayerControls* p = self->pushedPlayer.get()) p->isHitPushBack = false;
      });
}

void AI_MeleeAttacks::MoveTargetOnImpactUpdate(float e) {
  Transform* target = targetToMove.get();
  if (!isMoveTarget || !target) {
    targetMoveToLerp = Vector3::zero();
    return;
  }
  const float dt = Time::deltaTime();
  const Vector3 f = transform().forward();
  const float q = GetFPSMultiplier();
  // Moves the step toward its goal by a share of dt * 9: about 0.15 at 60 frames a second, and the
  // clamp stops it overshooting once a frame lasts longer than a ninth of a second.
  targetMoveToLerp = targetMoveToLerp + (f * (e / q) - targetMoveToLerp) * std::clamp(dt * 9, 0.f, 1.f);
  targetMoveToLerp.y -= dt;
  const Vector3 robot = transform().position();
  // An enabled character mover takes precedence, and the return keeps a navigation agent on the
  // same body from moving it twice.
  if (auto* mover = target->GetComponent<CharacterMover>(); mover && mover->enabled()) {
    mover->Move(targetMoveToLerp);
    const auto* life = target->GetComponent<LifeSys>();
    // Looks at the robot at the target's own height so the body turns without tilting; a prone
    // body is not turned.
    if (!(life && life->isProning)) target->LookAt(Vector3(robot.x, target->position().y, robot.z));
    return;
  }
  if (auto* agent = target->GetComponent<NavAgent>(); agent && agent->enabled()) {
    agent->Move(targetMoveToLerp);
    target->LookAt(robot);
  }
}

// 1 at 60 frames a second; a slower frame rate pushes farther per frame.
float AI_MeleeAttacks::GetFPSMultiplier() const {
  const float seconds = Time::time();
  const int frames = Time::frameCount();
  if (seconds <= 0 || frames <= 0) return 1;
  // This is the average since the clock started, not the current rate: 3600 frames in 120 seconds
  // is 30 a second, giving 0.5, and dividing by it doubles the push per frame.
  return static_cast<float>(frames) / seconds / 60.f;
}

void AI_MeleeAttacks::ShowHitEffectOrganic(Vector3 position) {
  if (!effects_HitFist.empty()) InstantiateTemplate(effects_HitFist, position, Quaternion::identity());
}

void AI_MeleeAttacks::ShowSlashEffectMetal(Vector3 position) {
  if (!effects_HitSlashMetal.empty()) InstantiateTemplate(effects_HitSlashMetal, position, Quaternion::identity());
}

void AI_MeleeAttacks::Fields(FieldVisitor& v) {
  v("feetLCollission", feetLCollission);
  v("feetRCollission", feetRCollission);
  v("handLCollission", handLCollission);
  v("handRCollission", handRCollission);
  v("knifeCollision", knifeCollision);
  v("effects_HitSlashMetal", effects_HitSlashMetal);
  v("effects_HitFist", effects_HitFist);
  v("isMoveTarget", isMoveTarget);
}

}  // namespace game
