/*
 * Reacts to colliders entering trigger volumes and answers one facing query. Both trigger handlers
 * look for an A_HitCollissions on the other collider and ignore whatever lacks it. From there one
 * climbs to the root body to start a ragdoll, while the other damages just the part that touched.
 */
#include "player/ground/GroundTriggers.h"

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(FallHitCollider)
HC_REGISTER_COMPONENT(GroundLimits)
HC_REGISTER_COMPONENT(GroundFaceCheck)
HC_REGISTER_COMPONENT(GroundContactEffects)

void FallHitCollider::Awake() { col = GetComponent<Collider>(); }

void FallHitCollider::EnableCollider(bool enable) {
  if (col) col->setEnabled(enable);
}

void FallHitCollider::OnTriggerEnter(Collider& other) {
  auto* part = other.GetComponent<A_HitCollissions>();
  // The part must also be on the RobotBody layer; hit parts on other layers are ignored.
  if (!part || other.gameObject().layer() != layer::RobotBody) return;
  Transform* root = part->GetRootBodyObject();
  if (!root) return;
  auto* body = root->GetComponent<HumanoidDamageSys>();
  if (!body) return;
  body->RagDollImpactHit();
  // The push comes after the ragdoll has been asked for, and a body without a BasicRagdoll simply
  // goes without it.
  if (auto* ragdoll = root->GetComponent<BasicRagdoll>())
    ragdoll->ApplyImpulseForce(Vector3::down() * 200.f, other.transform().position(), 0.2f);
}

// Whatever falls out of the world loses the part that touched the volume.
void GroundLimits::OnTriggerEnter(Collider& other) {
  if (auto* part = other.GetComponent<A_HitCollissions>()) part->MeleeHit(999999999);
}

void GroundFaceCheck::Fields(FieldVisitor& v) {
  v("frontPoint", frontPoint);
  v("backPoint", backPoint);
}

bool GroundFaceCheck::IsObjectFacingDown() const {
  // A missing point answers false, the same as facing up.
  if (!frontPoint || !backPoint) return false;
  return backPoint->position().y > frontPoint->position().y;
}

}  // namespace game
