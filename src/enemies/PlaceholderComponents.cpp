/*
 * Registers the seven component types and passes the two fields of the flight agent to the
 * visitor; the other six have no fields.
 */
#include "enemies/PlaceholderComponents.h"

#include "platform/core/Fields.h"

namespace game {

HC_REGISTER_COMPONENT(AI_Agent_Flight)
HC_REGISTER_COMPONENT(AI_AgentDefense)
HC_REGISTER_COMPONENT(AI_Driver)
HC_REGISTER_COMPONENT(NPC_TorsoAgent)
HC_REGISTER_COMPONENT(RBodyTrajectory)
HC_REGISTER_COMPONENT(A_CopyPosition)
HC_REGISTER_COMPONENT(A_CopyRotation)

void AI_Agent_Flight::Fields(platform::FieldVisitor& v) {
  v("raycastPoint", raycastPoint);
  v("maxFlightHeight", maxFlightHeight);
}

}  // namespace game
