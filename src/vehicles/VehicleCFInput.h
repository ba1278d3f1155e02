// VehicleCFInput: the driver controller on the root of every wheeled vehicle.
// It owns the engine state, the driver, the doors, side storages and ramp,
// maps the player's input onto the vehicle package's controller each frame,
// throws the driver out, places the engine's noise tags, aims the mounted guns
// and feeds the HUD readouts.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"
#include "weapons/StorageLocation.h"

namespace platform {
class Animation;
class AudioSource;
class Joint;
class Rigidbody;
class VehicleController;
class VehicleEngineAudio;
class VehicleTyreEffects;
}

namespace game {

class CameraPPManager;
class SoundSensingFlags;
class VehicleAdjSuspension;
class VehicleDashDisplay;
class VehicleDriverIK;
class VehicleHitAndRunCollissions;
class VehicleLights;
class Vehicle_HUD;
class WeaponStorageCarExt;

// Throttle and brake after the direction logic.
struct DriveInputs {
  float throttle = 0;
  float brake = 0;
  bool operator==(const DriveInputs&) const = default;
};

class VehicleCFInput : public platform::Component {
  HC_COMPONENT(VehicleCFInput, platform::Component)

  static constexpr float kSpeedFactor = 3.6f * 1.7f;  // rigid-body m/s to gameplay speed
  static constexpr float kSeatTorqueLimit = 50.0f;    // both exceeded throw the driver out
  static constexpr float kSeatForceLimit = 100.0f;
  static constexpr float kForceEjectRunOn = 2.0f;
  static constexpr float kDeadDriverRunOn = 3.0f;
  static constexpr float kDeadDriverSteer = -0.5f;
  static constexpr float kEngineTagSeconds = 0.75f;
  static constexpr float kEngineTagLifetime = 2.0f;
  static constexpr float kSettleSeconds = 4.0f;
  static constexpr float kBatteryPower = 90.0f;

  // Scene configuration.
  platform::Ref<platform::Transform> entranceDriverTransform;
  platform::Ref<platform::Transform> entrancePassengerTransform;
  platform::Ref<platform::Transform> driverSeat;
  platform::Ref<VehicleLights> vehLights;
  platform::Ref<VehicleDashDisplay> dashDisplay;
  platform::Ref<VehicleAdjSuspension> suspensionAdj;
  std::vector<platform::Ref<VehicleHitAndRunCollissions>> hitAndRunCollisions;
  platform::Ref<platform::AudioSource> audioSource;
  std::string doorOpenSound, doorCloseSound, rampOpenSound, rampCloseSound;  // clips
  platform::Ref<platform::GameObject> driverDoor;
  std::string doorLOpenAnim = "01 DoorL OPEN Anim";
  std::string doorLCloseAnim = "01 DoorL CLOSE Anim";
  std::string doorROpenAnim = "01 DoorR OPEN Anim";
  std::string doorRCloseAnim = "01 DoorR CLOSE Anim";
  std::string doorBackOpenAnim, doorBackCloseAnim;
  std::string doorStoreLOpenAnim, doorStoreLCloseAnim;
  std::string doorStoreROpenAnim, doorStoreRCloseAnim;
  std::string truckRampOpenAnim, truckRampCloseAnim;
  std::string h_Axis = "Horizontal";
  std::string forward_button = "P2";
  std::string reverse_button = "P3";
  std::string handBrake_button = "CarHandBrake";
  bool continuousForwardAndReverse = true;
  bool hasNightVisionAiming = false;
  float engineSoundTagRadius = 30;
  bool isTestDrive = false;

  // Compartments, true while closed.
  bool isDriverDoorClose = true;
  bool isPassengerDoorClose = true;
  bool isRearDoorClose = true;
  bool isLeftStorageClose = true;
  bool isRightStorageClose = true;
  bool isTruckRampClose = true;

  // State.
  bool isEngineON = false;
  platform::Ref<platform::GameObject> driverObject;
  bool isExiting = false;
  bool ejectOnDriverHitForce = false;
  bool isEjecting = false;
  bool isAiming = false;
  bool isCabinBreached = false;
  bool isFrontLightsOK = true;
  bool isRearLightsOk = true;
  bool isCabinLPFOn = false;
  float vehicleSpeed = 0;
  float simulatedSpeed = 0;
  float aimCamX = 0;
  float aimCamY = 10;
  platform::Vector2 inputAiming;
  platform::Ref<platform::Transform> cameraCrosshair;
  platform::Ref<CameraPPManager> camPPManager;  // the driver's, taken at each engine start
  float updateTimer = 0;
  float engineSoundTagUpdate = 0;

  // Found on the vehicle.
  platform::Ref<platform::VehicleController> vehController;

  // The direction logic: standing still, brake reverses; rolling backwards,
  // throttle brakes. `ctrlHeld` is the reverse key of the non-continuous mode.
  static DriveInputs ResolveDirection(DriveInputs raw, float signedSpeed, bool continuous, bool ctrlHeld);
  // Whether the seat joint's load throws the driver (both strictly above their limits).
  static bool SeatThrowsDriver(float torque, float force);

  void StartEngine(bool enable);
  void SetDriver(platform::GameObject* driver);
  void OpenDoorL();
  void CloseDoorL();
  void OpenDoorR();
  void CloseDoorR();
  void OpenDoorBack();
  void CloseDoorBack();
  void OpenLeftSideStorage();
  void CloseLeftSideStorage();
  void OpenRightSideStorage();
  void CloseRightSideStorage();
  void OpenTruckRamp();
  void CloseTruckRamp();
  void EndDriveModeEject(float delay);
  void EndDriveModeEjectRagdoll();
  bool IsImmobile() const;
  void ApplyForceAt(platform::Vector3 force, platform::Vector3 position);
  float GetSimSpeedKPH() const { return vehicleSpeed; }
  float GetSimEngineRPM() const;
  float GetSimBatteryPower() const { return kBatteryPower; }
  bool IsAiming() const { return isAiming; }
  platform::GameObject* GetDriverObject() const { return driverObject.get(); }
  void ShowVehicleControls();
  void ShowCharacterControls();
  void SetCabinOpen();
  void SetFrontLightsNG();
  void SetRearLightsNG();
  void SetCabinAudioLPF(bool enable);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<VehicleCFInput>& t);

  platform::Routine EjectDriverRoutine(float runOn);
  platform::Routine CloseDoorLDelay(float seconds);

 private:
  bool driverIsAlive() const;
  void enableHitAndRun(bool enable);
  void engineOff();
  void unparentDriver();
  void readInput();
  void placeEngineSoundTag();
  void hudAndCabin();
  void showReadouts(float rpm, float speed);
  Vehicle_HUD* hud();
  void applyEngineState(bool enable);
  void closeCompartment(bool& closedFlag, const std::string& clip, StorageLocation at);  // queued, silent
  void openCompartment(bool& closedFlag, const std::string& clip, StorageLocation at);
  void shutCompartment(bool& closedFlag, const std::string& clip, StorageLocation at, bool queued);
  void playClip(const std::string& clip, bool queued);
  void playSound(const std::string& clip, float volume);
  float buttonAxis(const std::string& name) const;

  platform::Ref<platform::VehicleEngineAudio> engineAudio_;
  platform::Ref<platform::VehicleTyreEffects> tyreEffects_;
  platform::Ref<platform::Animation> anim_;
  platform::Ref<WeaponStorageCarExt> storageExt_;
  platform::Ref<VehicleDriverIK> driverIK_;
  platform::Ref<SoundSensingFlags> soundFlags_;
  platform::Ref<platform::Rigidbody> rBody_;
  platform::Ref<platform::Joint> driverSeatJoint_;
  platform::Ref<Vehicle_HUD> hud_;
};

}  // namespace game
