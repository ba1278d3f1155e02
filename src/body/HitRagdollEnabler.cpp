// The ragdoll trigger's contact rules and the breaking part.
#include "body/HitRagdollEnabler.h"

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

// Handles solid colliders that enter a trigger volume: loose objects and walkers take damage,
// bodies are knocked into the ragdoll and damaged, and props get their physics switched on. Damage
// goes through A_HitCollissions, so an object without that component takes none. The second
// component breaks a part with an effect and a sound when a hit message finds its collider's life
// used up.
HC_REGISTER_COMPONENT(HitRagdollEnabler)
HC_REGISTER_COMPONENT(LimbPartLife)

namespace {
bool isSideOrDeadTag(const std::string& t) {
  return t == tag::EnemyBot || t == tag::Player || t == tag::NeutralTag || t == tag::DeadTag;
}

// Props are woken; ammunition supplies and loose objects stay as they lie.
bool wakes(const GameObject& root) { return root.tag() != tag::AmmoSupply && root.tag() != tag::ObjectTag; }

void wake(Rigidbody& rb) {
  rb.setIsKinematic(false);
  rb.setUseGravity(true);
  // The two enums are matched by number, so their values must stay aligned.
  rb.setCollisionDetectionMode(
      static_cast<platform::CollisionDetectionMode>(static_cast<int>(GameDataScript::activeCollisionType)));
}
}  // namespace

void HitRagdollEnabler::InflictDamage(GameObject& target, int damage) {
  if (auto* hit = target.GetComponent<A_HitCollissions>()) hit->MeleeHit(damage);
}

void HitRagdollEnabler::OnTriggerEnter(Collider& other) {
  // Only solid parts are struck: a body's sensing volumes (the player's marker
  // and timer spheres reach 10 m) would knock it down from afar.
  if (other.isTrigger()) return;
  GameObject& object = other.gameObject();
  GameObject& root = other.transform().root().gameObject();
  // Tested on the struck object before its root is looked at, so an object on these layers is
  // damaged but does not send its root into the ragdoll.
  if (object.layer() == layer::LooseObject || object.layer() == layer::Walker) {
    InflictDamage(object, hitDamage);
    return;
  }
  // The limbs of a fallen body carry ObjectTag, which HumanoidDamageSys gives them. The branch
  // returns even when the root has no damage system, so such an object is not woken as a prop.
  if (isSideOrDeadTag(root.tag()) || object.tag() == tag::ObjectTag) {
    if (auto* body = root.GetComponent<HumanoidDamageSys>()) {
      body->RagDollImpactHit();
      InflictDamage(object, hitDamage);
    }
    return;
  }
  // The struck object's own rigidbody is preferred; the root's is the fallback.
  if (auto* rb = object.GetComponent<Rigidbody>(); rb && wakes(root)) {
    wake(*rb);
    return;
  }
  if (auto* rb = root.GetComponent<Rigidbody>(); rb && wakes(root)) wake(*rb);
}

void HitRagdollEnabler::Fields(FieldVisitor& v) { v("hitDamage", hitDamage); }

void LimbPartLife::Register(TypeBuilder<LimbPartLife>& t) {
  t.handler("HitBodyPartsAnimRoutine", &LimbPartLife::HitBodyPartsAnimRoutine);
}

void LimbPartLife::HitBodyPartsAnimRoutine(int /*hitType*/) {
  auto* hit = GetComponent<A_HitCollissions>();
  // The message may come with life left: at 5 the part stays whole, at 0 or below it breaks.
  if (!hit || hit->lifeValue > 0) return;
  if (!destroyedEffect.empty() && TemplateExists(destroyedEffect))
    InstantiateTemplate(destroyedEffect, transform().position(), Quaternion::identity());
  auto* source = gameObject().AddComponent<AudioSource>();
  source->PlayOneShot(destroyedSound);
  // Delayed, because the sound plays from a source on this same object.
  hit->DestroyDelay(1);
}

void LimbPartLife::Fields(FieldVisitor& v) {
  v("destroyedEffect", destroyedEffect);
  v("destroyedSound", destroyedSound);
}

}  // namespace game
