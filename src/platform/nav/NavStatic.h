// Marks an object's static colliders, and those of its children, as ground
// and walls for the navigation bake. Triggers and colliders moved by a
// non-kinematic rigid body are left out.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/nav/NavBuild.h"

namespace platform {

class NavStatic : public Component {
  HC_COMPONENT(NavStatic, Component)
};

// The geometry of every flagged collider in the scene, as solid boxes: boxes as
// they are; spheres, capsules and convex hulls by their local bounding boxes.
std::vector<NavBuildBox> CollectNavigationGeometry();

}  // namespace platform
