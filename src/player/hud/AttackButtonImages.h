// The icon on the attack button: fist, knife or bullet for what the player
// aims with, looked at every 0.5 s of game time (so frozen with the world).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Graphics.h"

namespace game {

class OSD_toggleButtons;

class AttackButtonImages : public platform::Component {
  HC_COMPONENT(AttackButtonImages, platform::Component)
 public:
  static constexpr float kInterval = 0.5f;
  platform::Ref<platform::Image> fistImage, knifeImage, bulletImage;
  platform::Ref<OSD_toggleButtons> screenButtons;  // on the root of the hierarchy, found at start
  platform::Ref<platform::Image> mainImage;        // this object's image, found at start
  float updateTimer = 0;

  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  void iconsOff();
};

}  // namespace game
