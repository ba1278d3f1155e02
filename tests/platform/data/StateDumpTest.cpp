// The state dump's run-time section per component (animator parameters, layers
// and states, audio playing and scheduled, renderer material slots, touch toggle
// and press) and the top-level statics section; the same run dumps the same text.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/data/SceneData.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchControls.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "support/EngineTest.h"
#include "support/Json.h"

namespace platform {
namespace {

using json = testsupport::Json;

// Looks in the parsed dump for the component's "state" entry. The returned pointer points into the
// dump, so the dump must outlive it. Null means no object has that path with such a component, or
// the first match carries no state.
const json* componentState(const json& dump, const std::string& path, const std::string& type) {
  for (const json& o : dump["objects"])
    if (o["path"] == path)
      for (const json& c : o["components"])
        if (c["type"] == type) return c.contains("state") ? &c["state"] : nullptr;
  return nullptr;
}

// Kept outside the fixture so that the plain function below can read it. It holds its value from
// one test to the next.
int combatCount = 0;
// The callback handed to DumpObjectsJson. The struct name and field name become the keys under
// "statics", so the count lands at statics, Hub, inCombatCount.
void Statics(FieldVisitor& v) {
  v.visitStruct("Hub", [](FieldVisitor& s) { s("inCombatCount", combatCount); });
}

class StateDumpTest : public testsupport::EngineTest {
 protected:
  void build() {
    GameObject& bot = engine.CreateObject("Bot");
    auto* animator = bot.AddComponent<Animator>();
    animator->setController("DemoBot");
    animator->SetBool("IsAiming", true);
    animator->SetFloat("ForwardMove", 0.5f);
    animator->SetLayerWeight(1, 1);

    AudioSystem::current().clips().Add("Beep", 1);
    auto* speaker = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    speaker->playOnAwake = false;
    speaker->setClip("Beep");
    // Five seconds is far longer than the one frame build() runs, so the source is still waiting
    // when the dump is taken.
    speaker->PlayDelayed(5);

    RenderSystem::current().AddMaterial("Paint");
    RenderSystem::current().AddMaterial("Outline");
    auto* body = engine.CreateObject("Body").AddComponent<MeshRenderer>();
    body->setSharedMaterial(RenderSystem::current().FindMaterial("Paint"));
    body->material();  // an instance of the first slot
    body->AddMaterial(RenderSystem::current().FindMaterial("Outline"));

    auto* aim = engine.CreateObject("AimButton").AddComponent<TouchButton>();
    aim->toggle = true;
    aim->setToggleState(true);
    engine.CreateObject("FireButton").AddComponent<TouchButton>();
    // Pressed before the frame below, so that frame already sees the button down.
    InputSystem::current().PressTouch("FireButton");
    engine.Frame();
  }
  // A fixture member, so each test builds its scene in a fresh engine.
  Engine engine;
};

TEST_F(StateDumpTest, RunTimeStateAndStaticsAreDumped) {
  build();
  combatCount = 2;
  const json dump = json::parse(DumpObjectsJson(Statics));

  const json* anim = componentState(dump, "Bot", "Animator");
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ((*anim)["parameters"]["IsAiming"], true);
  EXPECT_FLOAT_EQ((*anim)["parameters"]["ForwardMove"].get<float>(), 0.5f);
  ASSERT_EQ((*anim)["layers"].size(), 2u);
  EXPECT_FLOAT_EQ((*anim)["layers"][1]["weight"].get<float>(), 1);
  EXPECT_EQ((*anim)["layers"][1]["state"], "Aim");

  const json* audio = componentState(dump, "Speaker", "AudioSource");
  ASSERT_NE(audio, nullptr);
  // A source waiting for its delayed start counts as playing and as scheduled at once.
  EXPECT_EQ((*audio)["playing"], true);
  EXPECT_EQ((*audio)["scheduled"], true);

  const json* render = componentState(dump, "Body", "MeshRenderer");
  ASSERT_NE(render, nullptr);
  // Asking for material() turned slot 0 into an instance with its own name; the slot added
  // afterwards still shows the shared material.
  EXPECT_EQ((*render)["materialSlots"], (json{"Paint (Instance)", "Outline"}));

  const json* aim = componentState(dump, "AimButton", "TouchButton");
  ASSERT_NE(aim, nullptr);
  // Toggle state and press are separate: this button is switched on though no finger is on it.
  EXPECT_EQ((*aim)["toggleState"], true);
  EXPECT_EQ((*aim)["pressed"], false);
  EXPECT_EQ((*componentState(dump, "FireButton", "TouchButton"))["pressed"], true);

  EXPECT_EQ(dump["statics"]["Hub"]["inCombatCount"], 2);
  // Without a callback the key is missing altogether, not present and empty.
  EXPECT_FALSE(json::parse(DumpObjectsJson()).contains("statics"));
}

TEST_F(StateDumpTest, TheSameStateDumpsTheSameText) {
  build();
  const std::string first = DumpObjectsJson(Statics);
  // Compares raw text, not parsed JSON, so key order and number formatting must repeat too. No
  // frame runs between the two dumps, so the state is the same.
  EXPECT_EQ(DumpObjectsJson(Statics), first);
  // A printed pointer would change from run to run even when two dumps within one run agree.
  EXPECT_EQ(first.find("0x"), std::string::npos) << "no addresses";
}

}  // namespace
}  // namespace platform
