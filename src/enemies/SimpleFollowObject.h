// SimpleFollowObject: keeps its object on another object's position after each
// frame's updates; the rotation is left alone.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {

class SimpleFollowObject : public platform::Component {
  HC_COMPONENT(SimpleFollowObject, platform::Component)
  platform::Ref<platform::Transform> objectToFollow;

  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
