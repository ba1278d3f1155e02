// Camera module registration and the per-frame placement of the orbit rigs.
#include "platform/camera/CameraRigs.h"

#include <algorithm>
#include "platform/camera/OrbitRig.h"
#include "platform/core/Time.h"

namespace platform {

// Keeps a list of orbit rigs without duplicates and, on each late update, places those that are
// active and enabled, using the frame's time step.
HC_REGISTER_MODULE(CameraRigs, CameraRigs)

void CameraRigs::add(OrbitRig& rig) {
  if (std::find(rigs_.begin(), rigs_.end(), &rig) == rigs_.end()) rigs_.emplace_back(&rig);
}

void CameraRigs::remove(OrbitRig& rig) {
  rigs_.erase(std::remove(rigs_.begin(), rigs_.end(), &rig), rigs_.end());
}

void CameraRigs::onLateUpdate() {
  // Empty references must go first, because the loop below uses each one without checking it.
  rigs_.erase(std::remove_if(rigs_.begin(), rigs_.end(), [](const Ref<OrbitRig>& r) { return !r; }),
              rigs_.end());
  const float dt = Time::deltaTime();
  for (auto& r : rigs_)
    if (r->isActiveAndEnabled()) r->Place(dt);
}

}  // namespace platform
