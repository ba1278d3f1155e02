/*
 * Turns clip events into timed hit windows on the foot, hand and blade triggers, and contacts made
 * in them into damage messages with effects and a hit-stop. An event enables a trigger's collider
 * through window, which later disables it and clears isHit; in between, Update polls isHit and
 * checkTrigger sends the hit. Stealth kills play timed effects without waiting for a contact. A
 * kick's shove takes its target from the foot's trigger and moves it from a tween's callbacks.
 * Until Start has fetched the sibling components, checkTrigger counts nothing.
 */
#include "player/melee/PlayerMeleeAttacks.h"

#include <algorithm>
#include <memory>

#include "body/A_HitCollissions.h"
#include "body/A_MeleeCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "enemies/AI_Animations.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "player/sound/PlayerSoundEffects.h"
#include "player/weapons/PlayerWeapons.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(PlayerMeleeAttacks)

namespace {
constexpr int kIgnoreRaycastLayer = 2;
}  // namespace

// An index above 3 counts as the blade, whose damage passes through unchanged, so a negative value
// reaches checkTrigger and is dropped there. Index 1 gives 15 damage with hit sound 1 at volume
// 1.5; index 3 gives 10 with sound 0 at volume 1. The blade's sound index and volume are fillers,
// since checkTrigger plays no hit sound for it.
MeleeStrike MeleeStrikeFor(int trigger, int bladeDamage) {
  if (trigger <= 1) return {15, false, 1, 1.5f};
  if (trigger <= 3) return {10, false, 0, 1};
  return {bladeDamage, true, -1, 0};
}

void PlayerMeleeAttacks::Fields(FieldVisitor& v) {
  v("feetLCollission", feetLCollission);
  v("feetRCollission", feetRCollission);
  v("handLCollission", handLCollission);
  v("handRCollission", handRCollission);
  v("knifeCollision", knifeCollision);
  v("effects_SparkHit", effects_SparkHit);
  v("effects_ImpactHit", effects_ImpactHit);
  v("stealthKillTarget", stealthKillTarget);
}

void PlayerMeleeAttacks::RuntimeState(FieldVisitor& v) const {
  auto* self = const_cast<PlayerMeleeAttacks*>(this);
  v("isMoveTargetMoving", self->isMoveTargetMoving);
  v("targetMoveToLerp", self->targetMoveToLerp);
}

void PlayerMeleeAttacks::Register(TypeBuilder<PlayerMeleeAttacks>& t) {
  t.handler("EnableMeleeCollisionFL", &PlayerMeleeAttacks::EnableMeleeCollisionFL);
  t.handler("EnableMeleeCollisionFR", &PlayerMeleeAttacks::EnableMeleeCollisionFR);
  t.handler("EnableMeleeCollisionHL", &PlayerMeleeAttacks::EnableMeleeCollisionHL);
  t.handler("EnableMeleeCollisionHR", &PlayerMeleeAttacks::EnableMeleeCollisionHR);
  t.handler("EnableKnifeCollision", &PlayerMeleeAttacks::EnableKnifeCollision);
  t.handler("ComboSlash_Up", &PlayerMeleeAttacks::ComboSlash_Up);
  t.handler("ComboSlash_Down", &PlayerMeleeAttacks::ComboSlash_Down);
  t.handler("KnifeJumpSlash_Up", &PlayerMeleeAttacks::KnifeJumpSlash_Up);
  t.handler("KnifeJumpStab_Down", &PlayerMeleeAttacks::KnifeJumpStab_Down);
  t.handler("EvadeMoveForward", &PlayerMeleeAttacks::EvadeMoveForward);
  t.handler("EvadeMoveBackward", &PlayerMeleeAttacks::EvadeMoveBackward);
  t.handler("EvadeMoveLeft", &PlayerMeleeAttacks::EvadeMoveLeft);
  t.handler("EvadeMoveRight", &PlayerMeleeAttacks::EvadeMoveRight);
  t.handler("EvadeMoveUp", &PlayerMeleeAttacks::EvadeMoveUp);
  t.handler("LookAtKillTarget", &PlayerMeleeAttacks::LookAtKillTarget);
  t.handler("MoveToTargetTorso", &PlayerMeleeAttacks::MoveToTargetTorso);
  t.handler("SendStealthKillType", &PlayerMeleeAttacks::SendStealthKillType);
  t.handler("PushBackAttack", &PlayerMeleeAttacks::PushBackAttack);
  t.routine("MeleeImpactFeedback", &PlayerMeleeAttacks::MeleeImpactFeedback);
  t.routine("MeleeSlashFeedback", &PlayerMeleeAttacks::MeleeSlashFeedback);
  t.routine("MeleeEffectsLHandDelay", &PlayerMeleeAttacks::MeleeEffectsLHandDelay);
  t.routine("MeleeEffectsRHandDelay", &PlayerMeleeAttacks::MeleeEffectsRHandDelay);
  t.routine("MeleeEffectsRLegDelay", &PlayerMeleeAttacks::MeleeEffectsRLegDelay);
  t.routine("PlayKnifeEffect", &PlayerMeleeAttacks::PlayKnifeEffect);
}

void PlayerMeleeAttacks::Start() {
  anim_ = GetComponent<Animator>();
  playerControl_ = GetComponent<ZK_PlayerControls>();
  playerAnim_ = GetComponent<A_PlayerAnimations>();
  soundEffects_ = GetComponent<PlayerSoundEffects>();
  damageSys_ = GetComponent<HumanoidDamageSys>();
  playerWeapons_ = GetComponent<PlayerWeapons>();
  // On this layer the triggers are passed over by probes whose mask leaves out bit 2, such as
  // SimpleFootIK's default of ~(1 << 2).
  for (auto* t : {feetLCollission.get(), feetRCollission.get(), handLCollission.get(), handRCollission.get(),
                  knifeCollision.get()})
    if (t) t->gameObject().setLayer(kIgnoreRaycastLayer);
}

// ---- hits ----

int PlayerMeleeAttacks::bladeDamage() const {
  WeaponType* w = playerWeapons_ ? playerWeapons_->currentWeaponType.get() : nullptr;
  // -1 stands for no weapon in hand, as distinct from a weapon that deals 0: checkTrigger drops
  // the first and still sends the second.
  return w ? w->meleeDamage : -1;
}

void PlayerMeleeAttacks::Update() {
  A_MeleeCollissions* triggers[] = {feetLCollission.get(), feetRCollission.get(), handLCollission.get(),
                                    handRCollission.get(), knifeCollision.get()};
  for (int i = 0; i < 5; ++i) checkTrigger(triggers[i], i);
}

void PlayerMeleeAttacks::checkTrigger(A_MeleeCollissions* trigger, int index) {
  // The animator doubles as the gate against repeated hits. isHit is not cleared in this method,
  // only when the window closes, so without the enabled test a contact could be counted again on
  // each frame of its own hit-stop, which keeps the animator off for kHitStop.
  if (!trigger || !trigger->isHit || !anim_ || !anim_->enabled()) return;
  MeleeStrike strike = MeleeStrikeFor(index, bladeDamage());
  // The blade may have been dropped or shot off since the window opened.
  if (strike.blade && strike.damage < 0) return;
  Vector3 at = trigger->transform().position();
  if (strike.blade) ShowSlashEffectMetal(at);
  else ShowHitEffectOrganic(at);
  // The part touched may be gone by now (destroyed, or its limb torn off).
  if (GameObject* target = trigger->GetTarget())
    target->SendMessage("MeleeHit", Value(strike.damage), SendMessageOptions::DontRequireReceiver);
  StartRoutine(strike.blade ? MeleeSlashFeedback(kHitStop) : MeleeImpactFeedback(kHitStop));
  if (!strike.blade && soundEffects_) soundEffects_->PlayMeleeHitSound(strike.soundIndex, strike.volume);
}

void PlayerMeleeAttacks::ShowHitEffectOrganic(Vector3 position) {
  if (!effects_ImpactHit.empty()) InstantiateTemplate(effects_ImpactHit, position, Quaternion::identity());
}

void PlayerMeleeAttacks::ShowSlashEffectMetal(Vector3 position) {
  if (!effects_SparkHit.empty()) InstantiateTemplate(effects_SparkHit, position, Quaternion::identity());
}

// ---- windows ----

Routine PlayerMeleeAttacks::window(Ref<A_MeleeCollissions> trigger, float timeEnabled, bool open, bool swoosh) {
  // With open false the collider is not enabled and no swoosh plays, but the routine still waits
  // and runs the closing half, so the trigger ends up disabled with isHit cleared either way.
  if (open && trigger) {
    if (swoosh && soundEffects_) soundEffects_->PlayPunchSwoosh();
    if (Collider* c = trigger->GetCollider()) c->setEnabled(true);
  }
  co_await Wait(timeEnabled);
  // The trigger may have gone during the wait, so the handle is tested again before use. Clearing
  // isHit together with the collider keeps an old contact from counting as a hit in the next
  // window.
  if (!trigger) co_return;
  if (Collider* c = trigger->GetCollider()) c->setEnabled(false);
  trigger->isHit = false;
}

void PlayerMeleeAttacks::openWindow(A_MeleeCollissions* trigger, float timeEnabled, bool detached, bool swoosh) {
  // The flag is inverted here: a detached limb gets a window that never opens. The knife passes
  // false, and its missing-weapon case is caught later by the damage test in checkTrigger.
  StartRoutine(window(Ref<A_MeleeCollissions>(trigger), timeEnabled, !detached, swoosh));
}

void PlayerMeleeAttacks::EnableMeleeCollisionFL(float t) {
  openWindow(feetLCollission.get(), t, damageSys_ && damageSys_->isLegLDetached, true);
}
void PlayerMeleeAttacks::EnableMeleeCollisionFR(float t) {
  openWindow(feetRCollission.get(), t, damageSys_ && damageSys_->isLegRDetached, true);
}
void PlayerMeleeAttacks::EnableMeleeCollisionHL(float t) {
  openWindow(handLCollission.get(), t, damageSys_ && damageSys_->isArmLDetached, true);
}
void PlayerMeleeAttacks::EnableMeleeCollisionHR(float t) {
  openWindow(handRCollission.get(), t, damageSys_ && damageSys_->isArmRDetached, true);
}
void PlayerMeleeAttacks::EnableKnifeCollision(float t) { openWindow(knifeCollision.get(), t, false, false); }

void PlayerMeleeAttacks::ComboSlash_Up() {
  // A slash event that arrives after the attack has ended opens no window and plays no sound. The
  // jump attacks below have no such test and open theirs whenever their event fires.
  if (!playerControl_ || !playerControl_->isAttacking) return;
  EnableKnifeCollision(0.15f);
  if (soundEffects_) soundEffects_->PlayPlayBladeSlash();
}
void PlayerMeleeAttacks::ComboSlash_Down() { ComboSlash_Up(); }

void PlayerMeleeAttacks::KnifeJumpSlash_Up() {
  EnableKnifeCollision(0.15f);
  if (soundEffects_) soundEffects_->PlayPlayBladeSlashSP();
}

void PlayerMeleeAttacks::KnifeJumpStab_Down() {
  EnableKnifeCollision(0.2f);
  StartRoutine(PlayKnifeEffect(0));
}

Routine PlayerMeleeAttacks::PlayKnifeEffect(float delay) {
  co_await Wait(delay);
  // Read the blade only now: it may be gone by the time the sound is due.
  WeaponType* w = playerWeapons_ ? playerWeapons_->currentWeaponType.get() : nullptr;
  // The sound belongs to the weapon's own hit component, so a weapon without one, or an empty
  // hand, stays silent.
  if (auto* hit = w ? w->GetComponent<A_HitCollissions>() : nullptr) hit->PlayDropSound(1, 1);
}

// ---- hit-stop ----

void PlayerMeleeAttacks::resumeAnimator() {
  auto* ragdoll = GetComponent<BasicRagdoll>();
  // A hit-stop can end after the body has gone limp. While the ragdoll reports both its state and
  // its pose, the animator stays off; if just one of them holds, it is switched back on.
  if (ragdoll && ragdoll->IsRagdollState() && ragdoll->IsRagdollPose()) return;
  if (anim_) anim_->setEnabled(true);
}

// Stops the animator and signals the sound component, waits, then undoes both in a fixed order.
// animatorFirst only decides which of the two is done first: slashes stop the animator before the
// sound call, impacts after it. The end goes through resumeAnimator rather than enabling the
// animator directly, so that the ragdoll test applies.
Routine PlayerMeleeAttacks::hitStop(float delay, bool animatorFirst) {
  if (animatorFirst && anim_) anim_->setEnabled(false);
  if (soundEffects_) soundEffects_->PlayPauseMeleeHitFeedback(false);
  if (!animatorFirst && anim_) anim_->setEnabled(false);
  co_await Wait(delay);
  if (soundEffects_) soundEffects_->PlayPauseMeleeHitFeedback(true);
  resumeAnimator();
}

Routine PlayerMeleeAttacks::MeleeImpactFeedback(float delay) { return hitStop(delay, false); }
Routine PlayerMeleeAttacks::MeleeSlashFeedback(float delay) { return hitStop(delay, true); }

// ---- evades ----

void PlayerMeleeAttacks::EvadeMoveForward() {
  // Forward and backward both pass 6, and left and right both pass 9, so the direction of the
  // evade is not decided here.
  if (playerControl_) playerControl_->MoveEvadePlayer(6);
}
void PlayerMeleeAttacks::EvadeMoveBackward() { EvadeMoveForward(); }
void PlayerMeleeAttacks::EvadeMoveLeft() {
  if (playerControl_) playerControl_->MoveEvadePlayer(9);
}
void PlayerMeleeAttacks::EvadeMoveRight() { EvadeMoveLeft(); }
void PlayerMeleeAttacks::EvadeMoveUp() {
  if (playerControl_) playerControl_->MoveEvadePlayer(0);
}

// ---- stealth kills ----

void PlayerMeleeAttacks::LookAtKillTarget() {
  GameObject* target = stealthKillTarget.get();
  if (!target) return;
  Vector3 p = transform().position(), t = target->transform().position();
  Vector3 flat{t.x - p.x, 0, t.z - p.z};
  // With the target straight above or below, the flattened vector has no direction to normalize or
  // face, so the player keeps the present heading.
  if (flat.magnitude() < 1e-5f) return;
  Quaternion face = Quaternion::LookRotation(flat.normalized());
  Tween::Rotate(gameObject(), face.eulerAngles(), 0.2f);
}

void PlayerMeleeAttacks::MoveToTargetTorso() {
  GameObject* target = stealthKillTarget.get();
  auto* body = target ? target->GetComponent<HumanoidDamageSys>() : nullptr;
  A_HitCollissions* torso = body ? body->colliderTorso.get() : nullptr;
  if (!torso) return;  // a target without a torso part gives nothing to step to
  Vector3 p = transform().position(), t = torso->transform().position();
  // Steps to the midpoint on the ground plane and keeps the player's own height: from (0, 1, 0)
  // toward a torso at (2, 1.5, 0) the tween ends at (1, 1, 0).
  Tween::Move(gameObject(), (p + Vector3{t.x, p.y, t.z}) * 0.5f, 0.2f);
}

void PlayerMeleeAttacks::SendStealthKillType(int killType) {
  GameObject* target = stealthKillTarget.get();
  if (!target) {
    // With the victim gone, the player's animation is broken off and no kill type, effect or sound
    // follows.
    if (playerAnim_) playerAnim_->BreakAnimation();
    return;
  }
  if (auto* robot = target->GetComponentInChildren<AI_Animations>(true)) robot->SetStealthHit(killType);
  if (playerAnim_) playerAnim_->SetStealthKillType(0);
  bool armL = damageSys_ && damageSys_->isArmLDetached, armR = damageSys_ && damageSys_->isArmRDetached;
  switch (killType) {
    case 1: StartRoutine(MeleeEffectsRHandDelay(0.2f)); break;
    case 2:
      if (soundEffects_) soundEffects_->PlayKnifeHit1(), soundEffects_->PlayPlayBladeSlash();
      break;
    case 3: StartRoutine(MeleeEffectsRHandDelay(0.02f)); break;
    // Both routines start now, so their delays run side by side: the second kick lands 0.53 after
    // the first, not 0.55. The first kick's hit-stop of 0.12 is over by about 0.14, well before
    // that.
    case 5:
      StartRoutine(MeleeEffectsRLegDelay(0.02f));
      StartRoutine(MeleeEffectsRLegDelay(0.55f));
      break;
    case 6:
      // Each hand is tested by itself, so a player with one arm left still shows that hand's hit.
      if (!armL) StartRoutine(MeleeEffectsLHandDelay(0.01f));
      if (!armR) StartRoutine(MeleeEffectsRHandDelay(0.01f));
      break;
    case 7:
      if (soundEffects_) soundEffects_->PlayPlayBladeSlash(), soundEffects_->PlayKnifeHit1();
      break;
    default: break;
  }
}

// Gives a stealth kill the impact effect, hit-stop and sound of a hand hit, but sends no
// "MeleeHit" and never looks at isHit. The trigger serves only as the place for the effect, so its
// collider need not be enabled.
Routine PlayerMeleeAttacks::strikeEffect(Ref<A_MeleeCollissions> trigger, float delay) {
  co_await Wait(delay);
  if (!trigger) co_return;
  ShowHitEffectOrganic(trigger->transform().position());
  StartRoutine(MeleeImpactFeedback(kHitStop));
  if (soundEffects_) soundEffects_->PlayMeleeHitSound(0, 1);
}

Routine PlayerMeleeAttacks::MeleeEffectsLHandDelay(float d) { return strikeEffect(handLCollission, d); }
Routine PlayerMeleeAttacks::MeleeEffectsRHandDelay(float d) { return strikeEffect(handRCollission, d); }
Routine PlayerMeleeAttacks::MeleeEffectsRLegDelay(float d) { return strikeEffect(feetRCollission, d); }

// ---- kick knock-back ----

void PlayerMeleeAttacks::PushBackAttack(int legType) {
  Log::Info("Player PushBackAttack " + std::to_string(legType));
  StartRoutine(PushBackAttackRoutine(legType));
}

Routine PlayerMeleeAttacks::PushBackAttackRoutine(int legType) {
  EnableMeleeCollisionFR(0);
  co_await Wait(0.1f);
  A_MeleeCollissions* foot = legType == 1 ? feetRCollission.get() : legType == 0 ? feetLCollission.get() : nullptr;
  // With legType 0 or 1 the old target is always replaced, and a missing foot trigger clears it,
  // so that no shove starts and no message goes out. Any other legType leaves the target as it
  // was.
  if (legType == 0 || legType == 1) targetToPushBack = foot ? foot->GetTargetRootBody() : nullptr;
  KnockBackTarget(0.5f);
  if (Transform* t = targetToPushBack.get())
    t->gameObject().SendMessage("HitPushBackAnim", Value(1), SendMessageOptions::DontRequireReceiver);
}

void PlayerMeleeAttacks::KnockBackTarget(float duration) {
  // One shove runs at a time: isMoveTargetMoving stays set until the tween completes, and a call
  // made before then changes nothing.
  if (isMoveTargetMoving || !targetToPushBack) return;
  isMoveTargetMoving = true;
  auto self = std::make_shared<Ref<PlayerMeleeAttacks>>(this);  // one handle shared by the callbacks
  // The value falls from 1 to 0, fast at first: with OutQuad, halfway through the duration it is
  // already down to 0.25, so the push fades early. The tween runs on real time and therefore keeps
  // calling back while the world is frozen, which is why the update step tests the time scale
  // itself. The callbacks test the shared handle so that they do nothing once the component is
  // gone.
  Tween::Value(gameObject(), 1, 0, duration)
      .setIgnoreTimeScale(true)
      .setEase(Ease::OutQuad)
      .setOnUpdate([self](float v) {
        if (*self) (*self)->MoveTargetOnImpactUpdate(v);
      })
      .setOnComplete([self] {
        if (!*self) return;
        (*self)->isMoveTargetMoving = false;
        (*self)->targetToPushBack = nullptr;
        (*self)->targetMoveToLerp = {};
        // Both feet are reset whichever one kicked, as the leg type is not kept for the callback.
        if ((*self)->feetLCollission) (*self)->feetLCollission->ResetTargetHits();
        if ((*self)->feetRCollission) (*self)->feetRCollission->ResetTargetHits();
      });
}

float PlayerMeleeAttacks::GetFPSMultiplier() const {
  // The animation driver's guarded clock factor: 1 before any frame has run.
  return playerAnim_ ? playerAnim_->GetFPSMultiplier() : 1;
}

void PlayerMeleeAttacks::MoveTargetOnImpactUpdate(float easeValue) {
  Transform* target = targetToPushBack.get();
  // Clearing the step here lets the next shove build up from rest instead of from the last one's
  // motion.
  if (!target || !isMoveTargetMoving) {
    targetMoveToLerp = {};
    return;
  }
  // A frozen world moves nothing: the last step would repeat every frame.
  if (Time::timeScale() <= 0) return;
  float f = GetFPSMultiplier();
  float t = std::clamp(Time::deltaTime(), 0.f, 1.f);
  Vector3 d = transform().forward();
  // The step is kept between calls and eased toward the forward goal, so the shove builds up
  // instead of jumping to full size. From rest, with a frame time of 0.02, easeValue 1 and f 1,
  // the first step is 0.02 forward; an f of 2 would halve the goal and the step. The clamp on t
  // keeps a long frame from overshooting the goal.
  targetMoveToLerp = Vector3::Lerp(targetMoveToLerp, d * (easeValue / f), t);
  // Adds a downward pull that gathers over the frames, since the lowered y is carried into the
  // next Lerp. In the case above, with a level forward, the first step also goes down by 0.02.
  targetMoveToLerp.y -= Time::deltaTime();
  Vector3 me = transform().position();
  auto* mover = target->gameObject().GetComponent<CharacterMover>();
  // An enabled mover takes precedence, and the agent is used only when the mover is missing or
  // disabled, so the target is not moved twice in one step. With neither enabled it stays where it
  // is.
  if (mover && mover->enabled()) {
    mover->Move(targetMoveToLerp);
    target->LookAt(me);
    return;
  }
  auto* agent = target->gameObject().GetComponent<NavAgent>();
  if (agent && agent->enabled()) {
    agent->Move(targetMoveToLerp);
    // Using the target's own height keeps the turn level, so an agent on higher or lower ground
    // does not tilt toward the player.
    target->LookAt(Vector3{me.x, target->position().y, me.z});
  }
}

}  // namespace game
