// Melee trigger bookkeeping: which hit collider a strike touched.
#include "body/A_MeleeCollissions.h"

#include "body/A_HitCollissions.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(A_MeleeCollissions)

void A_MeleeCollissions::Start() {
  collider_ = GetComponent<Collider>();
  if (collider_) collider_->setEnabled(false);  // the attacker enables it during a strike
}

// isHit stays true until this is called, because OnTriggerEnter only ever sets it; clear it before
// a strike whose result matters.
void A_MeleeCollissions::ResetTargetHits() {
  target_ = nullptr;
  isHit = false;
}

void A_MeleeCollissions::OnTriggerEnter(Collider& other) {
  // Colliders on this object's own layer never count as hits.
  if (other.gameObject().layer() == gameObject().layer()) return;
  if (!other.GetComponent<A_HitCollissions>()) return;
  isHit = true;
  target_ = &other.gameObject();
}

// Looks the hit component up afresh, so a target that has since gone or lost that component gives
// null.
Transform* A_MeleeCollissions::GetTargetRootBody() const {
  GameObject* t = target_.get();
  if (!t) return nullptr;
  auto* hit = t->GetComponent<A_HitCollissions>();
  if (!hit) return nullptr;
  if (Transform* root = hit->GetRootBodyObject()) return root;
  return &t->transform().root();
}

}  // namespace game
