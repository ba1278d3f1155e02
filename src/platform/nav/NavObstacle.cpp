// Navigation obstacle registration with the navigation module.
#include "platform/nav/NavObstacle.h"
#include "platform/core/Fields.h"
#include "platform/nav/NavWorld.h"

namespace platform {

// Registers the obstacle with the current NavWorld while it is enabled and exposes its settings to
// field visitors; no hole is cut here, since NavWorld cuts it when it next applies its obstacles.
HC_REGISTER_COMPONENT(NavObstacle)

void NavObstacle::Fields(FieldVisitor& v) {
  v("shape", shape);
  v("center", center);
  v("size", size);
  v("radius", radius);
  v("height", height);
  v("moveThreshold", moveThreshold);
  v("carveOnlyStationary", carveOnlyStationary);
  v("carvingTimeToStationary", carvingTimeToStationary);
  v("carving", carving_);
}

void NavObstacle::OnEnable() {
  if (NavWorld* w = NavWorld::current()) w->addObstacle(*this);
}

void NavObstacle::OnDisable() {
  if (NavWorld* w = NavWorld::current()) w->removeObstacle(*this);
}

}  // namespace platform
