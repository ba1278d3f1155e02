/*
 * Grows a sphere trigger frame by frame and acts on the colliders it meets. A collider with an
 * A_HitCollissions leads to its root body, which is thrown or knocked back on first contact only,
 * while damage is dealt per collider, outside that check. Other colliders get a small impulse at
 * most. Start has to record the time and frame before a knock-back runs, because the push is
 * scaled by the average frame rate since then. The tween callbacks share isMoveTarget and
 * targetMoveToLerp, which have room for one moving body.
 */
#include "enemies/machines/GroundSlamHitEffect.h"

#include <algorithm>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "player/ZK_PlayerControls.h"
#include "vehicles/RigidBodyHitEnabler.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(GroundSlamHitEffect)

namespace {
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kWalkerLayer = 20;
constexpr float kGrowRate = 4;
constexpr float kTriggerOffMargin = 0.2f;
constexpr float kKnockBackSeconds = 0.3f;
constexpr float kStepRate = 9;
}  // namespace

void GroundSlamHitEffect::Register(TypeBuilder<GroundSlamHitEffect>& t) {
  t.handler("SetBulletTravelDistance", &GroundSlamHitEffect::SetBulletTravelDistance);
}

void GroundSlamHitEffect::Awake() {
  sphere_ = GetComponent<SphereCollider>();
  audio_ = GetComponent<AudioSource>();
  if (sphere_) sphere_->setRadius(0);
}

void GroundSlamHitEffect::Start() {
  if (audio_) audio_->Play();
  startTime_ = Time::time();
  startFrame_ = Time::frameCount();
}

// The wave hits only while it grows: the trigger goes off just short of full size.
void GroundSlamHitEffect::LateUpdate() {
  SphereCollider* s = sphere_.get();
  if (!s) return;
  float r = s->radius();
  // Closes a share of the remaining gap, so growth slows towards maxHitRadius and cannot pass it.
  // With a radius of 5 and frames of 0.05 s the share is 0.2: the sphere goes from 0 to 1, then to
  // 1.8.
  r += (maxHitRadius - r) * Mathf::Clamp01(Time::deltaTime() * kGrowRate);
  s->setRadius(r);
  if (!triggerOff_ && r >= maxHitRadius - kTriggerOffMargin) {
    triggerOff_ = true;
    s->setEnabled(false);
  }
}

// Returns true only for a root not listed yet, which is how a body with many hit colliders gets a
// single push.
bool GroundSlamHitEffect::AddObjectToList(Transform& root) {
  for (auto& o : objectsInRadius)
    if (o.get() == &root) return false;
  objectsInRadius.emplace_back(&root);
  return true;
}

void GroundSlamHitEffect::OnTriggerEnter(Collider& other) {
  if (other.gameObject().layer() == kIgnoreRaycastLayer) return;
  Vector3 centre = transform().position();
  if (auto* hit = other.GetComponent<A_HitCollissions>()) {
    Transform* root = hit->GetRootBodyObject();
    if (root && AddObjectToList(*root)) {
      // Measured to the root's position, not to the collider touched, so it can exceed 1 when a
      // limb enters ahead of its root.
      float d = Vector3::Distance(centre, root->position()) / maxHitRadius;
      if (auto* hds = root->GetComponent<HumanoidDamageSys>()) {
        if (d < kRagdollBand) {
          hds->RagDollImpactHit();
          ApplyImpulseForce(root->GetComponent<Rigidbody>(), kRobotImpulse);
        } else {
          KnockBackTarget(*root, other, kKnockBackSeconds);
        }
      } else if (auto* ots = root->GetComponent<ObjectTypeScript>(); ots && !root->parent()) {
        // Only a parentless object may have a Rigidbody restored. One attached to something takes
        // the last branch, which pushes a Rigidbody only if it already exists.
        Rigidbody* rb = root->GetComponent<Rigidbody>();
        if (!rb) rb = ots->RestoreRigidBody(false);
        ApplyImpulseForce(rb, kObjectImpulse);
      } else {
        if (auto* waker = root->GetComponent<RigidBodyHitEnabler>()) waker->EnableHitSoundsForInactiveVehicles();
        if (root->gameObject().layer() != kWalkerLayer)
          ApplyImpulseForce(root->GetComponent<Rigidbody>(), kVehicleImpulse);
      }
    }
    // Stands outside the first-contact check, so a limb is still damaged when its root is null or
    // was pushed earlier.
    InflictDamage(*hit);
    return;
  }
  if (other.GetComponent<CharacterMover>()) return;
  ApplyImpulseForce(other.GetComponent<Rigidbody>(), kPropImpulse);
}

// With a radius of 5, distance 2 gives d = 0.4 and a share of 0.6; distance 4.5 gives d = 0.9,
// raised to 0.4 by the clamp and halved to 0.2. A radius of 0 or less counts as the centre and
// gives 1.
float GroundSlamHitEffect::ImpulseShare(float distance, float maxRadius) {
  float d = maxRadius > 0 ? distance / maxRadius : 0;
  float half = d > kRagdollBand ? 0.5f : 1;
  return half * std::clamp(1 - d, 0.4f, 1.0f);
}

void GroundSlamHitEffect::ApplyImpulseForce(Rigidbody* body, float forceScale) {
  if (!body) return;
  // A kinematic body ignores forces, so it has to be made dynamic before the impulse is added.
  body->setIsKinematic(false);
  body->setUseGravity(true);
  body->WakeUp();
  Vector3 centre = transform().position();
  Vector3 away = body->position() - centre;
  float dist = away.magnitude();
  // A body at the very centre has no direction away; it gets the upward part alone instead of a
  // division by zero.
  Vector3 dir = dist < 0.00001f ? Vector3::zero() : away / dist;
  // The mass factor cancels the body's own mass, so light and heavy bodies gain the same linear
  // speed at equal distance and scale.
  float f = ImpulseShare(dist, maxHitRadius) * forceScale * body->mass();
  body->AddForceAtPosition((dir + Vector3::up()) * f, centre, ForceMode::Impulse);
}

// Takes the first radius that is at least r, so radii must ascend. With radii 2, 4 and damage 30,
// 10, 5, a distance of 3 gives 10 and a distance of 6 gives 5.
int GroundSlamHitEffect::BandDamage(const std::vector<float>& radii, const std::vector<int>& damage, float r) {
  if (damage.empty()) return 0;
  size_t band = radii.size();
  for (size_t i = 0; i < radii.size(); ++i)
    if (radii[i] >= r) {
      band = i;
      break;
    }
  return damage[std::min(band, damage.size() - 1)];
}

void GroundSlamHitEffect::InflictDamage(A_HitCollissions& hitColl) {
  // A wave authored without damage levels deals none.
  if (damageLevels.empty()) return;
  float r = Vector3::Distance(transform().position(), hitColl.transform().position());
  hitColl.MeleeHit(BandDamage(radiusLevels, damageLevels, r));
}

// One knock-back at a time per wave; the next body reached meanwhile is only damaged.
void GroundSlamHitEffect::KnockBackTarget(Transform& target, Collider& hitCol, float duration) {
  if (isMoveTarget) return;
  isMoveTarget = true;
  if (auto* rb = target.GetComponent<Rigidbody>()) rb->setIsKinematic(true);
  hitCol.gameObject().SendMessage("HitPushBack", Value(1), SendMessageOptions::DontRequireReceiver);
  // The wave or the body may be destroyed before the tween ends, so the callbacks hold Refs and
  // test them on use.
  Ref<GroundSlamHitEffect> self(this);
  Ref<Transform> t(&target);
  Tween::Value(gameObject(), 1.0f, 0.0f, duration)
      .setEase(Ease::OutQuad)
      .setIgnoreTimeScale(true)
      .setOnUpdate([self, t](float e) {
        if (!self) return;
        self->MoveTargetOnImpactUpdate(t.get(), e);
        if (Transform* tt = t.get())
          if (auto* player = tt->GetComponent<ZK_PlayerControls>()) player->isHitPushBack = true;
      })
      .setOnComplete([self, t] {
        if (!self) return;
        self->isMoveTarget = false;
        if (Transform* tt = t.get())
          if (auto* player = tt->GetComponent<ZK_PlayerControls>()) player->isHitPushBack = false;
        self->targetMoveToLerp = Vector3::zero();
      });
}

// The average frame rate since Start as a share of 60: 90 frames in 3 seconds make 0.5. It is 1
// until both time and frames have passed, which also keeps the caller from dividing by zero.
float GroundSlamHitEffect::GetFPSMultiplier() const {
  float since = Time::time() - startTime_;
  int frames = Time::frameCount() - startFrame_;
  if (since <= 0 || frames <= 0) return 1;
  return static_cast<float>(frames) / since / 60.0f;
}

void GroundSlamHitEffect::MoveTargetOnImpactUpdate(Transform* target, float easeValue) {
  if (!isMoveTarget || !target) {
    targetMoveToLerp = Vector3::zero();
    return;
  }
  Vector3 dir = target->TransformDirection(-transform().forward());
  float fps = GetFPSMultiplier();
  float dt = Time::deltaTime();
  // Dividing by the frame rate share makes the step larger when frames are rare: at 0.5 its goal
  // doubles. The lerp then eases towards that goal, and easeValue shrinks it as the tween runs
  // from 1 to 0.
  targetMoveToLerp = Vector3::Lerp(targetMoveToLerp, dir * easeValue / fps, Mathf::Clamp01(dt * kStepRate));
  targetMoveToLerp.y -= dt;
  Vector3 centre = transform().position();
  if (auto* mover = target->GetComponent<CharacterMover>(); mover && mover->enabled()) {
    mover->Move(targetMoveToLerp);
    const auto* life = target->GetComponent<LifeSys>();
    // Looking at the centre at the target's own height turns it without tilting it; a prone body
    // keeps its facing.
    if (!life || !life->isProning) target->LookAt(Vector3(centre.x, target->position().y, centre.z));
  } else if (auto* agent = target->GetComponent<NavAgent>(); agent && agent->enabled()) {
    agent->Move(targetMoveToLerp);
    target->LookAt(Vector3(centre.x, target->position().y, centre.z));
  }
}

void GroundSlamHitEffect::Fields(FieldVisitor& v) {
  v("maxHitRadius", maxHitRadius);
  v("radiusLevels", radiusLevels);
  v("damageLevels", damageLevels);
}

void GroundSlamHitEffect::RuntimeState(FieldVisitor& v) const {
  bool moving = isMoveTarget;
  v("isMoveTarget", moving);
  int reached = static_cast<int>(objectsInRadius.size());
  v("objectsInRadius", reached);
}

}  // namespace game
