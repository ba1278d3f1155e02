// LifeSys: the robot status record on every body's root, read across the game.
#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace game {

class LifeSys : public platform::Component {
  HC_COMPONENT(LifeSys, platform::Component)
  static constexpr platform::Color mapMarkerColorEnemy{1, 0, 0, 1};
  static constexpr platform::Color mapMarkerColorAlly01{0, 0.7f, 1, 1};
  static constexpr platform::Color mapMarkerColorAlly02{1, 0.7f, 0, 1};
  static constexpr platform::Color mapMarkerColorDead{0.2f, 0.2f, 0.2f, 1};

  float coreTemperature = 31;
  bool isCrouching = false;
  bool isProning = false;
  bool isRagdollPose = false;
  bool isStunned = false;
  bool isDead = false;
  // The colour of the robot's map marker (scene data; the marker sprite shows it).
  platform::Color mapMarkerColor{1, 1, 1, 1};

  void Awake() override;
  // Dead for good: dead marker colour, and the body leaves whatever carried it.
  void SetAsDead();
  float normalCoreTemp() const { return normalCoreTemp_; }
  void Fields(platform::FieldVisitor& v) override;

 private:
  float normalCoreTemp_ = 31;
};

}  // namespace game
