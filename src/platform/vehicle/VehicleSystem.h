// Vehicle modules: one feeds every controller's inputs to its raycast vehicle
// before the physics step, one reads the wheels back after it, and the
// follow cameras are placed after every LateUpdate.
#pragma once
#include <vector>
#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"

namespace platform {

class VehicleController;
class VehicleFollowCamera;

class VehicleSystem : public EngineModule {
 public:
  void add(VehicleController& c);
  void remove(VehicleController& c);
  void add(VehicleFollowCamera& c);
  void remove(VehicleFollowCamera& c);
  void onFixedStep(float dt) override;  // before the physics step
  void onLateUpdate() override;
  const std::vector<Ref<VehicleController>>& controllers() const { return controllers_; }

  static VehicleSystem* current();

 private:
  std::vector<Ref<VehicleController>> controllers_;
  std::vector<Ref<VehicleFollowCamera>> cameras_;
};

// Runs after the physics module in the fixed step.
class VehicleReadback : public EngineModule {
 public:
  void onFixedStep(float dt) override;
};

}  // namespace platform
