// ObjectSaveState: storage data under the object's id.
#include "interaction/ObjectSaveState.h"

#include "interaction/ObjectTypeScript.h"
#include "platform/core/Fields.h"
#include "state/GameDataScript.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(ObjectSaveState)

void ObjectSaveState::Awake() { objType = GetComponent<ObjectTypeScript>(); }

// A neighbour's start may ask before this record's own creation step has run.
ObjectTypeScript* ObjectSaveState::record() const {
  return objType ? objType.get() : GetComponent<ObjectTypeScript>();
}

bool ObjectSaveState::GetStorageData(std::string& text) const {
  text.clear();
  ObjectTypeScript* ot = record();
  return ot && GameDataScript::GetStorageItems(ot->objectID, text);
}

void ObjectSaveState::SaveStorageData(const std::string& text) {
  if (ObjectTypeScript* ot = record()) GameDataScript::SaveStorageItems(ot->objectID, text);
}

void ObjectSaveState::Fields(FieldVisitor& v) {
  v("forceInitialSave", forceInitialSave);
  v("objType", objType);
}

}  // namespace game
