// AI_MainControl: the robot brain. Holds the brain state and the alert target
// that the senses push into it; the state machine itself is built elsewhere.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform { class NavAgent; }

namespace game {

class AbilityManager;

class AI_MainControl : public platform::Component {
  HC_COMPONENT(AI_MainControl, platform::Component)
  enum class AI_State { Idle = 0, Patroling = 1, Alert = 2, InPursuit = 3, WarMode = 4 };

  AI_State currentState = AI_State::Idle;
  bool isAiming = false;
  int mainStamina = 0;
  int currentStamina = 0;
  platform::Ref<platform::Transform> alertTarget;
  int alertLevel = 0;
  float walkSpeed = 1;
  float runSpeed = 4;
  float sprintSpeed = 6;
  bool isManualTurning = false;  // a manual turn in place is running
  platform::Ref<platform::NavAgent> navAgent;

  void Awake() override;
  // The agent's planar speed; a robot turning in place shows a walking step.
  float GetAgentVelocity() const;
  // Holds the agent still when it is enabled and on the mesh.
  void StopAgent();

  // An alert from the senses: the point to look at and its level (a SoundAlert).
  void SetAlertTarget(platform::Transform* target, int level);
  // The brain's combat bookkeeping; a dead robot goes back to idle.
  void UpdatePlayerStates();
  void SetAbilitiesReciever(int stamina);
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<AI_MainControl>& t);
};

}  // namespace game
