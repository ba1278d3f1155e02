// The player's controller takes a selected weapon or ammunition only when the
// action button is pressed: the pick-up flags alone (set every frame while
// something lies selected) play nothing.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "support/GameTest.h"

namespace {

using namespace platform;

class PlayerPickUpControllerTest : public testsupport::GameTest {
 protected:
  Engine engine;
};

TEST_F(PlayerPickUpControllerTest, ThePickUpStatesWaitForTheActionButton) {
  struct Case {
    int pickUpType;
    const char* state;
  };
  const Case cases[] = {{2, "Pick_Weapon"}, {6, "Take_Ammo"}, {7, "Store_Ammo"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    GameObject& player = engine.CreateObject("Player");
    auto* animator = player.AddComponent<Animator>();
    animator->setController("PlayerMainFull");
    const int layer = animator->GetLayerIndex("Weapons");
    ASSERT_GE(layer, 0);
    engine.RunFrames(2);
    animator->SetBool("IsObjectPickUp", true);
    animator->SetInteger("PickUpType", c.pickUpType);
    engine.RunFrames(10);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(layer).IsName("Weapon_Idle")) << "selected, not taken";
    animator->SetBool("ButtonP1", true);
    engine.RunFrames(3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(layer).IsName(c.state)) << "taken on the press";
    engine.Destroy(&player);
    engine.RunFrames(1);
  }
}

}  // namespace
