/*
 * Turns requests for a camera mode or look into settings on the cameras, the orbit rig, sky, fog,
 * time scale, music and post-processing. MainCameraUpdates eases the rig towards the shared
 * fovLerp and orbitRadius, while the look methods switch settings at once or start tweens.
 * isHeadlessEffectsOn ties the headless, normal and scope methods together, so that entering the
 * scope or a checked return to normal does not replace the headless picture. Cameras and managers
 * are tested before use, so one that is not set is skipped.
 */
#include "world/camera/CameraPPManager.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/camera/OrbitRig.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tween.h"
#include "platform/vehicle/VehicleFollowCamera.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "world/DayNightCycle.h"
#include "world/MusicManager.h"
#include "world/PostProcessingManager.h"
#include "world/camera/CamGuideControl.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(CameraPPManager)

namespace {
// kAimFov is also the threshold of the low-roof test in MainCameraUpdates. It equals
// CamGuideControl::kOpenFov, and raising that one alone would make open sky read as a low roof.
constexpr float kAimFov = 40, kAimRadius = 3;
constexpr float kLowRoofRadius = 2, kOpenRadius = 4.8f;
constexpr float kAimDamping = 1, kFreeDamping = 0.1f;
constexpr float kLowRoofScanDepth = 0.027f, kOpenScanDepth = 0.013f;
constexpr float kRecenterTime = 1.3f;
constexpr float kStartPitch = 0.32f;
constexpr float kHeadlessFog = 0.16f, kNormalFog = 0.003f;
constexpr float kCabinCutoff = 600;

// Wraps the yaw into the range from 0 up to 360, so -90 becomes 270.
float yaw360(const Transform& t) { return Mathf::Repeat(t.eulerAngles().y, 360.0f); }
}  // namespace

void CameraPPManager::Register(TypeBuilder<CameraPPManager>& t) {
  t.handler("MainCameraUpdates", &CameraPPManager::MainCameraUpdates);
  t.handler("SetOrbitFOV", &CameraPPManager::SetOrbitFOV);
  t.handler("MainCamStartRotation", &CameraPPManager::MainCamStartRotation);
  t.handler("RecenterCameraToFront", &CameraPPManager::RecenterCameraToFront);
  t.handler("CancelRecenterCamera", &CameraPPManager::CancelRecenterCamera);
  t.handler("SetHeadlessPostEffects", &CameraPPManager::SetHeadlessPostEffects);
  t.handler("SetNormalPostEffects", &CameraPPManager::SetNormalPostEffects);
  t.handler("SetDeathCameraSettings", &CameraPPManager::SetDeathCameraSettings);
  t.handler("ScopeCameraEffects", &CameraPPManager::ScopeCameraEffects);
  t.handler("ScopeBlindEffect", &CameraPPManager::ScopeBlindEffect);
  t.handler("EnableMainCamera", &CameraPPManager::EnableMainCamera);
  t.handler("SyncVehicleCameraToPlayerCam", &CameraPPManager::SyncVehicleCameraToPlayerCam);
  t.handler("SyncPlayerCameraToVehicleCam", &CameraPPManager::SyncPlayerCameraToVehicleCam);
  t.handler("LoadVehicleCameraSetting", &CameraPPManager::LoadVehicleCameraSetting);
  t.handler("SetNightVisionAiming", &CameraPPManager::SetNightVisionAiming);
  t.handler("SetVehicleCabinLowPassFilter", &CameraPPManager::SetVehicleCabinLowPassFilter);
  t.handler("TransferTorsoEffects", &CameraPPManager::TransferTorsoEffects);
  t.handler("AbilityTimeDilationEffect", &CameraPPManager::AbilityTimeDilationEffect);
  t.handler("TimeDilationEffect", &CameraPPManager::TimeDilationEffect);
  t.handler("EnableXrayCamera", &CameraPPManager::EnableXrayCamera);
  t.handler("XrayCameraUpdates", &CameraPPManager::XrayCameraUpdates);
  t.handler("EnableNightVision", &CameraPPManager::EnableNightVision);
}

void CameraPPManager::Fields(FieldVisitor& v) {
  v("mainCamera", mainCamera);
  v("scopeCamera", scopeCamera);
  v("vehicleCamera", vehicleCamera);
  v("xRayCamera", xRayCamera);
  v("playerCamGuide", playerCamGuide);
  v("osdButtons", osdButtons);
  v("orbitRig", orbitRig);
  v("ppManager", ppManager);
  v("xRayCameraUI", xRayCameraUI);
  v("musicManager", musicManager);
  v("dayNightCycle", dayNightCycle);
  v("mainScanlinesEffect", mainScanlinesEffect);
  v("farClipPlaneNormal", farClipPlaneNormal);
  v("farClipPlaneHeadless", farClipPlaneHeadless);
  v("skyboxNormal", skyboxNormal);
  v("skyboxNoHead", skyboxNoHead);
  v("isHeadlessEffectsOn", isHeadlessEffectsOn);
  v("vehicleCamDefaultPosition", vehicleCamDefaultPosition);
  v("fovLerp", fovLerp);
  v("orbitRadius", orbitRadius);
  v("isXrayON", isXrayON);
  v("exposureAimingLerp", exposureAimingLerp);
  v("contrastAimingLerp", contrastAimingLerp);
  v("isTimeDilationEnabled", isTimeDilationEnabled);
}

void CameraPPManager::RuntimeState(FieldVisitor& v) const {
  bool recentering = IsRecentering();
  v("isRecentering", recentering);
}

OSD_toggleButtons* CameraPPManager::GetScreenControls() const { return osdButtons.get(); }

// A driver sits parented in its vehicle: its own object first, then its root.
CameraPPManager* CameraPPManager::OnPlayer(const GameObject& player) {
  if (auto* hub = player.GetComponent<CameraPPManager>()) return hub;
  return player.transform().root().GetComponent<CameraPPManager>();
}

void CameraPPManager::Awake() {
  // The button panel receives this hub's main and vehicle cameras, so both work on the same
  // objects.
  if (OSD_toggleButtons* o = osdButtons.get()) {
    o->mainCamera = mainCamera;
    o->vehicleCamera = vehicleCamera;
  }
}

DayNightCycle* CameraPPManager::cycle() const {
  // An assigned cycle wins over the global instance; the result can still be null, so callers have
  // to check it.
  if (DayNightCycle* c = dayNightCycle.get()) return c;
  return DayNightCycle::instance.get();
}

// ---- orbit framing ----

void CameraPPManager::MainCameraUpdates(bool isAiming) {
  OrbitRig* rig = orbitRig.get();
  // Both damping values change on all three orbits together, so the feel stays the same whichever
  // orbit the camera is on.
  const float damping = isAiming ? kAimDamping : kFreeDamping;
  if (rig)
    for (int i = 0; i < 3; ++i) {
      rig->orbit(i).verticalDamping = damping;
      rig->orbit(i).depthDamping = damping;
    }
  if (isAiming) {
    fovLerp = kAimFov;
    orbitRadius = kAimRadius;
  } else {
    // The field of view doubles as the roof signal. CamGuideControl writes 60 under a low roof,
    // which picks radius 2; its open value of 40 is not above 40 and picks 4.8. Aiming sets 40
    // itself, so the roof counts again only once a larger value has been written.
    const bool lowRoof = fovLerp > kAimFov;
    orbitRadius = lowRoof ? kLowRoofRadius : kOpenRadius;
    if (Transform* scan = mainScanlinesEffect.get()) {
      Vector3 s = scan->localScale();
      s.z = lowRoof ? kLowRoofScanDepth : kOpenScanDepth;
      scan->setLocalScale(s);
    }
  }
  SetMainCamFarClipPlane();
  if (!rig) return;
  // The share of the gap closed in this frame, capped at 1. At 0.02 s it is 0.08, so on starting
  // to aim the radius goes from 4.8 towards 3 by way of 4.656.
  const float k = Mathf::Clamp01(4 * Time::deltaTime());
  rig->middleRig.radius = Mathf::Lerp(rig->middleRig.radius, orbitRadius, k);
  rig->lens.fieldOfView = Mathf::Lerp(rig->lens.fieldOfView, fovLerp, k);
}

void CameraPPManager::SetMainCamFarClipPlane() {
  OrbitRig* rig = orbitRig.get();
  if (!rig) return;
  const DayNightCycle* c = cycle();
  // Without a day-night cycle the normal distance applies. MainCameraUpdates calls this each time,
  // so going indoors or out takes effect without an extra call.
  const bool shortView = c && (c->isIndoors || c->isShortFarCamera);
  rig->lens.farClipPlane = shortView ? kShortFarClip : farClipPlaneNormal;
}

void CameraPPManager::MainCamStartRotation() {
  if (OrbitRig* rig = orbitRig.get()) {
    // Sets the axes directly instead of easing, so the view starts behind the player's current
    // heading at a fixed pitch.
    rig->yAxis.value = kStartPitch;
    rig->xAxis.value = yaw360(transform().root());
  }
  if (OSD_toggleButtons* o = osdButtons.get()) o->SetCameraPPManager(this);
}

// One recentring at a time: a new request replaces the running tween, so an
// older tween's end cannot switch a newer recentring off early.
void CameraPPManager::RecenterCameraToFront() {
  OrbitRig* rig = orbitRig.get();
  if (!rig) return;
  Tween::Cancel(recenterTween_);
  rig->recenterToTargetHeading.enabled = true;
  Ref<OrbitRig> r(rig);
  const float from = rig->xAxis.value, to = yaw360(transform().root());
  // No update callback is attached, so the tween does not write the axis itself. It serves as a
  // timer of 1.3 seconds, in real time even during slow motion, that clears the recentring flag at
  // its end.
  recenterTween_ = Tween::Value(gameObject(), from, to, kRecenterTime)
                       .setEase(Ease::InOutQuad)
                       .setIgnoreTimeScale(true)
                       .setOnComplete([r] {
                         // The rig may be gone by the time the tween ends, so the callback holds a
                         // Ref and checks it.
                         if (OrbitRig* o = r.get()) o->recenterToTargetHeading.enabled = false;
                       })
                       .id();
}

void CameraPPManager::CancelRecenterCamera() {
  Tween::Cancel(recenterTween_);
  recenterTween_ = 0;
  // The flag is cleared here because a cancelled tween cannot be relied on to run its completion
  // callback.
  if (OrbitRig* rig = orbitRig.get()) rig->recenterToTargetHeading.enabled = false;
}

bool CameraPPManager::IsRecentering() const {
  const OrbitRig* rig = orbitRig.get();
  // The rig's flag is the single record of recentring, so there is no second copy to keep in step.
  return rig && rig->recenterToTargetHeading.enabled;
}

// ---- looks ----

void CameraPPManager::ShowScope(bool show) {
  if (OSD_toggleButtons* o = osdButtons.get()) o->ShowScopePanel(show);
}

void CameraPPManager::SetHeadlessPostEffects() {
  // A second call changes nothing, which keeps the noise and the black-and-white volume from being
  // started again.
  if (isHeadlessEffectsOn) return;
  if (OrbitRig* rig = orbitRig.get()) rig->lens.farClipPlane = farClipPlaneHeadless;
  if (Camera* c = vehicleCamera.get()) c->farClipPlane = farClipPlaneHeadless;
  if (Camera* c = scopeCamera.get()) c->farClipPlane = farClipPlaneHeadless;
  RenderSettingsState& rs = RenderSettings::current();
  // An unknown material name leaves the current sky in place, while the fog still changes.
  if (Material* sky = RenderSystem::current().FindMaterial(skyboxNoHead)) rs.skybox = sky;
  rs.fogDensity = kHeadlessFog;
  if (MusicManager* m = musicManager.get()) m->PlayHeadlessNoise(true);
  if (PostProcessingManager* pp = ppManager.get()) pp->EnableMainBlackWhite();
  Camera* scope = scopeCamera.get();
  // Losing the head while looking through the scope also leaves the scope: the button, the panel
  // and both cameras go back together, so that none of them still shows scope mode.
  if (scope && scope->enabled()) {
    if (OSD_toggleButtons* o = osdButtons.get()) o->ToggleScope(false);
    ShowScope(false);
    if (Camera* main = mainCamera.get()) main->setEnabled(true);
    scope->setEnabled(false);
  }
  isHeadlessEffectsOn = true;
}

void CameraPPManager::SetNormalPostEffects(bool headlessCheck) {
  if (Camera* main = mainCamera.get()) main->setEnabled(true);
  if (Camera* scope = scopeCamera.get()) scope->setEnabled(false);
  ShowScope(false);
  // With headlessCheck set, a headless robot only leaves the scope and keeps its short view, sky,
  // fog and noise; SetDeathCameraSettings relies on this. Passing false restores the whole normal
  // look and clears the flag.
  if (headlessCheck && isHeadlessEffectsOn) return;
  // The orbit camera's distance depends on being indoors, so it goes through the shared method,
  // while the vehicle and scope cameras take the normal distance directly.
  SetMainCamFarClipPlane();
  if (Camera* c = vehicleCamera.get()) c->farClipPlane = farClipPlaneNormal;
  if (Camera* c = scopeCamera.get()) c->farClipPlane = farClipPlaneNormal;
  if (PostProcessingManager* pp = ppManager.get()) pp->EnableMainPP();
  RenderSettingsState& rs = RenderSettings::current();
  if (Material* sky = RenderSystem::current().FindMaterial(skyboxNormal)) rs.skybox = sky;
  rs.fogDensity = kNormalFog;
  if (MusicManager* m = musicManager.get()) {
    m->VehicleAudioEffects(false, kCabinCutoff);
    m->PlayHeadlessNoise(false);
  }
  isHeadlessEffectsOn = false;
}

void CameraPPManager::TransferTorsoEffects() {
  // Tweens the exposure from level 3 over one second of scaled time, so the flash takes four real
  // seconds in slow motion.
  if (PostProcessingManager* pp = ppManager.get()) pp->SetExposureFrom(3, 1);
}

void CameraPPManager::EnableNightVision(bool enable) {
  if (PostProcessingManager* pp = ppManager.get()) pp->EnableNightVision(enable);
}

void CameraPPManager::AbilityTimeDilationEffect(bool enable) {
  // Repeating the current state must not restart the tweens, which would make colour and pitch
  // jump back to their starting values.
  if (enable == isTimeDilationEnabled) return;
  isTimeDilationEnabled = enable;
  const float scale = enable ? kSlowMotionScale : 1.0f;
  Time::setTimeScale(scale);
  // Cancels the slowdown for the player: at scale 0.25 the factor is 4, and 4 times 0.25 gives the
  // normal pace while the rest of the world runs slowly. Back at scale 1 the factor is 1.
  const float moveScale = 1.0f / scale;
  GameObject& root = transform().root().gameObject();
  if (auto* pc = root.GetComponent<ZK_PlayerControls>()) pc->movementTimeScale = moveScale;
  if (auto* anim = root.GetComponent<Animator>()) anim->speed = moveScale;
  PostProcessingManager* pp = ppManager.get();
  MusicManager* m = musicManager.get();
  if (enable) {
    if (pp) {
      pp->EnableMainChromaticAberation(true);
      // The time scale is already 0.25 here and these tweens run in scaled time, so half a second
      // takes two real seconds. On the way out, one second is one real second.
      pp->SetMainHueShiftFrom(0, 44, 0.5f);
      pp->SetChromaticAberationFrom(0, 1, 0.5f);
      pp->EnableMainMotionBlur(true);
    }
    if (m) m->SetMasterPitchFrom(1, kSlowMotionScale, 0.5f);
    return;
  }
  if (pp) {
    pp->SetMainHueShiftFrom(44, 0, 1);
    pp->SetChromaticAberationFrom(1, 0, 1);
    pp->EnableMainMotionBlur(false);
  }
  if (m) m->SetMasterPitchFrom(0, 1, 1);
}

void CameraPPManager::TimeDilationEffect(float duration) { StartRoutine(TimeDilationRoutine(duration)); }

Routine CameraPPManager::TimeDilationRoutine(float duration) {
  AbilityTimeDilationEffect(true);
  // Counts real seconds, so the duration is what the player experiences; in scaled time, 2 seconds
  // would last 8.
  co_await WaitRealtime(duration);
  AbilityTimeDilationEffect(false);
}

// ---- scope ----

void CameraPPManager::ScopeCameraEffects(float fieldOfView) {
  if (Camera* main = mainCamera.get()) main->setEnabled(false);
  Camera* scope = scopeCamera.get();
  if (scope) scope->setEnabled(true);
  // A headless robot keeps its black-and-white picture and the scope's present field of view; only
  // the camera and the panel change.
  if (!isHeadlessEffectsOn) {
    if (scope) scope->fieldOfView = fieldOfView;
    if (PostProcessingManager* pp = ppManager.get()) pp->EnableScopePP();
  }
  ShowScope(true);
  const Camera* xray = xRayCamera.get();
  // The scope draws without post-processing while the x-ray overlay is on. EnableXrayCamera
  // applies the same rule when the overlay is switched with the scope already open.
  if (scope) scope->renderPostProcessing = !(xray && xray->enabled());
}

void CameraPPManager::ScopeBlindEffect(bool blind) {
  // A far plane of 0.11 cuts away nearly everything in front of the scope. Turning the effect off
  // sets 5000, whatever distance the scope had before.
  if (Camera* scope = scopeCamera.get()) scope->farClipPlane = blind ? kScopeBlindFarClip : kScopeFarClip;
}

}  // namespace game
