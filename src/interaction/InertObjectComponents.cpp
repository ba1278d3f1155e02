/*
 * Registers three component types, of which only ReplacementHolder has data: an object name and a
 * replacement reference, both handed to the field visitor.
 */
#include "interaction/InertObjectComponents.h"

#include "platform/core/Fields.h"

namespace game {

HC_REGISTER_COMPONENT(ObjectTypeManager)
HC_REGISTER_COMPONENT(ChangeLayersScript)
HC_REGISTER_COMPONENT(ReplacementHolder)

void ReplacementHolder::Fields(platform::FieldVisitor& v) {
  v("objectName", objectName);
  v("replacement", replacement);
}

}  // namespace game
