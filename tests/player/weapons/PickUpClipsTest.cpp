// The player's controller starts the take and store clips only when the
// action button is pressed with something on offer: walking past a weapon or a
// magazine takes nothing.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "support/GameTest.h"

namespace {

using namespace platform;

class PickUpClipsTest : public testsupport::GameTest {};

TEST_F(PickUpClipsTest, TheActionButtonStartsTheTakeAndStoreClips) {
  struct Case {
    int pickUpType;
    const char* state;
  } cases[] = {{1, "Pick_Weapon"}, {2, "Pick_Weapon"}, {3, "Pick_Weapon"}, {6, "Take_Ammo"}, {7, "Store_Ammo"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state + std::string(" for pick-up type ") + std::to_string(c.pickUpType));
    Engine engine;
    Animator* animator = engine.CreateObject("Player").AddComponent<Animator>();
    animator->setController("PlayerMainFull");
    const int weapons = animator->GetLayerIndex("Weapons");
    ASSERT_GE(weapons, 0);
    animator->SetBool("IsObjectPickUp", true);
    animator->SetInteger("PickUpType", c.pickUpType);
    engine.RunSeconds(0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(weapons).IsName("Weapon_Idle")) << "offered, not taken";
    animator->SetBool("ButtonP1", true);
    engine.RunSeconds(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(weapons).IsName(c.state));
  }
}

}  // namespace
