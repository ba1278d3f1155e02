#include "platform/ui/Graphics.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace platform {

HC_REGISTER_COMPONENT(Graphic)
HC_REGISTER_COMPONENT(Text)
HC_REGISTER_COMPONENT(Image)
HC_REGISTER_COMPONENT(RawImage)
HC_REGISTER_COMPONENT(Mask)

void RawImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("texture", textureName);
  Vector2 pos{uvRect.x, uvRect.y}, size{uvRect.z, uvRect.w};
  v("uvPosition", pos);
  v("uvSize", size);
  uvRect = {pos.x, pos.y, size.x, size.y};
}

void RawImage::Awake() {
  if (textureName.empty() || texture_) return;
  texture_ = RenderSystem::current().FindTexture(textureName);
  if (!texture_) Log::Warning("RawImage on " + transform().path() + ": no texture named \"" + textureName + "\"");
}

}  // namespace platform
