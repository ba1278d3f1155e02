// CameraPPManager: the camera hub on the player robot's root. Every switch of
// camera mode (orbit, vehicle, scope, x-ray overlay) and of camera look
// (normal, headless, night-vision aiming, torso flash, slow motion) passes
// through it; it frames the orbit camera each frame and hands the sound of a
// look to the music manager and its picture to the post-processing manager.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace platform {
class Camera;
class GameObject;
class OrbitRig;
class Transform;
class VehicleFollowCamera;
}  // namespace platform

namespace game {

class CamGuideControl;
class DayNightCycle;
class MusicManager;
class OSD_toggleButtons;
class PostProcessingManager;

class CameraPPManager : public platform::Component {
  HC_COMPONENT(CameraPPManager, platform::Component)
 public:
  static constexpr float kShortFarClip = 100;
  static constexpr float kScopeBlindFarClip = 0.11f;
  static constexpr float kScopeFarClip = 5000;
  static constexpr float kSlowMotionScale = 0.25f;

  platform::Ref<platform::Camera> mainCamera, scopeCamera, vehicleCamera, xRayCamera;
  platform::Ref<CamGuideControl> playerCamGuide;
  platform::Ref<OSD_toggleButtons> osdButtons;
  platform::Ref<platform::OrbitRig> orbitRig;
  platform::Ref<PostProcessingManager> ppManager;
  platform::Ref<platform::GameObject> xRayCameraUI;
  platform::Ref<MusicManager> musicManager;
  platform::Ref<DayNightCycle> dayNightCycle;
  platform::Ref<platform::Transform> mainScanlinesEffect;
  float farClipPlaneNormal = 5000;
  float farClipPlaneHeadless = 13;
  std::string skyboxNormal, skyboxNoHead;  // sky materials by name
  bool isHeadlessEffectsOn = false;
  platform::Vector3 vehicleCamDefaultPosition;
  platform::Ref<platform::VehicleFollowCamera> vehicleCamController;
  float fovLerp = 40;
  float orbitRadius = 4.8f;
  bool isXrayON = false;
  float exposureAimingLerp = 0.5f;
  float contrastAimingLerp = 31;
  bool isTimeDilationEnabled = false;

  // ---- orbit framing (main mode) ----
  void MainCameraUpdates(bool isAiming);
  void SetOrbitFOV(float fov) { fovLerp = fov; }
  void MainCamStartRotation();
  void RecenterCameraToFront();
  void CancelRecenterCamera();
  bool IsRecentering() const;

  // ---- looks ----
  void SetHeadlessPostEffects();
  void SetNormalPostEffects(bool headlessCheck);
  void SetDeathCameraSettings() { SetNormalPostEffects(true); }
  bool IsHeadless() const { return isHeadlessEffectsOn; }
  void TransferTorsoEffects();
  void AbilityTimeDilationEffect(bool enable);
  void TimeDilationEffect(float duration);
  void EnableNightVision(bool enable);

  // ---- scope ----
  void ScopeCameraEffects(float fieldOfView);
  void ScopeBlindEffect(bool blind);

  // ---- vehicle (CameraPPManagerVehicle.cpp) ----
  void EnableVehicleCamera(platform::Transform* cameraTarget, platform::Transform* aimTarget);
  void EnableMainCamera();
  void SyncVehicleCameraToPlayerCam();
  void SyncPlayerCameraToVehicleCam(float rotAdjustment);
  void LoadVehicleCameraSetting(int set);
  void LoadVehicleCameraAimingSettings(int set, bool hasWeapon);
  platform::VehicleFollowCamera* GetVehicleCamController();
  void SetNightVisionAiming(bool enable);
  void SetVehicleCabinLowPassFilter(bool enable);

  // ---- x-ray overlay (CameraPPManagerVehicle.cpp) ----
  void EnableXrayCamera(bool enable);
  void XrayCameraUpdates();

  OSD_toggleButtons* GetScreenControls() const;

  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<CameraPPManager>& t);

  // The hub on the player's root, or null.
  static CameraPPManager* OnPlayer(const platform::GameObject& player);

 private:
  void SetMainCamFarClipPlane();
  void ShowScope(bool show);
  DayNightCycle* cycle() const;
  platform::Routine TimeDilationRoutine(float duration);

  uint64_t recenterTween_ = 0;
};

}  // namespace game
