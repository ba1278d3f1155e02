// The player controller's jumps, evades, side jump, pauses and the operations
// other parts call. The on-screen controls are reached through the HUD's
// manager when the scene has one (PlayerControlInput.cpp).
#include <algorithm>
#include <cmath>

#include "body/AbilityRecords.h"
#include "body/HumanoidDamageSys.h"
#include "platform/camera/OrbitRig.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/ground/GroundSlopeDetection.h"
#include "state/GameVocabulary.h"
#include "world/camera/CamGuideControl.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

// ---- evade and jumps ----

void ZK_PlayerControls::MoveEvadePlayer(float moveDSpeed) {
  const ComboAbilities* combos = PlayerCombos(gameObject());
  float speed;
  if (combos && combos->sp_BoostEvation) {
    neighbour::Call(gameObject(), "BoostEvadeAbility", Value(0.2f));
    speed = moveDSpeed * 3;
  } else {
    // Without the boost the speed is clamped before it is scaled, so the result stays within 9.75
    // either way: 10 becomes 7.5 and then 9.75. The boosted branch has no limit and turns 10 into
    // 30.
    speed = std::clamp(moveDSpeed, -7.5f, 7.5f) * 1.3f;
  }
  bypassDirectionalSpeed = speed;
  if (damageSys) damageSys->DisableAllColliders(0.7f);
  isEvading = true;
  StartRoutine(routine::MoveEvadeTimer, 0.3f);
}

// The shared ending of evades and plain jumps. After the wait it resets speed, jump value and
// movement and releases the button lock, but isJumping stays up for another 0.6 s.
Routine ZK_PlayerControls::MoveEvadeTimer(float duration) {
  // Only the jump's own end is restarted: other tweens on the player (push-back,
  // landing speed, side jump, move pauses) must still reach their completions.
  if (jumpEndTween_) Tween::Cancel(jumpEndTween_);
  jumpEndTween_ = 0;
  co_await WaitRealtime(duration);
  isEvading = false;
  bypassDirectionalSpeed = moveSpeed;
  jumpValue = gravity;
  movementValue = {};
  isPButtonActive = false;
  // A jump still has isJumping raised at this point, so the footstep sounds only for an evade made
  // on the ground.
  if (!isJumping) neighbour::Call(gameObject(), "PlayFootstepGroundSound", Value(1));
  jumpEndTween_ = Tween::Value(gameObject(), 0, 1, 0.6f)
                      .setIgnoreTimeScale(true)
                      .setOnComplete([self = Ref<ZK_PlayerControls>(this)] {
                        if (self) self->isJumping = false;
                      })
                      .id();
}

void ZK_PlayerControls::MoveJumpPlayer(float jumpSpeed) {
  // Must be up before the timer ends, or the jump would be treated as an evade and play the
  // footstep.
  isJumping = true;
  jumpValue = jumpSpeed;
  StartRoutine(routine::MoveEvadeTimer, 0.3f);
}

void ZK_PlayerControls::MoveForwardJumpPlayer(float /*jumpSpeed*/) {
  isJumping = true;
  // The forward jump uses fixed values for height and speed; the argument is ignored.
  jumpValue = -6;
  bypassDirectionalSpeed = 7;
  // The boost jump ends itself through the abilities runtime; without one the
  // plain jump runs its course.
  const ComboAbilities* combos = PlayerCombos(gameObject());
  // Carrying an object or a heavy weapon turns the boost into a plain jump.
  bool boost = combos && combos->sp_BoostJump && !isCarryObject && !isCarryLargeObject && !heavyWeapon();
  if (boost && neighbour::Find(gameObject(), "PlayerPowerUps")) {
    Log::Info("<<< Boost Jumping");
    neighbour::Call(gameObject(), "BoostJumpAbility", Value(1.5f));
    return;
  }
  // The plain jump resets its movement after 0.4 s and clears isJumping at 1 s, once the timer's
  // own 0.6 s have passed.
  StartRoutine(routine::MoveEvadeTimer, 0.4f);
}

void ZK_PlayerControls::MoveSideJumpPlayer(float /*jumpSpeed*/) {
  // Foot IK and the button lock are given back only in the tween's completion, so cancelling this
  // tween would leave both as they are set here.
  neighbour::SetBool(gameObject(), "PlayerIKMechanics", "enableFootIk", false);
  isPButtonActive = true;
  isSideWayJump = true;
  Ref<ZK_PlayerControls> self(this);
  Tween::Value(gameObject(), 0, 1, 0.6f)
      .setEase(Ease::InOutSine)
      .setIgnoreTimeScale(true)
      .setOnUpdate([self](float) {
        // The eased value is ignored: each update asks for 2.5 units per real second, about 1.5
        // units over the 0.6 s. Unscaled time matches the tween's own clock, and the heading is
        // read anew, so turning bends the path.
        if (self) self->moveCapsule(self->transform().forward() * (2.5f * Time::unscaledDeltaTime()));
      })
      .setOnComplete([self] {
        if (!self) return;
        neighbour::SetBool(self->gameObject(), "PlayerIKMechanics", "enableFootIk", true);
        self->isPButtonActive = false;
        self->isSideWayJump = false;
      });
}

// ---- lock and pauses ----

void ZK_PlayerControls::PButtonDeActivate() { isPButtonActive = false; }

void ZK_PlayerControls::PButtonDeActivateDelay(float delay) { StartRoutine(routine::DelayPButtonDeActivate, delay); }

Routine ZK_PlayerControls::DelayPButtonDeActivate(float delay) {
  co_await Wait(delay);
  isPButtonActive = false;
}

void ZK_PlayerControls::ApplySmallGravity() {
  if (!charController || isJumping || !isPlayerGrounded) return;
  Vector3 below;
  // On a loose rigid body the player is placed 0.1 above the reported point, and the return skips
  // the downward move that would press into that body.
  if (LooseBodyBelow(&below)) {
    transform().setPosition(below + Vector3{0, 0.1f, 0});
    return;
  }
  moveCapsule({0, -movementTimeScale, 0});
}

void ZK_PlayerControls::PauseCharacterMove(float duration) {
  pauseCharacterControllerMove = true;
  // One empty move is made as the pause begins. The tween then resets the root target's height on
  // every update until its completion lifts the pause.
  moveCapsule({});
  Ref<ZK_PlayerControls> self(this);
  Tween::Value(gameObject(), 0, 1, duration)
      .setIgnoreTimeScale(true)
      .setOnUpdate([self](float) {
        if (self) neighbour::Call(self->gameObject(), "ResetRootTargetYPos");
      })
      .setOnComplete([self] {
        if (self) self->pauseCharacterControllerMove = false;
      });
}

void ZK_PlayerControls::PauseCharacterXZMove(bool pause) {
  // The vertical part of the current movement is still applied once, so only the sideways motion
  // is dropped. There is no timer: the pause lasts until a call with false, or until a running
  // PauseCharacterMove ends, since both use the same flag.
  if (pause) moveCapsule(Vector3{0, movementValue.y, 0} * movementTimeScale);
  pauseCharacterControllerMove = pause;
}

Routine ZK_PlayerControls::SprintInertiaToggle(float duration) {
  co_await Wait(duration);
  Log::Info("SprintInertiaToggle OFF");
  sprintInertia = false;
}

Routine ZK_PlayerControls::ToggleAimingButtonFalseDelay(float delay) {
  co_await WaitRealtime(delay);
  // Going through this method clears the HUD's toggle along with the controller's own flag.
  ToggleAimingButtonFalse();
}

// ---- camera and queries ----

void ZK_PlayerControls::ResetFallType() {
  if (playerAnimations) playerAnimations->SetFallType(0);
}

void ZK_PlayerControls::FreezeCameraRotation(float xAxis, float yAxis) {
  if (!freeLookCamera) return;
  // The values are written once per call; nothing here holds them afterwards.
  freeLookCamera->xAxis.inputAxisValue = xAxis;
  freeLookCamera->yAxis.inputAxisValue = yAxis;
}

float ZK_PlayerControls::GetCharMoveSpeed() const {
  if (!charController) return 0;
  Vector3 v = charController->velocity();
  // Height is left out, so a velocity of (3, -5, 4) gives 5. GetRawYSpeed covers the vertical part
  // and drops its sign, so rising and falling read alike.
  return std::sqrt(v.x * v.x + v.z * v.z);
}

float ZK_PlayerControls::GetRawYSpeed() const {
  return charController ? std::fabs(charController->velocity().y) : 0;
}

bool ZK_PlayerControls::LooseBodyBelow(Vector3* point) const {
  auto* sensor = GetComponent<GroundSlopeDetection>();
  Vector3 p;
  bool found = sensor && sensor->CheckActiveRigidBodyBellow(p);
  // The point is optional and is left untouched when nothing is found, so callers must check the
  // result before using it.
  if (found && point) *point = p;
  return found;
}

// The camera guide answers; without a hub the torso never reads as grounded.
bool ZK_PlayerControls::IsTorsoGrounded() const {
  const CamGuideControl* guide = cppmManager ? cppmManager->playerCamGuide.get() : nullptr;
  return guide && guide->IsTorsoGrounded();
}

Vector3 ZK_PlayerControls::GetTimeScaledMovementValue(float x, float y, float z) const {
  return Vector3{x, y, z} * movementTimeScale;
}

// The crosshair point is the first sprite under the main camera; a scene
// without one answers the player's own position.
Vector3 ZK_PlayerControls::GetCrossHairPoint() const {
  if (Camera* cam = mainCamera())
    if (auto* sprite = cam->GetComponentInChildren<SpriteRenderer>(true)) return sprite->transform().position();
  return transform().position();
}

// Rounds to the nearest tenth. In the default rounding mode exact halves go to the even digit:
// 0.25 gives 0.2, while 0.75 gives 0.8.
float ZK_PlayerControls::RoundTimer(float t) { return std::nearbyint(t * 10.f) / 10.f; }

// ---- clip handlers ----

void ZK_PlayerControls::EjectBodyFromVehicle() {
  // Detaching comes first, so the vehicle no longer carries the player when the new position is
  // set.
  transform().SetParent(nullptr);
  // The damage system's position is preferred as the starting point because it can differ from the
  // player's own transform; the exit is 3.4 above it.
  Vector3 base = damageSys ? damageSys->transform().position() : transform().position();
  transform().setPosition(base + Vector3{0, 3.4f, 0});
  // The robot faces where the vehicle camera looked; without a hub it keeps its heading.
  const CameraPPManager* hub = cppmManager.get();
  // Only the camera's yaw is used. Pitch and roll are set to zero, so a tilted camera does not
  // leave the robot leaning.
  if (const Camera* cam = hub ? hub->vehicleCamera.get() : nullptr)
    transform().setRotation(Quaternion::Euler(0, cam->transform().eulerAngles().y, 0));
}

}  // namespace game
