// VehiclePedCFinput: engine, pilot, per-frame input, aiming, the readouts and
// the ejections.
#include "vehicles/walker/VehiclePedCFinput.h"

#include <algorithm>

#include "body/SoundSensingFlags.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/vehicle/VehicleFollowCamera.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleLights.h"
#include "vehicles/VehicleDriverSeat.h"
#include "vehicles/Vehicle_HUD.h"
#include "vehicles/walker/Vehicle_Bipedal.h"
#include "vehicles/walker/VehicleWalkerSounds.h"
#include "weapons/MountedWeapon.h"
#include "player/ik/SimpleFootIK.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(VehiclePedCFinput)

namespace {
// Looks the button display up anew on each call through its static reference; null when there is
// none, which each caller has to test.
OSD_toggleButtons* osd() {
  GameObject* go = OSD_toggleButtons::thisObject.get();
  return go ? go->GetComponent<OSD_toggleButtons>() : nullptr;
}
}  // namespace

void VehiclePedCFinput::Register(TypeBuilder<VehiclePedCFinput>& t) {
  t.handler(message::SetCabinOpen, &VehiclePedCFinput::SetCabinOpen);
  t.routine(routine::EjectDriverRoutine, &VehiclePedCFinput::EjectDriverRoutine);
  t.routine(routine::ResetDriverDelayRoutine, &VehiclePedCFinput::ResetDriverDelayRoutine);
  t.routine(routine::InitializationDelayRoutine, &VehiclePedCFinput::InitializationDelayRoutine);
}

void VehiclePedCFinput::Awake() {
  // References already set are kept and only the empty ones are looked up. The run-over collisions
  // start off; the ejections are what turn them on.
  if (!vehBiped) vehBiped = GetComponent<Vehicle_Bipedal>();
  if (!mountedWeapon) mountedWeapon = GetComponentInChildren<MountedWeapon>(true);
  if (!walkerSounds) walkerSounds = GetComponent<VehicleWalkerSounds>();
  if (!charController) charController = GetComponent<CharacterMover>();
  if (!rBody) rBody = GetComponent<Rigidbody>();
  if (!soundFlags) soundFlags = GetComponent<SoundSensingFlags>();
  if (Vehicle_Bipedal* b = vehBiped.get()) b->EnableHitAndRunCollisions(false);
}

void VehiclePedCFinput::Start() {
  // Collision detection doubles as the sign that the walker can move: Update reads it through
  // collisionOn. It stays off until StartEngine raises it.
  if (CharacterMover* m = charController.get()) m->setDetectCollisions(false);
  StartRoutine(routine::InitializationDelayRoutine);
}

// A parked walker freezes: its animator runs exactly while the engine does.
Routine VehiclePedCFinput::InitializationDelayRoutine() { return SyncAnimatorDelay(kInitialFreezeSeconds); }

Routine VehiclePedCFinput::SyncAnimatorDelay(float delay) {
  co_await Wait(delay);
  // The engine is read after the wait, not when the wait was started. A walker restarted within
  // the delay therefore keeps its animator running, though the stop before it had asked for a
  // freeze.
  if (auto* a = GetComponent<Animator>()) a->setEnabled(IsEngineOn());
  if (auto* feet = GetComponent<SimpleFootIK>()) feet->setEnabled(IsEngineOn());
}

void VehiclePedCFinput::syncAnimatorAfter(float seconds) { StartRoutine(SyncAnimatorDelay(seconds)); }

bool VehiclePedCFinput::IsEngineOn() const {
  Vehicle_Bipedal* b = vehBiped.get();
  return b && b->isEngineOn;
}

bool VehiclePedCFinput::IsImmobile() const {
  Vehicle_Bipedal* b = vehBiped.get();
  return b && b->isImmobile;
}

bool VehiclePedCFinput::collisionOn() const {
  CharacterMover* m = charController.get();
  return m && m->detectCollisions();
}

bool VehiclePedCFinput::pilotAlive() const { return driver_seat::IsAlive(driverObject.get()); }

// Sets only the flag and the lights. The ejections use it in place of StartEngine(false), whose
// camera sync and boot-down sound they do without.
void VehiclePedCFinput::setEngineFlag(bool on) {
  Vehicle_Bipedal* b = vehBiped.get();
  if (!b) return;
  b->isEngineOn = on;
  if (VehicleLights* l = b->vehLights.get()) l->SetEngineOn(on);
}

// The pilot's vehicle camera, or without a hub the scene's, looked up once and kept.
Transform* VehiclePedCFinput::vehicleCamera() {
  // The kept reference is weak: once its camera is destroyed it reads as empty and the lookup runs
  // again.
  if (vehicleCamera_) return vehicleCamera_.get();
  if (const CameraPPManager* hub = camPPManager.get())
    if (Camera* cam = hub->vehicleCamera.get()) {
      vehicleCamera_ = &cam->transform();
      return vehicleCamera_.get();
    }
  auto* rig = FindObjectOfType<VehicleFollowCamera>(true);
  if (!rig) return nullptr;
  auto* cam = rig->GetComponentInChildren<Camera>(true);
  // A rig without a Camera below it stands in with its own transform, so null means there is no
  // rig at all.
  vehicleCamera_ = cam ? &cam->transform() : &rig->transform();
  return vehicleCamera_.get();
}

void VehiclePedCFinput::StartEngine(bool start) {
  Vehicle_Bipedal* b = vehBiped.get();
  if (!b) return;
  // Read before the walker's own StartEngine and used for the whole call. An immobile walker keeps
  // its collision state and its tilt, and Update goes on treating it as unable to move.
  const bool immobile = b->isImmobile;
  if (CharacterMover* m = charController.get(); m && !immobile) m->setDetectCollisions(start);
  // Only the AI gun control, the marker and the saver are optional on paper;
  // a walker built without a gun must still start.
  MountedWeapon* gun = mountedWeapon.get();
  hasWeapon = gun && gun->hasWeapon;
  b->StartEngine(start);
  b->isEngineOn = start;
  // The camera hub is found through the driver, so SetDriver has to come before StartEngine. With
  // no driver the hub from an earlier start is kept.
  if (GameObject* d = driverObject.get()) camPPManager = CameraPPManager::OnPlayer(*d);
  CameraPPManager* hub = camPPManager.get();
  if (hub) hub->LoadVehicleCameraSetting(1);
  if (start) {
    if (!immobile) {
      // Stands the walker upright but keeps its heading: angles of 12, 90, 5 become 0, 90, 0.
      const Vector3 e = transform().eulerAngles();
      transform().setRotation(Quaternion::Euler(0, e.y, 0));
    }
    b->CloseDoor();
    if (hub) {
      // The vehicle camera is synced to the player's view before it is switched on; the stop below
      // does the same in the other direction.
      hub->SyncVehicleCameraToPlayerCam();
      hub->EnableVehicleCamera(cameraFollowPoint ? cameraFollowPoint.get() : &transform(), b->pilotPosition.get());
    }
    isExiting = false;
    if (VehicleWalkerSounds* s = walkerSounds.get()) s->PlayBootUpSound();
    if (!hud_) hud_ = FindObjectOfType<Vehicle_HUD>(true);
    // The crosshair is the sprite below the vehicle camera, or below the scene's rig when the hub
    // has none. If no sprite is found, cameraCrosshair is left as it was, and aimStep falls back
    // to the camera when it is empty.
    Component* rig = hub ? static_cast<Component*>(hub->vehicleCamera.get()) : nullptr;
    if (!rig) rig = FindObjectOfType<VehicleFollowCamera>(true);
    if (rig)
      if (auto* sprite = rig->GetComponentInChildren<SpriteRenderer>(true)) cameraCrosshair = &sprite->transform();
    syncAnimatorAfter(0);
  } else {
    if (hub) {
      hub->SyncPlayerCameraToVehicleCam(0);
      hub->EnableMainCamera();
    }
    if (VehicleWalkerSounds* s = walkerSounds.get()) s->PlayBootDownSound();
    // The freeze is delayed so the animator can still play while the walker stops; on a start it
    // is switched on with no delay.
    syncAnimatorAfter(kParkedFreezeSeconds);
  }
}

void VehiclePedCFinput::SetDriver(GameObject* driver) {
  GameObject* old = driverObject.get();
  if (driver) {
    // The driver's own body is removed on entry, as the driver is now carried by the walker;
    // GiveBackBody below is its counterpart on leaving.
    if (auto* rb = driver->GetComponent<Rigidbody>()) Destroy(rb);
  } else if (old) {
    // pilotAlive looks at driverObject, so this has to run before the reference is overwritten
    // below.
    driver_seat::GiveBackBody(*old, pilotAlive());
    SetCabinAudioLPF(false);
  }
  driverObject = driver;
  driver_seat::MarkDriver(*this, driver);
}

void VehiclePedCFinput::OpenDoor() {
  if (Vehicle_Bipedal* b = vehBiped.get()) b->OpenDoor();
}

Transform* VehiclePedCFinput::GetPilotPosition() const {
  Vehicle_Bipedal* b = vehBiped.get();
  return b ? b->pilotPosition.get() : nullptr;
}

void VehiclePedCFinput::ResetDriverDelay(float delay) { StartRoutine(routine::ResetDriverDelayRoutine, delay); }

Routine VehiclePedCFinput::ResetDriverDelayRoutine(float delay) {
  co_await Wait(delay);
  // If the driver has already left when the wait ends, no body is given back and the walker is
  // just marked as driverless again.
  SetDriver(nullptr);
}

float VehiclePedCFinput::GetSimSpeedKPH() const {
  Vehicle_Bipedal* b = vehBiped.get();
  return b ? b->CurrentVelocity() : 0.0f;
}

float VehiclePedCFinput::GetSimEngineRPM() const {
  Vehicle_Bipedal* b = vehBiped.get();
  return b ? b->GetEngineRPM(kRpmScale) : 0.0f;
}

void VehiclePedCFinput::Update() {
  // An engine that is on implies a Vehicle_Bipedal, which is why the code below can use vehBiped
  // without a test.
  if (!IsEngineOn() || GameDataScript::isGamePaused || !driverObject) return;
  if (ejectDriver && !isEjecting) {
    // isEjecting lets a request start the routine once; without it each frame until the engine
    // stops would start another.
    isEjecting = true;
    isExiting = true;
    StartRoutine(routine::EjectDriverRoutine, kRequestedEjectDelay);
    return;
  }
  if (!pilotAlive()) {
    // A pilot who dies inside is ejected the same way, with its own delay. The return below also
    // keeps a dead pilot's input from the walker.
    if (!isEjecting) {
      isEjecting = true;
      isExiting = true;
      StartRoutine(routine::EjectDriverRoutine, kDeadPilotEjectDelay);
    }
    return;
  }
  // A pilot on the way out steers no more.
  if (isEjecting) return;
  Vehicle_Bipedal& b = *vehBiped;
  InputSystem& in = InputSystem::current();
  const bool collision = collisionOn();
  moveDirection = Vector2{in.GetAxis(h_Axis), in.GetAxis(v_Axis)};
  // Without collision detection the walker cannot move: it is stopped here and marked immobile
  // further down, each frame.
  if (collision) b.Move(moveDirection);
  else b.Stop();
  OSD_toggleButtons* o = osd();
  isAiming = o && o->isVehicleAiming;
  if (in.GetButton(boostButton) && collision) b.StartBoost(true);
  // The release is taken even without collisions, so a boost begun before they went off still
  // ends.
  if (in.GetButtonUp(boostButton)) b.StartBoost(false);
  if (in.GetButtonDown(boostJumpButton) && collision) b.StartBoostJump();
  if (!collision) b.SetAsImmobile();
  placeEngineSoundTag();
}

void VehiclePedCFinput::placeEngineSoundTag() {
  driver_seat::PlaceEngineTag(*this, soundFlags.get(), engineSoundTagUpdate, engineSoundTagRadius);
}

void VehiclePedCFinput::FixedUpdate() {
  if (GameDataScript::isGamePaused || !IsEngineOn() || !driverObject) return;
  updateTimer += Time::fixedDeltaTime();
  // Collects fixed steps until kStepSeconds have passed, then aims once. Stick input is added once
  // per aim step and not scaled by time, so changing kStepSeconds changes the turning speed.
  if (updateTimer < kStepSeconds) return;
  updateTimer = 0;
  aimStep();
}

void VehiclePedCFinput::aimStep() {
  // Call only with the engine on: the lights below are read through vehBiped without a test, which
  // FixedUpdate has made by then.
  MountedWeapon* gun = mountedWeapon.get();
  VehicleLights* lights = vehBiped->vehLights.get();
  if (!isAiming || !gun) {
    // Not aiming, or no gun: the normal camera and lights come back and the weapons are put away.
    // The angles return to their defaults, so the next aim starts from there and not from where
    // the last one ended.
    if (CameraPPManager* hub = camPPManager.get()) hub->LoadVehicleCameraSetting(1);
    if (lights) lights->ShowMeshLights(true, false);
    if (gun && gun->hasWeapon) {
      gun->DeActivateWeapons();
      aimCamX = kAimYawDefault;
      aimCamY = kAimPitchDefault;
    }
    return;
  }
  OSD_toggleButtons* o = osd();
  inputAiming = o ? o->GetCameraMovement() : Vector2{};
  Transform* camera = vehicleCamera();
  Transform* crosshair = cameraCrosshair ? cameraCrosshair.get() : camera;
  if (!crosshair) return;  // no vehicle camera in this scene: nothing to aim with
  float distance = 0;
  Transform* hit = nullptr;
  // The ray goes out from the crosshair before this step's input turns the camera below, so the
  // gun follows the view by one step. The same point and distance are used for the shot.
  const Vector3 point = gun->RayCastCrosshair(*crosshair, distance, hit);
  gun->WeaponLookAt(point);
  gun->AimingGearSound(inputAiming);
  // std::clamp needs its upper bound not below the lower one, so limits given the wrong way round
  // collapse to the first: 10 and -10 hold the yaw at 10. With -60 and 60, a yaw of 58 plus 5
  // stops at 60. Pitch subtracts its input, so 5 with an input of 2 becomes 3.
  aimCamX = std::clamp(aimCamX + inputAiming.x, gun->aimingCamXlimits.x, std::max(gun->aimingCamXlimits.x, gun->aimingCamXlimits.y));
  aimCamY = std::clamp(aimCamY - inputAiming.y, gun->aimingCamYlimits.x, std::max(gun->aimingCamYlimits.x, gun->aimingCamYlimits.y));
  if (camera) camera->setLocalRotation(Quaternion::Euler(aimCamY, aimCamX, 0));
  gun->ActivateWeapons();
  // Letting go of the button, or having no weapon at engine start, resets the shooting on each aim
  // step.
  if (InputSystem::current().GetButton(fireButton) && hasWeapon) gun->ShootGun(point, distance);
  else gun->ShootReset();
}

Vehicle_HUD* VehiclePedCFinput::hud() {
  // Looked up on first use and kept. A scene without a readout is searched again on every call.
  if (!hud_) hud_ = FindObjectOfType<Vehicle_HUD>(true);
  return hud_.get();
}

void VehiclePedCFinput::LateUpdate() {
  if (!IsEngineOn()) return;
  Vehicle_Bipedal& b = *vehBiped;
  vehicleSpeed = b.GetVelocity();
  // Called whether or not a readout exists, since it advances the boosters and not just the
  // display.
  const float boost = b.BoostersUpdate();
  if (Vehicle_HUD* h = hud()) {
    h->SetSpeedText(vehicleSpeed);
    h->SetRPMvalue(GetSimEngineRPM());
    // The cast drops the fraction, so a boost of 0.55 with a maximum of 10 shows five bars.
    h->SetBoostText(static_cast<int>(boost * static_cast<float>(h->boostValueMax)), h->boostValueMax);
  }
  const bool immobile = b.isImmobile;
  // While the walker can move, its body is kept kinematic so that physics does not compete with
  // the mover. An immobile one is left as it is.
  if (Rigidbody* rb = rBody.get(); rb && !rb->isKinematic() && !immobile) rb->setIsKinematic(true);
  if (!isAiming) {
    SetCabinAudioLPF(false);
    return;
  }
  CameraPPManager* hub = camPPManager.get();
  if (hasNightVisionAiming && !immobile) {
    // Called each frame while aiming, so a cabin breached in the middle of an aim loses night
    // vision on the next frame.
    if (hub) hub->SetNightVisionAiming(!isCabinBreached);
    if (VehicleLights* l = b.vehLights.get()) l->ShowMeshLights(false, true);
  }
  // Sound is muffled only in a closed cabin. Stopping the aim lifts the filter in the branch
  // above, a breach lifts it in SetCabinOpen.
  if (!isCabinBreached && hasNightVisionAiming && !immobile) SetCabinAudioLPF(true);
  MountedWeapon* gun = mountedWeapon.get();
  if (hub) hub->LoadVehicleCameraAimingSettings(1, gun && gun->hasWeapon);
}

void VehiclePedCFinput::SetCabinOpen() {
  Log::Info("Walker SetCabinOpen");
  // Raised before the filter is lifted, because LateUpdate would otherwise switch it on again
  // while the pilot aims. Nothing else in this class lowers the flag.
  isCabinBreached = true;
  if (driverObject) SetCabinAudioLPF(false);
}

void VehiclePedCFinput::SetCabinAudioLPF(bool enable) {
  // LateUpdate asks for this each frame; only a change is passed on to the hub.
  if (enable == isCabinLPFOn) return;
  isCabinLPFOn = enable;
  if (CameraPPManager* hub = camPPManager.get()) hub->SetVehicleCabinLowPassFilter(enable);
}

// The pilot must still be driverObject when this runs, because pilotAlive reads that field. A dead
// pilot does not get the character controls back.
void VehiclePedCFinput::leaveWalkerControls(GameObject& pilot) {
  if (auto* obstacle = pilot.GetComponent<NavObstacle>()) obstacle->setEnabled(true);
  if (auto* controls = pilot.GetComponent<ZK_PlayerControls>()) controls->isDriving = false;
  if (auto* anims = pilot.GetComponent<A_PlayerAnimations>()) anims->setEnabled(true);
  if (pilotAlive())
    if (OSD_toggleButtons* o = osd()) o->ShowCharacterControls();
}

void VehiclePedCFinput::unparentDriver() {
  GameObject* d = driverObject.get();
  if (!d) return;
  // Taken out of the walker before the mover is switched on, so the pilot moves in the world and
  // no longer with the cabin. driverObject stays set for the rest of the ejection.
  d->transform().SetParent(nullptr);
  if (auto* mover = d->GetComponent<CharacterMover>()) mover->setEnabled(true);
  leaveWalkerControls(*d);
}

void VehiclePedCFinput::EndDriveModeEject(float delay) {
  isExiting = true;
  // Raised before the routine runs, so Update neither steers nor starts an ejection of its own.
  isEjecting = true;
  StartRoutine(routine::EjectDriverRoutine, delay);
}

Routine VehiclePedCFinput::EjectDriverRoutine(float killEngineDelay) {
  // The pilot and the view leave at once, the engine only after the delay. In between the engine
  // still counts as on and driverObject is still set; isEjecting is what keeps Update from
  // steering.
  unparentDriver();
  if (CameraPPManager* hub = camPPManager.get()) hub->EnableMainCamera();
  // Left alone the walker would walk on by root motion with its last stick.
  if (Vehicle_Bipedal* b = vehBiped.get()) {
    b->Halt();
    b->StartBoost(false);
    b->EnableHitAndRunCollisions(false);
  }
  co_await Wait(killEngineDelay);
  // Everything is fetched again after the wait, since walker and pilot may be gone by then.
  if (Vehicle_Bipedal* b = vehBiped.get()) b->EnableHitAndRunCollisions(true);
  setEngineFlag(false);
  SetCabinOpen();
  if (GameObject* d = driverObject.get()) {
    // A pilot who died inside keeps the dead tag its body gave it.
    if (pilotAlive()) d->setTag(tag::Player);
    // Last use of the pilot: the tag above depends on pilotAlive, which has no one to ask once
    // driverObject is cleared.
    SetDriver(nullptr);
  }
  // Lowered only now, so the next pilot can steer. isExiting stays up until StartEngine starts the
  // walker again.
  isEjecting = false;
  syncAnimatorAfter(kParkedFreezeSeconds);
}

// The ejection without a delay: the engine flag goes off and the pilot is let go within this one
// call, with no routine. The walker is halted first, so it stops even when nobody is inside.
void VehiclePedCFinput::EndDriveModeEjectRagdoll() {
  isExiting = true;
  if (Vehicle_Bipedal* b = vehBiped.get()) {
    b->EnableHitAndRunCollisions(true);
    b->Halt();
    b->StartBoost(false);
  }
  setEngineFlag(false);
  syncAnimatorAfter(kParkedFreezeSeconds);
  GameObject* d = driverObject.get();
  if (!d) return;  // nobody inside: only the walker stops
  d->transform().SetParent(nullptr);
  if (auto* obstacle = d->GetComponent<NavObstacle>()) obstacle->setEnabled(true);
  if (auto* controls = d->GetComponent<ZK_PlayerControls>()) {
    controls->isDriving = false;
    controls->ToggleAimingButtonFalse();
  }
  if (pilotAlive())
    if (OSD_toggleButtons* o = osd()) o->ShowCharacterControls();
  // The tag is set while driverObject still names the pilot; after SetDriver(nullptr) pilotAlive
  // could not answer for them.
  if (pilotAlive()) d->setTag(tag::Player);
  SetDriver(nullptr);
  if (CameraPPManager* hub = camPPManager.get()) hub->EnableMainCamera();
}

void VehiclePedCFinput::Fields(FieldVisitor& v) {
  // The camera hub, the vehicle camera and the readout are not listed; they are looked up again at
  // run time.
  v("entranceDriverTransform", entranceDriverTransform);
  v("cameraFollowPoint", cameraFollowPoint);
  v("hasNightVisionAiming", hasNightVisionAiming);
  v("engineSoundTagRadius", engineSoundTagRadius);
  v("h_Axis", h_Axis);
  v("v_Axis", v_Axis);
  v("boostButton", boostButton);
  v("boostJumpButton", boostJumpButton);
  v("fireButton", fireButton);
  v("ejectDriver", ejectDriver);
  v("vehBiped", vehBiped);
  v("mountedWeapon", mountedWeapon);
  v("walkerSounds", walkerSounds);
  v("charController", charController);
  v("rBody", rBody);
  v("soundFlags", soundFlags);
  v("moveDirection", moveDirection);
  v("driverObject", driverObject);
  v("isAiming", isAiming);
  v("inputAiming", inputAiming);
  v("cameraCrosshair", cameraCrosshair);
  v("aimCamX", aimCamX);
  v("aimCamY", aimCamY);
  v("isCabinBreached", isCabinBreached);
  v("hasWeapon", hasWeapon);
  v("isEjecting", isEjecting);
  v("isExiting", isExiting);
  v("vehicleSpeed", vehicleSpeed);
  v("isCabinLPFOn", isCabinLPFOn);
  v("updateTimer", updateTimer);
  v("engineSoundTagUpdate", engineSoundTagUpdate);
}

}  // namespace game
