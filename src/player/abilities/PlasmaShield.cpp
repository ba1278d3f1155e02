/*
 * Spawns a spark at each contact point of a collision and, when destroyed, tells its user's
 * PlayerPowerUps. PlayerPowerUps fills in the user when it raises the shield; a shield without one
 * goes silently.
 */
#include "player/abilities/PlasmaShield.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/physics/PhysicsTypes.h"
#include "player/abilities/PlayerPowerUps.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(PlasmaShield)

void PlasmaShield::Fields(FieldVisitor& v) {
  v("hitEffect", hitEffect);
  v("sphereEffect", sphereEffect);
  v("user", user);
}

void PlasmaShield::ShowHitEffect(Vector3 position) {
  if (hitEffect.empty()) return;
  // The spark is made a child of the shield, so it moves along with the sphere.
  if (GameObject* fx = InstantiateTemplate(hitEffect, position, Quaternion::identity(), &transform()))
    fx->SetActive(true);
}

void PlasmaShield::OnCollisionEnter(const Collision& collision) {
  for (const ContactPoint& c : collision.contacts) ShowHitEffect(c.point);
}

void PlasmaShield::OnDestroy() {
  GameObject* owner = user.get();
  // A user that is itself being destroyed gets no call.
  if (!owner || owner->destroyPending()) return;
  if (auto* powerUps = owner->GetComponent<PlayerPowerUps>()) powerUps->PlasmaShieldDestroyed();
}

}  // namespace game
