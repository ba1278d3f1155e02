// Spring-bone secondary motion of a bone chain (robot heads, antennae): state
// only, as nothing is drawn. The switch is the component's `enabled`; excluded
// transforms (the eye models of a head) are left out of the motion.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace platform {

class SpringBone : public Component {
  HC_COMPONENT(SpringBone, Component)
  float stiffness = 0.5f;
  float damping = 0.2f;
  std::vector<Ref<Transform>> exclusions;
  void Fields(FieldVisitor& v) override;

  // Adds it once; a null transform is ignored.
  void AddExclusion(Transform* t);
  bool IsExcluded(const Transform& t) const;
};

}  // namespace platform
