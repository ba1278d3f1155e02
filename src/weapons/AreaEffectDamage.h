// AreaEffectDamage: a heat or cold zone. Every unprotected body part inside it
// takes a melee hit at a fixed rhythm, and the player's torso inside it feels
// the zone's temperature. A new zone is harmless for its first 6 s.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}

namespace game {

class A_HitCollissions;

class AreaEffectDamage : public platform::Component {
  HC_COMPONENT(AreaEffectDamage, platform::Component)

  float damageRateSec = 2;
  int damage = 200;
  float temperatureValue = 1230;
  bool heatType = false;
  bool freezeType = false;
  std::vector<platform::Ref<A_HitCollissions>> hitColliders;  // each part once
  float updateTimer = 0;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

  bool Contains(const A_HitCollissions& part) const;

 private:
  bool spares(const A_HitCollissions& part) const;
  static bool isPlayerTorso(const platform::Collider& c, const A_HitCollissions& part);
};

}  // namespace game
