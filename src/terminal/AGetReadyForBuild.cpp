/*
 * Registers the component and passes its four object references to the field visitor by name.
 */
#include "terminal/AGetReadyForBuild.h"

#include "platform/core/Fields.h"

namespace game {

HC_REGISTER_COMPONENT(AGetReadyForBuild)

void AGetReadyForBuild::Fields(platform::FieldVisitor& v) {
  v("titlePanelUI", titlePanelUI);
  v("pausePanelUI", pausePanelUI);
  v("fullMapUI", fullMapUI);
  v("walkableMesh", walkableMesh);
}

}  // namespace game
