// The machines' own foot placer and the point that follows an animated foot.
#include <gtest/gtest.h>

#include "body/BodyTestSupport.h"
#include "platform/core/GameObject.h"
#include "player/ik/IKSettings.h"
#include "player/ik/SimpleFootIK.h"
#include "support/TestScene.h"

namespace {

using namespace platform;
using namespace game;

// Places a machine one unit above a floor and checks where SimpleFootIK puts its two feet. Origins
// and effectors are paired by index: index 0 is over bare floor and index 1 over a raised block,
// so the same frame gives two different heights. Each test changes the setup, runs a single frame
// and reads the feet back. The last one uses the small component that copies an animated foot's
// position.
class SimpleFootIKTest : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    // A floor with its top at 0 and a 0.3 high block under the second foot.
    LoadResult r = testsupport::LoadObjects(
        {testsupport::SceneObject("Floor").At(0, -0.5f, 0).With("BoxCollider", {{"size", {20, 1, 20}}}),
         testsupport::SceneObject("Block").At(2, 0.15f, 0).With("BoxCollider", {{"size", {1, 0.3, 1}}})},
        "floor");
    // The floor's box is centred at -0.5 and 1 high, so its top is at 0; the block is centred at
    // 0.15 and 0.3 high, so its top is at 0.3.
    ASSERT_TRUE(r.ok) << r.error;
    GameObject& machine = engine->CreateObject("Machine");
    machine.transform().setPosition({0, 1, 0});
    feet = machine.AddComponent<SimpleFootIK>();
    feet->rootBone = &machine.transform();
    for (float x : {-2.0f, 2.0f}) {
      GameObject& origin = engine->CreateObject("Origin", &machine.transform());
      origin.transform().setLocalPosition({x, 0, 0});
      // The feet have no parent, so moving the machine does not carry them along: a foot moves
      // only when the component writes its position.
      GameObject& foot = engine->CreateObject("Foot");
      feet->ikRigOrigins.push_back(&origin.transform());
      feet->footEffectors.push_back(&foot.transform());
    }
  }
  float footY(int i) const { return feet->footEffectors[static_cast<size_t>(i)]->position().y; }
  SimpleFootIK* feet = nullptr;
};

TEST_F(SimpleFootIKTest, EachFootLandsOnTheFloorBelowItsOrigin) {
  engine->RunFrames(1);
  EXPECT_TRUE(feet->IsGrounded());
  // The probe starts `effectorSpacing` above the root; a hit at distance h
  // puts the foot h - spacing + 0.4 below the origin.
  EXPECT_NEAR(footY(0), 1 - (1.3f - 0.4f - 0.3f + 0.4f), 1e-3f);
  // The hit comes 0.3 sooner over the block, 0.6 instead of 0.9. The foot then ends 0.7 below its
  // origin, at 0.3, while the other one reaches 0.
  EXPECT_NEAR(footY(1), footY(0) + 0.3f, 1e-3f) << "the block raises the second foot";
}

TEST_F(SimpleFootIKTest, NoFloorWithinReachClearsTheGroundFlagAndCapsTheDistance) {
  // A hit is capped at the maximum, and a miss gives 0 whatever distance is passed with it.
  EXPECT_FLOAT_EQ(feet->DistanceFromHit(true, 5), feet->maxGroundDistance);
  EXPECT_FLOAT_EQ(feet->DistanceFromHit(false, 5), 0);
  feet->transform().setPosition({0, 10, 0});
  engine->RunFrames(1);
  EXPECT_FALSE(feet->IsGrounded());
  EXPECT_NEAR(footY(0), 10, 1e-3f) << "a missed foot stays at its origin";
}

TEST_F(SimpleFootIKTest, UnpairedOrMissingFeetAreSkipped) {
  // After this, index 1 has a foot without an origin, and the next line gives index 0 an origin
  // without a foot. Both gaps have to be skipped without stopping the update.
  feet->ikRigOrigins.pop_back();
  feet->footEffectors[0] = nullptr;
  engine->RunFrames(1);
  // The second foot keeps the height it was created with; had it been placed, the block would have
  // lifted it to 0.3.
  EXPECT_NEAR(footY(1), 0, 1e-3f) << "the foot without an origin stays put";
}

TEST_F(SimpleFootIKTest, TheFootPointFollowsTheAnimatedFoot) {
  GameObject& animated = engine->CreateObject("AnimatedFoot");
  GameObject& point = engine->CreateObject("FootPoint");
  point.AddComponent<PlayerFootIKpos>()->footAnimPosition = &animated.transform();
  animated.transform().setPosition({3, 0.2f, -1});
  engine->RunFrames(1);
  EXPECT_TRUE(Vector3::Equals(point.transform().position(), {3, 0.2f, -1}));
}

}  // namespace
