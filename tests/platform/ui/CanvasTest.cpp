// Canvas scaling, rect transform layout and screen-to-canvas conversion.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "support/EngineTest.h"

using namespace platform;

namespace {

// Checks canvas layout against numbers worked out by hand, comparing both axes within a tolerance.
// The fixture puts a 1920 x 1080 reference canvas on a 1280 x 720 screen, so one canvas unit is
// 2/3 of a pixel. Tests add rectangles below the canvas root, move or resize them, and read back
// anchors, offsets and local points. Screen points are pixels from the bottom-left corner, while
// points local to the root are canvas units from its centre.
void expectNear(Vector2 a, Vector2 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

class CanvasTest : public testsupport::EngineTest {
 protected:
  CanvasTest() {
    Screen::SetResolution(1280, 720);
    auto& go = engine.CreateObject("HUD");
    // Kept inactive while the fields are filled in, so the canvas becomes active with all its
    // scale settings in place.
    go.SetActive(false);
    canvas = go.AddComponent<Canvas>();
    canvas->scaleMode = ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920, 1080};
    canvas->matchWidthOrHeight = 0.5f;
    go.SetActive(true);
    // Fetched, not added: the canvas component brings its rect transform along.
    root = go.GetComponent<RectTransform>();
  }
  RectTransform& child(RectTransform& parent, const std::string& name) {
    // The parent is given at creation, so the rect transform is added to an object that already
    // has its place in the hierarchy.
    auto& go = engine.CreateObject(name, &parent.transform());
    return *go.AddComponent<RectTransform>();
  }
  Engine engine;
  Canvas* canvas = nullptr;
  RectTransform* root = nullptr;
};

TEST_F(CanvasTest, ScaledCanvasCoversTheScreenInReferenceUnits) {
  // Width and height agree here, 1280 / 1920 = 720 / 1080 = 2/3, so the match setting plays no
  // part yet.
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3.0f, 1e-5f);
  expectNear(root->size(), {1920, 1080});
  // A wider screen: half way in log space between the width and height ratios.
  Screen::SetResolution(2560, 1080);
  // The ratios are now 4/3 and 1. Their middle in log space is sqrt(4/3), about 1.155; a plain
  // average would give 1.167.
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2560.0f / 1920.0f), 1e-5f);
  canvas->scaleMode = ScaleMode::ConstantPixelSize;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
}

TEST_F(CanvasTest, AnchoredPositionOffsetsAndStretching) {
  RectTransform& badge = child(*root, "Badge");
  badge.anchorMin = badge.anchorMax = badge.pivot = {1, 1};
  badge.sizeDelta = {100, 50};
  // The anchor is at (960, 540) from the root's centre and the pivot is the badge's own corner, so
  // the local position is (960 - 10, 540 - 20).
  badge.setAnchoredPosition({-10, -20});
  // The top-right corner of a 1920 x 1080 rectangle around its centre.
  EXPECT_EQ(badge.transform().localPosition(), Vector3(950, 520, 0));
  // The lower corner lies one full size below the pivot: -10 - 100 and -20 - 50.
  expectNear(badge.offsetMin(), {-110, -70});
  expectNear(badge.offsetMax(), {-10, -20});
  badge.setOffsetMin({-210, -70});  // wider to the left, right edge stays
  expectNear(badge.sizeDelta, {200, 50});
  expectNear(badge.offsetMax(), {-10, -20});

  RectTransform& panel = child(*root, "Panel");
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  // With stretched anchors sizeDelta is added to the parent's size, so negative values are
  // margins: 1920 - 40 = 1880 and 1080 - 20 = 1060.
  panel.sizeDelta = {-40, -20};
  expectNear(panel.size(), {1880, 1060});
  // Axis 0 is the width. The anchors stay stretched, so sizeDelta.x has to make up the difference,
  // 500 - 1920 = -1420.
  panel.SetSizeWithCurrentAnchors(0, 500);
  expectNear(panel.size(), {500, 1060});

  // Moving the transform moves the anchored position, and the reverse.
  badge.transform().setLocalPosition({900, 500, 0});
  // Measured from the anchor again: 900 - 960 and 500 - 540.
  expectNear(badge.anchoredPosition(), {-60, -40});
}

TEST_F(CanvasTest, ParentResizeKeepsTheAnchoredPosition) {
  RectTransform& panel = child(*root, "Panel");
  panel.anchorMin = panel.anchorMax = {0, 0};
  panel.pivot = {0, 0};
  panel.setAnchoredPosition({30, 40});  // 30, 40 from the bottom-left corner
  Screen::SetResolution(1920, 1080);    // the canvas grows in its own units
  // No frame runs between the resize and the checks, so the layout is brought up to date by hand.
  panel.Refresh();
  expectNear(panel.anchoredPosition(), {30, 40});
  const float s = canvas->scaleFactor();
  const Vector3 world = panel.transform().position();
  // An overlay canvas uses pixels as world units, with the origin at the screen's bottom-left
  // corner, so canvas units only need the scale factor.
  EXPECT_NEAR(world.x, 30 * s, 1e-3f);
  EXPECT_NEAR(world.y, 40 * s, 1e-3f);
}

TEST_F(CanvasTest, ScreenPointsMapIntoOverlayRectangles) {
  RectTransform& button = child(*root, "Button");
  button.anchorMin = button.anchorMax = {0, 0};
  button.sizeDelta = {200, 100};
  button.setAnchoredPosition({300, 200});
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, {1280, 720}, nullptr, local));
  expectNear(local, {960, 540});  // top-right pixel is the canvas's top-right corner
  // Pixels to units is a division by 2/3: (200, 133.3) becomes (300, 200), the button's centre.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(button, {200, 400.0f / 3}, nullptr, local));
  expectNear(local, {0, 0});  // the button's centre, 300, 200 units from the corner
  // Pixel (250, 150) is unit (375, 225), inside the button's span of 200 to 400 by 150 to 250. In
  // the next check, pixel 300 is unit 450, past the right edge.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(button, {250, 150}, nullptr));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(button, {300, 150}, nullptr));
}

TEST_F(CanvasTest, WorldPointsLandOnTheCanvasThroughTheCamera) {
  auto& camGo = engine.CreateObject("Cam");
  camGo.transform().setPosition({0, 10, 0});
  camGo.transform().setEulerAngles({0, 45, 0});
  Camera* cam = camGo.AddComponent<Camera>();
  // A marker point straight ahead of the camera sits at the canvas centre.
  const Vector3 ahead = camGo.transform().position() + camGo.transform().forward() * 30;
  Vector2 local;
  // The camera is raised and turned by 45 degrees, so a conversion that ignored its place or
  // rotation would miss the screen centre.
  const Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, ahead);
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, screen, nullptr, local));
  expectNear(local, {0, 0});

  // A camera-space canvas: the same screen point hits the same canvas point.
  auto& go = engine.CreateObject("CamHUD");
  go.SetActive(false);
  auto* camCanvas = go.AddComponent<Canvas>();
  camCanvas->renderMode = RenderMode::ScreenSpaceCamera;
  camCanvas->worldCamera = cam;
  camCanvas->planeDistance = 5;
  camCanvas->scaleMode = ScaleMode::ScaleWithScreenSize;  // the same scaler as the overlay
  camCanvas->referenceResolution = {1920, 1080};
  camCanvas->matchWidthOrHeight = 0.5f;
  go.SetActive(true);
  auto* camRoot = go.GetComponent<RectTransform>();
  // The centre, two opposite corners and a point off both axes, so a wrong scale, offset or
  // flipped axis shows up in at least one of them.
  for (Vector2 p : {Vector2{640, 360}, Vector2{0, 0}, Vector2{1280, 720}, Vector2{100, 600}}) {
    Vector2 a, b;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, p, nullptr, a));
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*camRoot, p, cam, b));
    expectNear(a, b, 1e-2f);
  }
}

TEST_F(CanvasTest, GraphicsResolveTexturesAndClampFill) {
  RenderSystem::current().AddTexture("MapRT", 256, 256);
  auto& go = engine.CreateObject("Map", &root->transform());
  go.SetActive(false);
  auto* raw = go.AddComponent<RawImage>();
  raw->textureName = "MapRT";
  auto* missing = go.AddComponent<RawImage>();
  missing->textureName = "Nope";
  // Makes sure that the message checked below comes from these two images.
  Log::Clear();
  go.SetActive(true);
  ASSERT_NE(raw->texture(), nullptr);
  EXPECT_EQ(raw->texture()->width, 256);
  EXPECT_EQ(missing->texture(), nullptr);
  EXPECT_TRUE(Log::Contains("no texture named \"Nope\""));
  auto* img = go.AddComponent<Image>();
  // Out-of-range amounts are stored as the nearest limit, so 1.5 reads back as 1 and -1 as 0.
  img->setFillAmount(1.5f);
  EXPECT_FLOAT_EQ(img->fillAmount, 1);
  img->setFillAmount(-1);
  EXPECT_FLOAT_EQ(img->fillAmount, 0);
}

}  // namespace
