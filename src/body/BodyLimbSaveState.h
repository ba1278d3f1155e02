// BodyLimbSaveState: the save entry of a world body (its id, limb lives, limbs
// and pose in the save store). Marks a body as a saved world body.
#pragma once
#include <string>
#include "platform/core/Component.h"

namespace game {

class BodyLimbSaveState : public platform::Component {
  HC_COMPONENT(BodyLimbSaveState, platform::Component)
  std::string uID = "0";
  bool ragdollOnStart = false;

  // "BDLIFE-" + id: the limb life list.
  void SaveLifeValues();
  // The lives, the limb list ("LIMB-") and the transform ("TRNSFRM-").
  void SaveBodyLifeAndPos();
  void RemoveBodySaveData();
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
