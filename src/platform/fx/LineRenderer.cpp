// Line renderer state.
#include "platform/fx/LineRenderer.h"

#include "platform/core/Fields.h"

namespace platform {

HC_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::SetPosition(int index, Vector3 p) {
  // Never grows the line: setPositionCount must make room first, and with 3 points only indices 0
  // to 2 are written.
  if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3::zero();
}

void LineRenderer::Fields(FieldVisitor& v) {
  // Includes the base renderer's fields. Cloning and dumps see only what is listed here, so a
  // field left out would keep its default in a clone.
  Renderer::Fields(v);
  v("positions", positions_);
  v("startWidth", startWidth);
  v("endWidth", endWidth);
  v("widthMultiplier", widthMultiplier);
  v("startColor", startColor);
  v("endColor", endColor);
  v("useWorldSpace", useWorldSpace);
  v("loop", loop);
}

}  // namespace platform
