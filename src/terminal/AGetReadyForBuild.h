// The scene objects a build preparation step switches before a build; it does
// nothing in the game.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class AGetReadyForBuild : public platform::Component {
  HC_COMPONENT(AGetReadyForBuild, platform::Component)
 public:
  platform::Ref<platform::GameObject> titlePanelUI;
  platform::Ref<platform::GameObject> pausePanelUI;
  platform::Ref<platform::GameObject> fullMapUI;
  platform::Ref<platform::GameObject> walkableMesh;

  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
