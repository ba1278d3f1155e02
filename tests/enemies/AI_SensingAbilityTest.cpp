// A robot's hearing: when a noise tag raises an alert in its brain.
#include "enemies/AI_SensingAbility.h"

#include <gtest/gtest.h>

#include "body/LifeSys.h"
#include "body/SoundBroadcastNotify.h"
#include "enemies/AI_MainControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace {

using namespace platform;
using namespace game;

TEST(AI_SensingAbilityTest, HearingIsIgnoredWhileTheRobotCannotListen) {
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
    GameObject& s = engine.CreateObject("AI_Senses", &root.transform());
    auto* senses = s.AddComponent<AI_SensingAbility>();
    life->isDead = c.dead;
    if (c.pursuing) brain->currentState = AI_MainControl::AI_State::InPursuit;
    senses->attackHitCounter = c.hit ? 1 : 0;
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

}  // namespace
