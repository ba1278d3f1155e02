// A robot's hearing: when a noise tag raises an alert in its brain.
#include "enemies/AI_SensingAbility.h"

#include <gtest/gtest.h>

#include "body/BodyTestSupport.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/SoundBroadcastNotify.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace {

using namespace platform;
using namespace game;

class AI_SensingAbilityTest : public testsupport::GameTest {};

TEST_F(AI_SensingAbilityTest, HearingIsIgnoredWhileTheRobotCannotListen) {
  struct Case {
    const char* what;
    bool dead, pursuing, hit, hearingOff, disabled;
    bool heard;
  } cases[] = {{"a listening robot", false, false, false, false, false, true},
               {"dead", true, false, false, false, false, false},
               {"in pursuit", false, true, false, false, false, false},
               {"hit and not reset", false, false, true, false, false, false},
               {"hearing off", false, false, false, true, false, false},
               {"senses off", false, false, false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    GameObject& root = engine.CreateObject("Robot");
    auto* life = root.AddComponent<LifeSys>();
    auto* brain = root.AddComponent<AI_MainControl>();
    root.AddComponent<AI_Animations>();
    GameObject& s = engine.CreateObject("AI_Senses", &root.transform());
    auto* senses = s.AddComponent<AI_SensingAbility>();
    life->isDead = c.dead;
    if (c.pursuing) brain->currentState = AI_MainControl::AI_State::InPursuit;
    // A hit reaches the robot as the hit-part message its animation driver counts.
    if (c.hit) root.SendMessage("HitBodyPartsAnimRoutine", Value(2), SendMessageOptions::RequireReceiver);
    senses->enableHearing = !c.hearingOff;
    senses->setEnabled(!c.disabled);
    GameObject& t = engine.CreateObject("Tag");
    auto* tag = t.AddComponent<SoundBroadcastNotify>();
    tag->alertType = AI_SensingAbility::SoundAlert::HeavySound;
    senses->SoundSenseReciever(*tag);
    EXPECT_EQ(brain->alertTarget.get() == &t.transform(), c.heard);
    if (c.heard) {
      EXPECT_EQ(brain->alertLevel, 2);
      EXPECT_EQ(brain->currentState, AI_MainControl::AI_State::Alert);
    }
  }
}

class AI_SensingAbilityBodyTest : public body_testing::BodyTest {};

// A robot shot at stops listening to noise; getting up from a fall counts as
// ten hits more. Both stay until its hit sensors are reset.
TEST_F(AI_SensingAbilityBodyTest, ARobotThatWasShotOrKnockedDownDoesNotHear) {
  body_testing::BodyTest::loadCatalogue();
  HumanoidDamageSys* body = makeBody();
  ASSERT_NE(body, nullptr);
  auto* senses = body->GetComponentInChildren<AI_SensingAbility>();
  auto* brain = body->GetComponent<AI_MainControl>();
  auto* anim = body->GetComponent<AI_Animations>();
  ASSERT_TRUE(senses && brain && anim);
  GameObject& t = engine->CreateObject("Tag");
  auto* tag = t.AddComponent<SoundBroadcastNotify>();
  tag->alertType = AI_SensingAbility::SoundAlert::MinorSound;
  senses->SoundSenseReciever(*tag);
  ASSERT_EQ(brain->alertTarget.get(), &t.transform()) << "an unhurt robot hears";
  brain->alertTarget = nullptr;

  body->colliderArmLU->BulletHit(10, false);
  EXPECT_EQ(anim->attackHitCounter, 1);
  senses->SoundSenseReciever(*tag);
  EXPECT_EQ(brain->alertTarget.get(), nullptr) << "a robot that was shot is not listening";

  anim->attackHitCounter = 0;  // its hit sensors reset
  anim->GetUpFlatBack();
  EXPECT_EQ(anim->attackHitCounter, 10);
  anim->GetUpFlatFront();
  EXPECT_EQ(anim->attackHitCounter, 20);
  senses->SoundSenseReciever(*tag);
  EXPECT_EQ(brain->alertTarget.get(), nullptr) << "nor is one that just got up";
}

}  // namespace
