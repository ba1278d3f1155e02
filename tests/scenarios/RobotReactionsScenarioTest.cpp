// The bundled game scene: an enemy robot shot at flinches, squints and calls
// out its hit; killed, its eyes flare and go out and its death sound follows.
#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "enemies/AI_Animations.h"
#include "enemies/GlowEyesAnimations.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "scenarios/GameSceneFixture.h"

namespace {

using namespace platform;
using namespace game;

// One test follows a single robot from its first hit to after its death, so the steps build on
// each other: the flinch must be over before the killing shots start. Hits enter through the torso
// collider, and the reactions are read back from the animator, the eye state and the list of
// played sounds. The waits are chosen to fall just before or just after an expected change.
class RobotReactionsScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  RobotReactionsScenarioTest() : GameSceneTest("hc-robot-reactions") {}
  // The clip must match exactly, but the object name only has to contain the given text.
  int plays(const std::string& clip, const std::string& object) const {
    int n = 0;
    for (auto& p : AudioSystem::current().plays())
      if (p.clip == clip && p.object.find(object) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(RobotReactionsScenarioTest, AShotRobotFlinchesAndAKilledOnesEyesGoOut) {
  SceneManager::LoadScene(1);
  engine->RunSeconds(4.5f);
  GameObject* robot = GameObject::Find("EnemyRobot01");
  ASSERT_NE(robot, nullptr);
  auto* body = robot->GetComponent<HumanoidDamageSys>();
  auto* animator = robot->GetComponent<Animator>();
  auto* eyes = robot->GetComponent<GlowEyesAnimations>();
  auto* anim = robot->GetComponent<AI_Animations>();
  ASSERT_TRUE(body && animator && eyes && anim);
  EXPECT_FLOAT_EQ(animator->GetFloat("ForwardAnimMultp"), 1) << "the gait has started";
  // Without this check an empty list would let both loops over the eyes pass without testing
  // anything.
  ASSERT_FALSE(eyes->eyeModels.empty()) << "the worn head's eyes";
  for (auto& e : eyes->eyeModels) EXPECT_TRUE(e->activeInHierarchy()) << e->name();

  // No frame runs between the hit and the three checks, so the reactions must start inside the
  // call itself.
  body->colliderTorso->BulletHit(45, false);
  EXPECT_TRUE(animator->GetBool("isHitTorso"));
  EXPECT_EQ(eyes->_eyeState, GlowEyesAnimations::EyeState::Hits);
  EXPECT_EQ(plays("Robot_Bullet_Hit", "EnemyRobot01"), 1);
  engine->RunSeconds(0.3f);
  EXPECT_FALSE(animator->GetBool("isHitTorso"));
  EXPECT_EQ(eyes->_eyeState, GlowEyesAnimations::EyeState::Normal);

  auto* life = robot->GetComponent<LifeSys>();
  for (int i = 0; i < 30 && !life->isDead; ++i) {
    body->colliderTorso->BulletHit(45, false);
    engine->Frame();
  }
  ASSERT_TRUE(life->isDead);
  EXPECT_EQ(eyes->_eyeState, GlowEyesAnimations::EyeState::Dead);
  EXPECT_EQ(plays("Robot_Death", "EnemyRobot01"), 0) << "the death sound comes 0.4 s later";
  // Just past the 0.4 s delay. The zero count before it and the one after it together pin the
  // delay down.
  engine->RunSeconds(0.45f);
  EXPECT_EQ(plays("Robot_Death", "EnemyRobot01"), 1);
  engine->RunSeconds(1.2f);
  // By now about 1.65 s have passed since the death was seen, and the eyes must have shrunk to
  // nothing; only the x scale is checked.
  for (auto& e : eyes->eyeModels) EXPECT_NEAR(e->transform().localScale().x, 0, 1e-4f) << e->name();
}

}  // namespace
