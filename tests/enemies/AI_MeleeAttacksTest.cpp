// A robot's melee: each window's damage and follow-up, the limb a window
// needs, the hit stop that spaces repeated hits, the knock-back, and closed
// windows that send nothing.
#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "body/A_MeleeCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "enemies/AI_MeleeAttacks.h"
#include "enemies/RobotRig.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavStatic.h"
#include "platform/physics/Collider.h"

namespace {

using namespace platform;
using namespace game;

// Fixture with one robot carrying five melee triggers and one victim with a single hittable part.
// Contacts are reported by hand, so no test depends on limbs really swinging into the victim.
class AI_MeleeAttacksTest : public enemies_testing::RobotRig {
 protected:
  void SetUp() override {
    RobotRig::SetUp();
    makeRobot("EnemyBot", false);
    GameObject& root = brain->gameObject();
    body = root.AddComponent<HumanoidDamageSys>();
    ragdoll = root.AddComponent<BasicRagdoll>();
    melee = root.AddComponent<AI_MeleeAttacks>();
    const char* names[] = {"FootL", "FootR", "HandL", "HandR", "Knife"};
    // The order is a contract: index 0 to 4 is also the window number in open() and the row in the
    // damage table. Changing it means changing the assignments below as well.
    for (int i = 0; i < AI_MeleeAttacks::kTriggerCount; ++i) {
      GameObject& t = engine->CreateObject(names[i], &root.transform());
      auto* box = t.AddComponent<BoxCollider>();
      box->setIsTrigger(true);
      box->setSize({1, 0.31f, 0.38f});
      triggers[i] = t.AddComponent<A_MeleeCollissions>();
    }
    melee->feetLCollission = triggers[0];
    melee->feetRCollission = triggers[1];
    melee->handLCollission = triggers[2];
    melee->handRCollission = triggers[3];
    melee->knifeCollision = triggers[4];
    victim = &engine->CreateObject("Victim");
    victim->setLayer(8);
    victim->transform().setPosition({0, 0, 1.2f});
    GameObject& part = engine->CreateObject("ColliderTorso", &victim->transform());
    part.setLayer(8);
    victimCollider = part.AddComponent<BoxCollider>();
    victimPart = part.AddComponent<A_HitCollissions>();
    // The five windows together deal 25 + 20 + 15 + 20 + 20 = 100, so 500 leaves the part well
    // above zero and every loss can be read in full.
    victimPart->maxLifeValue = victimPart->lifeValue = 500;
    engine->Frame();
  }
  // Opens a window and then reports the touch, since a touch without an open window deals nothing.
  // The window must be 0 to 4 because it also indexes the triggers.
  void open(int window, float seconds) {
    switch (window) {
      case 0: melee->EnableMeleeCollisionFL(seconds); break;
      case 1: melee->EnableMeleeCollisionFR(seconds); break;
      case 2: melee->EnableMeleeCollisionHL(seconds); break;
      case 3: melee->EnableMeleeCollisionHR(seconds); break;
      default: melee->EnableKnifeCollision(seconds); break;
    }
    triggers[window]->OnTriggerEnter(*victimCollider);
  }
  HumanoidDamageSys* body = nullptr;
  BasicRagdoll* ragdoll = nullptr;
  AI_MeleeAttacks* melee = nullptr;
  A_MeleeCollissions* triggers[AI_MeleeAttacks::kTriggerCount] = {};
  GameObject* victim = nullptr;
  Collider* victimCollider = nullptr;
  A_HitCollissions* victimPart = nullptr;
};

TEST_F(AI_MeleeAttacksTest, EachWindowDealsItsDamageWithItsFollowUp) {
  struct Case {
    const char* what;
    int damage;
    bool hitStop;
  } cases[] = {{"left foot", 25, true}, {"right foot: push-back", 20, false},
               {"left hand", 15, true}, {"right hand", 20, true}, {"knife", 20, true}};
  for (int i = 0; i < AI_MeleeAttacks::kTriggerCount; ++i) {
    SCOPED_TRACE(cases[i].what);
    // Life is not refilled between rows, so each row measures its own loss.
    const int before = victimPart->lifeValue;
    // The window is shorter than the 0.12 s hit stop, so it closes before a second hit could land
    // and the loss is that of one hit.
    open(i, 0.05f);
    engine->Frame();
    EXPECT_EQ(before - victimPart->lifeValue, cases[i].damage);
    // The hit stop shows as a disabled animator. The right foot is the exception: its animator
    // keeps running and the victim is pushed instead, so the two flags are opposites in every row.
    EXPECT_EQ(!animator->enabled(), cases[i].hitStop);
    EXPECT_EQ(melee->isMoveTarget, !cases[i].hitStop);
    engine->RunSeconds(0.5f);
    EXPECT_TRUE(animator->enabled()) << "the hit stop lasts 0.12 s";
    EXPECT_FALSE(triggers[i]->isHit) << "the window closed";
  }
}

TEST_F(AI_MeleeAttacksTest, AWindowNeedsItsLimbButTheKnifeNeedsNone) {
  body->isLegLDetached = true;
  const int before = victimPart->lifeValue;
  open(0, 0.05f);
  engine->RunSeconds(0.1f);
  EXPECT_EQ(victimPart->lifeValue, before) << "no left-foot hit without the left leg";
  // Both arms are gone and the knife still deals its 20. The earlier life reading can be reused
  // because the left foot took nothing.
  body->isArmLDetached = body->isArmRDetached = true;
  open(4, 0.05f);
  engine->Frame();
  EXPECT_EQ(before - victimPart->lifeValue, 20);
}

// The flag stays set while the window is open: the hit stop spaces the hits.
TEST_F(AI_MeleeAttacksTest, TheHitStopSpacesRepeatedHitsOfAnOpenWindow) {
  const int before = victimPart->lifeValue;
  // The 0.3 s window outlasts the 0.12 s hit stop. The first hit lands at once, the check near 0.1
  // s still sees 20, and the one near 0.15 s sees 40.
  open(3, 0.3f);
  engine->Frame();
  EXPECT_EQ(before - victimPart->lifeValue, 20);
  engine->RunSeconds(0.1f);
  EXPECT_EQ(before - victimPart->lifeValue, 20) << "held back while the animator is off";
  engine->RunSeconds(0.05f);
  EXPECT_EQ(before - victimPart->lifeValue, 40) << "hit again once the animator is back";
  engine->RunSeconds(0.3f);
  // Read instead of fixed, because further hits may fit into the rest of the window; only the
  // silence afterwards matters.
  const int after = victimPart->lifeValue;
  engine->RunSeconds(0.3f);
  EXPECT_EQ(victimPart->lifeValue, after) << "nothing once the window closed";
}

TEST_F(AI_MeleeAttacksTest, ARagdolledBodyKeepsItsAnimatorOffAfterTheHitStop) {
  open(2, 0.05f);
  engine->Frame();
  // Set after the hit stop has begun, so its end meets a body already in ragdoll and must not
  // switch the animator back on.
  ragdoll->isRagdollState = ragdoll->isRagdollPose = true;
  engine->RunSeconds(0.3f);
  EXPECT_FALSE(animator->enabled());
}

TEST_F(AI_MeleeAttacksTest, TheKnockBackShovesAnAgentOnceAtATime) {
  GameObject& f = engine->CreateObject("Floor");
  f.transform().setPosition({0, -0.5f, 0});
  f.AddComponent<BoxCollider>()->setSize({30, 1, 30});
  f.AddComponent<NavStatic>();
  // The bake has to follow the floor and come before the agent, which needs a mesh to stand on.
  ASSERT_TRUE(NavMesh::Bake());
  auto* agent = victim->AddComponent<NavAgent>();
  // The push moves the body the part belongs to, not the part that was struck, so the part needs
  // to know its root.
  victimPart->rootBody = &victim->transform();
  engine->Frame();
  const float z0 = victim->transform().position().z;
  open(1, 0.05f);
  engine->Frame();
  ASSERT_TRUE(melee->isMoveTarget);
  EXPECT_EQ(melee->targetToMove.get(), &victim->transform());
  melee->KnockBackTarget(triggers[1], 0.3f);  // a second push-back during the first: no second shove
  // Longer than the 0.3 s push asked for above, so the flag has to be clear and the agent enabled
  // again.
  engine->RunSeconds(0.4f);
  EXPECT_FALSE(melee->isMoveTarget);
  EXPECT_GT(victim->transform().position().z, z0 + 0.1f) << "pushed along the robot's forward";
  EXPECT_TRUE(agent->enabled());
}

TEST_F(AI_MeleeAttacksTest, ClosedWindowsSendNothing) {
  // Touches the victim with no window opened. Clearing the flag afterwards also covers a contact
  // that is still remembered when its window is over.
  triggers[0]->OnTriggerEnter(*victimCollider);
  triggers[0]->isHit = false;  // touched before, window closed since
  const int before = victimPart->lifeValue;
  engine->RunSeconds(0.2f);
  EXPECT_EQ(victimPart->lifeValue, before);
}

}  // namespace
