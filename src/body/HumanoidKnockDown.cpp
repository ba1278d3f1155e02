// Body state knock-downs: impacts and stuns into the ragdoll, the ground thump,
// the 2 s rest check, and the get-up that follows.
#include <algorithm>
#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "body/SoundSensingFlags.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "enemies/AI_Weapons.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

namespace {
// 15 and 19 carry no name in the project; the ground may still use them.
constexpr int kTorsoGroundLayers =
    layer::Bit(layer::Default) | layer::Bit(layer::Vehicles) | layer::Bit(15) | layer::Bit(19) | layer::Bit(layer::Walker);
// Speed in units per second below which a falling body counts as settled.
constexpr float kRestSpeed = 0.1f;
}  // namespace

Rigidbody* HumanoidDamageSys::rootBody() {
  auto* rb = GetComponent<Rigidbody>();
  return rb ? rb : gameObject().AddComponent<Rigidbody>();
}

// The parameter is looked up before it is read, since an animator may not have it. No animator
// means not carried.
bool HumanoidDamageSys::isCarried() const {
  auto* animator = GetComponent<Animator>();
  return animator && animator->HasParameter("PickUpBody") && animator->GetBool("PickUpBody");
}

// The pending flag must be cleared here too: a stopped get-up routine never reaches the line that
// clears it.
void HumanoidDamageSys::ClearKnockDownRoutines() {
  for (RoutineHandle* h : {&getUpRoutine, &immobileReCheckRoutine, &poseEndRoutine, &agentEnableRoutine,
                           &controlEnableRoutine}) {
    StopRoutine(*h);
    *h = {};
  }
  getUpPending_ = false;
}

// ---- knock-downs ----

void HumanoidDamageSys::RagDollImpactHit() {
  // A knock-down the player ignores must not cancel a get-up under way.
  if (isPlayerBody() && (Time::timeScale() != 1 || playerIgnoresKnockDown())) return;
  // A body being carried keeps its state. This test also comes before the clearing, so an ignored
  // hit cancels nothing.
  if (!isPlayerBody() && isCarried()) return;
  ClearKnockDownRoutines();
  KnockDown("Player Ragdoll Impact Hit");
}

void HumanoidDamageSys::KnockDown(const char* playerLog) {
  if (!basicRagdoll) return;
  if (isPlayerBody()) {
    PlayerKnockDown();
    Rigidbody* rb = rootBody();
    // The last get-up froze rotation about X and Z to keep the player upright; the ragdoll must be
    // free to tumble.
    rb->setConstraints(RigidbodyConstraints::ConstraintsNone);
    basicRagdoll->mainBody = rb;
    basicRagdoll->EnableRagdollAll();
    updateTimerRagdoll = 0;
    Log::Info(playerLog);
    return;
  }
  // Animations are cleared before their component is switched off. The agent and the brain go off
  // as well, so neither steers a body that physics now moves.
  if (isAIBody()) {
    if (auto* anim = GetComponent<AI_Animations>()) {
      anim->ClearAnimations();
      anim->setEnabled(false);
    }
    if (auto* agent = GetComponent<NavAgent>()) agent->setEnabled(false);
    if (auto* brain = GetComponent<AI_MainControl>()) {
      brain->setEnabled(false);
      brain->isAiming = false;
    }
  }
  basicRagdoll->mainBody = rootBody();
  basicRagdoll->EnableRagdollAll();
  updateTimerRagdoll = 0;
  if (auto* animator = GetComponent<Animator>()) animator->setEnabled(false);
}

void HumanoidDamageSys::RagDollStunHit(float /*stunTime*/) {
  if (isPlayerBody() && (Time::timeScale() != 1 || playerIgnoresKnockDown())) return;
  if (!isPlayerBody() && isCarried()) return;
  ClearKnockDownRoutines();
  // A body already in its ragdoll is not stunned again, but its pending get-up has been cancelled
  // above. The rest check can start a new one later.
  if (!basicRagdoll || basicRagdoll->isRagdollState) return;
  rootBody();
  KnockDown("Player Ragdoll Stun Hit");
  if (!isPlayerBody()) {
    StartRoutine(routine::SetObjectTagDelay, 1.0f);
    basicRagdoll->EnableBodyPickable(true);
  }
  // Set last, and only after a real knock-down. From here the rest check strips the joints of the
  // settled body but leaves it lying, until the get-up routine clears the flag.
  if (lifeSystem) lifeSystem->isStunned = true;
}

void HumanoidDamageSys::ReadyToWakeUpFromStun(float delay) {
  wakeUpRoutine = StartRoutine(routine::ReadyToWakeUpFromStunRoutine, delay);
}

Routine HumanoidDamageSys::ReadyToWakeUpFromStunRoutine(float seconds) {
  co_await Wait(seconds);
  // Joints still in place mean the ragdoll has not been settled yet, and then no get-up starts
  // from here.
  if (basicRagdoll && !basicRagdoll->HasJoints()) GetUpFromRagdoll(1);
}

void HumanoidDamageSys::ApplyRagdollForce(Vector3 force, Vector3 position, float delay) {
  if (basicRagdoll) basicRagdoll->ApplyImpulseForce(force, position, delay);
}

bool HumanoidDamageSys::CheckIfFacingDown() const {
  if (!colliderTorso) return false;
  // Positive when the torso's up axis points below the horizontal. An up axis of (0, -1, 0) gives
  // 1, so facing down; one lying exactly level gives 0 and counts as facing up.
  return Vector3::Dot(colliderTorso->transform().up(), Vector3::down()) > 0;
}

// ---- every frame while a ragdoll body exists ----

void HumanoidDamageSys::Update() {
  if (!basicRagdoll || !basicRagdoll->mainBody) return;
  if (limbsParts && limbsParts->isInitialized) RagdollGroundHitUpdate();
  RagdollRestUpdate();
}

void HumanoidDamageSys::RagdollGroundHitUpdate() {
  Rigidbody* body = basicRagdoll->mainBody.get();
  // A body not moved by physics cannot be falling, so the height is forgotten and the thump is
  // made ready for the next fall.
  if (body->isKinematic()) {
    torsoGroundInitDist = 0;
    bodyDropEffectTrigger = false;
    return;
  }
  if (!colliderTorso) return;
  Transform& torso = colliderTorso->transform();
  RaycastHit hit;
  // With no ground within 100 units the distance counts as 100, which is simply a high fall.
  float d = Physics::Raycast(torso.position(), Vector3::down(), hit, 100, kTorsoGroundLayers) ? hit.distance : 100;
  if (torsoGroundInitDist == 0) torsoGroundInitDist = d;
  // The starting height must be above 0.5 as well, so a body that was already lying when measured
  // makes no thump.
  if (d <= 0.5f && torsoGroundInitDist > 0.5f && !bodyDropEffectTrigger) {
    if (!bodyDropEffect.empty() && TemplateExists(bodyDropEffect))
      if (GameObject* fx = InstantiateTemplate(bodyDropEffect, torso.position(), Quaternion::identity(), &torso))
        if (auto* src = fx->GetComponent<AudioSource>()) {
          // Higher falls sound sharper and louder within limits. From 3 units both values start at
          // 2, giving pitch 1.1 and volume 2; from 1.2 they start at 0.2, giving 0.5 and 0.7.
          src->pitch = std::clamp(torsoGroundInitDist - 1, 0.5f, 1.1f);
          src->volume = std::clamp(torsoGroundInitDist - 1, 0.7f, 2.0f);
        }
    // Placed even if the effect is unset or its template is missing.
    if (auto* flags = GetComponent<SoundSensingFlags>()) flags->PlaceTagDropBody(colliderTorso->gameObject());
    bodyDropEffectTrigger = true;
  } else if (d > 0.5f && bodyDropEffectTrigger) {
    // Once the torso is clear of the ground again, the next frame measures a new starting height
    // and another thump can follow.
    torsoGroundInitDist = 0;
    bodyDropEffectTrigger = false;
  }
}

void HumanoidDamageSys::RagdollRestUpdate() {
  updateTimerRagdoll += Time::deltaTime();
  if (updateTimerRagdoll < 2) return;
  updateTimerRagdoll = 0;
  Rigidbody* body = basicRagdoll->mainBody.get();
  if (!body->isKinematic()) {
    // A body still moving is left alone and looked at again two seconds later.
    if (body->velocity().magnitude() < kRestSpeed) Reprocess();
    return;
  }
  Transform* parent = transform().parent();
  // A body lying on a transporter follows the physics state of the root it rides on, and returns
  // before the get-up below. The name is searched as a substring, so added suffixes still match.
  if (parent && parent->gameObject().name().find("VehicleObjectTransporter") != std::string::npos) {
    if (!isPlayerBody())
      if (auto* bed = transform().root().GetComponent<Rigidbody>()) body->setIsKinematic(bed->isKinematic());
    return;
  }
  // A body frozen in its pose while alive and unstunned, with no get-up on its
  // way (knocked down again as its joints were going), gets up from here.
  bool alive = !lifeSystem || (!lifeSystem->isDead && !lifeSystem->isStunned);
  if (alive && basicRagdoll->isRagdollPose && !getUpPending_ && !basicRagdoll->HasJoints())
    GetUpFromRagdoll(Random::Range(0.5f, 2.2f));
}

void HumanoidDamageSys::Reprocess() {
  bool dead = lifeSystem && lifeSystem->isDead;
  bool stunned = lifeSystem && lifeSystem->isStunned;
  if (dead || stunned) {
    // Dead and stunned bodies settle without a get-up. The first rest only uses up the hold flag,
    // and saving starts with the second.
    basicRagdoll->RemoveAllRagdollJoints(true);
    if (startRagdollHoldSaving) startRagdollHoldSaving = false;
    else SaveBodyLifeAndPos();
    return;
  }
  // The random delay makes bodies that fell together rise at different moments.
  if (basicRagdoll->isRagdollPose) GetUpFromRagdoll(Random::Range(0.5f, 2.2f));
}

// ---- get-up ----

void HumanoidDamageSys::GetUpFromRagdoll(float delay) {
  if (basicRagdoll) basicRagdoll->RemoveAllRagdollJoints(true);
  getUpRoutine = StartRoutine(routine::GetUpFromRagdollRoutine, delay);
  // With a delay of 1 the body rises at 1 s, this leg check runs at 2 s, and the brain or the
  // player's controls return at 2.5 s.
  immobileReCheckRoutine = StartRoutine(routine::LegsImmobileReCheckRoutine, delay + 1);
  getUpPending_ = true;
  if (isAIBody() && basicRagdoll) basicRagdoll->EnableBodyPickable(false);
}

Routine HumanoidDamageSys::GetUpFromRagdollRoutine(float seconds) {
  co_await Wait(seconds);
  getUpPending_ = false;
  Rigidbody* rb = rootBody();
  // Physics lets go of the root before the code below sets its position and rotation directly.
  rb->setIsKinematic(true);
  rb->setUseGravity(false);
  rb->setCollisionDetectionMode(CollisionDetectionMode::Discrete);
  rb->setMass(33);
  if (lifeSystem) lifeSystem->isStunned = false;
  // A body that died during the wait stays as it lies, now kinematic and no longer stunned.
  if (lifeSystem && lifeSystem->isDead) co_return;
  // Facing and yaw are read before the root is turned, because they describe how the body lay.
  bool facingDown = CheckIfFacingDown();
  float torsoYaw = colliderTorso ? colliderTorso->transform().rotation().eulerAngles().y : 0;
  if (isPlayerBody()) {
    rb->setConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    PlayerGetUpStart();
    RaycastHit hit;
    // The ray starts 1.3 above the root, so ground slightly higher than the root is still found.
    // Only the height changes: a root at y 2 over a hit at 2.1 moves to 2.1.
    if (Physics::Raycast(transform().position() + Vector3{0, 1.3f, 0}, Vector3::down(), hit, 100)) {
      Vector3 p = transform().position();
      transform().setPosition({p.x, hit.point.y, p.z});
    }
    CheckPlayerGetUpOrNot(facingDown);
    // Pitch and roll are dropped so the root stands upright. A torso yaw of 30 turns it to 120.
    transform().setRotation(Quaternion::Euler(0, torsoYaw + 90, 0));
    controlEnableRoutine = StartRoutine(routine::DelayPlayerControlEnable, 1.5f);
  } else if (isAIBody()) {
    // A lifeless body stays as it lies; only a robot animates back onto its feet.
    if (auto* animator = GetComponent<Animator>()) animator->setEnabled(true);
    if (auto* anim = GetComponent<AI_Animations>()) {
      anim->setEnabled(true);
      if (facingDown) anim->GetUpFlatFront();
      else anim->GetUpFlatBack();
    }
    if (auto* agent = GetComponent<NavAgent>()) agent->setEnabled(true);
    transform().setRotation(Quaternion::Euler(0, torsoYaw + 90, 0));
    // The brain and weapons stay off for another 1.5 s while the get-up animation plays.
    agentEnableRoutine = StartRoutine(routine::DelayNPCAgentEnable, 1.5f);
    SetLimbColliderTags(tag::Untagged);
  }
  // Reached by lifeless bodies too, which skip both branches above.
  if (basicRagdoll) basicRagdoll->DisableRagdollPose();
}

Routine HumanoidDamageSys::DelayNPCAgentEnable(float seconds) {
  co_await Wait(seconds);
  // Death may have come during the wait, and a dead robot must not get its brain back.
  if (lifeSystem && lifeSystem->isDead) co_return;
  if (auto* brain = GetComponent<AI_MainControl>()) brain->setEnabled(true);
  if (auto* weapons = GetComponent<AI_Weapons>()) weapons->ReInitializeWeapons();
}

Routine HumanoidDamageSys::DelayPlayerControlEnable(float seconds) {
  co_await Wait(seconds);
  if (lifeSystem && lifeSystem->isDead) co_return;
  PlayerControlsBack();
}

Routine HumanoidDamageSys::LegsImmobileReCheckRoutine(float seconds) {
  co_await Wait(seconds);
  bool legLost = isLegLDetached || isLegRDetached;
  // Only a living robot with a lost leg goes on; the player's case is handled in
  // CheckPlayerGetUpOrNot.
  if (!legLost || (lifeSystem && lifeSystem->isDead) || !isAIBody()) co_return;
  if (auto* agent = GetComponent<NavAgent>()) agent->setEnabled(false);
  Rigidbody* rb = rootBody();
  // Undoes the kinematic state set by the get-up, so gravity acts on the body again.
  rb->setIsKinematic(false);
  rb->setUseGravity(true);
  if (basicRagdoll) basicRagdoll->EnableTorsoBypass();
}

void HumanoidDamageSys::CheckPlayerGetUpOrNot(bool isFacingDown) {
  if (lifeSystem && lifeSystem->isDead) return;
  if (isLegLDetached || isLegRDetached) {
    // Both flags are set before PlayerGetUpChoice runs, so that choice is made with the leg loss
    // already recorded.
    isImmobilized = true;
    if (lifeSystem) lifeSystem->isProning = true;
  }
  PlayerGetUpChoice(isFacingDown);
}

}  // namespace game
