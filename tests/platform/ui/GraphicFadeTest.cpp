// Colour cross-fades of interface graphics: eased over scaled or real time,
// alpha optional, replaced by a new fade and cancelled by a direct colour set.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphics.h"
#include "support/EngineTest.h"

using namespace platform;

namespace {

class GraphicFadeTest : public testsupport::EngineTest {
 protected:
  GraphicFadeTest() { engine.setFrameTime(0.125f); }
  ~GraphicFadeTest() override { Time::setTimeScale(1); }
  Image& image() {
    auto* i = engine.CreateObject("ScopePanel").AddComponent<Image>();
    i->color = {1, 1, 1, 1};
    return *i;
  }
  Engine engine;
};

void expectColor(Color c, Color want) {
  EXPECT_NEAR(c.r, want.r, 1e-4f);
  EXPECT_NEAR(c.g, want.g, 1e-4f);
  EXPECT_NEAR(c.b, want.b, 1e-4f);
  EXPECT_NEAR(c.a, want.a, 1e-4f);
}

TEST_F(GraphicFadeTest, FadesOverItsDurationWithOrWithoutAlpha) {
  Image& withAlpha = image();
  Image& keepAlpha = image();
  withAlpha.CrossFadeColor({0, 0.6f, 1, 0}, 0.5f, false, true);
  keepAlpha.CrossFadeColor({0, 0.6f, 1, 0}, 0.5f, false, false);
  engine.RunFrames(2);  // half way
  expectColor(withAlpha.color, {0.5f, 0.8f, 1, 0.5f});
  expectColor(keepAlpha.color, {0.5f, 0.8f, 1, 1});
  EXPECT_TRUE(withAlpha.isCrossFading());
  engine.RunFrames(2);
  expectColor(withAlpha.color, {0, 0.6f, 1, 0});
  EXPECT_FALSE(withAlpha.isCrossFading());
}

TEST_F(GraphicFadeTest, ScaledFadeWaitsAtTimeScaleZeroUnlessItIgnoresIt) {
  Image& scaled = image();
  Image& real = image();
  Time::setTimeScale(0);
  scaled.CrossFadeColor({0, 0, 0, 1}, 0.25f, false, true);
  real.CrossFadeColor({0, 0, 0, 1}, 0.25f, true, true);
  engine.RunFrames(3);
  expectColor(scaled.color, {1, 1, 1, 1});
  expectColor(real.color, {0, 0, 0, 1});
}

TEST_F(GraphicFadeTest, DirectSetCancelsAndANewFadeReplaces) {
  Image& panel = image();
  panel.CrossFadeColor({0, 0, 0, 1}, 1, false, true);
  engine.Frame();
  panel.color = {0.2f, 0.3f, 0.4f, 1};  // the scope switched off: back to its own colour
  engine.RunFrames(10);
  expectColor(panel.color, {0.2f, 0.3f, 0.4f, 1});
  EXPECT_FALSE(panel.isCrossFading());

  panel.CrossFadeColor({0, 0, 0, 1}, 1, false, true);
  engine.Frame();
  panel.CrossFadeColor({1, 0, 0, 1}, 0.25f, false, true);  // from where the first one got
  engine.RunFrames(2);
  expectColor(panel.color, {1, 0, 0, 1});
  panel.CrossFadeColor({0, 1, 0, 1}, 0, false, true);  // no duration: at once
  expectColor(panel.color, {0, 1, 0, 1});
}

}  // namespace
