/*
 * Copies the followed transform's position in LateUpdate; while objectToFollow is empty the object
 * stays where it is.
 */
#include "enemies/SimpleFollowObject.h"

#include "platform/core/Fields.h"

namespace game {

HC_REGISTER_COMPONENT(SimpleFollowObject)

void SimpleFollowObject::LateUpdate() {
  if (objectToFollow) transform().setPosition(objectToFollow->position());
}

void SimpleFollowObject::Fields(platform::FieldVisitor& v) { v("objectToFollow", objectToFollow); }

}  // namespace game
