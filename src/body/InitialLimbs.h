// The level's starting limbs and body tools around the limb catalogue:
// InitialPickupLimbs frees the loose limbs the level places, InitialLimbsManager
// shows the debug bodies, AToolBodySetReplace is an editor tool that does nothing.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class LimbsCollection;
class LimbsPartManager;

class InitialPickupLimbs : public platform::Component {
  HC_COMPONENT(InitialPickupLimbs, platform::Component)
  platform::Ref<LimbsCollection> collection;  // found on "0A_LimbsCollection" when empty

  void Start() override;
  // Editor actions: the catalogue's records and names, and falling bodies.
  void UpdateLimbData();
  void SetCollidersAndRbody();
  void Fields(platform::FieldVisitor& v) override;

 private:
  LimbsCollection* catalogue();
};

class InitialLimbsManager : public platform::Component {
  HC_COMPONENT(InitialLimbsManager, platform::Component)
  std::vector<platform::Ref<platform::GameObject>> debugBodies;

  void EnableDebugBodies();
  void Fields(platform::FieldVisitor& v) override;
};

class AToolBodySetReplace : public platform::Component {
  HC_COMPONENT(AToolBodySetReplace, platform::Component)
  std::string bodyPartsArray;
  std::vector<platform::Ref<LimbsPartManager>> limbPartManagers;

  void ApplyNewBodyParts(const std::string& /*partsArray*/) {}
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
