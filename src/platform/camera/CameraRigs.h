// Camera module: places every enabled orbit rig after all LateUpdates, so the
// targets the game moves in LateUpdate are where the camera frames them.
#pragma once
#include <vector>
#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"

namespace platform {

class OrbitRig;

class CameraRigs : public EngineModule {
 public:
  void add(OrbitRig& rig);
  void remove(OrbitRig& rig);
  void onLateUpdate() override;

 private:
  std::vector<Ref<OrbitRig>> rigs_;
};

}  // namespace platform
