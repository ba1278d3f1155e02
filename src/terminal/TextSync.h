// Interface texts kept in step with another element after each frame: a label
// that follows an image's colour (or only whether it shows), and a shadow label
// that copies its source's text and alpha.
#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Graphics.h"

namespace game {

class TextColorSync : public platform::Component {
  HC_COMPONENT(TextColorSync, platform::Component)
 public:
  platform::Ref<platform::Image> image;
  platform::Ref<platform::Text> text;
  bool syncAlphaOnly = false;
  float defaultAlpha = 1;  // replaced at start by the label's own alpha

  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

class TextShadowSync : public platform::Component {
  HC_COMPONENT(TextShadowSync, platform::Component)
 public:
  platform::Ref<platform::Text> sourceText;
  platform::Ref<platform::Text> shadowText;

  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
