// Small IK companions: a point that follows an animated foot, and settings
// holders for a held arm limb's hand poses and for an arm's look object.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace game {

// After each frame's updates its object takes the foot's world position.
class PlayerFootIKpos : public platform::Component {
  HC_COMPONENT(PlayerFootIKpos, platform::Component)
  platform::Ref<platform::Transform> footAnimPosition;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

// A local pose: position and Euler degrees.
struct ObjHandPos {
  platform::Vector3 positionLocal;
  platform::Vector3 angleEulerLocal;
  void Fields(platform::FieldVisitor& v);
};

// How a loose arm limb sits in the left or the right hand.
class HandObjPositions : public platform::Component {
  HC_COMPONENT(HandObjPositions, platform::Component)
  ObjHandPos replacementArmL{{-0.18f, 0.025f, 0.023f}, {-145, 6.1f, 100}};
  ObjHandPos replacementArmR{{-0.044f, -0.076f, 0.001f}, {180, 58.8f, 60}};
  void Fields(platform::FieldVisitor& v) override;
};

// Settings for an arm that looks at an object; it does nothing of itself.
class SwingArmLookObject : public platform::Component {
  HC_COMPONENT(SwingArmLookObject, platform::Component)
  platform::Ref<platform::Transform> lookAtObject;
  platform::Vector3 lockRotation;
  bool lockX = false, lockY = false, lockZ = false;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
