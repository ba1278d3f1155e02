// A solid box of static level geometry that the navigation bake walks on and
// around. Centre and size are local to the object (scaled and rotated by it).
#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace platform {

class NavBox : public Component {
  HC_COMPONENT(NavBox, Component)

  Vector3 center;
  Vector3 size = Vector3::one();

  void Fields(FieldVisitor& v) override;
};

}  // namespace platform
