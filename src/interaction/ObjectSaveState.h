// ObjectSaveState: the save record of a world object, keyed by its object id:
// its life (when hurt) and its pose (once it has rested or was put down) at
// every save broadcast, read back shortly after the scene starts; and the
// contents string of a weapon rack, mount or ammunition box.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class ObjectTypeScript;
class A_HitCollissions;

class ObjectSaveState : public platform::Component {
  HC_COMPONENT(ObjectSaveState, platform::Component)

  // Save the pose at every broadcast even before the store holds one.
  bool forceInitialSave = false;
  platform::Ref<ObjectTypeScript> objType;
  platform::Ref<A_HitCollissions> aHitCol;
  bool hasSaveEntry = false;  // the store holds a pose for this object
  bool isSaving = false;      // written for the current broadcast

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  void SaveTransform();
  // The pose written after `delay` real seconds (an eased value tween).
  void SaveTransformDelay(float delay);
  void SaveLife();
  // True when an entry was read (and applied); a used-up life destroys the object.
  bool LoadLife();
  void LoadTransform();
  bool HasSavedTranform();
  // The save broadcast: writes once per rise of the hub's flag.
  void BroadcastCheck();

  // "STORGE-" + object id; false and the empty text when absent.
  bool GetStorageData(std::string& text) const;
  // Written only when the object has its ObjectTypeScript (its id is the key).
  void SaveStorageData(const std::string& text);

  platform::Routine DelayedLoad(float seconds);

 private:
  ObjectTypeScript* record() const;
  A_HitCollissions* hitCollider() const;
};

}  // namespace game
