// The x-ray view's render target takes the screen's landscape shape and is
// both shown by the view's image and rendered into by the x-ray camera.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/SceneData.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Graphics.h"
#include "player/abilities/XrayCamViewport.h"
#include "support/GameTest.h"
#include "support/TestScene.h"

namespace {

using namespace platform;
using testsupport::SceneObject;

// Each test gets a fresh engine and a square 1080 x 1080 texture named "XrayView". The load helper
// then builds a switched-off camera and a view with an image, wired to the component by path, and
// the tests read the texture size, the camera's target and the image's texture after loading.
class XrayCamViewportTest : public testsupport::GameTest {
 protected:
  using Json = testsupport::Json;
  void SetUp() override {
    engine = std::make_unique<Engine>();
    InstallSceneBuilder(*engine);
    RenderSystem::current().AddTexture("XrayView", 1080, 1080);
  }
  void TearDown() override { engine.reset(); }
  LoadResult load(bool withTexture) {
    Json viewport = {{"rawImage", "XRayUI/View#RawImage"}, {"xrayCam", "XRayCamera#Camera"}};
    // The key is left out altogether when no texture is wanted, so the component has an unset
    // reference rather than a name to look up.
    if (withTexture) viewport["viewPortTexture"] = "XrayView";
    return testsupport::LoadObjects({SceneObject("XRayCamera").With("Camera", {{"enabled", false}}),
                                     SceneObject("XRayUI").With("XrayCamViewport", viewport)
                                         .Child(SceneObject("View").With("RawImage"))},
                                    "xray");
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(XrayCamViewportTest, TheTargetTakesTheLandscapeShapeOfTheScreen) {
  struct Case {
    int w, h, width;
  } cases[] = {{1920, 1080, 1920}, {1080, 1920, 1920}, {2400, 1080, 2400}};
  // The texture is not recreated between cases. The portrait case therefore starts from the 1920 x
  // 1080 left by the first one, and must come out the same with its sides swapped.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Screen::SetResolution(c.w, c.h);
    LoadResult r = load(true);
    ASSERT_TRUE(r.ok) << r.error;
    Texture* tex = RenderSystem::current().FindTexture("XrayView");
    EXPECT_EQ(tex->width, c.width);
    EXPECT_EQ(tex->height, 1080);
    EXPECT_EQ(GameObject::Find("XRayCamera")->GetComponent<Camera>()->targetTexture(), tex);
    EXPECT_EQ(GameObject::Find("XRayUI/View")->GetComponent<RawImage>()->texture(), tex);
    // The objects of this round have to be gone before the next one, because the lookups go by
    // name and could otherwise find the previous camera or view.
    for (GameObject* go : r.roots) Destroy(*go);
    engine->Frame();
  }
}

TEST_F(XrayCamViewportTest, WithoutATextureNothingIsRetargeted) {
  LoadResult r = load(false);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(GameObject::Find("XRayCamera")->GetComponent<Camera>()->targetTexture(), nullptr);
  EXPECT_EQ(GameObject::Find("XRayUI/View")->GetComponent<RawImage>()->texture(), nullptr);
}

}  // namespace
