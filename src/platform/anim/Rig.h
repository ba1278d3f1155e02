// Inverse-kinematics rig state: rigs with weights and the constraints under
// them (two-bone IK, aim, multi-aim) with weights, targets and offsets. This
// layer keeps the state the game sets and reads back; it solves no poses.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace platform {

// The weight every rig part has, kept within 0..1 (a non-number reads as 0).
class RigWeight {
 public:
  float weight() const { return weight_; }
  void setWeight(float w);

 protected:
  void weightField(FieldVisitor& v);

 private:
  float weight_ = 1;
};

class Rig : public Component, public RigWeight {
  HC_COMPONENT(Rig, Component)
  void Fields(FieldVisitor& v) override { weightField(v); }
};

// Lists the rigs an animated body runs, each switchable.
class RigBuilder : public Component {
  HC_COMPONENT(RigBuilder, Component)
  struct RigLayer {
    Ref<Rig> rig;
    bool active = true;
    void Fields(FieldVisitor& v);
  };
  std::vector<RigLayer> layers;
  void Fields(FieldVisitor& v) override;
};

class TwoBoneIKConstraint : public Component, public RigWeight {
  HC_COMPONENT(TwoBoneIKConstraint, Component)
  Ref<Transform> root, mid, tip, target, hint;
  float targetPositionWeight = 1;
  float targetRotationWeight = 1;
  float hintWeight = 1;
  void Fields(FieldVisitor& v) override;
};

struct WeightedTransform {
  Ref<Transform> transform;
  float weight = 1;
  void Fields(FieldVisitor& v);
};

class MultiAimConstraint : public Component, public RigWeight {
  HC_COMPONENT(MultiAimConstraint, Component)
  Ref<Transform> constrainedObject;
  std::vector<WeightedTransform> sourceObjects;
  Vector3 offset;  // Euler degrees added after aiming
  Vector3 aimAxis = Vector3::forward();
  Vector3 upAxis = Vector3::up();
  void Fields(FieldVisitor& v) override;
};

class AimConstraint : public Component, public RigWeight {
  HC_COMPONENT(AimConstraint, Component)
  std::vector<WeightedTransform> sources;
  bool constraintActive = true;
  Vector3 aimVector = Vector3::forward();
  Vector3 upVector = Vector3::up();
  Vector3 rotationOffset;  // Euler degrees
  void Fields(FieldVisitor& v) override;
};

}  // namespace platform
