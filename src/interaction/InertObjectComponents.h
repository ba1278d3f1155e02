// World-object components that scenes carry without run-time behaviour.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class ObjectTypeManager : public platform::Component {
  HC_COMPONENT(ObjectTypeManager, platform::Component)
};

class ChangeLayersScript : public platform::Component {
  HC_COMPONENT(ChangeLayersScript, platform::Component)
};

// Names an object of the level and the template meant to replace it.
class ReplacementHolder : public platform::Component {
  HC_COMPONENT(ReplacementHolder, platform::Component)
  std::string objectName = "Crate5";
  platform::Ref<platform::GameObject> replacement;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
