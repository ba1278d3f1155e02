// ArmoryDriver: a scripted stand-in for the player in the bundled scene's
// armory, until the player's controls exist: it takes one weapon from a rack
// the way a taker does, then walks its body along a line (through the save
// point). Times are game seconds since the driver started.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace game {
class WeaponStorage;
}

namespace app {

class ArmoryDriver : public platform::Component {
  HC_COMPONENT(ArmoryDriver, platform::Component)
  platform::Ref<game::WeaponStorage> rack;
  int takeSlot = 0;
  float takeAt = 3;
  platform::Vector3 walkFrom, walkTo;
  float walkAt = 8;
  float walkSpeed = 2;
  bool hasTaken = false;

  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  void take();
  float started_ = 0;
};

}  // namespace app
