// LandMine: the trigger on a mine body. The first hit collider that touches it
// makes the mine pop up and destroy its own body, whose destruction is the blast.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {
class Collider;
}

namespace game {

class A_HitCollissions;

class LandMine : public platform::Component {
  HC_COMPONENT(LandMine, platform::Component)

  float triggerDelay = 0.1f;
  std::string soundTagExplosion;  // noise tag template, may be empty
  bool animateMoveUp = true;
  bool isTriggered = false;

  void OnTriggerEnter(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

  void MoveMineUp(float y);
  // The mine body: the object holding the hit collider this trigger sits under.
  platform::Transform* MineBody() const;

 private:
  void blast(const std::string& senderTag);
};

}  // namespace game
