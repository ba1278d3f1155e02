/*
 * Registers the idle save components with the engine and exposes AutoSaveManager's object list as
 * a field.
 */
#include "state/IdleSaveComponents.h"

#include "platform/core/Fields.h"

namespace game {

HC_REGISTER_COMPONENT(AutoSaveManager)
HC_REGISTER_COMPONENT(BodyUIDManager)
HC_REGISTER_COMPONENT(GameDataViewer)

void AutoSaveManager::Fields(platform::FieldVisitor& v) { v("saveThesePositions", saveThesePositions); }

}  // namespace game
