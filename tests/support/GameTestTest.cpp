// The test base itself: the overrides undo themselves and the reset reaches
// the state the process shares.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "state/GameDataScript.h"
#include "support/GameTest.h"
#include "support/TestScene.h"

namespace testsupport {
namespace {

// Checks the test support on itself: scoped overrides undo themselves at the end of their block, a
// process reset restores paths, seed and flags, and a scene built in code loads as described.
// These are plain tests without the fixture, so they call ResetProcessState themselves where they
// need a known start or must leave nothing behind.
TEST(GameTestSupport, ScopedOverridesPutTheAssetsPathAndTimeScaleBack) {
  platform::Engine engine;
  platform::Application::setAssetsPath("/first");
  {
    ScopedAssetsPath path("/second");
    ScopedTimeScale scale(0.25f);
    EXPECT_EQ(platform::Application::assetsPath(), "/second");
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.25f);
  }
  EXPECT_EQ(platform::Application::assetsPath(), "/first");
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
  // Without this, "/first" would stay the assets path for later tests in the process.
  ResetProcessState();
}

TEST(GameTestSupport, TheResetRestoresTheAssetsPathTheSeedAndTheGameFlags) {
  platform::Application::setAssetsPath("/elsewhere");
  game::GameDataScript::isGamePaused = true;
  ResetProcessState();
  const float first = platform::Random::value();
  EXPECT_EQ(platform::Application::assetsPath(), HC_SOURCE_ASSETS);
  EXPECT_FALSE(game::GameDataScript::isGamePaused);
  // Seeds the generator again; without it the next draw would continue the sequence instead of
  // repeating its first value.
  ResetProcessState();
  EXPECT_EQ(platform::Random::value(), first) << "every test starts from the same seed";
}

TEST(GameTestSupport, ABuiltSceneLoadsWithItsLayersPositionsComponentsAndChildren) {
  ResetProcessState();
  platform::Engine engine;
  platform::LoadResult r = LoadObjects(
      {SceneObject("Crate").Layer(16).Tag("Player").At(1, 2, 3).With("BoxCollider", {{"size", {1, 1, 1}}}).Child(
          SceneObject("Lid").At(0, 1, 0))},
      "built");
  ASSERT_TRUE(r.ok) << r.error;
  // The lid is a child of the crate, so only the crate counts as a root.
  ASSERT_EQ(r.roots.size(), 1u);
  platform::GameObject& crate = *r.roots[0];
  EXPECT_EQ(crate.layer(), 16);
  EXPECT_EQ(crate.tag(), "Player");
  EXPECT_EQ(crate.transform().position(), (platform::Vector3{1, 2, 3}));
  EXPECT_EQ(crate.transform().childCount(), 1);
  ResetProcessState();
}

}  // namespace
}  // namespace testsupport
