// Animator state machines: transitions by exit time and by trigger, clip events
// (start of a state, loop wraps), behaviour hook order including interruptions
// by Play and CrossFade, disable with and without kept state, swaps and rebinds.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Transform.h"
#include "support/EngineTest.h"

namespace platform::animtest {
namespace {

using Lines = std::vector<std::string>;

// Frame time is 1/16 s, so these lengths land exactly on frames:
// Intro 8 frames, Loop 4 frames per cycle, Jump 6 frames.
const char* kClips[] = {
    R"({"name": "TIntro", "length": 0.5,
        "events": [{"time": 0, "function": "Mark", "string": "intro-start"},
                   {"time": 0.5, "function": "Mark", "string": "intro-end"}]})",
    R"({"name": "TLoop", "length": 0.25, "loop": true,
        "events": [{"time": 0, "function": "Mark", "string": "tick"}]})",
    R"({"name": "TJump", "length": 0.375,
        "events": [{"time": 0.125, "function": "Lift", "float": 2.5}]})",
};

const char* kController = R"({
  "name": "HookTest",
  "parameters": [{"name": "Jump", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 1}],
  "layers": [{
    "name": "Base", "defaultState": "Intro",
    "states": [
      {"name": "Intro", "clip": "TIntro", "behaviours": ["AnimTestHookRecorder"],
       "transitions": [{"to": "Loop", "hasExitTime": true, "exitTime": 1}]},
      {"name": "Loop", "clip": "TLoop", "tag": "Looping", "speedParameter": "Speed",
       "behaviours": ["AnimTestHookRecorder"],
       "transitions": [{"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]}]},
      {"name": "Jump", "clip": "TJump", "behaviours": ["AnimTestHookRecorder"],
       "transitions": [{"to": "Loop", "hasExitTime": true, "exitTime": 1}]}
    ],
    "stateMachines": [{"name": "Extras", "defaultState": "Other",
                       "states": [{"name": "Other", "behaviours": ["AnimTestHookRecorder"]}]}]
  }]
})";

class AnimatorTest : public testsupport::EngineTest, public AnimFixture {
 protected:
  void SetUp() override {
    for (const char* c : kClips) addClip(c);
    addController(kController);
  }
  Animator& make(const std::string& controller = "HookTest") {
    GameObject& go = engine.CreateObject("Bot");
    go.AddComponent<AnimTestEventSink>();
    Animator* a = go.AddComponent<Animator>();
    a->setController(controller);
    return *a;
  }
};

TEST_F(AnimatorTest, ExitTimeAndTriggerTransitionsRunStatesAndEvents) {
  Animator& a = make();
  engine.RunFrames(16);
  a.SetTrigger("Jump");
  engine.RunFrames(8);
  EXPECT_EQ(Journal(), (Lines{"1:enter Intro", "1:event intro-start",  // time 0 fires on entry
                              "8:event intro-end", "8:exit Intro", "8:enter Loop",
                              "9:event tick", "12:event tick", "16:event tick",  // each loop wrap
                              "17:exit Loop", "17:enter Jump", "19:lift 2.50",
                              "23:exit Jump", "23:enter Loop", "24:event tick"}));
  EXPECT_FALSE(a.GetBool("Jump")) << "a transition consumes its trigger";
  EXPECT_EQ(AnimTestHookRecorder::updates, 24);  // one per animator step
  AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Loop"));
  EXPECT_TRUE(info.IsTag("Looping"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
  EXPECT_FLOAT_EQ(info.length, 0.25f);
  EXPECT_FALSE(Log::Contains("no receiver"));
}

TEST_F(AnimatorTest, PlayAndCrossFadeInterruptWithExitHooks) {
  Animator& a = make();
  engine.RunFrames(9);  // in Loop since frame 8
  Journal().clear();

  a.Play("Extras");  // a sub-state machine plays its default state
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Loop")) << "Play waits for the next step";
  engine.Frame();    // frame 10
  a.CrossFade("Jump", 0.125f);
  engine.Frame();    // frame 11
  EXPECT_TRUE(a.IsInTransition(0));
  a.Play("Loop");    // interrupts the cross-fade
  engine.Frame();    // frame 12
  EXPECT_FALSE(a.IsInTransition(0));
  a.Play("Loop");    // already playing without a time: keeps going
  engine.Frame();    // frame 13
  a.Play("Loop", 0, 0);  // an explicit time restarts it
  engine.Frame();    // frame 14
  EXPECT_EQ(Journal(), (Lines{"10:exit Loop", "10:enter Other", "11:exit Other", "11:enter Jump",
                              "12:exit Jump", "12:enter Loop", "12:event tick", "14:exit Loop",
                              "14:enter Loop", "14:event tick"}));
}

TEST_F(AnimatorTest, StateAskedForByAnEnterHookComesAtTheNextStep) {
  addController(R"({"name": "HookPlays", "layers": [{"name": "Base", "defaultState": "Start",
      "states": [{"name": "Start", "behaviours": ["AnimTestHookRecorder", "AnimTestPlayOnEnter"]},
                 {"name": "Loop", "clip": "TLoop", "behaviours": ["AnimTestHookRecorder"]}]}]})");
  make("HookPlays");
  engine.RunFrames(2);
  EXPECT_EQ(Journal(), (Lines{"1:enter Start", "2:exit Start", "2:enter Loop", "2:event tick"}));
}

TEST_F(AnimatorTest, CrossFadeKeepsOldClipEventsUntilTheFadeEnds) {
  Animator& a = make();
  engine.RunFrames(9);
  a.SetTrigger("Jump");
  engine.Frame();  // frame 10: Loop -> Jump, no fade in this controller
  Journal().clear();
  a.CrossFade("Loop", 0.5f);  // 8 frames of fade out of Jump
  engine.RunFrames(3);        // frames 11-13
  EXPECT_TRUE(a.IsInTransition(0));
  // Jump was entered in frame 10 and first stepped while fading out, so its lift
  // (at 0.125 s) comes on its second step.
  EXPECT_EQ(Journal(), (Lines{"11:exit Jump", "11:enter Loop", "11:event tick", "12:lift 2.50"}));
  engine.RunFrames(4);  // frames 14-17
  EXPECT_TRUE(a.IsInTransition(0));
  engine.Frame();  // frame 18 completes 0.5 s
  EXPECT_FALSE(a.IsInTransition(0));
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsState) {
  Animator& a = make();
  engine.RunFrames(10);  // Loop, 2 steps in
  a.SetFloat("Speed", 0.5f);
  const float before = a.GetCurrentAnimatorStateInfo(0).normalizedTime;
  Journal().clear();
  a.setEnabled(false);
  engine.RunFrames(20);
  EXPECT_TRUE(Journal().empty()) << "no events or hooks while disabled";
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, before);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
  a.setEnabled(true);
  engine.Frame();
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, before + 0.125f);
  EXPECT_TRUE(Journal().empty()) << "resuming does not re-enter the state";
}

TEST_F(AnimatorTest, DisableWithoutKeptStateResetsToDefaults) {
  Animator& a = make();
  a.keepStateOnDisable = false;
  engine.RunFrames(10);
  a.SetFloat("Speed", 3);
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1);
  Journal().clear();
  engine.Frame();
  EXPECT_EQ(Journal(), (Lines{"11:enter Intro", "11:event intro-start"}));
}

TEST_F(AnimatorTest, EventHandlerDisablingTheAnimatorStopsTheStep) {
  addClip(R"({"name": "TFreeze", "length": 0.5, "loop": true, "events": [
      {"time": 0.125, "function": "Freeze"}, {"time": 0.125, "function": "Mark", "string": "after"}]})");
  addController(R"({"name": "FreezeTest", "layers": [{"name": "Base", "defaultState": "S",
      "states": [{"name": "S", "clip": "TFreeze"}]}]})");
  Animator& a = make("FreezeTest");
  a.keepStateOnDisable = true;
  engine.RunFrames(2);  // the freeze event fires in frame 2
  EXPECT_FALSE(a.enabled());
  EXPECT_TRUE(Journal().empty()) << "the rest of the step's events wait";
  a.setEnabled(true);
  engine.Frame();
  EXPECT_TRUE(Journal().empty()) << "events already crossed are not sent again";
}

TEST_F(AnimatorTest, ControllerSwapFromAClipEventWaitsForTheStepToEnd) {
  addClip(R"({"name": "TSwap", "length": 0.25, "events": [
      {"time": 0.0625, "function": "Swap"}, {"time": 0.125, "function": "Mark", "string": "late"}]})");
  addController(R"({"name": "SwapTest", "layers": [{"name": "Base", "defaultState": "A",
      "states": [{"name": "A", "clip": "TSwap", "behaviours": ["AnimTestHookRecorder"]}]}]})");
  Animator& a = make("SwapTest");
  a.GetComponent<AnimTestEventSink>()->swapTo = "HookTest";
  engine.RunFrames(3);
  EXPECT_EQ(a.controllerName(), "HookTest");
  EXPECT_TRUE(a.HasParameter("Jump"));
  EXPECT_EQ(Journal(), (Lines{"1:enter A", "1:exit A", "2:enter Intro", "2:event intro-start"}));
}

TEST_F(AnimatorTest, RebindLeavesTheStateAndRestoresDefaults) {
  Animator& a = make();
  engine.RunFrames(9);
  a.SetFloat("Speed", 2);
  Journal().clear();
  a.Rebind();
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1);
  engine.Frame();
  EXPECT_EQ(Journal(), (Lines{"9:exit Loop", "10:enter Intro", "10:event intro-start"}));
}

// Flags set once on a change (weapon in hand, body kind) outlive a pose reset and
// a swap to a sibling controller; only the states go back to their defaults.
TEST_F(AnimatorTest, PoseRebindAndControllerSwapKeepParameters) {
  addController(R"({"name": "Crawl",
      "parameters": [{"name": "Speed", "type": "float", "default": 4}, {"name": "Jump", "type": "bool"},
                     {"name": "Prone", "type": "bool", "default": true}],
      "layers": [{"name": "Base", "defaultState": "Creep", "weight": 0.5,
                  "states": [{"name": "Creep", "clip": "TLoop", "behaviours": ["AnimTestHookRecorder"]}]}]})");
  Animator& a = make();
  engine.RunFrames(9);  // in Loop
  a.SetFloat("Speed", 2);
  a.SetLayerWeight(0, 0.25f);
  Journal().clear();
  a.RebindPose();
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 0.25f);
  engine.Frame();
  EXPECT_EQ(Journal(), (Lines{"9:exit Loop", "10:enter Intro", "10:event intro-start"}));

  a.SetTrigger("Jump");
  a.setController("Crawl");
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2);   // same name and type: kept
  EXPECT_FALSE(a.GetBool("Jump"));            // a trigger there, a bool here: the default
  EXPECT_TRUE(a.GetBool("Prone"));            // new here: the default
  EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 0.5f);  // layers are the new asset's
  a.SetFloat("Speed", 3);
  a.setController("HookTest");
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 3);
  engine.Frame();
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Intro"));
}

TEST_F(AnimatorTest, BadNamesWarnAndChangeNothing) {
  Animator& a = make();
  engine.Frame();
  a.SetFloat("Nope", 1);
  EXPECT_TRUE(Log::Contains("parameter 'Nope' does not exist"));
  a.SetInteger("Speed", 1);
  EXPECT_TRUE(Log::Contains("parameter 'Speed' has another type"));
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1);
  a.Play("Missing");
  EXPECT_TRUE(Log::Contains("state 'Missing' could not be found"));
  a.SetLayerWeight(5, 1);
  a.Play("Loop", 3);
  engine.Frame();
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Intro"));
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(7).state, nullptr);

  Log::Clear();
  GameObject& go = engine.CreateObject("Broken");
  Animator* b = go.AddComponent<Animator>();
  b->setController("NoSuchController");
  EXPECT_TRUE(Log::Contains("Animator controller 'NoSuchController'"));
  b->SetBool("X", true);
  engine.Frame();  // an animator without a controller steps harmlessly
  EXPECT_EQ(b->runtimeController(), nullptr);
}

// The quiet setters: a missing parameter is no news, a wrong type still is.
TEST_F(AnimatorTest, TrySettersSetWhatExistsAndStayQuietAboutTheRest) {
  Animator& a = make();
  engine.Frame();
  Log::Clear();
  EXPECT_TRUE(a.TrySetFloat("Speed", 2.5f));
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.5f);
  EXPECT_TRUE(a.TrySetBool("Jump", true));  // a trigger takes a flag
  EXPECT_FALSE(a.TrySetFloat("Nope", 1));
  EXPECT_FALSE(a.TrySetInteger("Nope", 1));
  EXPECT_FALSE(a.TrySetBool("Nope", true));
  EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front().text;
  EXPECT_FALSE(a.TrySetInteger("Speed", 1));
  EXPECT_TRUE(Log::Contains("parameter 'Speed' has another type"));
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.5f);

  Animator* bare = engine.CreateObject("Bare").AddComponent<Animator>();
  Log::Clear();
  EXPECT_FALSE(bare->TrySetBool("X", true));
  EXPECT_TRUE(Log::Lines().empty()) << "no controller is a missing parameter too";
}

TEST_F(AnimatorTest, UpdateModeChoosesTheClock) {
  Animator& scaled = make();
  Animator& unscaled = make();
  unscaled.updateMode = AnimatorUpdateMode::UnscaledTime;
  Time::setTimeScale(0);
  engine.RunFrames(9);
  EXPECT_TRUE(scaled.GetCurrentAnimatorStateInfo(0).IsName("Intro"));
  EXPECT_FLOAT_EQ(scaled.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  EXPECT_TRUE(unscaled.GetCurrentAnimatorStateInfo(0).IsName("Loop"));
}

// The demo assets from assets/anim: two layers, a sub-state machine, any-state
// trigger, speed parameter, root motion.
TEST_F(AnimatorTest, TheBundledDemoControllerWalksAimsAndAttacks) {
  GameObject& go = engine.CreateObject("Demo");
  go.AddComponent<AnimTestEventSink>();
  Animator* a = go.AddComponent<Animator>();
  a->applyRootMotion = true;
  a->setController("DemoBot");
  ASSERT_NE(a->runtimeController(), nullptr) << Log::Lines().back().text;
  EXPECT_EQ(a->layerCount(), 2);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0);
  a->SetFloat("ForwardMove", 1);
  a->SetFloat("ForwardAnimMultp", 2);  // walk cycle (1 s) plays in 0.5 s
  a->SetBool("IsAiming", true);
  a->SetLayerWeight(1, 1);
  engine.RunFrames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Aim"));
  engine.RunFrames(16);  // 1 s: two walk cycles at double speed, up to the third's start
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), std::string("2:step 0")), 1);
  int steps = 0;
  for (auto& l : Journal()) steps += l.find("step") != std::string::npos;
  EXPECT_EQ(steps, 5);
  // 1.5 m/s of clip time, 2 s of clip time played (less the fade-in from idle).
  EXPECT_GT(go.transform().position().z, 2.5f);
  EXPECT_LT(go.transform().position().z, 3.01f);

  a->SetInteger("AttackType", 1);
  a->SetFloat("ForwardMove", 0);
  engine.RunFrames(7);  // walk -> idle (fade 0.25 s), then the attack machine, then its event
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Attack"));
  EXPECT_TRUE(Log::Contains("EnableMeleeCollisionHR")) << "no receiver on this object";
}

}  // namespace
}  // namespace platform::animtest
