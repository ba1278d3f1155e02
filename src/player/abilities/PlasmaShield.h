// PlasmaShield: the sphere the Plasma Shield ability raises around the player.
// Hits show a spark where they land; its hit collider's life is its strength,
// and when the sphere goes its user's ability buttons are released.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {
class ParticleEmitter;
}  // namespace platform

namespace game {

class PlasmaShield : public platform::Component {
  HC_COMPONENT(PlasmaShield, platform::Component)
  std::string hitEffect;  // template
  platform::Ref<platform::ParticleEmitter> sphereEffect;
  platform::Ref<platform::GameObject> user;

  void Fields(platform::FieldVisitor& v) override;
  void ShowHitEffect(platform::Vector3 position);
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnDestroy() override;
};

}  // namespace game
