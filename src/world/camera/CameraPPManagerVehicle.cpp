// The camera hub's vehicle camera and x-ray overlay: which camera and which
// audio listener are live while driving, the follow camera's framing, the
// night-vision aiming exposure, and where the x-ray camera sits.
#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/camera/OrbitRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleFollowCamera.h"
#include "player/hud/OSD_toggleButtons.h"
#include "world/DayNightCycle.h"
#include "world/MusicManager.h"
#include "world/PostProcessingManager.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

namespace {
constexpr int kAimingMode = 0;
constexpr float kNightExposure = 3.4f, kNightContrast = 99;
constexpr float kCabinCutoff = 600;

// The listener on the camera's object or below it.
AudioListener* listenerOf(Camera* cam) {
  return cam ? cam->GetComponentInChildren<AudioListener>(true) : nullptr;
}
void enableListener(Camera* cam, bool on) {
  if (AudioListener* l = listenerOf(cam)) l->setEnabled(on);
}
}  // namespace

VehicleFollowCamera* CameraPPManager::GetVehicleCamController() {
  // Looked up on the vehicle camera's parent at first use and then kept. A failed search is not
  // remembered, so the next call tries again.
  if (!vehicleCamController)
    if (Camera* cam = vehicleCamera.get())
      if (Transform* parent = cam->transform().parent()) vehicleCamController = parent->GetComponent<VehicleFollowCamera>();
  return vehicleCamController.get();
}

void CameraPPManager::EnableVehicleCamera(Transform* cameraTarget, Transform* /*aimTarget*/) {
  if (OrbitRig* rig = orbitRig.get()) rig->gameObject().SetActive(false);
  Camera* main = mainCamera.get();
  Camera* vehicle = vehicleCamera.get();
  // The listener goes first: it may sit on a child that the deactivation hides.
  enableListener(main, false);
  if (main) {
    main->setEnabled(false);
    main->gameObject().SetActive(false);
  }
  if (vehicle) {
    vehicle->setEnabled(true);
    enableListener(vehicle, true);
  }
  // The follow camera gets its target last, once the vehicle camera and its listener are live.
  if (VehicleFollowCamera* c = GetVehicleCamController()) c->target = cameraTarget;
}

void CameraPPManager::EnableMainCamera() {
  if (OrbitRig* rig = orbitRig.get()) rig->gameObject().SetActive(true);
  Camera* main = mainCamera.get();
  Camera* vehicle = vehicleCamera.get();
  if (main) {
    // EnableVehicleCamera switched this whole object off, so it has to be active again before its
    // camera and listener can work.
    main->gameObject().SetActive(true);
    main->setEnabled(true);
  }
  enableListener(main, true);
  enableListener(vehicle, false);
  if (vehicle) vehicle->setEnabled(false);
  // Clearing the target releases the follow camera from the vehicle just left; EnableVehicleCamera
  // sets a new one for the next drive.
  if (VehicleFollowCamera* c = GetVehicleCamController()) c->target = nullptr;
}

void CameraPPManager::SyncVehicleCameraToPlayerCam() {
  Camera* main = mainCamera.get();
  Camera* vehicle = vehicleCamera.get();
  // Both cameras are needed, one to read the pose from and one to find the rig to move, so a
  // missing one leaves everything in place.
  if (!main || !vehicle) return;
  // The rig is the follow camera above the vehicle camera. Its hierarchy's
  // root may be a whole area of the level (the truck and its yard with it),
  // which must stay where it is.
  VehicleFollowCamera* follow = GetVehicleCamController();
  Transform& rigRoot = follow ? follow->transform() : vehicle->transform().root();
  rigRoot.SetPositionAndRotation(main->transform().position(), main->transform().rotation());
}

void CameraPPManager::SyncPlayerCameraToVehicleCam(float rotAdjustment) {
  OrbitRig* rig = orbitRig.get();
  Camera* vehicle = vehicleCamera.get();
  if (!rig || !vehicle) return;
  // Only the yaw is carried over; the orbit's height stays as it was. The adjustment is added
  // after the wrap, so a yaw of 350 with an adjustment of 20 gives 370, not 10.
  rig->xAxis.value = Mathf::Repeat(vehicle->transform().eulerAngles().y, 360.0f) + rotAdjustment;
}

void CameraPPManager::LoadVehicleCameraSetting(int set) {
  if (VehicleFollowCamera* c = GetVehicleCamController()) c->mode = VehicleFollowCamera::kDrivingMode;
  // Sets 0 and 1 put the camera back at its default place. Another number leaves it where it is,
  // though the driving mode and the picture defaults still apply.
  if (set == 0 || set == 1)
    if (Camera* vehicle = vehicleCamera.get()) {
      vehicle->transform().setLocalPosition(vehicleCamDefaultPosition);
      vehicle->transform().setLocalRotation(Quaternion::identity());
    }
  if (PostProcessingManager* pp = ppManager.get()) {
    // The aiming values are reset along with the picture, so the next night-vision aiming eases
    // from the defaults and not from where the last one stopped.
    exposureAimingLerp = pp->GetDefaultExposure();
    contrastAimingLerp = pp->GetDefaultContrast();
    pp->SetExposure(exposureAimingLerp);
    pp->SetContrast(contrastAimingLerp);
  }
}

void CameraPPManager::LoadVehicleCameraAimingSettings(int set, bool hasWeapon) {
  if (VehicleFollowCamera* c = GetVehicleCamController()) c->mode = kAimingMode;
  // Unlike the driving settings, this leaves the camera's rotation and the exposure alone;
  // SetNightVisionAiming moves the exposure.
  if (set == 0 || set == 1)
    if (Camera* vehicle = vehicleCamera.get()) vehicle->transform().setLocalPosition(vehicleCamDefaultPosition);
  if (OSD_toggleButtons* o = osdButtons.get()) o->vehicleHasWeapon = hasWeapon;
}

void CameraPPManager::SetNightVisionAiming(bool enable) {
  PostProcessingManager* pp = ppManager.get();
  if (!pp) return;
  // Switching off returns to the defaults at once, whereas switching on moves one step per call
  // and so has to be called every frame.
  if (!enable) {
    exposureAimingLerp = pp->GetDefaultExposure();
    contrastAimingLerp = pp->GetDefaultContrast();
  } else {
    const DayNightCycle* c = dayNightCycle ? dayNightCycle.get() : DayNightCycle::instance.get();
    const bool night = c && c->isNightTime;
    // The step equals the frame time: at 0.02 s, a night exposure starting from 0.2 goes to 0.264
    // on its way to 3.4. By day the same step leads back to the defaults.
    const float k = Mathf::Clamp01(Time::deltaTime());
    exposureAimingLerp = Mathf::Lerp(exposureAimingLerp, night ? kNightExposure : pp->GetDefaultExposure(), k);
    contrastAimingLerp = Mathf::Lerp(contrastAimingLerp, night ? kNightContrast : pp->GetDefaultContrast(), k);
  }
  pp->SetExposure(exposureAimingLerp);
  pp->SetContrast(contrastAimingLerp);
}

void CameraPPManager::SetVehicleCabinLowPassFilter(bool enable) {
  // The cutoff goes along when switching off too, as in SetNormalPostEffects, which also ends the
  // cabin sound.
  if (MusicManager* m = musicManager.get()) m->VehicleAudioEffects(enable, kCabinCutoff);
}

// ---- x-ray overlay ----

void CameraPPManager::EnableXrayCamera(bool enable) {
  Camera* xray = xRayCamera.get();
  Camera* vehicle = vehicleCamera.get();
  Camera* scope = scopeCamera.get();
  if (xray) {
    // The overlay hangs below whichever camera is live, so it moves with it. Switching off always
    // takes the other branch, which returns it to the main camera and gives an open scope its
    // post-processing back.
    if (enable && vehicle && vehicle->enabled()) {
      xray->transform().SetParent(&vehicle->transform(), false);
    } else {
      if (Camera* main = mainCamera.get()) xray->transform().SetParent(&main->transform(), false);
      if (scope && scope->enabled()) scope->renderPostProcessing = !enable;
    }
    xray->setEnabled(enable);
  }
  if (GameObject* ui = xRayCameraUI.get()) ui->SetActive(enable);
  // Set even when there is no x-ray camera, so the flag records the request; XrayCameraUpdates
  // checks the camera separately.
  isXrayON = enable;
}

void CameraPPManager::XrayCameraUpdates() {
  if (!isXrayON) return;
  Camera* xray = xRayCamera.get();
  if (!xray) return;
  Camera* main = mainCamera.get();
  Camera* scope = scopeCamera.get();
  Camera* vehicle = vehicleCamera.get();
  // The live camera is chosen afresh on each call, so the overlay keeps up when the player enters
  // the scope or a vehicle while it is on. The scope is tested first and wins over the vehicle.
  if (scope && scope->enabled()) {
    if (main) xray->transform().SetParent(&main->transform(), false);
    xray->fieldOfView = scope->fieldOfView;
    // The scope's local pose is copied below the main camera, so the two views line up when the
    // scope camera has that same parent.
    xray->transform().setLocalPosition(scope->transform().localPosition());
    xray->transform().setLocalRotation(scope->transform().localRotation());
    return;
  }
  Camera* follow = vehicle && vehicle->enabled() ? vehicle : main;
  if (!follow) return;
  xray->transform().SetParent(&follow->transform(), false);
  xray->fieldOfView = follow->fieldOfView;
  // A zero offset and no rotation below the followed camera, together with its field of view, make
  // the overlay cover the same picture. This also clears a pose left over from the scope.
  xray->transform().setLocalPosition(Vector3::zero());
  xray->transform().setLocalRotation(Quaternion::identity());
}

}  // namespace game
