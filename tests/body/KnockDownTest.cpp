// Knock-downs on the bundled robot body standing on a floor: impact into the
// ragdoll, the rest check, the get-up state, stuns, and bodies hit again while
// they get up.
#include "body/BasicRagdoll.h"
#include "body/BodyTestSupport.h"
#include "enemies/AI_Animations.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "enemies/AI_MainControl.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;

// Steps a robot body on a flat floor through being knocked down, coming to rest and getting up,
// judging it by its joint count, kinematic flag, animator and ragdoll flags. A hit, stun or death
// builds five joints and makes the body dynamic; at rest the joints go and it turns kinematic
// again. Leaving the ragdoll pose is a separate step, since a stunned or dead body rests with its
// joints gone but isRagdollPose still true. The fixture's pointers all refer to components of the
// one body built in SetUp.
class KnockDownTest : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    loadCatalogue();
    GameObject& floor = engine->CreateObject("Floor");
    auto* box = floor.AddComponent<BoxCollider>();
    box->setSize({100, 1, 100});
    // The box is 1 high and centred at -0.5, so its top face lies exactly at y = 0.
    box->setCenter({0, -0.5f, 0});
    body = makeBody("Robot");
    ASSERT_NE(body, nullptr);
    ragdoll = body->GetComponent<BasicRagdoll>();
    ASSERT_NE(ragdoll, nullptr);
    animator = body->GetComponent<Animator>();
    rb = body->GetComponent<Rigidbody>();
  }
  // Searches the whole scene but counts only joints under this body, so 5 means a built ragdoll
  // and 0 a removed one.
  int joints() const {
    int n = 0;
    for (CharacterJoint* j : FindObjectsOfType<CharacterJoint>())
      if (j->transform().IsChildOf(body->transform())) ++n;
    return n;
  }
  bool playing(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
  // Runs until the robot is standing and animated again, or the time is up.
  float secondsToStand(float limit) {
    float t = 0;
    // Both conditions must clear, because the pose flag and the animator are separate signs of
    // standing. On a timeout the result is at least `limit`, so a caller's "less than limit" check
    // fails exactly then.
    while (t < limit && (ragdoll->isRagdollPose || !animator->enabled())) {
      engine->Frame();
      t += 1 / 60.0f;
    }
    return t;
  }
  HumanoidDamageSys* body = nullptr;
  BasicRagdoll* ragdoll = nullptr;
  Animator* animator = nullptr;
  Rigidbody* rb = nullptr;
};

TEST_F(KnockDownTest, AnImpactThrowsTheRobotDownAndItGetsUpOnceAtRest) {
  ASSERT_TRUE(rb->isKinematic()) << "standing and animated";
  // The knock-down comes before the force because it makes the rigidbody dynamic; a kinematic one
  // does not respond to forces.
  body->RagDollImpactHit();
  body->ApplyRagdollForce({0, 0, 900}, body->colliderTorso->transform().position(), 0);
  EXPECT_EQ(joints(), 5);
  EXPECT_TRUE(ragdoll->isRagdollState);
  EXPECT_TRUE(body->lifeSystem->isRagdollPose);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_EQ(rb->mass(), 33);
  EXPECT_FALSE(animator->enabled());
  EXPECT_FALSE(body->GetComponent<AI_MainControl>()->enabled());
  // A second hit on a built ragdoll must leave 5 joints, not add another 5.
  body->RagDollImpactHit();
  EXPECT_EQ(joints(), 5) << "built once";

  engine->RunSeconds(0.5f);
  EXPECT_GT(rb->velocity().magnitude(), 0.1f) << "thrown";
  bool gotUp = false;
  // Polls every frame and stops at the first get-up state, front or back, so the checks below see
  // the body as the get-up starts rather than after it.
  for (float t = 0; t < 12 && !gotUp; t += 1 / 60.0f) {
    engine->Frame();
    gotUp = playing("Hit_Flat_Front_GetUp") || playing("Hit_Flat_Back_GetUp");
  }
  ASSERT_TRUE(gotUp) << "rested and got up through its get-up state";
  EXPECT_EQ(joints(), 0) << "joints removed at rest";
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FALSE(ragdoll->isRagdollPose);
  EXPECT_FALSE(body->lifeSystem->isRagdollPose);
  EXPECT_FALSE(body->GetComponent<AI_MainControl>()->enabled()) << "the brain waits 1.5 s";
  // 1.6 s is just past the 1.5 s for which the brain stays off.
  engine->RunSeconds(1.6f);
  EXPECT_TRUE(body->GetComponent<AI_MainControl>()->enabled());
  EXPECT_TRUE(playing("Idle") || playing("Hit_Flat_Front_GetUp") || playing("Hit_Flat_Back_GetUp"));
}

TEST_F(KnockDownTest, RestIsBelowATenthOfAMetrePerSecond) {
  body->RagDollImpactHit();
  engine->RunSeconds(1.0f);
  // Held at a crawl just under the threshold the body counts as at rest; just over, not.
  for (float speed : {0.15f, 0.05f}) {
    // One frame of about 0.017 s carries the timer from 1.99 past 2, so the rest check runs in
    // that very frame. Gravity is off to keep a fall from adding to the speed. The faster speed
    // goes first, since a get-up left pending by the slower one would spoil its check.
    body->updateTimerRagdoll = 1.99f;
    rb->setUseGravity(false);
    rb->setVelocity({speed, 0, 0});
    engine->Frame();
    EXPECT_EQ(body->IsGetUpPending(), speed < 0.1f) << speed;
  }
}

TEST_F(KnockDownTest, AStunnedRobotLiesUntilItsStunEnds) {
  body->RagDollStunHit(5);
  EXPECT_TRUE(body->lifeSystem->isStunned);
  EXPECT_EQ(joints(), 5);
  engine->RunSeconds(8);
  EXPECT_EQ(joints(), 0) << "frozen in its pose at rest";
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_TRUE(ragdoll->isRagdollPose);
  EXPECT_FALSE(body->IsGetUpPending()) << "a stunned robot does not get up by itself";
  // Four more seconds show that only the wake-up call below ends the stun, not time spent at rest.
  engine->RunSeconds(4);
  EXPECT_TRUE(ragdoll->isRagdollPose);

  body->ReadyToWakeUpFromStun(0.5f);
  // The 0.5 s wake-up delay and the 1 s get-up delay add up to 1.5 s, so 1.4 s falls just before
  // the change and the further 0.2 s just after it.
  engine->RunSeconds(1.4f);
  EXPECT_TRUE(body->lifeSystem->isStunned) << "the get-up comes 1 s after the wake-up";
  engine->RunSeconds(0.2f);
  EXPECT_FALSE(body->lifeSystem->isStunned);
  EXPECT_FALSE(ragdoll->isRagdollPose);
}

TEST_F(KnockDownTest, AStunOnARagdollChangesNothing) {
  body->RagDollImpactHit();
  body->RagDollStunHit(5);
  EXPECT_FALSE(body->lifeSystem->isStunned);
}

// Hit again while its joints are going: the ragdoll cannot be rebuilt for 0.3 s
// and the knock-down cancels the pending get-up; the body still gets up.
TEST_F(KnockDownTest, ARobotHitAgainRightAfterItsGetUpStartsStillGetsUp) {
  body->RagDollImpactHit();
  engine->RunSeconds(1);
  body->GetUpFromRagdoll(1);
  // 0.1 s after the joints were removed is well inside the 0.3 s in which the ragdoll cannot be
  // rebuilt.
  engine->RunSeconds(0.1f);
  body->RagDollImpactHit();
  EXPECT_EQ(joints(), 0) << "not rebuilt inside the 0.3 s";
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_LT(secondsToStand(10), 10) << "stands again";
  EXPECT_FALSE(body->lifeSystem->isRagdollPose);
}

// Under time dilation a player's knock-down is ignored; it must not cancel the
// get-up already under way.
TEST_F(KnockDownTest, APlayerKnockedDownInSlowMotionDuringItsGetUpStillGetsUp) {
  body->GetPartsManager()->modelType = LimbsPartManager::LimbsModelType::Player;
  body->RagDollImpactHit();
  EXPECT_TRUE(Log::Contains("Player Ragdoll Impact Hit"));
  engine->RunSeconds(1);
  body->GetUpFromRagdoll(0.5f);
  // Slow motion starts after the first hit, which has to take effect at normal speed. The scale is
  // static, so it is put back before the test ends.
  Time::setTimeScale(0.25f);
  body->RagDollImpactHit();
  EXPECT_TRUE(body->IsGetUpPending());
  // Even scaled by 0.25, 3 s leaves 0.75 s of game time, more than the 0.5 s asked for the get-up.
  engine->RunSeconds(3);
  Time::setTimeScale(1);
  EXPECT_FALSE(ragdoll->isRagdollPose) << "got up";
  EXPECT_TRUE(animator->enabled());
}

TEST_F(KnockDownTest, ADeadRobotComesToRestFrozenAndSavesItsPose) {
  body->colliderTorso->BulletHit(9999, false);
  engine->Frame();
  ASSERT_TRUE(body->lifeSystem->isDead);
  EXPECT_EQ(joints(), 5) << "death builds the ragdoll";
  body->startRagdollHoldSaving = false;
  engine->RunSeconds(6);
  EXPECT_EQ(joints(), 0);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_TRUE(ragdoll->isRagdollPose) << "dead bodies never get up";
  EXPECT_FALSE(body->IsGetUpPending());
}

TEST_F(KnockDownTest, ABodyFallingFromHeightThumpsOnce) {
  engine->Frame();
  EXPECT_FALSE(body->bodyDropEffectTrigger) << "reset while standing kinematic";
  // Raised before the hit so that the fall begins here; the torso sits above the body's origin,
  // hence a starting height over 3.5 rather than 3.
  body->transform().setPosition({0, 3, 0});
  body->RagDollImpactHit();
  engine->Frame();
  EXPECT_GT(body->torsoGroundInitDist, 3.5f) << "the height the fall began at";
  bool fired = false;
  for (float t = 0; t < 3 && !fired; t += 1 / 60.0f) {
    engine->Frame();
    fired = body->bodyDropEffectTrigger;
  }
  EXPECT_TRUE(fired) << "the thump fired on landing";
}

TEST_F(KnockDownTest, ACarriedBodyIsNotKnockedDown) {
  // This animator flag alone marks the body as carried, and RagDollImpactHit must refuse before it
  // builds any joint.
  animator->SetBool("PickUpBody", true);
  body->RagDollImpactHit();
  EXPECT_EQ(joints(), 0);
  EXPECT_TRUE(rb->isKinematic());
}

// Only a robot animates back onto its feet; a lifeless body knocked about
// settles where it lies with its animation off.
TEST_F(KnockDownTest, APassiveBodyKnockedDownStaysUnanimated) {
  body->GetPartsManager()->modelType = LimbsPartManager::LimbsModelType::Passive;
  auto* anim = body->GetComponent<AI_Animations>();
  body->RagDollImpactHit();
  ASSERT_TRUE(ragdoll->isRagdollState);
  // Turned off by hand once the ragdoll is up, so that the checks below would notice the settling
  // code turning it on again.
  anim->setEnabled(false);
  engine->RunSeconds(10);
  EXPECT_EQ(joints(), 0) << "it came to rest";
  EXPECT_FALSE(ragdoll->isRagdollPose);
  EXPECT_FALSE(animator->enabled());
  EXPECT_FALSE(anim->enabled());
  EXPECT_EQ(anim->attackHitCounter, 0) << "no get-up animation";
}

}  // namespace
