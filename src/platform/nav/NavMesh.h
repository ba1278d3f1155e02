// Navigation queries on the baked mesh: paths with status and corners, and
// nearest-point sampling. Static facade over the engine's navigation module.
#pragma once
#include <cmath>
#include <vector>
#include "platform/math/Vector.h"

namespace platform {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners;  // start, turns, end (the closest reachable point when partial)

  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
  float length() const;  // sum of the corner-to-corner distances
};

struct NavMeshHit {
  bool hit = false;
  Vector3 position;
  float distance = INFINITY;
};

class NavMesh {
 public:
  // Rebuilds the mesh from the active static geometry of the current engine.
  static bool Bake();
  static bool isBaked();
  // True when a path with at least one corner exists (complete or partial).
  static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
  // The nearest mesh point within maxDistance of `point`.
  static bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance);
};

}  // namespace platform
