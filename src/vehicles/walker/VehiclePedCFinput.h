// VehiclePedCFinput: the walker's pilot controller, the walker's counterpart of
// VehicleCFInput. It takes the pilot from the entry handlers, passes the
// pilot's stick and boost buttons to the locomotion each frame, aims and fires
// the mounted gun in the physics step, feeds the vehicle HUD, places the
// engine's noise tags and throws the pilot out when stunned, dead or asked to.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace platform {
class CharacterMover;
class Rigidbody;
}

namespace game {

class CameraPPManager;
class MountedWeapon;
class SoundSensingFlags;
class Vehicle_Bipedal;
class Vehicle_HUD;
class VehicleWalkerSounds;

class VehiclePedCFinput : public platform::Component {
  HC_COMPONENT(VehiclePedCFinput, platform::Component)

  static constexpr float kStepSeconds = 0.01f;
  static constexpr float kParkedFreezeSeconds = 3;  // animator off after an engine stop
  static constexpr float kInitialFreezeSeconds = 2;
  static constexpr float kRequestedEjectDelay = 2;
  static constexpr float kDeadPilotEjectDelay = 3;
  static constexpr float kBatteryPower = 90;
  static constexpr float kRpmScale = 15;
  static constexpr float kAimYawDefault = 0;
  static constexpr float kAimPitchDefault = 10;

  // Scene configuration.
  platform::Ref<platform::Transform> entranceDriverTransform;
  platform::Ref<platform::Transform> cameraFollowPoint;
  bool hasNightVisionAiming = false;
  float engineSoundTagRadius = 14;
  std::string h_Axis = "Horizontal";
  std::string v_Axis = "Vertical";
  std::string boostButton = "P2";
  std::string boostJumpButton = "P3";
  std::string fireButton = "Attack1";
  bool ejectDriver = false;

  // Found on the walker.
  platform::Ref<Vehicle_Bipedal> vehBiped;
  platform::Ref<MountedWeapon> mountedWeapon;
  platform::Ref<VehicleWalkerSounds> walkerSounds;
  platform::Ref<platform::CharacterMover> charController;
  platform::Ref<platform::Rigidbody> rBody;
  platform::Ref<SoundSensingFlags> soundFlags;

  // State.
  platform::Vector2 moveDirection;
  platform::Ref<platform::GameObject> driverObject;
  bool isAiming = false;
  platform::Vector2 inputAiming;
  platform::Ref<platform::Transform> cameraCrosshair;
  platform::Ref<CameraPPManager> camPPManager;  // the pilot's, taken at each engine start
  float aimCamX = kAimYawDefault;
  float aimCamY = kAimPitchDefault;
  bool isCabinBreached = false;
  bool hasWeapon = false;
  bool isEjecting = false;
  bool isExiting = false;
  float vehicleSpeed = 0;
  bool isCabinLPFOn = false;
  float updateTimer = 0;
  float engineSoundTagUpdate = 0;

  void StartEngine(bool start);
  void SetDriver(platform::GameObject* driver);
  void OpenDoor();
  platform::Transform* GetPilotPosition() const;
  bool IsImmobile() const;
  void ResetDriverDelay(float delay);
  void EndDriveModeEject(float delay);
  void EndDriveModeEjectRagdoll();
  void SetCabinOpen();
  void SetCabinAudioLPF(bool enable);
  float GetSimSpeedKPH() const;
  float GetSimEngineRPM() const;
  float GetSimBatteryPower() const { return kBatteryPower; }
  bool IsAiming() const { return isAiming; }
  platform::GameObject* GetDriverObject() const { return driverObject.get(); }
  bool IsEngineOn() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<VehiclePedCFinput>& t);

  platform::Routine EjectDriverRoutine(float killEngineDelay);
  platform::Routine ResetDriverDelayRoutine(float delay);
  platform::Routine InitializationDelayRoutine();
  platform::Routine SyncAnimatorDelay(float delay);

 private:
  bool pilotAlive() const;
  bool collisionOn() const;
  void setEngineFlag(bool on);
  void syncAnimatorAfter(float seconds);
  void unparentDriver();
  void leaveWalkerControls(platform::GameObject& pilot);
  void placeEngineSoundTag();
  void aimStep();
  Vehicle_HUD* hud();
  platform::Transform* vehicleCamera();

  platform::Ref<Vehicle_HUD> hud_;
  platform::Ref<platform::Transform> vehicleCamera_;
};

}  // namespace game
