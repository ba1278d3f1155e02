// The wheeled-vehicle controller on a vehicle's root (with its Rigidbody):
// steer, throttle, brake and handbrake inputs drive Bullet's raycast vehicle
// over the VehicleWheel children. Impacts from the body's collisions are
// reported as soft, hard or drag events with their world positions.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {

class VehicleWheel;

enum class VehicleImpact { Soft, Hard, Drag };

class VehicleController : public Component {
  HC_COMPONENT(VehicleController, Component)
  VehicleController();
  ~VehicleController() override;

  float maxSteerAngle = 33.0f;     // degrees at full steer
  float maxMotorForce = 6000.0f;   // N over the driven wheels at full throttle
  float maxBrakeForce = 150.0f;    // per wheel at full brake
  float maxHandbrakeForce = 300.0f;
  float topSpeed = 160.0f;         // km/h; no drive force above it
  float hardImpactSpeed = 6.0f;    // m/s of closing speed from which a hit is hard
  float dragSpeed = 1.0f;          // m/s of sliding along a contact that counts as a drag
  float minImpactSpeed = 0.5f;     // closing speeds below this raise nothing

  float steerInput() const { return steer_; }
  void setSteerInput(float v);     // -1 .. 1, positive to the right
  float throttleInput() const { return throttle_; }
  void setThrottleInput(float v);  // -1 .. 1, negative drives backwards
  float brakeInput() const { return brake_; }
  void setBrakeInput(float v);     // 0 .. 1
  float handbrakeInput() const { return handbrake_; }
  void setHandbrakeInput(float v); // 0 .. 1

  bool paused = false;             // no drive or steering; wheels braked
  bool engineRunning = true;       // no drive force while off
  bool impacts = true;             // impact events raised

  // Signed speed along the vehicle's forward axis, km/h.
  float speed() const;
  const std::vector<Ref<VehicleWheel>>& wheels() const { return wheels_; }
  int wheelCount() const { return static_cast<int>(wheels_.size()); }
  int groundedWheelCount() const;

  using ImpactListener = std::function<void(VehicleImpact, Vector3 position)>;
  int AddImpactListener(ImpactListener listener);
  void RemoveImpactListener(int id);

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionStay(const Collision& c) override;

  // Called by the vehicle module around each physics step.
  void BeforePhysicsStep();
  void AfterPhysicsStep(float dt);

  struct Impl;

 private:
  void raise(VehicleImpact kind, Vector3 at);
  void release();
  float steer_ = 0, throttle_ = 0, brake_ = 0, handbrake_ = 0;
  std::vector<Ref<VehicleWheel>> wheels_;  // the children's wheels, in hierarchy order
  std::unique_ptr<Impl> impl_;
  std::vector<std::pair<int, ImpactListener>> listeners_;
  int nextListener_ = 1;
};

}  // namespace platform
