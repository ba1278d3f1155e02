// LaserTargetPointer: a robot turret's aiming laser, a two-point line from the
// pointer to its target that grows out when shown and shrinks back when hidden.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {
class LineRenderer;
}

namespace game {

class LaserTargetPointer : public platform::Component {
  HC_COMPONENT(LaserTargetPointer, platform::Component)

  platform::Ref<platform::LineRenderer> laserLine;  // point 1 lies on the local forward axis
  platform::Ref<platform::Transform> target;
  bool enableOnStart = false;
  bool enableLaser = false;
  float minLineLength = 0.5f;

  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

  void ResetPointer();
  void ShowLaser(platform::Transform* newTarget, float duration);
  void HideLaser();
  float GetTargeDistance(const platform::Transform& to) const;
  float LineLength() const;

 private:
  void setLength(float length);
  void faceTarget();
};

}  // namespace game
