/*
 * Moves an object to an animated foot's world position in LateUpdate, and passes the fields of the
 * hand pose and arm look settings to the visitor.
 */
#include "player/ik/IKSettings.h"

#include "platform/core/Fields.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(PlayerFootIKpos)
HC_REGISTER_COMPONENT(HandObjPositions)
HC_REGISTER_COMPONENT(SwingArmLookObject)

void PlayerFootIKpos::LateUpdate() {
  // Only the position is copied; the object keeps its own rotation, and stays where it is when no
  // foot is set.
  if (Transform* foot = footAnimPosition.get()) transform().setPosition(foot->position());
}

void PlayerFootIKpos::Fields(FieldVisitor& v) { v("footAnimPosition", footAnimPosition); }

void ObjHandPos::Fields(FieldVisitor& v) {
  v("positionLocal", positionLocal);
  v("angleEulerLocal", angleEulerLocal);
}

void HandObjPositions::Fields(FieldVisitor& v) {
  v("replacementArmL", replacementArmL);
  v("replacementArmR", replacementArmR);
}

void SwingArmLookObject::Fields(FieldVisitor& v) {
  v("lookAtObject", lookAtObject);
  v("lockRotation", lockRotation);
  v("lockX", lockX);
  v("lockY", lockY);
  v("lockZ", lockZ);
}

}  // namespace game
