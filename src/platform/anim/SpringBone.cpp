/*
 * Exposes the spring settings as fields and keeps the exclusion list free of duplicates when
 * transforms are added through AddExclusion.
 */
#include "platform/anim/SpringBone.h"

#include <algorithm>

namespace platform {

HC_REGISTER_COMPONENT(SpringBone)

void SpringBone::Fields(FieldVisitor& v) {
  v("stiffness", stiffness);
  v("damping", damping);
  v("exclusions", exclusions);
}

void SpringBone::AddExclusion(Transform* t) {
  // The null test must come first, because IsExcluded takes a reference.
  if (!t || IsExcluded(*t)) return;
  exclusions.emplace_back(t);
}

bool SpringBone::IsExcluded(const Transform& t) const {
  // Compares identity, so excluding a transform does not exclude its children.
  return std::any_of(exclusions.begin(), exclusions.end(), [&t](const Ref<Transform>& r) { return r.get() == &t; });
}

}  // namespace platform
