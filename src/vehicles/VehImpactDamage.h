// VehImpactDamage: a trigger that hits each hit collider it touches once and
// then sticks to it.
#pragma once
#include <cstdint>
#include <set>
#include "platform/core/Component.h"

namespace game {

class VehImpactDamage : public platform::Component {
  HC_COMPONENT(VehImpactDamage, platform::Component)

  int hitDamage = 20;

  void OnTriggerEnter(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  std::set<uint64_t> hitObjects_;  // instance ids of the objects already hit
};

}  // namespace game
