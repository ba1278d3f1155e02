// UISoundEffects: the click sounds of interface buttons, played once on the
// source of its object. The buttons call it directly.
#pragma once
#include <string>

#include "platform/core/Component.h"

namespace platform {
class AudioSource;
}

namespace game {

class UISoundEffects : public platform::Component {
  HC_COMPONENT(UISoundEffects, platform::Component)
 public:
  std::string basicButtonSound;  // clip
  std::string mapClickSound;     // clip
  platform::Ref<platform::AudioSource> audioSource;

  void PlayBasicButton();
  void PlayMapButton();

  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<UISoundEffects>& t);

 private:
  void play(const std::string& clip);
};

}  // namespace game
