/*
 * Looks up one shared render texture by name, derives its width from its own height and the screen
 * size, then gives that same texture to both the image and the camera.
 */
#include "player/abilities/XrayCamViewport.h"

#include "platform/core/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Graphics.h"
#include "world/map/FullMapManager.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(XrayCamViewport)

void XrayCamViewport::Fields(FieldVisitor& v) {
  v("rawImage", rawImage);
  v("viewPortTexture", viewPortTexture);
  v("xrayCam", xrayCam);
}

void XrayCamViewport::SetViewPort() {
  Texture* tex = viewPortTexture.empty() ? nullptr : RenderSystem::current().FindTexture(viewPortTexture);
  // An empty or unknown name leaves the image and camera as they were.
  if (!tex) return;
  // The same landscape sizing as the full map's view port.
  tex->width = FullMapManager::ViewPortWidth(tex->height, Screen::width(), Screen::height());
  if (RawImage* image = rawImage.get()) image->setTexture(tex);
  if (Camera* cam = xrayCam.get()) cam->setTargetTexture(tex);
}

}  // namespace game
