// Robot roles and tools that scene objects may carry but that do nothing yet:
// they load with their fields and have no behaviour.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {

class AI_Agent_Flight : public platform::Component {
  HC_COMPONENT(AI_Agent_Flight, platform::Component)
  platform::Ref<platform::Transform> raycastPoint;
  float maxFlightHeight = 5;
  void Fields(platform::FieldVisitor& v) override;
};

#define HC_EMPTY_COMPONENT(Name)                   \
  class Name : public platform::Component {        \
    HC_COMPONENT(Name, platform::Component)        \
  };

HC_EMPTY_COMPONENT(AI_AgentDefense)
HC_EMPTY_COMPONENT(AI_Driver)
HC_EMPTY_COMPONENT(NPC_TorsoAgent)
HC_EMPTY_COMPONENT(RBodyTrajectory)
HC_EMPTY_COMPONENT(A_CopyPosition)
HC_EMPTY_COMPONENT(A_CopyRotation)

#undef HC_EMPTY_COMPONENT

}  // namespace game
