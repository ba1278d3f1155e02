// The ragdoll on the bundled robot body: joints built once and removed, the
// 0.3 s before it can be rebuilt, delayed impulses, carried-body animator speeds
// and a pod body's root.
#include "body/BasicRagdoll.h"

#include "body/BodyTestSupport.h"
#include "body/LifeSys.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;

class BasicRagdollTest : public BodyTest {
 protected:
  // The catalogue is loaded before the body is made. Gravity is switched off so that the
  // velocities measured later come from the impulses and not from falling.
  void SetUp() override {
    BodyTest::SetUp();
    loadCatalogue();
    HumanoidDamageSys* body = makeBody("Robot");
    ASSERT_NE(body, nullptr);
    ragdoll = body->GetComponent<BasicRagdoll>();
    rb = body->GetComponent<Rigidbody>();
    animator = body->GetComponent<Animator>();
    rb->setUseGravity(false);
  }
  // Counts the joints in the whole scene, which equals the ragdoll's own because these tests make
  // only one body.
  int joints() const { return static_cast<int>(FindObjectsOfType<CharacterJoint>().size()); }
  BasicRagdoll* ragdoll = nullptr;
  Rigidbody* rb = nullptr;
  Animator* animator = nullptr;
};

// Enabling twice still gives five joints. Removing them leaves the state flag up for 0.3 s, and
// enabling in that time does nothing, so the 0.35 s wait is what lets the joints come back.
TEST_F(BasicRagdollTest, JointsComeAndGoAndCannotReturnWithinAThirdOfASecond) {
  ragdoll->EnableRagdollAll();
  ragdoll->EnableRagdollAll();
  EXPECT_EQ(joints(), 5);
  EXPECT_TRUE(ragdoll->neckJoint->GetComponent<Rigidbody>() != nullptr) << "each joint brings its body";
  EXPECT_EQ(ragdoll->neckJoint->GetComponent<Rigidbody>()->mass(), 20);
  EXPECT_FALSE(ragdoll->neckJoint->GetComponent<CharacterJoint>()->enableCollision());
  EXPECT_TRUE(ragdoll->leftArmJoint->GetComponent<CharacterJoint>()->enableCollision());

  ragdoll->RemoveAllRagdollJoints(true);
  // The joints are counted only after a frame, once their removal has taken effect.
  engine->Frame();
  EXPECT_EQ(joints(), 0);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_TRUE(ragdoll->isRagdollPose) << "still lying";
  ragdoll->EnableRagdollAll();
  EXPECT_EQ(joints(), 0) << "the state flag is still up";
  engine->RunSeconds(0.35f);
  EXPECT_FALSE(ragdoll->isRagdollState);
  ragdoll->EnableRagdollAll();
  EXPECT_EQ(joints(), 5);

  // Unlike the removal above, which leaves the body lying, this also clears the pose flag, both
  // here and on LifeSys.
  ragdoll->DisableRagdollPose();
  engine->Frame();
  EXPECT_EQ(joints(), 0);
  EXPECT_FALSE(ragdoll->isRagdollPose);
  EXPECT_FALSE(ragdoll->GetComponent<LifeSys>()->isRagdollPose);
}

// The delays run side by side but share one stored force. The second impulse lands at 0.1 s and
// the first routine at 0.2 s, so the looks at 0.15 s and 0.25 s fall after each. The z speed grows
// twice and x stays near zero.
TEST_F(BasicRagdollTest, ASecondImpulseBeforeTheFirstLandsOverwritesIt) {
  ragdoll->EnableRagdollAll();
  ragdoll->ApplyImpulseForce({330, 0, 0}, rb->worldCenterOfMass(), 0.2f);
  ragdoll->ApplyImpulseForce({0, 0, 330}, rb->worldCenterOfMass(), 0.1f);
  engine->RunSeconds(0.15f);
  Vector3 first = rb->velocity();
  EXPECT_GT(first.z, 1) << "the second impulse";
  engine->RunSeconds(0.1f);
  EXPECT_NEAR(rb->velocity().x, 0, 0.5f) << "the first routine applies the second force too";
  EXPECT_GT(rb->velocity().z, first.z + 1);
}

// The carry speed is one over the time scale, 1 / 0.25 = 4, so the animation keeps its pace in
// slow motion. A fast drop runs at 10 and goes back to 1 after about 2 s.
TEST_F(BasicRagdollTest, CarriedBodyAnimatesAgainstTheTimeScale) {
  Time::setTimeScale(0.25f);
  ragdoll->PlayCarryBodyAnim({1, 0, 1}, Quaternion::identity());
  EXPECT_FLOAT_EQ(animator->speed, 4);
  EXPECT_TRUE(animator->GetBool("PickUpBody"));
  EXPECT_EQ(ragdoll->transform().position(), (Vector3{1, 0, 1}));
  // The time scale is global, so it is set back before the drop is timed.
  Time::setTimeScale(1);
  ragdoll->DropCarryBodyFast({2, 0, 2}, Quaternion::identity());
  EXPECT_FLOAT_EQ(animator->speed, 10);
  EXPECT_FALSE(animator->GetBool("PickUpBody"));
  engine->RunSeconds(1.9f);
  EXPECT_FLOAT_EQ(animator->speed, 10);
  engine->RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(animator->speed, 1);
}

// In a pod the call leaves the root body kinematic. Outside one, the same call frees it and gives
// it a mass of 33.
TEST_F(BasicRagdollTest, APodBodyKeepsItsRootBody) {
  ragdoll->isInAPod = true;
  ragdoll->EnableRootRigidBody();
  EXPECT_TRUE(rb->isKinematic());
  ragdoll->isInAPod = false;
  ragdoll->EnableRootRigidBody();
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_EQ(rb->mass(), 33);
}

}  // namespace
