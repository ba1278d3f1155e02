// Vehicle_Bipedal: the walker's body. It turns the pilot's stick into the
// animator's parameters (the clips move it by root motion through its
// character mover), runs the boost and boost jump with the boost meter and its
// cooldown, reports speed and revolutions from the root-motion velocity, shows
// the glowing parts and arms the run-over triggers while the engine runs, and
// becomes an immobile physics wreck.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace platform {
class CharacterMover;
class Rigidbody;
}

namespace game {

class Veh_PedAnimations;
class VehicleHitAndRunCollissions;
class VehicleLights;
class VehicleWalkerSounds;

class Vehicle_Bipedal : public platform::Component {
  HC_COMPONENT(Vehicle_Bipedal, platform::Component)

  static constexpr float kSpeedFactor = 6.12f;  // root-motion m/s to displayed speed
  static constexpr float kSmoothing = 4;         // per second, stick and speed
  static constexpr float kEmissionDelay = 1;
  static constexpr float kJumpBoostersOff = 0.1f;
  static constexpr float kJumpEndBurstOn = 1.0f;
  static constexpr float kJumpEndBurstOff = 1.3f;
  static constexpr float kJumpEnd = 1.7f;

  // Scene configuration.
  std::vector<platform::Ref<platform::GameObject>> groundEffects;
  std::vector<platform::Ref<platform::GameObject>> boosters;
  std::vector<platform::Ref<platform::GameObject>> boostersEnd;
  std::vector<platform::Ref<platform::GameObject>> emmissionMesh;
  std::vector<platform::Ref<VehicleHitAndRunCollissions>> hitAndRunCollisions;
  platform::Ref<VehicleLights> vehLights;
  platform::Ref<platform::Transform> pilotPosition;
  float boostMaxDuration = 3;
  float boostMaxCooldown = 6;

  // Found on the walker.
  platform::Ref<Veh_PedAnimations> pedAnim;
  platform::Ref<platform::CharacterMover> charController;
  platform::Ref<VehicleWalkerSounds> walkerSounds;

  // State.
  bool isEngineOn = false;  // the pilot controller's engine flag
  platform::Vector2 moveSmoothing;
  bool isBoosting = false;
  bool isBoostJumping = false;
  bool isBoostCooldown = false;
  float boostPercentage = 1;
  bool isImmobile = false;
  float boostTimer = 0;
  float velocityLerp = 0;

  void StartEngine(bool start);
  void Move(platform::Vector2 direction);
  void Stop();
  // Also zeroes the smoothed stick: a walker left alone stands still at once.
  void Halt();
  void StartBoost(bool isOn);
  void StartBoostJump();
  // Advances the meter by one frame; its fraction.
  float BoostersUpdate();
  // Advances the smoothed speed by one frame; the displayed speed.
  float GetVelocity();
  // The displayed speed as last smoothed, without advancing it (0 with the engine off).
  float CurrentVelocity() const { return isEngineOn ? velocityLerp : 0.0f; }
  float GetEngineRPM(float maxValue) const;
  void SetAsImmobile();
  bool IsImmobile() const { return isImmobile; }
  bool IsGrounded() const;
  void OpenDoor();
  void CloseDoor();
  void EnableHitAndRunCollisions(bool enable);
  // The clips' root-motion speed (m/s); 0 without an animator or on a zero-length step.
  float RootMotionSpeed() const;

  void Awake() override;
  void Start() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<Vehicle_Bipedal>& t);

  platform::Routine EnableEmmissionMeshDelay(float delay);

 private:
  void findComponents();
  static void play(std::vector<platform::Ref<platform::GameObject>>& effects, bool on);
  static void activate(std::vector<platform::Ref<platform::GameObject>>& objects, bool on);
  void afterScaled(float seconds, void (*fn)(Vehicle_Bipedal&));

  platform::RoutineHandle emission_;
};

}  // namespace game
