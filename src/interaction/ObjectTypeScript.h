// ObjectTypeScript: the four strings by which the game recognises an object the
// player can see, pick up or use (id, type tokens, display name, description).
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class ObjectTypeScript : public platform::Component {
  HC_COMPONENT(ObjectTypeScript, platform::Component)
  std::string objectID = "0";
  // The object type string (scene field "objectType": "type" names the component class in scene files).
  std::string objectType = "Weapon";
  std::string objectName = "P-Cutter, LN-030P";
  std::string description = "Plasma Edge Knife";
  platform::Ref<platform::Transform> uiMarkerOrigin;
  // The object whose outline is shown for this one (the damage fill goes there).
  platform::Ref<platform::GameObject> remoteOutline;
  std::vector<platform::Ref<ObjectTypeScript>> subActions;

  bool isDummy() const { return objectID == "Dummy"; }
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
