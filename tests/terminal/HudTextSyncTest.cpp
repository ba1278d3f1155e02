// The HUD's small text components: a label following an image's colour or only
// its visibility, a shadow label following its source, and the frame-rate label.
#include <cmath>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "state/GameDataScript.h"
#include "support/GameTest.h"
#include "terminal/FPSdisplay.h"
#include "terminal/TextSync.h"

namespace {

using namespace platform;
using namespace game;

// Checks the text components by setting their inputs, stepping the engine and reading the labels.
// The engine is a fixture member, so each test starts with a fresh one and makes its own objects.
// A change to an image, a source label or the pause flag shows only after the next Frame().
class HudTextSyncTest : public testsupport::GameTest {
 protected:
  Engine engine;
};

TEST_F(HudTextSyncTest, ALabelFollowsItsImageWholeOrByVisibilityOnly) {
  GameObject& o = engine.CreateObject("Button");
  auto* image = o.AddComponent<Image>();
  auto* text = o.AddComponent<Text>();
  text->color = {1, 1, 1, 0.8f};
  auto* sync = o.AddComponent<TextColorSync>();
  sync->image = image;
  sync->text = text;
  sync->syncAlphaOnly = true;
  const struct {
    float imageAlpha;
    // The label's alpha is set to 0.8 once, before the loop. The zero case hides the label, and
    // the case after it shows that the component remembered 0.8 and puts it back.
    float labelAlpha;
  } cases[] = {{0.3f, 0.8f}, {0, 0}, {1, 0.8f}};
  for (const auto& c : cases) {
    image->color = {0.2f, 0.4f, 0.6f, c.imageAlpha};
    engine.Frame();
    EXPECT_FLOAT_EQ(text->color.a, c.labelAlpha) << "image alpha " << c.imageAlpha;
    EXPECT_FLOAT_EQ(text->color.r, 1) << "the label keeps its colour";
  }
  sync->syncAlphaOnly = false;
  image->color = {0.2f, 0.4f, 0.6f, 0.3f};
  engine.Frame();
  EXPECT_FLOAT_EQ(text->color.g, 0.4f);
  EXPECT_FLOAT_EQ(text->color.a, 0.3f);
}

TEST_F(HudTextSyncTest, AShadowCopiesItsSourceTextAndAlphaButKeepsItsColour) {
  GameObject& o = engine.CreateObject("Label");
  auto* source = o.AddComponent<Text>();
  auto* shadow = engine.CreateObject("Shadow").AddComponent<Text>();
  shadow->color = {0, 0, 0, 1};
  auto* sync = o.AddComponent<TextShadowSync>();
  sync->sourceText = source;
  sync->shadowText = shadow;
  source->text = "RLD";
  source->color = {1, 0.5f, 0, 0.25f};
  engine.Frame();
  EXPECT_EQ(shadow->text, "RLD");
  // The shadow's alpha of 1 gives way to the source's 0.25, while its red stays 0 against the
  // source's 1.
  EXPECT_FLOAT_EQ(shadow->color.a, 0.25f);
  EXPECT_FLOAT_EQ(shadow->color.r, 0);
}

TEST_F(HudTextSyncTest, TheFrameRateClimbsDownFromLargeValuesAndIsBlankWhilePaused) {
  GameObject& o = engine.CreateObject("FPS");
  auto* label = o.AddComponent<Text>();
  auto* fps = o.AddComponent<FPSdisplay>();
  engine.Frame();
  const float dt = Time::unscaledDeltaTime();
  ASSERT_GT(dt, 0);
  // Repeats the component's smoothing from a starting value of 0. One frame takes in only a small
  // part of dt, so the average is far too short and the rate far too high.
  float smoothed = 0 + (dt - 0) * FPSdisplay::kSmoothing;
  EXPECT_EQ(label->text, std::to_string(static_cast<long long>(std::ceil(1.0 / smoothed))));
  EXPECT_GT(std::stoi(label->text), 500) << "the first frames show very large rates";
  engine.Frame();
  smoothed += (dt - smoothed) * FPSdisplay::kSmoothing;
  EXPECT_FLOAT_EQ(fps->deltaTime, smoothed) << "nine tenths of the old value kept";
  engine.RunFrames(300);
  const int settled = std::stoi(label->text);
  // After some 300 frames the starting error has faded. The label rounds up, so a rate a hair over
  // 60 reads 61.
  EXPECT_GE(settled, 60);
  EXPECT_LE(settled, 61);

  GameDataScript::isGamePaused = true;
  engine.Frame();
  EXPECT_EQ(label->text, "");
  GameDataScript::isGamePaused = false;
  // Losing focus blanks the label just as a pause does; each is tested alone, with the other put
  // back first.
  Application::setFocused(false);
  engine.Frame();
  EXPECT_EQ(label->text, "");
  Application::setFocused(true);
  engine.Frame();
  EXPECT_FALSE(label->text.empty());
}

}  // namespace
