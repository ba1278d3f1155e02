// Components of the save subsystem that have no behaviour; scenes carry them.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace game {

class AutoSaveManager : public platform::Component {
  HC_COMPONENT(AutoSaveManager, platform::Component)
 public:
  std::vector<platform::Ref<platform::GameObject>> saveThesePositions;
  void Fields(platform::FieldVisitor& v) override;
};

class BodyUIDManager : public platform::Component {
  HC_COMPONENT(BodyUIDManager, platform::Component)
};

class GameDataViewer : public platform::Component {
  HC_COMPONENT(GameDataViewer, platform::Component)
};

}  // namespace game
