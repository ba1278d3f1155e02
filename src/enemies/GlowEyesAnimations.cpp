// Hiding the eye models of a robot.
#include "enemies/GlowEyesAnimations.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace game {

HC_REGISTER_COMPONENT(GlowEyesAnimations)

void GlowEyesAnimations::DisableEyes() {
  if (!eyesEnabled) return;
  for (auto& e : eyes)
    if (e) e->SetActive(false);
  eyesEnabled = false;
}

void GlowEyesAnimations::Fields(platform::FieldVisitor& v) {
  v("eyes", eyes);
  v("eyesEnabled", eyesEnabled);
}

}  // namespace game
