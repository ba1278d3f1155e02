// SpBulletShellExplosion: level damage per part, then one reaction per root.
#include "weapons/SpBulletShellExplosion.h"

#include <algorithm>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameVocabulary.h"
#include "vehicles/RigidBodyHitEnabler.h"
#include "world/AudioTools.h"

namespace game {

using namespace platform;

// Awake closes the trigger to radius zero and LateUpdate opens it again, so colliders are met from
// the centre outwards over several frames. OnTriggerEnter damages each body part by its own
// distance, then lets handleRoot react once for the whole root, using objectsInRadius as the
// record. The sound runs apart from this in a routine, and the end of that routine also sets when
// the object is destroyed.
HC_REGISTER_COMPONENT(SpBulletShellExplosion)

namespace {
constexpr float kGrowthRate = 4;
constexpr float kNearBody = 0.8f;  // share of the radius within which bodies fall
constexpr float kBodyThrow = 30, kObjectThrow = 7, kRootThrow = 5, kLooseThrow = 3;
}  // namespace

void SpBulletShellExplosion::Register(TypeBuilder<SpBulletShellExplosion>& t) {
  t.handler(message::SetBulletTravelDistance, &SpBulletShellExplosion::SetBulletTravelDistance);
  t.routine(routine::PlaySoundDelay, &SpBulletShellExplosion::PlaySoundDelay);
}

void SpBulletShellExplosion::Awake() {
  hitTrigger = GetComponent<SphereCollider>();
  audioSource = GetComponent<AudioSource>();
  if (SphereCollider* s = hitTrigger.get()) s->setRadius(0);
}

void SpBulletShellExplosion::Start() {
  // Without a listener (no player in the scene) the blast is heard at once.
  float pitch = 1;
  float delay = AudioTools::listenerPosition ? AudioTools::GetSpeedOfSoundDelay(transform().position(), pitch) : 0;
  if (AudioSource* src = audioSource.get()) src->pitch = pitch;
  StartRoutine(PlaySoundDelay(delay));
}

Routine SpBulletShellExplosion::PlaySoundDelay(float seconds) {
  co_await Wait(seconds);
  float length = 0, pitch = 1;
  if (AudioSource* src = audioSource.get()) {
    src->Play();
    if (src->clip()) length = src->clip()->length();
    // A higher pitch shortens playback: a 3 s clip at pitch 1.5 lasts 2 s. A pitch of zero or less
    // is replaced by 1 so that the division below holds. Without a source or clip the length stays
    // 0 and the object goes right after the delay.
    pitch = src->pitch > 0 ? src->pitch : 1;
  }
  Destroy(gameObject(), length / pitch);
}

void SpBulletShellExplosion::LateUpdate() {
  SphereCollider* s = hitTrigger.get();
  if (!s || !s->enabled()) return;
  float r = s->radius();
  // Covers a share of the remaining distance: with a full radius of 10 and frames of 0.02 s the
  // radius goes 0, 0.8, 1.536.
  r += (maxHitRadius - r) * Mathf::Clamp01(Time::deltaTime() * kGrowthRate);
  s->setRadius(r);
  // The radius only creeps towards its limit, so the 0.2 margin is what ends the growth and the
  // contacts.
  if (r >= maxHitRadius - 0.2f) s->setEnabled(false);
}

// The first bound not below the distance wins, so radiusLevels must be in ascending order. With
// bounds 2, 5, 10 and damages 100, 50, 20, a distance of 4 gives 50; a distance of 12 passes all
// bounds and is held to the last entry, 20.
int SpBulletShellExplosion::DamageAtDistance(float distance) const {
  if (damageLevels.empty()) return 0;
  size_t level = radiusLevels.size();
  for (size_t i = 0; i < radiusLevels.size(); ++i) {
    if (distance <= radiusLevels[i]) {
      level = i;
      break;
    }
  }
  return damageLevels[std::min(level, damageLevels.size() - 1)];
}

// Also false for a null root, which is why OnTriggerEnter may dereference the root once this
// returns true.
bool SpBulletShellExplosion::firstMeeting(Transform* root) {
  if (!root) return false;
  for (auto& seen : objectsInRadius)
    if (seen.get() == root) return false;
  objectsInRadius.emplace_back(root);
  return true;
}

void SpBulletShellExplosion::ThrowBody(Rigidbody& body, float scale) {
  body.setIsKinematic(false);
  body.setUseGravity(true);
  body.WakeUp();
  Vector3 centre = transform().position();
  Vector3 away = body.transform().position() - centre;
  // maxHitRadius is a divisor here and in handleRoot, so it must be above zero.
  float r = away.magnitude() / maxHitRadius;
  if (r > kNearBody) scale /= 2;
  // With a radius of 10, scale 30 and mass 2, a body 3 away gets 0.7 * 30 * 2 = 42; one 9 away has
  // its scale halved and its factor raised from 0.1 to 0.4, giving 12.
  float k = Mathf::Clamp(1 - r, 0.4f, 1.0f);
  // A body exactly at the centre has no direction to normalize and is thrown straight up.
  Vector3 dir = away.sqrMagnitude() > 0 ? away.normalized() : Vector3::zero();
  body.AddForceAtPosition((dir + Vector3::up()) * (k * scale * body.mass()), centre, ForceMode::Impulse);
}

void SpBulletShellExplosion::handleRoot(Transform& root) {
  if (auto* body = root.GetComponent<HumanoidDamageSys>()) {
    float r = Vector3::Distance(transform().position(), root.position()) / maxHitRadius;
    if (r < kNearBody) {
      body->RagDollImpactHit();
      if (auto* rb = root.GetComponent<Rigidbody>()) ThrowBody(*rb, kBodyThrow);
    }
    // Humanoids stop here even when too far to fall, so the object branches below never throw
    // them.
    return;
  }
  auto* objectType = root.GetComponent<ObjectTypeScript>();
  if (objectType && !root.parent()) {
    Rigidbody* rb = root.GetComponent<Rigidbody>();
    if (!rb) rb = objectType->RestoreRigidBody(false);
    if (rb) ThrowBody(*rb, kObjectThrow);
    return;
  }
  if (auto* rb = root.GetComponent<Rigidbody>()) {
    if (auto* hits = root.GetComponent<RigidBodyHitEnabler>()) hits->EnableHitSoundsForInactiveVehicles();
    // Walkers get their hit sounds enabled but are not thrown.
    if (root.gameObject().layer() != layer::Walker) ThrowBody(*rb, kRootThrow);
  }
}

void SpBulletShellExplosion::OnTriggerEnter(Collider& other) {
  if (other.gameObject().layer() == layer::IgnoreRaycast) return;
  if (auto* part = other.GetComponent<A_HitCollissions>()) {
    // Comes before the root check, so a body reached at four parts takes four hits but reacts
    // once.
    part->MeleeHit(DamageAtDistance(Vector3::Distance(transform().position(), part->transform().position())));
    Transform* root = part->GetRootBodyObject();
    if (firstMeeting(root)) handleRoot(*root);
    return;
  }
  if (other.GetComponent<CharacterMover>()) return;
  if (auto* rb = other.GetComponent<Rigidbody>()) ThrowBody(*rb, kLooseThrow);
}

void SpBulletShellExplosion::Fields(FieldVisitor& v) {
  v("maxHitRadius", maxHitRadius);
  v("radiusLevels", radiusLevels);
  v("damageLevels", damageLevels);
  v("objectsInRadius", objectsInRadius);
  v("hitTrigger", hitTrigger);
  v("audioSource", audioSource);
  v("bulletTravelDistance", bulletTravelDistance);
}

}  // namespace game
