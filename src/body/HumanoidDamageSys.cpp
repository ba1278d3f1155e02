// Body state: the per-frame limb-life polling, limb loss, the leg and torso
// checks, death, live-torso death, limb dropping and the detach effects.
#include "body/HumanoidDamageSys.h"

#include <algorithm>
#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/BodyLimbSaveState.h"
#include "body/DamagedFillColor.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "enemies/AI_MainControl.h"
#include "enemies/AI_SoundEffects.h"
#include "enemies/AI_Weapons.h"
#include "enemies/GlowEyesAnimations.h"
#include "interaction/OutlineFillColor.h"
#include "player/A_PlayerAnimations.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;
using Model = LimbsPartManager::LimbsModelType;

// Turns the life values of ten hit colliders into the state of a body. Once the limb manager is
// initialised, LateUpdate polls them: a spent limb is detached and its data removed, then LegCheck
// and TorsoCheck decide whether the body falls or breaks up. A spent torso, or a lost head where
// noHeadDeath is set, leads to FallDownRagdollOnDeath, which shuts down the AI and starts the
// ragdoll. The detach flags are the shared guard that keeps a limb loss from being handled twice.
// KillHeadAnimCall and DeathAnimCall just deal damage and leave the consequences to the next poll.
HC_REGISTER_COMPONENT(HumanoidDamageSys)

void HumanoidDamageSys::Register(TypeBuilder<HumanoidDamageSys>& t) {
  // The quoted names are what senders use, so a method can be renamed freely while its string must
  // stay.
  t.handler("DetachHeadAnimCall", &HumanoidDamageSys::DetachHeadAnimCall);
  t.handler("KillHeadAnimCall", &HumanoidDamageSys::KillHeadAnimCall);
  t.handler("DeathAnimCall", &HumanoidDamageSys::DeathAnimCall);
  t.handler("DeathWithLiveTorsoAnimCall", &HumanoidDamageSys::DeathWithLiveTorsoAnimCall);
  t.handler("DetachSpineEffect", &HumanoidDamageSys::DetachSpineEffect);
  t.handler("SetAsImmobile", &HumanoidDamageSys::SetAsImmobile);
  t.handler("DropLimbForReplacement", &HumanoidDamageSys::DropLimbForReplacement);
  t.handler("RemoveLimbIndexSilent", &HumanoidDamageSys::RemoveLimbIndexSilent);
  t.routine(routine::SetLimbForReplacement, &HumanoidDamageSys::SetLimbForReplacement);
  t.routine(routine::BypassImmobilizationRoutine, &HumanoidDamageSys::BypassImmobilizationRoutine);
  t.routine(routine::DestroyedTorsoRoutine, &HumanoidDamageSys::DestroyedTorsoRoutine);
  t.routine(routine::SetObjectTagDelay, &HumanoidDamageSys::SetObjectTagDelay);
  t.routine(routine::LiveTorsoReset, &HumanoidDamageSys::LiveTorsoReset);
  t.routine(routine::SaveBodyLifeAndPosRoutine, &HumanoidDamageSys::SaveBodyLifeAndPosRoutine);
  t.routine(routine::EnableCollidersRealtime, &HumanoidDamageSys::EnableCollidersRealtime);
  t.handler("RagDollImpactHit", &HumanoidDamageSys::RagDollImpactHit);
  t.handler("RagDollStunHit", &HumanoidDamageSys::RagDollStunHit);
  t.handler("PlayAttachLimbEffect", &HumanoidDamageSys::PlayAttachLimbEffect);
  t.routine(routine::SetTorsoAsDamageRoutine, &HumanoidDamageSys::SetTorsoAsDamageRoutine);
  t.routine(routine::GetUpFromRagdollRoutine, &HumanoidDamageSys::GetUpFromRagdollRoutine);
  t.routine(routine::LegsImmobileReCheckRoutine, &HumanoidDamageSys::LegsImmobileReCheckRoutine);
  t.routine(routine::DelayNPCAgentEnable, &HumanoidDamageSys::DelayNPCAgentEnable);
  t.routine(routine::DelayPlayerControlEnable, &HumanoidDamageSys::DelayPlayerControlEnable);
  t.routine(routine::ReadyToWakeUpFromStunRoutine, &HumanoidDamageSys::ReadyToWakeUpFromStunRoutine);
}

// ---- creation ----

void HumanoidDamageSys::Awake() {
  lifeSystem = GetComponent<LifeSys>();
  glowEyes = GetComponent<GlowEyesAnimations>();
  limbsParts = GetComponent<LimbsPartManager>();
  basicRagdoll = GetComponent<BasicRagdoll>();
  if (basicRagdoll) {
    // The ragdoll's limb joints are the body's joints.
    if (basicRagdoll->neckJoint) headJoint = basicRagdoll->neckJoint;
    // Each joint is replaced only if the ragdoll has one; otherwise the joint set in the field
    // stays.
    if (basicRagdoll->leftArmJoint) shoulderLJoint = basicRagdoll->leftArmJoint;
    if (basicRagdoll->rightArmJoint) shoulderRJoint = basicRagdoll->rightArmJoint;
    if (basicRagdoll->leftLegJoint) legLJoint = basicRagdoll->leftLegJoint;
    if (basicRagdoll->rightLegJoint) legRJoint = basicRagdoll->rightLegJoint;
  }
  // The order is relied on by index: head 0, torso 1, then upper and lower collider for each arm
  // and leg. DetachPair and DropLimbIndex compute positions from it, so a reordering has to change
  // them too.
  collidersList = {colliderHead, colliderTorso, colliderArmLU, colliderArmLL, colliderArmRU,
                   colliderArmRL, colliderLegLU, colliderLegLL, colliderLegRU, colliderLegRL};
  // A body that is already dead keeps the tags it has.
  if (!lifeSystem || !lifeSystem->isDead)
    for (auto* c : {colliderHead.get(), colliderTorso.get(), colliderArmLU.get(), colliderArmRU.get(),
                    colliderLegLU.get(), colliderLegRU.get()})
      if (c) c->gameObject().setTag(tag::Untagged);
}

void HumanoidDamageSys::Start() {
  for (auto& c : collidersList)
    if (c) c->SetRootBodyObject(&transform());
  // An AI body may be built without an arm. Its inactive upper collider marks the arm as lost from
  // the start, so the poll does not detach it and TorsoCheck counts it as gone.
  if (isAIBody()) {
    if (colliderArmLU && !colliderArmLU->gameObject().activeInHierarchy()) isArmLDetached = true;
    if (colliderArmRU && !colliderArmRU->gameObject().activeInHierarchy()) isArmRDetached = true;
  }
}

AbilityManager* HumanoidDamageSys::abilityManager() const {
  return limbsParts ? &limbsParts->abilityManager : nullptr;
}

LimbsPartManager* HumanoidDamageSys::GetPartsManager() const { return limbsParts.get(); }

bool HumanoidDamageSys::isAIBody() const { return limbsParts && limbsParts->modelType == Model::AI; }
bool HumanoidDamageSys::isPlayerBody() const { return limbsParts && limbsParts->modelType == Model::Player; }

// ---- polling ----

void HumanoidDamageSys::LateUpdate() {
  // Lives are not judged before the limb manager is ready, since a value not yet filled in could
  // read as a lost limb.
  if (!limbsParts || !limbsParts->isInitialized) return;
  PollLimbLives();
  NanoBotsUpdate();
}

namespace {
// A missing collider does not count as spent, so a body without one never loses that limb through
// the poll.
bool spent(const Ref<A_HitCollissions>& c) { return c && c->lifeValue <= 0; }
}  // namespace

void HumanoidDamageSys::PollLimbLives() {
  if (spent(colliderHead) && !isHeadDetached) {
    DetachHead();
    TorsoCheck();
  }
  // While liveTorso is up this block runs every frame, whatever life the torso has left.
  // FallDownRagdollOnDeath returns early for a dead body, so the repeats do not start the death
  // again.
  if ((spent(colliderTorso) && !isTorsoDetached) || liveTorso) {
    isTorsoDetached = true;
    FallDownRagdollOnDeath();
    TorsoCheck();
    SaveBodyLifeAndPos();
  }
  for (bool left : {true, false}) {
    // A reference, not a copy: when the upper and lower collider are both spent in one frame,
    // detaching for the first sets the flag and the second is skipped.
    bool& flag = left ? isArmLDetached : isArmRDetached;
    for (auto* c : {left ? &colliderArmLU : &colliderArmRU, left ? &colliderArmLL : &colliderArmRL})
      if (spent(*c) && !flag) {
        DetachArm(left);
        TorsoCheck();
      }
  }
  for (bool left : {true, false}) {
    bool& flag = left ? isLegLDetached : isLegRDetached;
    for (auto* c : {left ? &colliderLegLU : &colliderLegRU, left ? &colliderLegLL : &colliderLegRL})
      if (spent(*c) && !flag) {
        DetachPair(left ? 4 : 5);
        if (lifeSystem && lifeSystem->isDead) {
          // A dead body's root takes the fall of its own.
          if (basicRagdoll) basicRagdoll->EnableRootRigidBody();
          else if (auto* rb = GetComponent<Rigidbody>()) rb->setIsKinematic(false);
        } else {
          // The first lost leg of a living body already brings it down; for a second one LegCheck
          // returns at once.
          LegCheck();
        }
        // Runs after the detach, because it reads the flag that was just set.
        TorsoCheck();
      }
  }
}

// ---- limb loss ----

void HumanoidDamageSys::DropEmbeddedWeapons(A_HitCollissions* collider, bool ignorePlayer) {
  if (!collider) return;
  // Collected first: each drop takes its weapon out of the hierarchy being walked.
  std::vector<Ref<WeaponType>> stuck;
  for (WeaponType* w : collider->GetComponentsInChildren<WeaponType>(true)) stuck.emplace_back(w);
  for (Ref<WeaponType>& w : stuck) {
    // Checked again, as dropping one weapon may have taken another with it.
    if (!w) continue;
    if (ignorePlayer) w->DropWeaponIgnorePlayerLayer();
    else w->DropWeapon(true);
  }
}

void HumanoidDamageSys::DropEmbeddedWeapons(A_HitCollissions* collider) {
  DropEmbeddedWeapons(collider, isPlayerBody());
}

void HumanoidDamageSys::RemoveEmbededWeaponsOnLimbs() {
  if (isPlayerBody()) RemoveEmbededWeaponsOnLimbsIgnorePlayerLayer();
  else RemoveEmbededWeaponsOnLimbsAI();
}

void HumanoidDamageSys::RemoveEmbededWeaponsOnLimbsIgnorePlayerLayer() {
  for (auto& c : collidersList) DropEmbeddedWeapons(c.get(), true);
}

void HumanoidDamageSys::RemoveEmbededWeaponsOnLimbsAI() {
  for (auto& c : collidersList) DropEmbeddedWeapons(c.get(), false);
}

namespace {
void enableCollider(A_HitCollissions* c, bool on) {
  if (!c) return;
  if (Collider* col = c->GetCollider()) col->setEnabled(on);
}

// The slot indexes the names unchecked and must lie in 0 to 5. DetachHead passes 0 and DetachPair
// 2 to 5.
void logLimbLost(const GameObject& body, int slot) {
  static constexpr const char* kLimbNames[] = {"head", "torso", "left arm", "right arm", "left leg", "right leg"};
  Log::Info(body.name() + " lost " + kLimbNames[slot]);
}
}  // namespace

void HumanoidDamageSys::DetachHead() {
  // Weapons stuck in the head hang below its collider, so they are dropped before the collider is
  // switched off and the limb data goes.
  DropEmbeddedWeapons(colliderHead.get());
  isHeadDetached = true;
  logLimbLost(gameObject(), 0);
  enableCollider(colliderHead.get(), false);
  if (limbsParts) limbsParts->RemoveLimbData(0);
  if (glowEyes) glowEyes->DisableEyes();
  // Without noHeadDeath the body goes on living headless.
  if (noHeadDeath) FallDownRagdollOnDeath();
  if (isPlayerBody()) DetachHeadCameraEffects();
}

// Takes off one arm or leg; the slot must be 2 to 5, as it indexes both arrays without a check.
// Slot 4, for example, uses colliders 6 and 7 and the third flag.
void HumanoidDamageSys::DetachPair(int slot) {
  // Collider pairs by slot: 2 left arm, 3 right arm, 4 left leg, 5 right leg.
  A_HitCollissions* upper = collidersList[2 * slot - 2].get();
  A_HitCollissions* lower = collidersList[2 * slot - 1].get();
  DropEmbeddedWeapons(lower);
  DropEmbeddedWeapons(upper);
  bool* flags[] = {&isArmLDetached, &isArmRDetached, &isLegLDetached, &isLegRDetached};
  *flags[slot - 2] = true;
  logLimbLost(gameObject(), slot);
  enableCollider(upper, false);
  enableCollider(lower, false);
  if (limbsParts) limbsParts->RemoveLimbData(slot);
  if (isPlayerBody()) PlayerLimbLost(slot);
}

void HumanoidDamageSys::DetachArm(bool left) {
  DetachPair(left ? 2 : 3);
  // The left arm takes the knife hand's weapon with it and the right arm the gun hand's.
  if (isAIBody())
    if (auto* weapons = GetComponent<AI_Weapons>()) {
      if (left) weapons->DropKnifeHandWeapon();
      else weapons->DropGunHandWeapon();
    }
}

void HumanoidDamageSys::LegCheck() {
  // The bypass is tested before the flag is set, so a leg lost during it leaves the body mobile
  // and not marked as immobilized.
  if (bypassImmobilization || isImmobilized) return;
  isImmobilized = true;
  if (isPlayerBody()) {
    // The player's driver plays its own fall to the ground.
    if (auto* anim = GetComponent<A_PlayerAnimations>()) anim->HitFallBackToProneAnim();
    return;
  }
  if (isAIBody()) {
    // The agent is switched off before the rigidbody is freed, or it would go on steering a body
    // that physics now moves.
    if (auto* agent = GetComponent<NavAgent>()) agent->setEnabled(false);
    if (auto* rb = GetComponent<Rigidbody>()) {
      rb->setIsKinematic(false);
      rb->setUseGravity(true);
    }
  }
  if (basicRagdoll) basicRagdoll->EnableTorsoBypass();
}

void HumanoidDamageSys::TorsoCheck() {
  // Stands ahead of the guards, so that a player's limb loss refreshes the abilities as well,
  // although the rest of the method is not for the player.
  if (limbsParts) limbsParts->UpdateAbilityReferences();
  if (isTorsoDestroyed || !colliderTorso || !colliderTorso->gameObject().activeInHierarchy() || isPlayerBody())
    return;
  auto* save = GetComponent<BodyLimbSaveState>();
  if (!save) return;
  bool limbsGone = isHeadDetached && isArmLDetached && isArmRDetached && isLegLDetached && isLegRDetached;
  int torsoLife = colliderTorso->lifeValue;
  // With all five other limbs gone, a torso at 0 is destroyed after 3 s, and a box head type takes
  // this way whatever its torso life. A torso at 40 on another type goes to the next branch and
  // comes loose instead.
  if (limbsGone && (boxHeadType || torsoLife == 0)) {
    colliderTorso->HitTakeLimb(false);
    StartRoutine(routine::DestroyedTorsoRoutine, 3.0f);
    // Closes the method for later polls, which would otherwise start the routine again during its
    // wait.
    isTorsoDestroyed = true;
    return;
  }
  if (limbsGone && torsoLife > 0) {
    // The whole body gives way to a loose torso; the object goes at the end of the frame.
    DropLimbIndex(1, false);
    Destroy(gameObject());
    isTorsoDestroyed = true;
    return;
  }
  // While some limb is left, an AI body stores just its lives; position and limb list are left to
  // the full save.
  if (isAIBody()) save->SaveLifeValues();
}

Routine HumanoidDamageSys::DestroyedTorsoRoutine(float seconds) {
  Log::Info(">>> Destroyed Torso Check");
  // The entries go before the wait, not after it, so that a game saved in these seconds does not
  // bring the body back.
  if (auto* save = GetComponent<BodyLimbSaveState>()) save->RemoveBodySaveData();
  co_await Wait(seconds);
  // Not parented, because the object it would hang from is destroyed on the next line.
  spawnAt(destroyedEffect, colliderTorso ? &colliderTorso->transform() : &transform(), false);
  Destroy(gameObject());
}

// ---- death ----

void HumanoidDamageSys::FallDownRagdollOnDeath() {
  // A body dies once. One without a LifeSys does not die here at all.
  if (!lifeSystem || lifeSystem->isDead) return;
  // A running animator would keep writing the bones that the ragdoll is about to move.
  if (auto* animator = GetComponent<Animator>()) animator->setEnabled(false);
  lifeSystem->SetAsDead();
  Log::Info(gameObject().name() + " died");
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) rb = gameObject().AddComponent<Rigidbody>();
  // Has to come before modelType turns Passive at the end of the method; after that isAIBody is
  // false and the weapons and the AI would be left running.
  if (isAIBody()) {
    if (auto* weapons = GetComponent<AI_Weapons>()) {
      weapons->DropCarryAmmoClips();
      weapons->DropAllWeapons();
    }
    if (auto* brain = GetComponent<AI_MainControl>()) {
      brain->UpdatePlayerStates();
      brain->setEnabled(false);
    }
    if (auto* agent = GetComponent<NavAgent>()) agent->setEnabled(false);
  }
  if (isPlayerBody()) PlayerDeath();
  gameObject().setTag(tag::DeadTag);
  if (!isPlayerBody()) {
    if (auto* sounds = GetComponent<AI_SoundEffects>()) sounds->PlayDeathSoundEffect(0.4f);
    // The root carries the dead tag at once, while the limb colliders become objects a second
    // later.
    StartRoutine(routine::SetObjectTagDelay, 1.0f);
    if (basicRagdoll) basicRagdoll->EnableBodyPickable(true);
  }
  if (basicRagdoll) {
    // Set before the ragdoll is enabled. The rigidbody above is added if missing, so this is never
    // null.
    basicRagdoll->mainBody = rb;
    basicRagdoll->EnableRagdollAll();
  }
  updateTimerRagdoll = 0;
  // From here on the body is saved and restored as a passive one. The poll calls
  // SaveBodyLifeAndPos after this, so the save already sees the new type.
  if (limbsParts && (limbsParts->modelType == Model::AI || limbsParts->modelType == Model::Dummy))
    limbsParts->modelType = Model::Passive;
}

// Drops the body into its ragdoll without killing it: the life system, the root's tag and the
// model type stay as they are. The save component uses it to let a restored body fall again.
void HumanoidDamageSys::FallDownRagdollPassives() {
  if (auto* animator = GetComponent<Animator>()) animator->setEnabled(false);
  if (isAIBody()) {
    if (auto* weapons = GetComponent<AI_Weapons>()) weapons->DropAllWeapons();
    if (auto* brain = GetComponent<AI_MainControl>()) {
      brain->setEnabled(false);
      brain->isAiming = false;
    }
    if (auto* agent = GetComponent<NavAgent>()) agent->setEnabled(false);
  }
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) rb = gameObject().AddComponent<Rigidbody>();
  if (basicRagdoll) {
    basicRagdoll->mainBody = rb;
    basicRagdoll->EnableRagdollAll();
    updateTimerRagdoll = 0;
  }
  // Tagged at once here, without the delay used on death.
  SetLimbColliderTags(tag::ObjectTag);
}

void HumanoidDamageSys::SetLimbColliderTags(const std::string& tag) {
  // The lower arm and leg colliders are left out and keep their tags.
  for (auto* c : {colliderHead.get(), colliderTorso.get(), colliderArmLU.get(), colliderArmRU.get(),
                  colliderLegLU.get(), colliderLegRU.get()})
    if (c) c->gameObject().setTag(tag);
}

Routine HumanoidDamageSys::SetObjectTagDelay(float seconds) {
  co_await Wait(seconds);
  SetLimbColliderTags(tag::ObjectTag);
}

// Kills the body but leaves the torso with life: the raised flag makes the poll start the death
// even though the torso is not spent. A torso at 250 is hit for 51 and ends at 199, one at 120 is
// hit for 0.
void HumanoidDamageSys::DeathWithLiveTorsoAnimCall() {
  liveTorso = true;
  // Brings a torso above 199 down to 199; a lower torso keeps its life (a hit never heals).
  if (colliderTorso) colliderTorso->MeleeHit(std::max(0, colliderTorso->lifeValue - 199));
  StartRoutine(routine::LiveTorsoReset, 1.4f);
}

Routine HumanoidDamageSys::LiveTorsoReset(float seconds) {
  co_await Wait(seconds);
  liveTorso = false;
}

// Lets the head fall as a loose limb, unlike KillHeadAnimCall, which damages it where it sits.
void HumanoidDamageSys::DetachHeadAnimCall() { DropLimbIndex(0, false); }

void HumanoidDamageSys::KillHeadAnimCall() {
  if (colliderHead) colliderHead->MeleeHit(9999);
}

void HumanoidDamageSys::DeathAnimCall() {
  if (colliderTorso) colliderTorso->MeleeHit(9999);
}

void HumanoidDamageSys::DetachSpineEffect() {
  if (!colliderTorso || destroyedEffect.empty() || !TemplateExists(destroyedEffect)) return;
  // Parented to the torso, so the effect moves with the falling body; its sound is muted below.
  GameObject* fx = InstantiateTemplate(destroyedEffect, colliderTorso->transform().position(), Quaternion::identity(),
                                       &colliderTorso->transform());
  if (fx)
    if (auto* src = fx->GetComponent<AudioSource>()) src->mute = true;
}

// ---- effects ----

void HumanoidDamageSys::spawnAt(const std::string& effect, Transform* at, bool parent) {
  // Callers may pass a null place or an effect that is not set; nothing is spawned then.
  if (!at || effect.empty() || !TemplateExists(effect)) return;
  InstantiateTemplate(effect, at->position(), Quaternion::identity(), parent ? at : nullptr);
}

void HumanoidDamageSys::TorsoBlackFill() {
  GameObject* torso = limbsParts ? limbsParts->GetLimbInUse(1) : nullptr;
  if (!torso) return;
  // Added just once, since each further one would lay another fill material over the same
  // renderers.
  if (!torso->GetComponent<DamagedFillColor>()) torso->AddComponent<DamagedFillColor>();
  if (auto* fill = torso->GetComponent<OutlineFillColor>()) fill->JustDestroy();
}

void HumanoidDamageSys::SetLimbDetachInfoEffects(int limbIndex, bool isDestroyed) {
  // Done ahead of the initialisation test, so the fill is applied even while the limb manager is
  // still setting up and the effects below are held back.
  if (limbIndex == 1 && isDestroyed) TorsoBlackFill();
  if (!limbsParts || !limbsParts->isInitialized) return;
  Transform* at = nullptr;
  switch (limbIndex) {
    // A destroyed limb bursts at its collider, a detached one at the joint it came from. Arms use
    // the lower collider and legs the upper.
    case 0: at = isDestroyed ? (colliderHead ? &colliderHead->transform() : nullptr) : headJoint.get(); break;
    case 1: at = colliderTorso ? &colliderTorso->transform() : nullptr; break;
    case 2: at = isDestroyed ? (colliderArmLL ? &colliderArmLL->transform() : nullptr) : shoulderLJoint.get(); break;
    case 3: at = isDestroyed ? (colliderArmRL ? &colliderArmRL->transform() : nullptr) : shoulderRJoint.get(); break;
    case 4: at = isDestroyed ? (colliderLegLU ? &colliderLegLU->transform() : nullptr) : legLJoint.get(); break;
    case 5: at = isDestroyed ? (colliderLegRU ? &colliderLegRU->transform() : nullptr) : legRJoint.get(); break;
    default: return;
  }
  // Slot 3 destroyed gives destroyedEffect, slot 1 destroyed gives destroyedTorsoEffect, and a
  // limb that merely came off gives detachLimbEffect.
  const std::string& effect =
      !isDestroyed ? detachLimbEffect : (limbIndex == 1 ? destroyedTorsoEffect : destroyedEffect);
  // The head's effect stays where it was spawned; the others follow their limb or joint.
  spawnAt(effect, at, limbIndex != 0);
}

// ---- limb dropping ----

bool HumanoidDamageSys::IsLimbDetached(int slot) const {
  switch (slot) {
    case 0: return isHeadDetached;
    case 1: return isTorsoDetached;
    case 2: return isArmLDetached;
    case 3: return isArmRDetached;
    case 4: return isLegLDetached;
    case 5: return isLegRDetached;
    default: return false;
  }
}

LifeList HumanoidDamageSys::GetLimbLifeValues() const {
  auto life = [](const Ref<A_HitCollissions>& c) { return c ? c->lifeValue : 0; };
  auto pair = [&](const Ref<A_HitCollissions>& a, const Ref<A_HitCollissions>& b) {
    // The weaker half stands for the limb: 30 and 12 give 12. A missing half counts as 0 and makes
    // the whole slot 0.
    return std::min(life(a), life(b));
  };
  LifeList out{life(colliderHead), life(colliderTorso), pair(colliderArmLU, colliderArmLL),
               pair(colliderArmRU, colliderArmRL), pair(colliderLegLU, colliderLegLL),
               pair(colliderLegRU, colliderLegRL)};
  // A slot with no limb in use reads 0 even if its collider still holds life, so an absent limb is
  // not saved as a living one.
  for (int s = 0; s < kLimbSlots; ++s)
    if (limbsParts && limbsParts->partIDs_inUse[s] == kNoLimb) out[s] = 0;
  return out;
}

// Takes a limb off whole and passes its remaining life to the limb manager, which drops it loose
// or into the hand. The replacement flag goes up before the checks, so it is raised for 0.2 s even
// when nothing is dropped.
void HumanoidDamageSys::DropLimbIndex(int limbIndex, bool toHand) {
  isLimbReplacement = true;
  StartRoutine(routine::SetLimbForReplacement, 0.2f);
  int life = 1;
  if (limbIndex >= 0 && limbIndex < kLimbSlots) {
    // Position of each slot's upper collider in collidersList, with the lower one right behind it:
    // slot 3 has 4 and 5. Head and torso have no lower one.
    static constexpr int kUpper[kLimbSlots] = {0, 1, 2, 4, 6, 8};
    A_HitCollissions* upper = collidersList[kUpper[limbIndex]].get();
    A_HitCollissions* lower = limbIndex >= 2 ? collidersList[kUpper[limbIndex] + 1].get() : nullptr;
    if (IsLimbDetached(limbIndex)) return;
    // Head, torso and arms need an active collider to be dropped; legs are let through without
    // this test.
    if (limbIndex < 4 && (!upper || !upper->gameObject().activeInHierarchy())) return;
    // Read before HitTakeLimb, which may change it. Halves at 80 and 35 send the limb off with 35.
    life = upper ? upper->lifeValue : 0;
    if (lower) life = std::min(life, lower->lifeValue);
    if (upper) upper->HitTakeLimb(false);
    if (limbIndex == 1 && IsPlayerBody(gameObject())) return;  // the player's torso stays with the player
  }
  // An index outside the six slots skips the block above and reaches the manager with a life of 1.
  if (!limbsParts) return;
  if (toHand) limbsParts->DropLimbHoldHand(limbIndex, life);
  else limbsParts->DropCurrentLimb(limbIndex, life);
}

Routine HumanoidDamageSys::SetLimbForReplacement(float seconds) {
  co_await WaitRealtime(seconds);
  isLimbReplacement = false;
}

void HumanoidDamageSys::BypassImmobilization(float time) {
  // While this is up, LegCheck does nothing, so a leg can be missing for a moment without the body
  // falling.
  bypassImmobilization = true;
  StartRoutine(routine::BypassImmobilizationRoutine, time);
}

Routine HumanoidDamageSys::BypassImmobilizationRoutine(float seconds) {
  co_await WaitRealtime(seconds);
  bypassImmobilization = false;
}

// ---- collider groups ----

void HumanoidDamageSys::EnableAllColliders(bool enable) {
  // Colliders of lost limbs are passed over, otherwise switching all back on would make a missing
  // limb solid again. The torso has no such test.
  if (!isHeadDetached) enableCollider(colliderHead.get(), enable);
  enableCollider(colliderTorso.get(), enable);
  if (!isArmLDetached) { enableCollider(colliderArmLU.get(), enable); enableCollider(colliderArmLL.get(), enable); }
  if (!isArmRDetached) { enableCollider(colliderArmRU.get(), enable); enableCollider(colliderArmRL.get(), enable); }
  if (!isLegLDetached) { enableCollider(colliderLegLU.get(), enable); enableCollider(colliderLegLL.get(), enable); }
  if (!isLegRDetached) { enableCollider(colliderLegRU.get(), enable); enableCollider(colliderLegRL.get(), enable); }
}

void HumanoidDamageSys::DisableAllColliders(float duration) {
  EnableAllColliders(false);
  // The flags are read again when the time is up, so a limb lost in between stays switched off.
  StartRoutine(routine::EnableCollidersRealtime, duration);
}

Routine HumanoidDamageSys::EnableCollidersRealtime(float seconds) {
  co_await WaitRealtime(seconds);
  EnableAllColliders(true);
}

void HumanoidDamageSys::ChangeLayerAllColliders(int layer) {
  for (auto& c : collidersList)
    if (c) c->gameObject().setLayer(layer);
}

// ---- saving ----

void HumanoidDamageSys::SaveBodyLifeAndPos() {
  // A direct save ends the ragdoll's hold on saving. The save component still applies its own
  // conditions and may write nothing.
  startRagdollHoldSaving = false;
  if (auto* save = GetComponent<BodyLimbSaveState>()) save->SaveBodyLifeAndPos();
}

void HumanoidDamageSys::SaveBodyLifeAndPosDelay(float delay) { StartRoutine(routine::SaveBodyLifeAndPosRoutine, delay); }

Routine HumanoidDamageSys::SaveBodyLifeAndPosRoutine(float seconds) {
  co_await Wait(seconds);
  SaveBodyLifeAndPos();
}

// The collider list and the references to other components are left out because Awake builds them
// again. The short-lived liveTorso, isLimbReplacement and bypassImmobilization are not visited
// either.
void HumanoidDamageSys::Fields(FieldVisitor& v) {
  v("colliderHead", colliderHead);
  v("colliderTorso", colliderTorso);
  v("colliderArmLU", colliderArmLU);
  v("colliderArmLL", colliderArmLL);
  v("colliderArmRU", colliderArmRU);
  v("colliderArmRL", colliderArmRL);
  v("colliderLegLU", colliderLegLU);
  v("colliderLegLL", colliderLegLL);
  v("colliderLegRU", colliderLegRU);
  v("colliderLegRL", colliderLegRL);
  v("headJoint", headJoint);
  v("shoulderLJoint", shoulderLJoint);
  v("shoulderRJoint", shoulderRJoint);
  v("legLJoint", legLJoint);
  v("legRJoint", legRJoint);
  v("destroyedEffect", destroyedEffect);
  v("destroyedTorsoEffect", destroyedTorsoEffect);
  v("detachLimbEffect", detachLimbEffect);
  v("attachLimbEffect", attachLimbEffect);
  v("bodyDropEffect", bodyDropEffect);
  v("noHeadDeath", noHeadDeath);
  v("boxHeadType", boxHeadType);
  v("isHeadDetached", isHeadDetached);
  v("isTorsoDetached", isTorsoDetached);
  v("isArmLDetached", isArmLDetached);
  v("isArmRDetached", isArmRDetached);
  v("isLegLDetached", isLegLDetached);
  v("isLegRDetached", isLegRDetached);
  v("isImmobilized", isImmobilized);
  v("isTorsoDestroyed", isTorsoDestroyed);
  v("basicRagdoll", basicRagdoll);
  v("updateTimerRagdoll", updateTimerRagdoll);
  v("startRagdollHoldSaving", startRagdollHoldSaving);
}

}  // namespace game
