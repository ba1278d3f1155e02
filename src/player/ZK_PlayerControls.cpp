// The player controller's two clocks: the movement input behind the 0.01 s
// accumulator of the physics step, and the frame step that moves the body and
// shapes the capsule. Jumps, evades and the operations others call are in
// PlayerMoves.cpp.
#include "player/ZK_PlayerControls.h"

#include <algorithm>
#include <cmath>

#include "body/AbilityRecords.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "platform/camera/OrbitRig.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ik/PlayerIKMechanics.h"
#include "platform/core/World.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "terminal/PlayerStatsManager.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(ZK_PlayerControls)

void ZK_PlayerControls::Register(TypeBuilder<ZK_PlayerControls>& t) {
  // These strings are what other code sends through neighbour::Call, which doesn't require a
  // receiver. Renaming one therefore fails silently: the call just answers 0.
  t.handler("MoveJumpPlayer", &ZK_PlayerControls::MoveJumpPlayer);
  t.handler("MoveForwardJumpPlayer", &ZK_PlayerControls::MoveForwardJumpPlayer);
  t.handler("MoveSideJumpPlayer", &ZK_PlayerControls::MoveSideJumpPlayer);
  t.handler("SetJumpValue", &ZK_PlayerControls::SetJumpValue);
  t.handler("SetMovementScale", &ZK_PlayerControls::SetMovementScale);
  t.handler("SetCharControllerLRPosAdjust", &ZK_PlayerControls::SetCharControllerLRPosAdjust);
  t.handler("PButtonActivate", &ZK_PlayerControls::PButtonActivate);
  t.handler("PButtonDeActivate", &ZK_PlayerControls::PButtonDeActivate);
  t.handler("SetReadyToMove", &ZK_PlayerControls::SetReadyToMove);
  t.handler("EjectBodyFromVehicle", &ZK_PlayerControls::EjectBodyFromVehicle);
  t.handler("DisableScreenUI", &ZK_PlayerControls::DisableScreenUI);
  t.handler("HideAllControlUI", &ZK_PlayerControls::HideAllControlUI);
  t.handler("MoveEvadePlayer", &ZK_PlayerControls::MoveEvadePlayer);
  t.routine(routine::MoveEvadeTimer, &ZK_PlayerControls::MoveEvadeTimer);
  t.routine(routine::DelayPButtonDeActivate, &ZK_PlayerControls::DelayPButtonDeActivate);
  t.routine(routine::SprintInertiaToggle, &ZK_PlayerControls::SprintInertiaToggle);
  t.routine(routine::ToggleAimingButtonFalseDelay, &ZK_PlayerControls::ToggleAimingButtonFalseDelay);
}

// These are the live members, passed by reference, so neighbour::SetBool and SetRef can change
// them. The names are the contract with scene data and with callers that look fields up by name.
void ZK_PlayerControls::Fields(FieldVisitor& v) {
  v("walkSpeed", walkSpeed);
  v("runSpeed", runSpeed);
  v("sprintSpeed", sprintSpeed);
  v("gravity", gravity);
  v("turnSpeed", turnSpeed);
  v("keepDirection", keepDirection);
  v("carryObjectMultiplier", carryObjectMultiplier);
  v("yCenterStand", yCenterStand);
  v("ccHeightStand", ccHeightStand);
  v("yCenterCrouch", yCenterCrouch);
  v("ccHeightCrouch", ccHeightCrouch);
  v("freeLookCamera", freeLookCamera);
  v("cppmManager", cppmManager);
  v("camFollowPoint", camFollowPoint);
  v("camLookPoint", camLookPoint);
  v("camFollowPointOrigY", camFollowPointOrigY);
  v("camLookPointOrigY", camLookPointOrigY);
  v("crouchCamFollowYPos", crouchCamFollowYPos);
  v("crouchCamLookYPos", crouchCamLookYPos);
  v("proneCamFollowYPos", proneCamFollowYPos);
  v("proneCamLookYPos", proneCamLookYPos);
  v("scopeCameraInputBias", scopeCameraInputBias);
  v("crossHairOriginLocalZadjust", crossHairOriginLocalZadjust);
  v("crossHairOriginLocalYadjust", crossHairOriginLocalYadjust);
  v("crosshairXRot", crosshairXRot);
  v("crosshairRaycastLayers", crosshairRaycastLayers);
  v("xrayRaycastLayers", xrayRaycastLayers);
}

void ZK_PlayerControls::RuntimeState(FieldVisitor& v) const {
  // Taking the value by copy gives the visitor something it may write to without touching the live
  // member. State listed here is therefore readable by name but not writable.
  auto copy = [&v](const char* n, auto value) { v(n, value); };
  copy("moveSpeed", moveSpeed);
  copy("moveStickX", moveStickX);
  copy("moveStickY", moveStickY);
  copy("isSprinting", isSprinting);
  copy("isCrouching", isCrouching);
  copy("isAiming", isAiming);
  copy("isScope", isScope);
  copy("isProning", isProning);
  copy("proneCrawlState", proneCrawlState);
  copy("isDriving", isDriving);
  copy("isJumping", isJumping);
  copy("isEvading", isEvading);
  copy("isSideWayJump", isSideWayJump);
  copy("isPlayerGrounded", isPlayerGrounded);
  copy("isPButtonActive", isPButtonActive);
  copy("P1_Pressed", P1_Pressed);
  copy("P2_Pressed", P2_Pressed);
  copy("P3_Pressed", P3_Pressed);
  copy("weaponType", weaponType);
  copy("jumpValue", jumpValue);
  copy("bypassDirectionalSpeed", bypassDirectionalSpeed);
  copy("movementTimeScale", movementTimeScale);
  copy("crawlTimer", crawlTimer);
  copy("isSliding", isSliding);
  copy("floorSurfaceType", floorSurfaceType);
  copy("isHeadViewClear", isHeadViewClear);
  copy("isAttacking", isAttacking);
  copy("isWeaponFiring", isWeaponFiring);
  copy("crosshairColor", crosshairColor);
}

void ZK_PlayerControls::Awake() {
  charController = GetComponent<CharacterMover>();
  navObstacle = GetComponent<NavObstacle>();
  playerAnimations = GetComponent<A_PlayerAnimations>();
  lifeSys = GetComponent<LifeSys>();
  damageSys = GetComponent<HumanoidDamageSys>();
  // The hub must be settled before the next line, which takes the orbit rig from it. References
  // set in the scene win over both lookups.
  if (!cppmManager) cppmManager = GetComponent<CameraPPManager>();
  if (!freeLookCamera && cppmManager) freeLookCamera = cppmManager->orbitRig;
}

void ZK_PlayerControls::OnEnable() {
  // Set-up runs on the first enable only; enabling the component again later must not reset a jump
  // or a lock in progress.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  if (charController) charController->setDetectCollisions(true);
  // jumpValue is subtracted from the vertical motion, so a positive value pulls down and a
  // negative one lifts. Starting at gravity means plain falling.
  jumpValue = gravity;
  isPButtonActive = false;
  pauseCharacterControllerMove = false;
  // Whatever start-up clips lock in their first seconds is released here.
  startTween_ = Tween::Value(gameObject(), 0, 1, 2)
                    .setOnComplete([self = Ref<ZK_PlayerControls>(this)] {
                      // The component may be gone by the time the tween completes, so the callback
                      // checks its reference before use.
                      if (!self) return;
                      self->isPButtonActive = false;
                      self->pauseCharacterControllerMove = false;
                    })
                    .id();
}

Camera* ZK_PlayerControls::mainCamera() const {
  if (const CameraPPManager* hub = cppmManager.get())
    if (Camera* cam = hub->mainCamera.get()) return cam;
  return Camera::main();
}

bool ZK_PlayerControls::heavyWeapon() const {
  return neighbour::GetBool(gameObject(), "PlayerWeapons", "isHeavyWeapon", false);
}

// ---- physics step ----

void ZK_PlayerControls::FixedUpdate() {
  // Returns before the accumulator grows, so paused time never shows up in a later step.
  if (GameDataScript::isGamePaused) return;
  updateTimer += Time::deltaTime();
  if (updateTimer < 0.01f) return;
  // The whole accumulated time becomes the step and nothing is carried over. With physics steps of
  // 0.004 s, two are skipped and the third runs with 0.012; with 0.02 s, every one runs.
  float step = updateTimer;
  updateTimer = 0;
  // The timer is already zeroed here, so driving or lying as a ragdoll doesn't build up one large
  // step for afterwards.
  if (isDriving || (lifeSys && lifeSys->isRagdollPose)) return;
  PlayerControlInput in = ReadControls();
  // Paused input stops the walk by zeroing the speed and skips MovementInput, so the crouch and
  // scope flags stay as they were. Aiming ends too unless its toggle is still on.
  if (in.pauseUserInput) {
    if (!in.aimToggle) ToggleAimingButtonFalse();
    moveSpeed = 0;
    return;
  }
  // Until the scene has the sprint meter that rations it, the sprint input sprints.
  if (!FindObjectOfType<PlayerStatsManager>()) isSprinting = in.sprint;
  MovementInput(in, step);
  AttackInputFxUpdate(step);
}

// Turns one sample of input into posture flags, a direction and a speed. Nothing moves here:
// BodyMovement applies targetDirection and moveSpeed in the frame step.
void ZK_PlayerControls::MovementInput(const PlayerControlInput& in, float dt) {
  if (isPlayerGrounded) {
    isAiming = in.aimToggle;
    isCrouching = in.crouchToggle;
    isScope = in.scopeToggle;
  } else {
    // Off the ground the toggles are ignored, and aiming and crouching are ended.
    ToggleAimingButtonFalse();
    DisableCrouching();
  }
  ShareCarryFlag();
  if (damageSys && damageSys->isHeadDetached) neighbour::Call(gameObject(), "ScopeBlindEffect", Value(true));
  // The lock comes after the posture toggles, so aiming and crouching still follow the input while
  // locked. Stick, direction and speed freeze at their last values, and BodyMovement sends evades
  // and jumps along that frozen targetDirection.
  if (isPButtonActive) return;
  Vector2 stick = disableDirectionalInput ? Vector2{} : in.stick;
  moveStickX = stick.x;
  moveStickY = stick.y;
  inputMovement = stick;
  // Must run before the stick is summed, because it may rewrite inputMovement. Sprinting with a
  // stick of (0.3, 0) becomes (0.3, 1), which sums to 1.3 and counts as full stick. moveStickX and
  // moveStickY keep the raw values.
  directionUpdate();
  moveStickValue = std::fabs(inputMovement.x) + std::fabs(inputMovement.y);
  // Reset before StickSpeed, which may raise it again for the sprinter ability. In the other order
  // that rate would be lost.
  if (playerAnimations) playerAnimations->SetMovementAnimSpeed(1);
  moveSpeed = StickSpeed(moveStickValue, dt);
}

// Picks the speed from the summed stick: up to 0.01 is rest, up to 0.85 is a walk, above that is
// full stick. Because the axes are summed, a diagonal of (0.6, 0.6) gives 1.2 and counts as full.
// The checks below run in order of precedence: carrying a large object beats sprinting, which
// beats prone, crouch and aim.
float ZK_PlayerControls::StickSpeed(float stickValue, float dt) {
  if (stickValue <= 0.01f) return 0;
  if (stickValue <= 0.85f) return isProning && isAiming ? 0 : walkSpeed;
  if (isCarryLargeObject) return walkSpeed;
  if (isSprinting && !isAiming && isPlayerGrounded) {
    const ComboAbilities* combos = PlayerCombos(gameObject());
    if (combos && combos->sp_Sprinter) {
      // The same factor scales the clip rate and the ground speed, so the two stay in step.
      if (playerAnimations) playerAnimations->SetMovementAnimSpeed(combos->sp_Sprinter_Speed);
      return sprintSpeed * combos->sp_Sprinter_Speed;
    }
    return sprintSpeed;
  }
  if (isProning) {
    if (isAiming) return 0;
    // The crawl comes in pushes of 1.1 s with 0.2 s rests.
    crawlTimer += dt;
    // The timer advances only at full stick; a lighter push crawls at walkSpeed with no rests and
    // leaves the timer where it stood. The call that resets it still answers 0, and the next push
    // starts after it.
    if (crawlTimer < 1.1f) return walkSpeed;
    if (crawlTimer > 1.3f) crawlTimer = 0;
    return 0;
  }
  if (isCrouching) {
    // Moving at full stick while aiming without attacking ends the crouch; while attacking, the
    // crouch is kept.
    if (isAiming && !isAttacking) DisableCrouching();
    return walkSpeed;
  }
  if (isAiming) return walkSpeed;
  return runSpeed;
}

// Builds the world direction of travel from the stick. The body's own axes are the default, and
// the camera's replace them only in the last branch.
void ZK_PlayerControls::directionUpdate() {
  Vector3 forward = transform().forward(), right = transform().right();
  float length = std::sqrt(inputMovement.x * inputMovement.x + inputMovement.y * inputMovement.y);
  if (keepDirection) {
    // A tenth of the usual turn rate, with the stick read relative to the body and not the camera.
    turnSpeedMultiplier = 0.2f;
  } else if (isSprinting && length < 0.9f && !isAiming) {
    // Sprinting keeps the robot running ahead while the stick steers.
    inputMovement.y = 1;
    turnSpeedMultiplier = 2;
  } else {
    turnSpeedMultiplier = 2;
    if (Camera* cam = mainCamera()) {
      forward = cam->transform().forward();
      right = cam->transform().right();
    }
  }
  forward = forward.normalized();
  right = right.normalized();
  float x = inputMovement.x, y = inputMovement.y;
  // The forward vector's height is left out, so a camera looking down doesn't steer the body into
  // the floor. With forward (0, -0.6, 0.8) and the stick at (0, 1) the result is (0, 0, 0.8),
  // which BodyMovement normalizes back to full length.
  targetDirection = {right.x * x + forward.x * y, right.y * x, right.z * x + forward.z * y};
}

// ---- frame step ----

void ZK_PlayerControls::Update() {
  if (GameDataScript::isGamePaused) {
    // Update ends here when paused, so the camera has to be held still explicitly.
    FreezeCameraRotation(0, 0);
    return;
  }
  // The lock wins over the bypass. With pButtonBypass set and no lock, the buttons aren't read and
  // keep whatever was last written to them.
  if (isPButtonActive) {
    P1_Pressed = P2_Pressed = P3_Pressed = false;
  } else if (!pButtonBypass) {
    PlayerControlInput in = ReadControls();
    P1_Pressed = in.p1;
    P2_Pressed = in.p2;
    P3_Pressed = in.p3;
  }
  // Placed after the buttons so that they keep working while driving; the camera and body steps
  // below are skipped.
  if (isDriving) return;
  if (freeLookCamera) cineCamYvalue = freeLookCamera->yAxis.value;
  CameraStep(cameraInput(), Time::deltaTime());
  neighbour::Call(gameObject(), "MainCameraUpdates", Value(isAiming));
  // The camera has already been served, so it keeps working while the body is a ragdoll.
  if (lifeSys && lifeSys->isRagdollPose) return;
  // The crosshair ray is cast only when aiming with a weapon type above 1. Type 1, the knife in
  // IdleStandAnimScript, gets its look targets reset like an unaimed weapon.
  if (!(isAiming && weaponType > 1)) {
    neighbour::Call(gameObject(), "AimLookReset");
    neighbour::Call(gameObject(), "WeaponLookTargetReset");
  } else {
    RayCastCrosshair();
  }
  BodyMovement(Time::deltaTime());
  CapsuleShapeUpdate();
  AttackInputUpdate();
  SPMeleeUpdate();
  if (lifeSys) {
    // Posture is copied one way and last, after the steps that may change it. While paused,
    // driving or a ragdoll this isn't reached, and LifeSys keeps the previous values.
    lifeSys->isCrouching = isCrouching;
    lifeSys->isProning = isProning;
  }
}

void ZK_PlayerControls::moveCapsule(Vector3 motion) {
  if (charController && charController->enabled()) charController->Move(motion);
}

// Moves the capsule in one of two ways. Under the lock only evades and jumps move it, at
// bypassDirectionalSpeed; otherwise it walks at moveSpeed with gravity and then turns toward the
// direction of travel. movementTimeScale scales the motion in both.
void ZK_PlayerControls::BodyMovement(float dt) {
  bool heavy = heavyWeapon();
  if (isPButtonActive) {
    if (isSideWayJump) return;  // the side jump's tween moves the capsule
    Vector3 d = targetDirection.normalized();
    if (isEvading) {
      movementValue = d * (bypassDirectionalSpeed * dt);
      movementValue.y -= jumpValue * dt;
      // Halves the horizontal part only, so a heavy weapon shortens an evade without changing its
      // fall. At speed 5 and a frame of 0.02 s the step drops from 0.1 to 0.05.
      if (heavy) {
        movementValue.x *= 0.5f;
        movementValue.z *= 0.5f;
      }
      moveCapsule(movementValue * movementTimeScale);
    } else if (isJumping && !isCarryLargeObject) {
      // A sprinting jump covers twice the ground, and its vertical part runs 1.3 times as fast.
      float m = isSprinting ? 2.f : 1.f;
      movementValue = d * (bypassDirectionalSpeed * dt * m);
      movementValue.y -= jumpValue * dt * (isSprinting ? 1.3f : 1.f);
      if (heavy || isCarryObject) {
        // Loads slow a jump more than a walk: a multiplier of 0.8 gives 0.6 here and 0.8 in the
        // walking branch.
        movementValue.x *= carryObjectMultiplier - 0.2f;
        movementValue.z *= carryObjectMultiplier - 0.2f;
      }
      moveCapsule(movementValue * movementTimeScale);
    }
    // A lock without an evade or jump moves nothing, gravity included, and skips the turning
    // below.
    return;
  }
  // Crouched fire holds the robot still, gravity included.
  if (isAiming && isAttacking && isCrouching && isPlayerGrounded) return;
  // The direction is normalized, so stick strength counts only through moveSpeed.
  movementValue = targetDirection.normalized() * (moveSpeed * dt);
  // Standing resets the factor to 1, or to almost nothing over a loose body so that the capsule
  // barely presses on it. In the air it eases toward 7: from 1, a frame of 0.02 s adds 6 * 0.006
  // and gives 1.036. The clamp keeps a long frame from overshooting.
  if (isPlayerGrounded) gravityAcceleration = LooseBodyBelow() ? 0.01f : 1;
  else gravityAcceleration += (7 - gravityAcceleration) * std::clamp(dt * 0.3f, 0.f, 1.f);
  movementValue.y -= jumpValue * dt * gravityAcceleration;
  if (heavy || isCarryObject) {
    movementValue.x *= carryObjectMultiplier;
    movementValue.z *= carryObjectMultiplier;
  }
  // The pause holds back only the move; the body can still straighten and turn below.
  if (!pauseCharacterControllerMove) moveCapsule(movementValue * movementTimeScale);
  // Straightens the body to yaw alone when it has no parent. A parented body keeps its tilt.
  if (!transform().parent()) {
    Vector3 e = transform().rotation().eulerAngles();
    if (e.x != 0 || e.z != 0) transform().setRotation(Quaternion::Euler(0, e.y, 0));
  }
  // With no input the body keeps its facing and doesn't turn back to an old targetDirection.
  if (inputMovement.sqrMagnitude() == 0) return;
  if (targetDirection.magnitude() > 0.01f && !isAiming && !isSliding) {
    // Only the yaw is kept, so any height in the direction can't tilt the body.
    float yaw = Quaternion::LookRotation(targetDirection, transform().up()).eulerAngles().y;
    freeRotation = Quaternion::Euler(0, yaw, 0);
    // Unscaled time keeps turning at full rate in slow motion. With turnSpeed 10, a multiplier of
    // 2 and a frame of 0.016 s, a standing body closes 0.32 of the remaining angle, a prone one
    // only 0.016.
    float f = isProning ? Time::unscaledDeltaTime() : turnSpeed * turnSpeedMultiplier * Time::unscaledDeltaTime();
    transform().setRotation(Quaternion::Slerp(transform().rotation(), freeRotation, f));
  }
}

// The first matching posture wins, so the order matters: prone aiming must come before plain
// prone, and carrying a large object overrides both the side jump and the crouch.
CapsuleShape ZK_PlayerControls::PostureShape() const {
  if (isProning && isAiming) return {{0, 0.3f, -0.1f}, 0.3f, 0.15f, -1, 0.4f, 0.34f};
  if (isProning) {
    // The IK tilts the root along the slope and the capsule rises with it.
    PlayerIKMechanics* ik = GetComponent<PlayerIKMechanics>();
    // Without the IK component the capsule centre stays at 0.3; a root rise of 0.1 would lift it
    // to 0.4.
    float r = ik ? ik->RootAngleTargetUpdate() : 0;
    return {{0, r + 0.3f, 0.7f}, 0.3f, 0.15f, -1, 0.4f, 0.34f};
  }
  if (isCarryLargeObject) return {{ccPosXIkAdjust, 1.7f, 0}, 2.85f, 0.3f, 45, 2.85f, 1.7f};
  if (isSideWayJump) return {{0, 1.3f, 0}, 0.1f, 0.03f, -1, 0.73f, 1.3f};
  if (isCrouching) return {{0, yCenterCrouch, 0.15f}, ccHeightCrouch, 0.3f, 45, 1, 0.5f};
  return {{ccPosXIkAdjust, yCenterStand, 0}, ccHeightStand, 0.3f, 45, 1.81f, 0.93f};
}

void ZK_PlayerControls::CapsuleShapeUpdate() {
  CapsuleShape s = PostureShape();
  if (charController) {
    if (charController->center() != s.center) charController->setCenter(s.center);
    if (charController->height() != s.height) charController->setHeight(s.height);
    charController->setSkinWidth(s.skinWidth);
    // A negative limit means the posture leaves the current one alone. Prone and the side jump use
    // -1, so they keep the limit of the posture before them.
    if (s.slopeLimit >= 0) charController->setSlopeLimit(s.slopeLimit);
  }
  if (navObstacle) {
    navObstacle->height = s.obstacleHeight;
    navObstacle->center.y = s.obstacleCenterY;
  }
  // Sent every frame outside prone and not just on leaving it, so the handler must bear repeated
  // calls.
  if (!isProning) neighbour::Call(gameObject(), "ResetRootTargetYPos");
}

}  // namespace game
