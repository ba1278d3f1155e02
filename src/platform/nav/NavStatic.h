// Marks an object's static colliders, and those of its children, as ground
// and walls for the navigation bake. Triggers and colliders moved by a
// non-kinematic rigid body are left out.
#pragma once
#include "platform/core/Component.h"

namespace platform {

class NavStatic : public Component {
  HC_COMPONENT(NavStatic, Component)
};

}  // namespace platform
