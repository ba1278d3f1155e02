// LimbDropsManager: the loose limbs bodies have dropped in this scene, oldest
// first. The newest `maxDrops` are written at the main save as four ":" lists
// ("DROP-LIMB-NAME", "-TRFM", "-LIFE", "-UID") and put back at scene start.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class ObjectTypeScript;

class LimbDropsManager : public platform::Component {
  HC_COMPONENT(LimbDropsManager, platform::Component)
  int maxDrops = 24;
  std::vector<platform::Ref<ObjectTypeScript>> limbDrops;  // a destroyed entry stays until the next save
  std::string dropUID = "LIMB-";

  void AddToLimbDrops(ObjectTypeScript* limbObject);
  void RemoveFromLimbDrops(ObjectTypeScript* limbObject);
  void SaveLimbDrops();
  void LoadLimbDrops();

  void Start() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<LimbDropsManager>& t);
  platform::Routine LoadLimbDropsDelay(float seconds);
};

// No fields and no behaviour; kept for the scenes that carry it.
class BodyDropSound : public platform::Component {
  HC_COMPONENT(BodyDropSound, platform::Component)
};

}  // namespace game
