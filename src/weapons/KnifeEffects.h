// KnifeEffects: a blade's plasma edge and the effect it leaves where it stabs.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace game {

class KnifeEffects : public platform::Component {
  HC_COMPONENT(KnifeEffects, platform::Component)

  enum class KnifeEffectType { None = 0, Stun = 1, Blast = 2, Freeze = 3 };

  std::string knifeStabEffectParticle;  // stab effect template, may be empty
  KnifeEffectType effectType = KnifeEffectType::None;
  platform::Ref<platform::GameObject> plasmaBlade;  // the glowing edge, may be absent
  std::string slashSound1, slashSound2, hitSound, throwSound;
  platform::Ref<platform::Transform> currentEffect;
  platform::Vector3 plasmaBladeOffScale{0, 0.7f, 0};

  void Start() override;
  void Fields(platform::FieldVisitor& v) override;

  void ShowKnifeStabEffect(platform::Vector3 point);
  void ShowPlasmaBlade(bool show);
  platform::Transform* GetCurrentEffect() const { return currentEffect.get(); }
};

}  // namespace game
