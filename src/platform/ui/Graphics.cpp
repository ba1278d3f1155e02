/*
 * Fades the colour of interface graphics through tweens and finds raw-image textures by name. A
 * fade keeps its tween id in fade_ and the colour it last wrote in written_; a mismatch between
 * color and written_ is how a step notices a direct write and gives way to it.
 */
#include "platform/ui/Graphics.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tween.h"

namespace platform {

HC_REGISTER_COMPONENT(Graphic)
HC_REGISTER_COMPONENT(Text)
HC_REGISTER_COMPONENT(Image)
HC_REGISTER_COMPONENT(RawImage)
HC_REGISTER_COMPONENT(Mask)

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
  if (fade_) Tween::Cancel(fade_);
  fade_ = 0;
  if (!useAlpha) target.a = color.a;
  // Written as a negation so that a NaN duration also sets the colour at once.
  if (!(duration > 0)) {
    color = target;
    return;
  }
  // Without this start value the first step would see a mismatch and cancel the fade.
  written_ = color;
  Ref<Graphic> self(this);
  fade_ = Tween::Value(gameObject(), color, target, duration)
              .setIgnoreTimeScale(ignoreTimeScale)
              .setOnUpdate([self](Color c) {
                Graphic* g = self.get();
                if (!g) return;
                if (!(g->color == g->written_)) {  // set directly since the last step
                  const uint64_t id = g->fade_;
                  g->fade_ = 0;
                  Tween::Cancel(id);
                  return;
                }
                g->color = g->written_ = c;
              })
              .setOnComplete([self] {
                if (Graphic* g = self.get()) g->fade_ = 0;
              })
              .id();
}

bool Graphic::isCrossFading() const { return fade_ != 0 && Tween::IsTweening(fade_); }

void RawImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("texture", textureName);
  // The visitor sees two vectors; the rectangle is rebuilt from them afterwards, so values it
  // loads are kept.
  Vector2 pos{uvRect.x, uvRect.y}, size{uvRect.z, uvRect.w};
  v("uvPosition", pos);
  v("uvSize", size);
  uvRect = {pos.x, pos.y, size.x, size.y};
}

void RawImage::Awake() {
  // A texture assigned before Awake takes precedence over the name.
  if (textureName.empty() || texture_) return;
  texture_ = RenderSystem::current().FindTexture(textureName);
  if (!texture_) Log::Warning("RawImage on " + transform().path() + ": no texture named \"" + textureName + "\"");
}

}  // namespace platform
