// AI_MainControl: the robot brain. Holds the brain state and the alert target
// that the senses push into it; the state machine itself is built elsewhere.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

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

  // An alert from the senses: the point to look at and its level (a SoundAlert).
  void SetAlertTarget(platform::Transform* target, int level);
  // The brain's combat bookkeeping; a dead robot goes back to idle.
  void UpdatePlayerStates();
  void SetAbilitiesReciever(int stamina);
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<AI_MainControl>& t);
};

}  // namespace game
