// SpBulletPlasmaAntiGravity: every physics step each collider inside is lifted;
// its root's animation and navigation stay off until the field ends.
#include "weapons/SpBulletPlasmaAntiGravity.h"

#include <algorithm>

#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"
#include "world/AudioTools.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(SpBulletPlasmaAntiGravity)

namespace {
constexpr float kRise = 3;
constexpr float kLift = 1.2f;
constexpr float kExtraStun = 5;

template <class T>
void remember(std::vector<Ref<T>>& list, T* item) {
  for (auto& r : list)
    if (r.get() == item) return;
  list.emplace_back(item);
}
}  // namespace

void SpBulletPlasmaAntiGravity::Register(TypeBuilder<SpBulletPlasmaAntiGravity>& t) {
  t.handler(message::SetBulletTravelDistance, &SpBulletPlasmaAntiGravity::SetBulletTravelDistance);
  t.routine(routine::EndRoutine, &SpBulletPlasmaAntiGravity::EndRoutine);
}

void SpBulletPlasmaAntiGravity::Start() {
  audioSource = GetComponent<AudioSource>();
  Tween::Move(gameObject(), transform().position() + Vector3::up() * kRise, durationSec);
  followListener();
  StartRoutine(EndRoutine(durationSec + 1));
}

void SpBulletPlasmaAntiGravity::LateUpdate() { followListener(); }

void SpBulletPlasmaAntiGravity::followListener() {
  // Without a listener (no player in the scene) the pitch stays as it is.
  AudioSource* src = audioSource.get();
  if (src && AudioTools::listenerPosition) src->pitch = AudioTools::GetSoundPitchByDistance(transform().position());
}

Routine SpBulletPlasmaAntiGravity::EndRoutine(float seconds) {
  co_await Wait(seconds);
  ReleaseAll();
  Destroy(gameObject());
}

namespace {
// A stunned or dead body gets its animation back from its own get-up, or never.
bool leftToTheBody(const Component& c) {
  auto* life = c.GetComponent<LifeSys>();
  return c.GetComponent<HumanoidDamageSys>() && life && (life->isStunned || life->isDead);
}
}  // namespace

namespace {
bool isDead(const HumanoidDamageSys& body) {
  auto* life = body.GetComponent<LifeSys>();
  return life && life->isDead;
}

// A stunned body wakes only once it has settled (its ragdoll frozen); one still
// tumbling would miss the call and stay stunned for good, so the call waits for it
// (on the body, which outlives the field).
Routine WakeWhenSettled(Ref<HumanoidDamageSys> body) {
  while (body && !isDead(*body) && body->basicRagdoll && body->basicRagdoll->HasJoints()) co_await NextFrame();
  if (body && !isDead(*body)) body->ReadyToWakeUpFromStun(0);
}
}  // namespace

void SpBulletPlasmaAntiGravity::ReleaseAll() {
  for (auto& b : stunned_)
    if (HumanoidDamageSys* body = b.get()) body->StartRoutine(WakeWhenSettled(b));  // the body's own, ends with it
  for (auto& a : animatorsOff_)
    if (Animator* animator = a.get(); animator && !leftToTheBody(*animator)) animator->setEnabled(true);
  for (auto& n : agentsOff_)
    if (NavAgent* agent = n.get(); agent && !leftToTheBody(*agent)) agent->setEnabled(true);
  animatorsOff_.clear();
  agentsOff_.clear();
  stunned_.clear();
}

void SpBulletPlasmaAntiGravity::OnTriggerStay(Collider& other) {
  Transform& root = other.transform().root();
  GameObject& affected = root.gameObject().name().find("Props") != std::string::npos ? other.gameObject()
                                                                                      : root.gameObject();
  if (affected.name().find(kMainPlayerName) != std::string::npos || IsPlayerBody(affected)) return;
  if (&affected == &root.gameObject()) {
    if (auto* animator = root.GetComponent<Animator>(); animator && animator->enabled()) {
      animator->setEnabled(false);
      remember(animatorsOff_, animator);
    }
    if (auto* agent = root.GetComponent<NavAgent>(); agent && agent->enabled()) {
      agent->setEnabled(false);
      remember(agentsOff_, agent);
    }
  }
  if (auto* body = affected.GetComponent<HumanoidDamageSys>(); body && affected.tag() != tag::Untagged) {
    body->RagDollStunHit(durationSec + kExtraStun);
    remember(stunned_, body);
  }
  if (auto* rb = affected.GetComponent<Rigidbody>()) {
    rb->setIsKinematic(false);
    rb->setUseGravity(true);
    rb->AddForce(Vector3::up() * (rb->mass() * kLift));
  }
}

void SpBulletPlasmaAntiGravity::Fields(FieldVisitor& v) {
  v("durationSec", durationSec);
  v("gravityForce", gravityForce);
  v("audioSource", audioSource);
  v("bulletTravelDistance", bulletTravelDistance);
}

}  // namespace game
