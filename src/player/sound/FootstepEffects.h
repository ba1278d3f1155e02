// FootstepEffects: the sprint dust and rock sprays under the feet, kept in
// step with the surface after each frame's updates.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class ParticleEmitter;
}

namespace game {

class ZK_PlayerControls;

class FootstepEffects : public platform::Component {
  HC_COMPONENT(FootstepEffects, platform::Component)

  platform::Ref<platform::ParticleEmitter> sandSmokeEffect;
  platform::Ref<platform::ParticleEmitter> sandRocksEffect;
  platform::Ref<platform::ParticleEmitter> boostEffect;  // not used
  platform::Ref<ZK_PlayerControls> playerCtrl;

  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
