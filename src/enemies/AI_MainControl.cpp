// The brain's alert target and death bookkeeping used by the senses and bodies.
#include "enemies/AI_MainControl.h"

#include <cmath>

#include "body/LifeSys.h"
#include "platform/core/Fields.h"
#include "platform/nav/NavAgent.h"
#include "state/GameVocabulary.h"

namespace game {

HC_REGISTER_COMPONENT(AI_MainControl)

void AI_MainControl::Register(platform::TypeBuilder<AI_MainControl>& t) {
  t.handler(message::SetAbilities, &AI_MainControl::SetAbilitiesReciever);
}

void AI_MainControl::Awake() { navAgent = GetComponent<platform::NavAgent>(); }

float AI_MainControl::GetAgentVelocity() const {
  float v = 0;
  if (navAgent && navAgent->enabled()) {
    platform::Vector3 vel = navAgent->velocity();
    v = std::sqrt(vel.x * vel.x + vel.z * vel.z);
  }
  if (v < 0.005f && isManualTurning) return 0.3f;
  return v;
}

void AI_MainControl::StopAgent() {
  if (navAgent && navAgent->enabled() && navAgent->isOnNavMesh()) navAgent->setStopped(true);
}

void AI_MainControl::SetAlertTarget(platform::Transform* target, int level) {
  alertTarget = target;
  alertLevel = level;
  if (currentState != AI_State::InPursuit) currentState = AI_State::Alert;
}

void AI_MainControl::UpdatePlayerStates() {
  LifeSys* life = GetComponent<LifeSys>();
  if (life && life->isDead) {
    currentState = AI_State::Idle;
    alertTarget = nullptr;
    alertLevel = 0;
  }
}

void AI_MainControl::SetAbilitiesReciever(int stamina) {
  mainStamina = stamina;
  currentStamina = stamina;
}

void AI_MainControl::Fields(platform::FieldVisitor& v) {
  v("currentState", currentState);
  v("isAiming", isAiming);
  v("walkSpeed", walkSpeed);
  v("runSpeed", runSpeed);
  v("sprintSpeed", sprintSpeed);
}

}  // namespace game
