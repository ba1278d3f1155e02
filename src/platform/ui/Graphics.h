// Interface graphics, state only: text labels, images (sprite by name, fill),
// raw images (a texture), and masks.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace platform {

class Graphic : public Component {
  HC_COMPONENT(Graphic, Component)
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  void Fields(FieldVisitor& v) override {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }

  // Fades `color` linearly to `target` over `duration` seconds (scaled time
  // unless told otherwise); without `useAlpha` the alpha stays. A new fade
  // replaces a running one, and any other write to `color` cancels it: the
  // direct set wins. Runs on the tween manager, owned by this object.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  bool isCrossFading() const;

 private:
  uint64_t fade_ = 0;  // tween id, 0 when none
  Color written_;      // what the fade wrote last
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
  HC_COMPONENT(Text, Graphic)
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  void Fields(FieldVisitor& v) override {
    Graphic::Fields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
  }
};

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image : public Graphic {
  HC_COMPONENT(Image, Graphic)
  std::string sprite;  // sprite name, "" for none
  ImageType imageType = ImageType::Simple;
  float fillAmount = 1;  // 0..1, used by filled images
  bool preserveAspect = false;
  void Fields(FieldVisitor& v) override {
    Graphic::Fields(v);
    v("sprite", sprite);
    v("imageType", imageType);
    v("fillAmount", fillAmount);
    v("preserveAspect", preserveAspect);
  }
  void setFillAmount(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
};

class RawImage : public Graphic {
  HC_COMPONENT(RawImage, Graphic)
  std::string textureName;
  Vector4 uvRect{0, 0, 1, 1};  // x, y, width, height
  void Fields(FieldVisitor& v) override;
  void Awake() override;
  Texture* texture() const { return texture_.get(); }
  void setTexture(Texture* t) { texture_ = t; }

 private:
  Ref<Texture> texture_;
};

class Mask : public Component {
  HC_COMPONENT(Mask, Component)
  bool showMaskGraphic = true;
  void Fields(FieldVisitor& v) override { v("showMaskGraphic", showMaskGraphic); }
};

}  // namespace platform
