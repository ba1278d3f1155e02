// A shape cut out of the navigation mesh while carving is on. Box or upright
// capsule, local to the object. Moved beyond the threshold, it re-carves at
// once, or (carving only when stationary) lifts its hole and cuts again after
// resting for a while, so tumbling objects do not rebuild tiles every frame.
#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace platform {

enum class NavObstacleShape { Capsule = 0, Box = 1 };

class NavObstacle : public Component {
  HC_COMPONENT(NavObstacle, Component)

  NavObstacleShape shape = NavObstacleShape::Box;
  Vector3 center;
  Vector3 size = Vector3::one();  // box
  float radius = 0.5f;            // capsule
  float height = 2.0f;            // capsule
  float moveThreshold = 0.1f;
  bool carveOnlyStationary = true;
  float carvingTimeToStationary = 0.5f;  // seconds at rest before cutting again

  bool carving() const { return carving_; }
  void setCarving(bool on) { carving_ = on; }

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavWorld;
  bool carving_ = false;
  unsigned int ref_ = 0;          // tile-cache obstacle, 0 when not carved
  Vector3 carvedPosition_;
  float carvedYaw_ = 0;
  bool moving_ = false;     // hole lifted, waiting to come to rest
  Vector3 lastSeen_;
  float lastYaw_ = 0;
  float stillTime_ = 0;
};

}  // namespace platform
