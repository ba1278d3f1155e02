// PlayerInteractions: turns the selected object and the action word chosen for
// it into the player animator's interaction parameters every 0.2 s of game
// time; the interaction clips then call its handlers at their key frames to
// open crates, store weapons, lock slide doors and work vehicle doors.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Transform;
}

namespace game {

class A_PlayerAnimations;
class ObjectCrate;
class ObjectInteraction;
class ObjectTypeScript;
class VehicleCFInput;
class VehiclePedCFinput;
class WeaponStorage;
class ZK_PlayerControls;

class PlayerInteractions : public platform::Component {
  HC_COMPONENT(PlayerInteractions, platform::Component)

  // What the carry set-up found for the carry start handlers.
  struct CarryObject {
    int type = 0;  // carry type: 1 body, 2 object, 3 loose limbs, 4 large object
    platform::Ref<platform::Transform> objectToCarryCache;
  };

  platform::Ref<ObjectInteraction> interactCollider;
  platform::Ref<ObjectTypeScript> objectToInteract;
  platform::Ref<A_PlayerAnimations> anim;
  platform::Ref<ZK_PlayerControls> playerControl;
  platform::Ref<VehicleCFInput> cachedWheeledVehicle;
  platform::Ref<VehiclePedCFinput> cachedWalkerVehicle;
  // The repair pod, reached by type name.
  platform::Ref<platform::Component> cachedTerePodObject;
  platform::Ref<ObjectCrate> cachedObjectCrate;
  platform::Ref<WeaponStorage> cachedObjectStorage;
  float updateTimer = 0;
  int vehicleType = 0;
  bool isDoorClose = true;
  CarryObject carryObjectCache;

  // The text between the first and second "_" of the type string, as a whole number (0 when none).
  static int GetVehicleType(const std::string& type);
  void SubActionCarryObject(ObjectTypeScript* subObjType);
  void ResetInteractionCollider();
  void ResetInteractionColliderDelay(float delay);
  void LookAtTargetObject();
  void LookAtTargetFront() {}
  // The dispatch step, after each frame.
  void Dispatch(float dt);

  // ---- handlers the interaction clips call ----
  void GeneralInteractionCall();
  void OpenCloseCrate();
  void OpenCrate();
  void CloseCrate();
  void StoreObject();
  void OpenVehicleOtherDoor();
  void CloseVehicleOtherDoor();

  // ---- entering, leaving and pulling up vehicles ----
  static constexpr float kHeavyVehicleMass = 2000;
  static constexpr float kArmTearSpin = 1.5f;  // rad/s of a heavy vehicle after the pull
  void RePositionPlayerOnVehicleChair();
  void RePositionPlayerDriverOnVehicle(int openDoor);
  void RePositionPlayerPassengerOnVehicle();
  void StartDriveMode();
  void RePosistionPlayerLadderOnVehicle();
  void StartWalkerPilotMode();
  void UnfollowTorso();
  void IsExitingVehicle();
  void EndDriveMode();
  void EndDriveModeEject();
  void EndWalkerPilotMode();
  void CloseCarDoorOutside();
  void SlowDownAnimation();
  void SlowDownAnimationValue(float speed);
  void PullUpVehicle();
  void PlayerGetInVehicleParent();
  void PlayerGetInWalkerParent(platform::Transform* parent);
  void PlayerGetOutVehicleUnParent();
  platform::Routine PlayerGetOutVehicleUnParentDelay(float delay);
  platform::Routine DetachArmsOnHeavyVehicles(float delay);

  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<PlayerInteractions>& t);

 private:
  static void RegisterVehicleHandlers(platform::TypeBuilder<PlayerInteractions>& t);
  void seatOnWheeledVehicle();
  void sitIn(platform::Transform* parent);
  void placeAt(const platform::Transform* at);
  void setAnimatorSpeed(float speed);
  void rearmHitAndRun();
  bool heavyVehicle() const;
  std::string actionWord() const;
  void otherDoor(bool open);
  void setInteractType(int type);
};

}  // namespace game
