// ZK_PlayerControls: the player robot's controller. The movement input runs in
// the physics step behind its own 0.01 s accumulator and turns the on-screen
// stick and toggles into a target speed and direction; once per frame the body
// moves its capsule with gravity, jumps and evades, and the capsule and the
// navigation obstacle take the shape of the posture. Nearly every part of the
// game reads or writes its public flags.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace platform {
class CharacterMover;
class NavObstacle;
class OrbitRig;
class Camera;
}  // namespace platform

namespace game {

class A_PlayerAnimations;
class CameraPPManager;
class LifeSys;
class HumanoidDamageSys;

// What the controller reads from the on-screen controls in one step.
struct PlayerControlInput {
  platform::Vector2 stick;
  bool aimToggle = false, crouchToggle = false, scopeToggle = false;
  bool pauseUserInput = false;
  bool p1 = false, p2 = false, p3 = false;
  bool sprint = false;
};

// The capsule and navigation-obstacle shape of one posture.
struct CapsuleShape {
  platform::Vector3 center;
  float height = 0;
  float skinWidth = 0;
  float slopeLimit = -1;  // below 0: left as it is
  float obstacleHeight = 0;
  float obstacleCenterY = 0;
};

class ZK_PlayerControls : public platform::Component {
  HC_COMPONENT(ZK_PlayerControls, platform::Component)

  // Tuning.
  float walkSpeed = 1;
  float runSpeed = 4;
  float sprintSpeed = 8;
  float gravity = 8;
  float turnSpeed = 10;
  bool keepDirection = false;
  float carryObjectMultiplier = 0.78f;
  float yCenterStand = 1, ccHeightStand = 1.4f;
  float yCenterCrouch = 0.64f, ccHeightCrouch = 0.7f;

  // Public state.
  bool isSprinting = false;
  bool isCrouching = false, isScope = false, isAiming = false;
  bool isProning = false;
  bool proneCrawlState = false;
  bool isDriving = false;
  bool isJumping = false, isSliding = false, isPlayerGrounded = true;
  bool isAttacking = false;
  bool isSPMelee = false;
  int weaponType = 0;
  bool P1_Pressed = false, P2_Pressed = false, P3_Pressed = false;
  bool isCarryObject = false, isCarryLargeObject = false;
  bool isHitPushBack = false;
  bool isBodyLiftUp = false;
  bool isPButtonActive = false;
  bool pButtonBypass = false;
  bool isWeaponFiring = false;
  bool disableDirectionalInput = false;
  bool isReadyToMovebyAnim = false;
  bool sprintInertia = false;
  int floorSurfaceType = 2;
  float movementTimeScale = 1;
  float ccPosXIkAdjust = 0;
  float moveSpeed = 0;
  float moveStickX = 0, moveStickY = 0;
  float jumpValue = 0;
  float cineCamYvalue = 0;

  // The orbit camera the player steers (its two input axes).
  platform::Ref<platform::OrbitRig> freeLookCamera;
  // The camera hub on the player's root (its orbit rig is the one above when that is unset).
  platform::Ref<CameraPPManager> cppmManager;

  // Aiming: camera points by posture, the crosshair ray and the head view.
  platform::Ref<platform::Transform> camFollowPoint, camLookPoint;
  float cameraAimingOffsetX = 0.7f;
  float camFollowPointOrigY = 1.4f, camLookPointOrigY = 2.1f;
  float crouchCamFollowYPos = 0.8f, crouchCamLookYPos = 1.6f;
  float proneCamFollowYPos = 0.4f, proneCamLookYPos = 1.0f;
  platform::Vector3 yCamFollowPoint;
  float scopeCameraInputBias = 6;
  float crossHairOriginLocalZadjust = 4.3f, crossHairOriginLocalYadjust = 0.264f;
  float crosshairXRot = -3.5f;
  int crosshairRaycastLayers = ~(1 << 2);
  int xrayRaycastLayers = ~(1 << 2);
  bool isHeadViewClear = false;
  bool isViewMismatch = false;
  std::string targetInfoText;
  platform::Color crosshairColor{1, 1, 1, 1};

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<ZK_PlayerControls>& t);

  // ---- the steps, with their input given ----
  // The physics step's movement input (after the accumulator and the pauses).
  void MovementInput(const PlayerControlInput& in, float dt);
  // The frame's body movement, capsule move included.
  void BodyMovement(float dt);
  // The capsule and obstacle take the posture's shape.
  void CapsuleShapeUpdate();
  // The shape for the current posture (first that holds).
  CapsuleShape PostureShape() const;
  // Speed the stick asks for, given `stickValue` = |x| + |y|; runs the crawl cycle.
  float StickSpeed(float stickValue, float dt);

  // ---- aiming (PlayerAiming.cpp) ----
  void CameraStep(platform::Vector2 input, float dt);
  void RayCastCrosshair();
  void AttackInputUpdate();
  void SPMeleeUpdate();
  void AttackInputFxUpdate(float dt);
  void CrossHairShootingUpdate(float dt);
  platform::Vector3 GetRayCastCrosshairHitPoint() const;
  void CrosshairShootShake(float xShake, float yShake);
  void ShootingCamShake(float xShake, float yShake);
  // Whether a shot from the head may reach `target`; `mismatch` tells whether
  // the head sees the target at another distance.
  bool IsHeadViewClear(platform::Vector3 target, bool& mismatch) const;
  // The head view answer for a ray from `origin` toward `target` that hit at
  // `hitDistance` (below 0: no hit within 10 m).
  static bool HeadViewAnswer(platform::Vector3 origin, platform::Vector3 target, float hitDistance, bool& mismatch);
  std::string GetTargetInfo(platform::GameObject& object) const;
  platform::Transform* CrosshairPoint() const;

  // ---- operations other parts call ----
  void ToggleAimingButtonFalse();
  void DisableCrouching();
  void MoveEvadePlayer(float moveDSpeed);
  void PButtonDeActivate();
  void PButtonDeActivateDelay(float delay);
  void ApplySmallGravity();
  void PauseCharacterMove(float duration);
  void PauseCharacterXZMove(bool pause);
  void ResetFallType();
  void FreezeCameraRotation(float xAxis, float yAxis);
  void ShowGameOverTerminal();
  void HideUIMarker();
  void ToggleScopeOff();
  float GetCharMoveSpeed() const;
  float GetRawYSpeed() const;
  float GetMoveSpeed() const { return moveSpeed; }
  bool IsTorsoGrounded() const;
  // A loose, awake rigid body just below the feet (the ground sensor's test).
  bool LooseBodyBelow(platform::Vector3* point = nullptr) const;
  bool IsPauseCharacterMove() const { return pauseCharacterControllerMove; }
  platform::Vector3 GetMovementValue() const { return movementValue; }
  void ResetMovementValue() { movementValue = {}; }
  platform::Vector3 GetTimeScaledMovementValue(float x, float y, float z) const;
  platform::Vector3 GetCrossHairPoint() const;
  bool IsEvading() const { return isEvading; }
  bool IsSideWayJump() const { return isSideWayJump; }
  float BypassDirectionalSpeed() const { return bypassDirectionalSpeed; }
  platform::Vector3 TargetDirection() const { return targetDirection; }
  static float RoundTimer(float t);

  // ---- handlers called from the player's clips ----
  void MoveJumpPlayer(float jumpSpeed);
  void MoveForwardJumpPlayer(float jumpSpeed);
  void MoveSideJumpPlayer(float jumpSpeed);
  void SetJumpValue(float value) { jumpValue = value; }
  void SetMovementScale(float value) { movementTimeScale = value; }
  void SetCharControllerLRPosAdjust(float value) { ccPosXIkAdjust = value; }
  void PButtonActivate() { isPButtonActive = true; }
  void SetReadyToMove(bool ready) { isReadyToMovebyAnim = ready; }
  void EjectBodyFromVehicle();
  void DisableScreenUI();
  void HideAllControlUI();

  platform::Routine MoveEvadeTimer(float duration);
  platform::Routine DelayPButtonDeActivate(float delay);
  platform::Routine SprintInertiaToggle(float duration);
  platform::Routine ToggleAimingButtonFalseDelay(float delay);

 private:
  PlayerControlInput ReadControls() const;
  platform::Vector2 cameraInput() const;
  void ShareCarryFlag();
  void directionUpdate();
  void moveCapsule(platform::Vector3 motion);
  bool heavyWeapon() const;
  platform::Camera* mainCamera() const;
  platform::Component* osd() const;

  platform::Ref<platform::CharacterMover> charController;
  platform::Ref<platform::NavObstacle> navObstacle;
  platform::Ref<A_PlayerAnimations> playerAnimations;
  platform::Ref<LifeSys> lifeSys;
  platform::Ref<HumanoidDamageSys> damageSys;

  platform::Vector2 inputMovement;
  float moveStickValue = 0;
  platform::Vector3 targetDirection;
  platform::Quaternion freeRotation;
  float turnSpeedMultiplier = 1;
  platform::Vector3 movementValue;
  float gravityAcceleration = 1;
  float updateTimer = 0;
  float crawlTimer = 0;
  float bypassDirectionalSpeed = 0;
  bool isEvading = false;
  bool isSideWayJump = false;
  bool pauseCharacterControllerMove = false;
  bool prevPButtonBypass_ = false;
  uint64_t jumpEndTween_ = 0;
  uint64_t startTween_ = 0;
  bool enabledOnce_ = false;
};

}  // namespace game
