// VehicleObjectTransporter: a vehicle bed's trigger. Bodies, loose limbs and
// large objects lying in it ride along, parented to the bed, while the vehicle
// is parked they join and leave by trigger; while it drives the set is frozen.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Rigidbody;
}

namespace game {

class VehicleCFInput;
class VehicleOrientationManager;

class VehicleObjectTransporter : public platform::Component {
  HC_COMPONENT(VehicleObjectTransporter, platform::Component)

  static constexpr float kStartDelay = 3.0f;

  bool disableWhenUpsideDown = false;
  // Riders can be destroyed while they ride: held weakly, stale entries cleared lazily.
  std::vector<platform::Ref<platform::GameObject>> objectsToTranport;
  platform::Ref<VehicleCFInput> vehCFinput;
  platform::Ref<VehicleOrientationManager> vehOrientManager;

  void RemoveFromList(platform::GameObject& go, bool unparent);
  void AddToList(platform::GameObject& go, bool parent);
  bool CheckEngineOn() const;
  void LargeObjectRigidBodyCheck(platform::GameObject& obj, bool enable);
  bool ContentsRemovedCheck();
  bool Contains(const platform::GameObject& go) const;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<VehicleObjectTransporter>& t);

  platform::Routine Initialize(float seconds);

 private:
  bool ignoresNewRiders() const;
  bool isOnBed(const platform::GameObject& go) const;
  void erase(const platform::GameObject& go);
  // The torso's body when the collider is one (its root body on a body layer).
  static platform::GameObject* torsoBody(platform::Collider& c);
};

// TransportColliders: holds the vehicle still while its rear door is open and
// puts its load-area colliders on the default layer.
class TransportColliders : public platform::Component {
  HC_COMPONENT(TransportColliders, platform::Component)

  std::vector<platform::Ref<platform::GameObject>> vehColliders;
  platform::Ref<VehicleCFInput> vehCfInput;
  platform::Ref<platform::Rigidbody> rigidBody;

  void SetCollidersLayer(int newLayer);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
