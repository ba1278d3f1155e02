// ObjectSaveState: the save record of a world object, keyed by its object id.
// Here: the contents string of a weapon rack, mount or ammunition box.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class ObjectTypeScript;

class ObjectSaveState : public platform::Component {
  HC_COMPONENT(ObjectSaveState, platform::Component)

  bool forceInitialSave = false;
  platform::Ref<ObjectTypeScript> objType;

  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;

  // "STORGE-" + object id; false and the empty text when absent.
  bool GetStorageData(std::string& text) const;
  // Written only when the object has its ObjectTypeScript (its id is the key).
  void SaveStorageData(const std::string& text);

 private:
  ObjectTypeScript* record() const;
};

}  // namespace game
