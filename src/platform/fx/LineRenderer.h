// LineRenderer: the state of a drawn polyline (points, widths, colours). It is
// a renderer, so it has materials like any other.
#pragma once
#include <vector>
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Renderer.h"

namespace platform {

class LineRenderer : public Renderer {
  HC_COMPONENT(LineRenderer, Renderer)

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void setPositionCount(int n) { positions_.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
  // Out-of-range indices are ignored (and read as zero).
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
  const std::vector<Vector3>& positions() const { return positions_; }

  float startWidth = 1;
  float endWidth = 1;
  float widthMultiplier = 1;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  bool useWorldSpace = true;
  bool loop = false;

  void Fields(FieldVisitor& v) override;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace platform
