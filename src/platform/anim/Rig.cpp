// Field lists of the rig state components.
#include "platform/anim/Rig.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Fields.h"

namespace platform {

HC_REGISTER_COMPONENT(Rig)
HC_REGISTER_COMPONENT(RigBuilder)
HC_REGISTER_COMPONENT(TwoBoneIKConstraint)
HC_REGISTER_COMPONENT(MultiAimConstraint)
HC_REGISTER_COMPONENT(AimConstraint)

namespace {
float clampWeight(float w) { return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f; }
// A weight read from data is clamped like one set from code.
void weightValue(FieldVisitor& v, const char* name, float& w) {
  // The visitor may write into w, so the clamp has to follow the visit.
  v(name, w);
  w = clampWeight(w);
}
}  // namespace

void RigWeight::setWeight(float w) { weight_ = clampWeight(w); }
// weight_ is private to RigWeight, so each component with a rig weight calls this from its own
// Fields to have it visited under the key "weight".
void RigWeight::weightField(FieldVisitor& v) { weightValue(v, "weight", weight_); }

void RigBuilder::RigLayer::Fields(FieldVisitor& v) {
  v("rig", rig);
  v("active", active);
}
void RigBuilder::Fields(FieldVisitor& v) { v("layers", layers); }

void WeightedTransform::Fields(FieldVisitor& v) {
  v("transform", transform);
  weightValue(v, "weight", this->weight);
}

// Visits four separate weights: the inherited one for the whole constraint, then one each for
// target position, target rotation and hint, all clamped.
void TwoBoneIKConstraint::Fields(FieldVisitor& v) {
  weightField(v);
  v("root", root);
  v("mid", mid);
  v("tip", tip);
  v("target", target);
  v("hint", hint);
  weightValue(v, "targetPositionWeight", targetPositionWeight);
  weightValue(v, "targetRotationWeight", targetRotationWeight);
  weightValue(v, "hintWeight", hintWeight);
}

void MultiAimConstraint::Fields(FieldVisitor& v) {
  weightField(v);
  v("constrainedObject", constrainedObject);
  v("sourceObjects", sourceObjects);
  v("offset", offset);
  v("aimAxis", aimAxis);
  v("upAxis", upAxis);
}

void AimConstraint::Fields(FieldVisitor& v) {
  weightField(v);
  v("sources", sources);
  v("constraintActive", constraintActive);
  v("aimVector", aimVector);
  v("upVector", upVector);
  v("rotationOffset", rotationOffset);
}

}  // namespace platform
