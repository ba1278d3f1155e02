// Object identity strings read across the game by substring.
#include "interaction/ObjectTypeScript.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace game {

HC_REGISTER_COMPONENT(ObjectTypeScript)

void ObjectTypeScript::Fields(platform::FieldVisitor& v) {
  v("objectID", objectID);
  v("objectType", objectType);
  v("objectName", objectName);
  v("description", description);
  v("uiMarkerOrigin", uiMarkerOrigin);
  v("remoteOutline", remoteOutline);
  v("subActions", subActions);
}

}  // namespace game
