// Level scripting: a quest watches goals, each reached when every hit collider
// it monitors is at life 0; a reached goal hides its objects 2 s later and
// shows others 4 s after that, and when all goals are reached the quest shows
// and hides its own objects and stops.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace game {

class A_HitCollissions;

struct GameMechanic {
  std::vector<platform::Ref<A_HitCollissions>> livesToMonitor;
  std::vector<platform::Ref<platform::GameObject>> disableOnDeath;
  std::vector<platform::Ref<platform::GameObject>> activateOnDeath;
  bool mechanicIsDone = false;

  // Reached (latched once true); the quest runs the delayed consequences.
  bool CheckMechanicUpdate();
  void Fields(platform::FieldVisitor& v);
};

class QuestMechanic : public platform::Component {
  HC_COMPONENT(QuestMechanic, platform::Component)
  std::vector<GameMechanic> mechanics;
  std::vector<platform::Ref<platform::GameObject>> objectsToShow, objectsToHide;
  float updateTimer = 0;

  void Check(float dt);
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

  // The goal's consequences: hide after `delay`, show `delay` + 2 s after that.
  platform::Routine ActivateOnDeathDelay(size_t goal, float delay);
};

}  // namespace game
