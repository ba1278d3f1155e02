// A robot's eyes: state changes by scale, the hit squint, focusing and death.
#include "enemies/GlowEyesAnimations.h"

#include <gtest/gtest.h>

#include "body/BodyTestSupport.h"
#include "enemies/RobotRig.h"
#include "platform/core/Transform.h"

namespace {

using namespace platform;
using namespace game;
using State = GlowEyesAnimations::EyeState;

// Fixture that puts two eyes on the rig's robot, an ordinary one and a screen, because screens
// keep their scale in states where ordinary eyes change theirs.
class GlowEyesAnimationsTest : public enemies_testing::RobotRig {
 protected:
  // Passing false switches the component off before the head is handed over. The eyes start
  // hidden, so seeing them active afterwards proves that EnableGlowEyes showed them.
  void build(bool enabled = true) {
    GameObject& root = makeRobot();
    eyes->isEnabled = enabled;
    left = &engine->CreateObject("EyeL", &root.transform());
    screen = &engine->CreateObject("Eye_SCREEN", &root.transform());
    left->SetActive(false);
    screen->SetActive(false);
    eyes->EnableGlowEyes({Ref<GameObject>(left), Ref<GameObject>(screen)});
    engine->RunSeconds(0.7f);  // past the wake-up
  }
  Vector3 scale(GameObject* eye) const { return eye->transform().localScale(); }
  static void expectScale(Vector3 s, Vector3 want) {
    EXPECT_NEAR(s.x, want.x, 1e-4f);
    EXPECT_NEAR(s.y, want.y, 1e-4f);
    EXPECT_NEAR(s.z, want.z, 1e-4f);
  }
  GameObject* left = nullptr;
  GameObject* screen = nullptr;
};

TEST_F(GlowEyesAnimationsTest, ANewHeadShowsItsEyesAndWakesThemUp) {
  build();
  EXPECT_TRUE(left->activeSelf());
  EXPECT_TRUE(screen->activeSelf());
  expectScale(scale(left), Vector3::one());
  eyes->DisableEyes();
  EXPECT_FALSE(left->activeSelf()) << "a lost head hides its eyes";
  EXPECT_EQ(eyes->_eyeState, State::Normal) << "hiding keeps the state";
}

// The squint is over 0.22 s after the first hit. Had the second hit at 0.1 s restarted it, the
// state would still be Hits, and had it replaced the remembered state, Pursuit would be lost.
TEST_F(GlowEyesAnimationsTest, ASecondHitDuringTheSquintIsIgnored) {
  build();
  eyes->SetPursuit();
  // Lets the change to the pursuit scale finish before the hit.
  engine->RunSeconds(0.4f);
  eyes->SetHits();
  EXPECT_EQ(eyes->_eyeState, State::Hits);
  engine->RunSeconds(0.1f);
  eyes->SetHits();
  eyes->SetNormal();  // waits behind the squint
  EXPECT_EQ(eyes->_eyeState, State::Hits);
  expectScale(scale(screen), Vector3::one());  // a screen keeps its scale
  engine->RunSeconds(0.12f);
  EXPECT_EQ(eyes->_eyeState, State::Pursuit) << "back to the state before the first hit";
  EXPECT_FALSE(eyes->isHitOverride);
  engine->RunSeconds(0.4f);
  expectScale(scale(left), eyes->pursuitEyeScale);
}

TEST_F(GlowEyesAnimationsTest, FocusingShrinksTheEyesAndReturnsUnlessDead) {
  for (bool dies : {false, true}) {
    SCOPED_TRACE(dies);
    // Both cases run in one test, so the fixture is torn down and set up by hand to give each a
    // new engine. The pair must stay in this order, as the framework has already called SetUp and
    // will call TearDown at the end.
    TearDown();
    SetUp();
    build();
    eyes->SetFocusing(5);
    engine->RunSeconds(0.5f);
    expectScale(scale(left), Vector3::one() * (1.f / 2.4f));
    if (dies) eyes->SetFinalDeath();
    // The total is now 5.5 s, past the 5 s of focusing, so a dead robot has had its chance to
    // return wrongly to Normal.
    engine->RunSeconds(5);
    if (dies) {
      EXPECT_EQ(eyes->_eyeState, State::Dead);
      expectScale(scale(left), Vector3::zero());
      expectScale(scale(screen), Vector3::zero());  // screens fade at death too
    } else {
      EXPECT_EQ(eyes->_eyeState, State::Normal);
      expectScale(scale(left), Vector3::one());
    }
  }
}

// The hit comes at 0.5 s and is over by 1.1 s, inside the 2 s of focusing. At 2.1 s the original
// wait has run out, so the hit neither cancelled nor extended it.
TEST_F(GlowEyesAnimationsTest, AHitWhileFocusingReturnsToFullSizeStillFocusing) {
  build();
  eyes->SetFocusing(2);
  engine->RunSeconds(0.5f);
  eyes->SetHits();
  engine->RunSeconds(0.6f);
  EXPECT_EQ(eyes->_eyeState, State::Focusing);
  expectScale(scale(left), Vector3::one());
  engine->RunSeconds(1.0f);
  EXPECT_EQ(eyes->_eyeState, State::Normal) << "the focusing wait still ends it";
}

TEST_F(GlowEyesAnimationsTest, DeathFlaresThenFadesEveryEyeAndEmission) {
  build();
  GameObject& glow = engine->CreateObject("Glow");
  eyes->otherEmissions = {Ref<GameObject>(&glow)};
  // Starting from sleep makes the flare visible, since the eyes must first come back to full size
  // before they fade.
  eyes->SetSleep();
  engine->RunSeconds(0.8f);
  eyes->SetFinalDeath();
  engine->RunSeconds(0.12f);
  expectScale(scale(left), Vector3::one());
  expectScale(scale(&glow), Vector3::one());
  engine->RunSeconds(1.5f);
  expectScale(scale(left), Vector3::zero());
  expectScale(scale(screen), Vector3::zero());
  expectScale(scale(&glow), Vector3::zero());
  eyes->SetNormal();
  eyes->SetHits();
  EXPECT_EQ(eyes->_eyeState, State::Dead) << "only a new head leaves death";
  eyes->EnableGlowEyes({Ref<GameObject>(left)});
  EXPECT_EQ(eyes->_eyeState, State::Normal);
}

TEST_F(GlowEyesAnimationsTest, DisabledEyesIgnoreStatesButStillShowANewHead) {
  build(false);
  EXPECT_TRUE(left->activeSelf());
  eyes->SetPursuit();
  eyes->SetHits();
  eyes->SetFinalDeath();
  eyes->SetFocusing(1);
  engine->RunSeconds(0.5f);
  EXPECT_EQ(eyes->_eyeState, State::Normal);
  expectScale(scale(left), Vector3::one());
  // Hiding is ignored while the component is off, but handing over a head is not: the empty list
  // below hides the old eyes and shows none.
  eyes->DisableEyes();
  EXPECT_TRUE(left->activeSelf()) << "hiding is a state operation too";
  eyes->EnableGlowEyes({});
  EXPECT_FALSE(left->activeSelf()) << "the old head's eyes go";
}

}  // namespace

namespace {

using namespace platform;
using namespace game;

// Uses the full body from BodyTest instead of the bare rig, because the eyes here must come from a
// real head.
class GlowEyesOnABodyTest : public body_testing::BodyTest {};

// The limb system hands the worn head's eyes over and hides them with the head.
TEST_F(GlowEyesOnABodyTest, TheWornHeadsEyesShowAndGoWithTheHead) {
  loadCatalogue();
  HumanoidDamageSys* body = makeBody();
  ASSERT_NE(body, nullptr);
  auto* eyes = body->GetComponent<GlowEyesAnimations>();
  ASSERT_NE(eyes, nullptr);
  // Without this check an empty list would let both loops pass without testing anything.
  ASSERT_FALSE(eyes->eyeModels.empty());
  for (auto& e : eyes->eyeModels) {
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->activeSelf()) << e->name();
    EXPECT_NEAR(e->transform().localScale().x, 1, 1e-4f) << "woken up";
  }
  body->colliderHead->BulletHit(500, false);
  // A few frames let the loss of the head reach its eyes. The list is still read afterwards, so
  // the eyes must remain in it.
  engine->RunFrames(3);
  for (auto& e : eyes->eyeModels) EXPECT_FALSE(e->activeSelf()) << e->name();
}

}  // namespace
