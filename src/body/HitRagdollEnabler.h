// HitRagdollEnabler: a trigger volume of the level that knocks robots into
// their ragdoll, damages what it touches and wakes props resting in it.
#pragma once
#include "platform/core/Component.h"

namespace game {

class HitRagdollEnabler : public platform::Component {
  HC_COMPONENT(HitRagdollEnabler, platform::Component)
  int hitDamage = 20;

  void InflictDamage(platform::GameObject& target, int damage);
  void OnTriggerEnter(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;
};

// LimbPartLife: a part that breaks apart with an effect and a sound once its
// hit collider's life is gone.
class LimbPartLife : public platform::Component {
  HC_COMPONENT(LimbPartLife, platform::Component)
  std::string destroyedEffect;  // template
  std::string destroyedSound;   // clip

  // Reached as the hit-part message; the part code is not used.
  void HitBodyPartsAnimRoutine(int hitType);
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<LimbPartLife>& t);
};

}  // namespace game
