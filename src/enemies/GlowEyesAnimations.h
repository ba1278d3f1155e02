// GlowEyesAnimations: a robot's glowing eyes. Here: switching them off.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class GlowEyesAnimations : public platform::Component {
  HC_COMPONENT(GlowEyesAnimations, platform::Component)
  std::vector<platform::Ref<platform::GameObject>> eyes;
  bool eyesEnabled = true;

  void DisableEyes();
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
