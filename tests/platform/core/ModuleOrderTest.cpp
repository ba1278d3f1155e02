// The frame's order as the engine runs it: every engine step and every module
// hook of one frame, recorded through the frame trace.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/fx/ParticleSimulator.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

// "Step" for the engine's own steps, "Step[A B]" for the modules whose hook ran.
std::string RecordFrame(Engine& engine) {
  // The text grows from inside the callback. A step's opening bracket is written at its first
  // module, but the closing one has to wait until a later call shows that the group is over.
  std::string out;
  FrameStep open = FrameStep::SceneChange;
  bool inGroup = false;
  engine.setFrameTrace([&](FrameStep step, const EngineModule* m) {
    // A group ends at an engine step, which comes with a null module, or at a module hook of
    // another step. open is read only while inGroup is true, so its initial value has no effect.
    if (inGroup && (!m || step != open)) {
      out += "]";
      inGroup = false;
    }
    if (!m) {
      out += std::string(out.empty() ? "" : " ") + FrameStepName(step);
      return;
    }
    if (!inGroup) {
      out += std::string(out.empty() ? "" : " ") + FrameStepName(step) + "[";
      open = step;
      inGroup = true;
    } else {
      out += " ";
    }
    out += ModuleSlotName(m->slot());
  });
  engine.Frame();
  // The callback refers to this function's local variables, so it must be removed before they go
  // out of scope.
  engine.setFrameTrace(nullptr);
  // No further call closes a group that ends the frame, so it is closed here.
  if (inGroup) out += "]";
  return out;
}

// One space between names matches the separator RecordFrame writes.
const std::string kModules =
    "Input Vehicles Physics VehicleReadback Particles Tweens Animation Navigation Audio Render CameraRigs "
    "CloudServices MobileAds";

TEST(ModuleOrderTest, EveryModuleHookRunsInTheListedOrderWithinOneFrame) {
  Engine engine;
  engine.setFrameTime(0.02f);  // exactly one fixed step
  const std::string m = "[" + kModules + "]";
  // Start is listed twice: once before the fixed steps and again before Update, so a component
  // woken in between can start before its first Update.
  EXPECT_EQ(RecordFrame(engine), "FrameBegin" + m + " Start FixedUpdate FixedStep" + m +
                                     " FixedRoutines Start Update Routines Tweens" + m + " Animate" + m +
                                     " LateUpdate ModuleLateUpdate" + m + " EndOfFrameRoutines EndOfFrame" +
                                     m + " Destroy SceneChange");
}

TEST(ModuleOrderTest, EachFixedStepRunsFixedUpdateThenModulesThenItsRoutines) {
  Engine engine;
  engine.setFrameTime(0.04f);  // two fixed steps
  const std::string m = "[" + kModules + "]";
  const std::string fixed = " FixedUpdate FixedStep" + m + " FixedRoutines";
  const std::string frame = RecordFrame(engine);
  // The spaces around Update matter: they keep the search from stopping inside FixedUpdate. What
  // is left holds two full fixed rounds, with a single Start before them and one after.
  EXPECT_EQ(frame.substr(0, frame.find(" Update ")), "FrameBegin" + m + " Start" + fixed + fixed + " Start");
}

TEST(ModuleOrderTest, ModulesAreCreatedOncePerSlotInSlotOrder) {
  Engine engine;
  ASSERT_EQ(engine.modules().size(), static_cast<size_t>(ModuleSlot::Count));
  // The cast relies on the slot values running from 0 to Count without gaps, so index and slot
  // must agree.
  for (size_t i = 0; i < engine.modules().size(); ++i)
    EXPECT_EQ(engine.modules()[i]->slot(), static_cast<ModuleSlot>(i)) << i;
  EXPECT_EQ(engine.module<InputSystem>()->slot(), ModuleSlot::Input);
  EXPECT_EQ(engine.module<PhysicsWorld>()->slot(), ModuleSlot::Physics);
  EXPECT_EQ(engine.module<ParticleSimulator>()->slot(), ModuleSlot::Particles);
  EXPECT_EQ(engine.module<AnimationSystem>()->slot(), ModuleSlot::Animation);
  EXPECT_EQ(engine.module<NavWorld>()->slot(), ModuleSlot::Navigation);
}

}  // namespace
}  // namespace platform
