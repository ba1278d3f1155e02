// The melee trigger: which hit collider a strike touched and its body.
#include "body/A_MeleeCollissions.h"

#include "body/A_HitCollissions.h"
#include "body/BodyTestSupport.h"
#include "platform/physics/Collider.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;

using MeleeTriggerTest = BodyTest;

// The trigger method is called directly, so the collider being switched off does not matter here.
// The wall has to come first, because isHit would already be true after the arm.
TEST_F(MeleeTriggerTest, RecordsTheHitColliderAndItsBody) {
  GameObject& fist = engine->CreateObject("Fist");
  fist.setLayer(2);
  auto* trigger = fist.AddComponent<BoxCollider>();
  trigger->setIsTrigger(true);
  auto* melee = fist.AddComponent<A_MeleeCollissions>();
  engine->Frame();
  EXPECT_FALSE(trigger->enabled()) << "off until a strike";
  GameObject& robot = engine->CreateObject("Robot");
  // The arm sits under the robot, so the recorded root body is a different object from the one
  // touched.
  GameObject& arm = engine->CreateObject("ColliderArmLU", &robot.transform());
  auto* armCol = arm.AddComponent<BoxCollider>();
  arm.AddComponent<A_HitCollissions>();
  GameObject& wall = engine->CreateObject("Wall");
  auto* wallCol = wall.AddComponent<BoxCollider>();
  engine->Frame();
  melee->OnTriggerEnter(*wallCol);
  EXPECT_FALSE(melee->isHit) << "no hit collider on a wall";
  melee->OnTriggerEnter(*armCol);
  EXPECT_TRUE(melee->isHit);
  EXPECT_EQ(melee->GetTargetRootBody(), &robot.transform());
  // A reset must clear the target and its root together, or the next strike could read the body of
  // the last one.
  melee->ResetTargetHits();
  EXPECT_EQ(melee->GetTarget(), nullptr);
  EXPECT_EQ(melee->GetTargetRootBody(), nullptr);
}

}  // namespace
