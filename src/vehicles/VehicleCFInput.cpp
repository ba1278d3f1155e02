// VehicleCFInput: engine, driver, per-frame input, ejection, noise tags and
// the readouts. Doors and compartments are in VehicleCFInputDoors.cpp.
#include "vehicles/VehicleCFInput.h"

#include <algorithm>
#include <cmath>

#include "body/LifeSys.h"
#include "body/SoundSensingFlags.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleEngineAudio.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleFollowCamera.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "vehicles/RigidBodyHitEnabler.h"
#include "vehicles/VehicleAdjSuspension.h"
#include "vehicles/VehicleDamageSys.h"
#include "vehicles/VehicleDashDisplay.h"
#include "vehicles/VehicleDriverSeat.h"
#include "vehicles/VehicleDriverIK.h"
#include "vehicles/VehicleHitAndRunCollissions.h"
#include "vehicles/VehicleLights.h"
#include "vehicles/VehicleOrientationManager.h"
#include "vehicles/VehicleSaveState.h"
#include "vehicles/Vehicle_HUD.h"
#include "weapons/WeaponStorageCarExt.h"
#include "world/AreaTriggers.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(VehicleCFInput)

void VehicleCFInput::Register(TypeBuilder<VehicleCFInput>& t) {
  // These three are reached by message name, not by a direct call, so the names must match what a
  // destroyed part sends.
  t.handler(message::SetCabinOpen, &VehicleCFInput::SetCabinOpen);
  t.handler(message::SetFrontLightsNG, &VehicleCFInput::SetFrontLightsNG);
  t.handler(message::SetRearLightsNG, &VehicleCFInput::SetRearLightsNG);
  t.routine(routine::EjectDriverRoutine, &VehicleCFInput::EjectDriverRoutine);
  t.routine(routine::CloseDoorLDelay, &VehicleCFInput::CloseDoorLDelay);
}

DriveInputs VehicleCFInput::ResolveDirection(DriveInputs in, float signedSpeed, bool continuous, bool ctrlHeld) {
  if (!continuous) {
    // Without continuous mode, Ctrl turns the brake key into reverse: a brake of 1 becomes
    // throttle -1 with no brake, and the forward key is dropped.
    if (ctrlHeld) in = {-in.brake, 0};
    return in;
  }
  // Speeds up to 0.1 count as standing. At speed 5 the brake key brakes; at 0 the same key falls
  // through and becomes reverse.
  if (signedSpeed > 0.1f) return in;  // moving forward: throttle and brake as pressed
  // Tested before the throttle, so reverse wins when both keys are pressed.
  if (in.brake > 0.1f) return {-in.brake, 0};
  if (in.throttle > 0.1f) {
    in.brake = 0;
    // At -3 a full throttle becomes {0, 1}, a full brake. Once the speed has risen to -0.1, the
    // same key drives forward.
    if (signedSpeed < -0.1f) return {0, in.throttle};  // rolling backwards: throttle brakes
    return in;
  }
  return {0, 0};
}

bool VehicleCFInput::SeatThrowsDriver(float torque, float force) {
  // Both limits must be exceeded at once; a strong twist or a strong push alone leaves the driver
  // seated.
  return torque > kSeatTorqueLimit && force > kSeatForceLimit;
}

void VehicleCFInput::Awake() {
  // A controller assigned beforehand is kept; the lookup just fills a gap.
  if (!vehController) vehController = GetComponent<VehicleController>();
  engineAudio_ = GetComponent<VehicleEngineAudio>();
  tyreEffects_ = GetComponent<VehicleTyreEffects>();
  anim_ = GetComponent<Animation>();
  storageExt_ = GetComponent<WeaponStorageCarExt>();
  driverIK_ = GetComponent<VehicleDriverIK>();
  soundFlags_ = GetComponent<SoundSensingFlags>();
  rBody_ = GetComponent<Rigidbody>();
}

void VehicleCFInput::OnEnable() {
  if (!vehController) vehController = GetComponent<VehicleController>();
}

void VehicleCFInput::Start() {
  // The vehicle begins parked, with the parts that StartEngine switches on turned off here.
  enableHitAndRun(false);
  if (VehicleEngineAudio* a = engineAudio_.get()) a->setEnabled(false);
  if (VehicleTyreEffects* t = tyreEffects_.get()) t->setEnabled(false);
  if (VehicleController* c = vehController.get()) c->engineRunning = false;
  // Update reads the load on this joint to tell when an impact throws the driver out.
  if (Transform* seat = driverSeat.get()) driverSeatJoint_ = seat->gameObject().GetComponent<Joint>();
  // Once the scene has settled, a parked vehicle rests and re-marks what a
  // restored save left broken.
  Ref<VehicleCFInput> self(this);
  Tween::Value(gameObject(), 0.0f, 1.0f, kSettleSeconds).setOnComplete([self] {
    VehicleCFInput* me = self.get();
    // The vehicle may be gone by now, which is why the callback holds a Ref instead of a bare
    // pointer. If someone started the engine while the scene settled, the parked state must not be
    // forced on it.
    if (!me || me->isEngineON) return;
    if (VehicleController* c = me->vehController.get()) c->paused = true;
    if (WeaponStorageCarExt* s = me->storageExt_.get()) s->EnableContentCollidersAll(false);
    if (auto* d = me->GetComponent<VehicleDamageSys>()) d->ReCheckSendDestroyMessages();
  });
}

bool VehicleCFInput::driverIsAlive() const { return driver_seat::IsAlive(driverObject.get()); }

void VehicleCFInput::enableHitAndRun(bool enable) {
  for (auto& h : hitAndRunCollisions)
    if (h) h->EnableCollider(enable);
}

// The engine's own parts: flag, package, lights, audio and tyre effects.
void VehicleCFInput::applyEngineState(bool enable) {
  isEngineON = enable;
  if (VehicleController* c = vehController.get()) c->engineRunning = enable;
  // Broken front lights get no engine call in either direction.
  if (isFrontLightsOK)
    if (VehicleLights* l = vehLights.get()) l->SetEngineOn(enable);
  if (VehicleEngineAudio* a = engineAudio_.get()) {
    a->setEnabled(enable);
    // ApplyForceAt can leave the audio component on with its engine source off, so both switches
    // are set again here.
    a->engineSourceEnabled = enable;
  }
  if (VehicleTyreEffects* t = tyreEffects_.get()) t->setEnabled(enable);
}

void VehicleCFInput::engineOff() { applyEngineState(false); }

// Does more than engineOff: it also hands over the cameras and sets up the body and suspension.
// The eject paths use engineOff and switch the camera themselves.
void VehicleCFInput::StartEngine(bool enable) {
  applyEngineState(enable);
  // Without a driver the hub of the last drive is kept, so the camera can still be handed back
  // after the driver has gone.
  if (GameObject* d = driverObject.get()) camPPManager = CameraPPManager::OnPlayer(*d);
  CameraPPManager* hub = camPPManager.get();
  if (hub) {
    hub->LoadVehicleCameraSetting(0);
    if (enable) {
      hub->SyncVehicleCameraToPlayerCam();
      hub->EnableVehicleCamera(&transform(), nullptr);
    } else {
      hub->SyncPlayerCameraToVehicleCam(0);
      hub->EnableMainCamera();
    }
  }
  if (VehicleController* c = vehController.get()) c->impacts = enable;
  // The rest check must be off while the engine runs. Otherwise a vehicle waiting with its engine
  // on would turn kinematic after about two seconds, and Update would then pause its controller.
  if (auto* enabler = GetComponent<RigidBodyHitEnabler>()) enabler->setEnabled(!enable);
  enableHitAndRun(enable);
  Rigidbody* rb = rBody_.get();
  if (VehicleAdjSuspension* s = suspensionAdj.get()) {
    // The body stays free when stopping too, so that it can follow the wheels down. The rest check
    // enabled above makes it kinematic once it lies still.
    if (rb) rb->setIsKinematic(false);
    s->isActive = true;
    if (enable) {
      if (rb) rb->setConstraints(ConstraintsNone);
      s->SetActiveHeight();
    } else {
      // Height is the one freedom left: the body can sink to the rest height but cannot roll away
      // or tip.
      if (rb) rb->setConstraints(FreezePositionX | FreezePositionZ | FreezeRotation);
      s->SetRestHeight();
    }
  } else if (rb) {
    // Without adjustable suspension there is no sinking to wait for, so a stopped body is fixed at
    // once.
    rb->setIsKinematic(!enable);
    rb->setDrag(0);
    rb->setAngularDrag(0);
    if (enable && gameObject().name().find("Truck") != std::string::npos) {
      // A heavy truck would jump on its springs as it wakes: hold it for a second.
      Ref<Rigidbody> body(rb);
      Tween::Value(gameObject(), 0.0f, 1.0f, 1.0f)
          .setOnUpdate([body](float) {
            // Applied again on each tween step, so a constraint change made by other code during
            // that second does not last.
            if (Rigidbody* b = body.get()) b->setConstraints(FreezeAll);
          })
          .setOnComplete([body] {
            if (Rigidbody* b = body.get()) b->setConstraints(ConstraintsNone);
          });
    }
  }
  if (enable) {
    if (!hud_) hud_ = FindObjectOfType<Vehicle_HUD>(true);
    // The crosshair sprite under the vehicle camera aims the mounted guns: the
    // driver's camera, or without a hub the scene's vehicle camera rig.
    Component* cam = hub ? static_cast<Component*>(hub->vehicleCamera.get()) : nullptr;
    if (!cam) cam = FindObjectOfType<VehicleFollowCamera>(true);
    if (cam)
      if (auto* sprite = cam->GetComponentInChildren<SpriteRenderer>(true)) cameraCrosshair = &sprite->transform();
    isExiting = false;
    // The eject routine clears isEjecting but not this flag. Left set from an earlier crash, it
    // would throw out the next driver on the first Update.
    ejectOnDriverHitForce = false;
    isEjecting = false;
  } else {
    for (auto* outside : GetComponentsInChildren<OutsideObjectsDisabler>(true)) outside->EnableAllColliders();
  }
}

void VehicleCFInput::SetDriver(GameObject* driver) {
  GameObject* old = driverObject.get();
  if (driver) {
    // The driver's own rigid body goes, so that physics does not move the driver apart from the
    // vehicle.
    if (auto* rb = driver->GetComponent<Rigidbody>()) Destroy(rb);
    if (VehicleDriverIK* ik = driverIK_.get()) ik->EnableDriverIK(true, driver);
  } else if (old) {
    // Must come before driverObject is overwritten, since driverIsAlive reads the old driver from
    // it.
    driver_seat::GiveBackBody(*old, driverIsAlive());
    SetCabinAudioLPF(false);
  }
  driverObject = driver;
  if (!driver)
    if (VehicleDriverIK* ik = driverIK_.get()) ik->EnableDriverIK(false, nullptr);
  driver_seat::MarkDriver(*this, driver);
}

float VehicleCFInput::buttonAxis(const std::string& name) const {
  InputSystem& in = InputSystem::current();
  // A binding may name an axis or a button. An axis passes its value through unclamped, so
  // readInput clamps the result; a button gives 0 or 1.
  if (in.map().knowsAxis(name)) return in.GetAxis(name);
  return in.GetButton(name) ? 1.0f : 0.0f;
}

void VehicleCFInput::Update() {
  VehicleController* c = vehController.get();
  if (!c) return;
  if (GameDataScript::isGamePaused) {
    c->paused = true;
    return;
  }
  Rigidbody* rb = rBody_.get();
  // Worked out afresh each frame, which also lifts the pause set above once the game resumes. A
  // kinematic body is at rest or held, so its controller has nothing to drive.
  c->paused = rb && rb->isKinematic();
  if (!isEngineON) {
    // Full brake and handbrake hold a vehicle whose body is still free to move, such as one pushed
    // by ApplyForceAt.
    c->setBrakeInput(1);
    c->setHandbrakeInput(1);
    c->impacts = false;
    return;
  }
  if (!driverObject) return;
  // isEjecting makes this start the routine once, although the hit flag stays set. Later frames
  // pass on to readInput, which drops the bound throttle and brake while the driver is leaving.
  if (ejectOnDriverHitForce && !isEjecting) {
    isEjecting = true;
    isExiting = true;
    if (VehicleDriverIK* ik = driverIK_.get()) ik->EnableDriverIK(false, nullptr);
    StartRoutine(routine::EjectDriverRoutine, kForceEjectRunOn);
    c->setSteerInput(0);
    return;
  }
  if (!driverIsAlive()) {
    isExiting = true;
    // The return below skips readInput, so throttle and brake keep their last values and the
    // vehicle runs on with this steer until the routine stops the engine.
    c->setSteerInput(kDeadDriverSteer);
    if (!isEjecting) {
      StartRoutine(routine::EjectDriverRoutine, kDeadDriverRunOn);
      isEjecting = true;
    }
    return;
  }
  if (Joint* seat = driverSeatJoint_.get();
      seat && SeatThrowsDriver(seat->currentTorque().magnitude(), seat->currentForce().magnitude())) {
    // Just raises the flag; the branch above starts the ejection on the next Update.
    ejectOnDriverHitForce = true;
    return;
  }
  readInput();
  GameObject* hud = OSD_toggleButtons::thisObject.get();
  OSD_toggleButtons* o = hud ? hud->GetComponent<OSD_toggleButtons>() : nullptr;
  isAiming = o && o->isVehicleAiming;
  placeEngineSoundTag();
}

void VehicleCFInput::readInput() {
  // Dereferenced without a test: Update has already returned if there is no controller.
  VehicleController& c = *vehController;
  InputSystem& in = InputSystem::current();
  const float steer = in.GetAxis(h_Axis);
  const float handbrake = buttonAxis(handBrake_button);
  DriveInputs raw;
  const bool leaving = isExiting || isEjecting;
  if (!leaving) {
    raw.throttle = std::clamp(buttonAxis(forward_button), 0.0f, 1.0f);
    raw.brake = std::clamp(buttonAxis(reverse_button), 0.0f, 1.0f);
  }
  // These keys work beside the bindings. W held hides S; while the driver is leaving, W is ignored
  // but S still counts.
  if (!leaving && in.GetKey(KeyCode::W)) raw.throttle = 1;
  else if (in.GetKey(KeyCode::S)) raw.brake = 1;

  if (VehicleLights* l = vehLights.get()) {
    // Uses the keys as pressed, before ResolveDirection, so the light also shows when the brake
    // key means reverse. Broken rear lights can be switched off but not on.
    const bool braking = raw.brake > 0 || in.GetButton(handBrake_button);
    if (!braking) l->ShowBrakeLightEffect(false);
    else if (isRearLightsOk) l->ShowBrakeLightEffect(true);
  }

  const bool ctrl = in.GetKey(KeyCode::LeftControl) || in.GetKey(KeyCode::RightControl);
  const DriveInputs d = ResolveDirection(raw, c.speed(), continuousForwardAndReverse, ctrl);
  const float dt = Time::deltaTime();
  // Inputs cover part of the gap each frame: at 0.02 s the share is 0.2, so a full press reads
  // 0.2, then 0.36. The handbrake below uses 0.08 and builds up more slowly.
  const float fast = Mathf::Clamp01(10 * dt);
  c.setSteerInput(Mathf::Lerp(c.steerInput(), std::clamp(steer, -1.0f, 1.0f), fast));
  c.setThrottleInput(Mathf::Lerp(c.throttleInput(), d.throttle, fast));
  c.setBrakeInput(Mathf::Lerp(c.brakeInput(), d.brake, fast));
  c.setHandbrakeInput(Mathf::Lerp(c.handbrakeInput(), std::clamp(handbrake, 0.0f, 1.0f), Mathf::Clamp01(4 * dt)));
}

void VehicleCFInput::placeEngineSoundTag() {
  driver_seat::PlaceEngineTag(*this, soundFlags_.get(), engineSoundTagUpdate, engineSoundTagRadius);
}

float VehicleCFInput::GetSimEngineRPM() const {
  VehicleEngineAudio* a = engineAudio_.get();
  // Guards the division as well as a missing component. The result is a share of the maximum: 3000
  // of 6000 gives 0.5.
  if (!a || a->maxRPM <= 0) return 0;
  return a->currentRPM() / a->maxRPM;
}

bool VehicleCFInput::IsImmobile() const {
  auto* o = GetComponent<VehicleOrientationManager>();
  // A vehicle without an orientation manager counts as mobile.
  return o && o->isUpsideDown;
}

void VehicleCFInput::ApplyForceAt(Vector3 force, Vector3 position) {
  Rigidbody* rb = rBody_.get();
  if (!rb) return;
  // A parked body is kinematic and would ignore the force, so it has to be freed first.
  rb->setIsKinematic(false);
  rb->setUseGravity(true);
  if (VehicleEngineAudio* a = engineAudio_.get()) {
    a->setEnabled(true);
    a->engineSourceEnabled = false;
  }
  // VelocityChange leaves mass out of account: the same vector speeds up a light and a heavy
  // vehicle alike.
  rb->AddForceAtPosition(force, position, ForceMode::VelocityChange);
}

void VehicleCFInput::ShowVehicleControls() {}
void VehicleCFInput::ShowCharacterControls() {}

void VehicleCFInput::SetCabinOpen() {
  isCabinBreached = true;
  // SetDriver lifts the filter itself when a driver leaves, so an empty cabin needs just the flag.
  if (driverObject) SetCabinAudioLPF(false);
}

void VehicleCFInput::SetFrontLightsNG() { isFrontLightsOK = false; }
void VehicleCFInput::SetRearLightsNG() { isRearLightsOk = false; }

void VehicleCFInput::SetCabinAudioLPF(bool enable) {
  // Passes on changes alone, so repeated calls do not reach the camera hub.
  if (enable == isCabinLPFOn) return;
  isCabinLPFOn = enable;
  if (CameraPPManager* hub = camPPManager.get()) hub->SetVehicleCabinLowPassFilter(enable);
}

void VehicleCFInput::EndDriveModeEject(float delay) {
  if (VehicleDriverIK* ik = driverIK_.get()) ik->EnableDriverIK(false, nullptr);
  isExiting = true;
  // The delay does not hold the driver back: the routine frees the driver at once and lets the
  // vehicle run on for this long.
  StartRoutine(routine::EjectDriverRoutine, delay);
}

void VehicleCFInput::unparentDriver() {
  GameObject* d = driverObject.get();
  if (!d) return;
  // driverObject stays set, because the routine still needs the driver after its wait.
  d->transform().SetParent(nullptr);
  if (auto* mover = d->GetComponent<CharacterMover>()) mover->setEnabled(true);
  if (auto* obstacle = d->GetComponent<NavObstacle>()) obstacle->setEnabled(true);
}

Routine VehicleCFInput::EjectDriverRoutine(float runOn) {
  unparentDriver();
  // Off during the run-on, as the driver has just been set loose beside these colliders.
  enableHitAndRun(false);
  if (CameraPPManager* hub = camPPManager.get()) hub->EnableMainCamera();
  const bool immobile = IsImmobile();
  // An overturned vehicle is fixed where it lies and needs no rest check; one on its wheels rolls
  // on and is put to sleep by that check later.
  if (immobile)
    if (Rigidbody* rb = rBody_.get()) rb->setIsKinematic(true);
  if (auto* enabler = GetComponent<RigidBodyHitEnabler>()) enabler->setEnabled(!immobile);
  co_await Wait(runOn);
  enableHitAndRun(true);
  engineOff();
  // Looked up again, since the driver may have been removed during the wait.
  if (GameObject* d = driverObject.get()) {
    // A driver who died at the wheel keeps the dead tag the body gave it.
    if (driverIsAlive()) d->setTag(tag::Player);
    // Comes after the tag, because driverIsAlive can no longer see the driver once the reference
    // is cleared.
    SetDriver(nullptr);
  }
  // isExiting stays set until the next engine start.
  isEjecting = false;
}

// The ejection without a run-on: the engine stops in the same call. Unlike unparentDriver it
// leaves the CharacterMover as it is.
void VehicleCFInput::EndDriveModeEjectRagdoll() {
  isExiting = true;
  enableHitAndRun(true);
  engineOff();
  GameObject* d = driverObject.get();
  if (!d) return;  // a rider who never took the wheel: only the vehicle stops
  d->transform().SetParent(nullptr);
  if (auto* obstacle = d->GetComponent<NavObstacle>()) obstacle->setEnabled(true);
  // The life test must run while driverObject is still set, so the tag comes before SetDriver here
  // too.
  if (driverIsAlive()) d->setTag(tag::Player);
  SetDriver(nullptr);
  if (CameraPPManager* hub = camPPManager.get()) hub->EnableMainCamera();
}

void VehicleCFInput::Fields(FieldVisitor& v) {
  v("entranceDriverTransform", entranceDriverTransform);
  v("entrancePassengerTransform", entrancePassengerTransform);
  v("driverSeat", driverSeat);
  v("vehLights", vehLights);
  v("dashDisplay", dashDisplay);
  v("suspensionAdj", suspensionAdj);
  v("hitAndRunCollisions", hitAndRunCollisions);
  v("audioSource", audioSource);
  v("doorOpenSound", doorOpenSound);
  v("doorCloseSound", doorCloseSound);
  v("rampOpenSound", rampOpenSound);
  v("rampCloseSound", rampCloseSound);
  v("driverDoor", driverDoor);
  v("doorLOpenAnim", doorLOpenAnim);
  v("doorLCloseAnim", doorLCloseAnim);
  v("doorROpenAnim", doorROpenAnim);
  v("doorRCloseAnim", doorRCloseAnim);
  v("doorBackOpenAnim", doorBackOpenAnim);
  v("doorBackCloseAnim", doorBackCloseAnim);
  v("doorStoreLOpenAnim", doorStoreLOpenAnim);
  v("doorStoreLCloseAnim", doorStoreLCloseAnim);
  v("doorStoreROpenAnim", doorStoreROpenAnim);
  v("doorStoreRCloseAnim", doorStoreRCloseAnim);
  v("truckRampOpenAnim", truckRampOpenAnim);
  v("truckRampCloseAnim", truckRampCloseAnim);
  v("h_Axis", h_Axis);
  v("forward_button", forward_button);
  v("reverse_button", reverse_button);
  v("handBrake_button", handBrake_button);
  v("continuousForwardAndReverse", continuousForwardAndReverse);
  v("hasNightVisionAiming", hasNightVisionAiming);
  v("engineSoundTagRadius", engineSoundTagRadius);
  v("isTestDrive", isTestDrive);
  v("isDriverDoorClose", isDriverDoorClose);
  v("isPassengerDoorClose", isPassengerDoorClose);
  v("isRearDoorClose", isRearDoorClose);
  v("isLeftStorageClose", isLeftStorageClose);
  v("isRightStorageClose", isRightStorageClose);
  v("isTruckRampClose", isTruckRampClose);
  v("isEngineON", isEngineON);
  v("driverObject", driverObject);
  v("isExiting", isExiting);
  v("ejectOnDriverHitForce", ejectOnDriverHitForce);
  v("isEjecting", isEjecting);
  v("isAiming", isAiming);
  v("isCabinBreached", isCabinBreached);
  v("isFrontLightsOK", isFrontLightsOK);
  v("isRearLightsOk", isRearLightsOk);
  v("isCabinLPFOn", isCabinLPFOn);
  v("vehicleSpeed", vehicleSpeed);
  v("simulatedSpeed", simulatedSpeed);
  v("aimCamX", aimCamX);
  v("aimCamY", aimCamY);
  v("inputAiming", inputAiming);
  v("cameraCrosshair", cameraCrosshair);
  v("updateTimer", updateTimer);
  v("engineSoundTagUpdate", engineSoundTagUpdate);
  v("vehController", vehController);
}

}  // namespace game
