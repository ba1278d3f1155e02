// Animation components built from scene data and cloned: their fields arrive
// before they wake, so an animator starts on its controller and a clip player
// on its default clip; rig weights from data are clamped like ones set in code.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Rig.h"
#include "platform/anim/SpringBone.h"
#include "platform/data/SceneData.h"
#include "support/EngineTest.h"

namespace platform::animtest {
namespace {

// Loads one JSON scene and compares the resulting components with its text, then changes or clones
// them to see what holds at run time. Both tests load the scene afresh, one for the spring bone's
// exclusion list and one for the animator, clip player and rig. Several checks run before the
// first frame, so they see what loading alone has set up.
class AnimSceneDataTest : public testsupport::EngineTest, public AnimFixture {};

// Enum fields are given as numbers: 1 reads back as UnscaledTime and as CullUpdateTransforms. The
// weights 3 and -1 are deliberately outside 0 to 1 to show the clamping, and "Arm/Target" names a
// child declared in the same object.
const char* kScene = R"({"objects": [
  {"name": "Bot", "components": [
    {"type": "AnimTestEventSink"},
    {"type": "Animator", "controller": "DemoBot", "keepStateOnDisable": true, "speed": 2,
     "updateMode": 1, "cullingMode": 1}]},
  {"name": "Head", "components": [{"type": "SpringBone", "exclusions": ["Head/EyeL"]}],
   "children": [{"name": "EyeL"}, {"name": "EyeR"}]},
  {"name": "Door", "components": [{"type": "Animation", "clip": "BotIdle", "clips": ["BotPunch"]}]},
  {"name": "Arm", "components": [
    {"type": "Rig", "weight": 0.25},
    {"type": "TwoBoneIKConstraint", "weight": 3, "target": "Arm/Target", "hintWeight": -1}],
   "children": [{"name": "Target"}]}
]})";

// The head's secondary motion: excluded eye models, each once; the switch is enabled.
TEST_F(AnimSceneDataTest, SpringBoneExclusionsFromDataAndCode) {
  LoadResult r = LoadSceneText(kScene, "anim-test-scene");
  ASSERT_TRUE(r.ok) << r.error;
  auto* spring = GameObject::Find("Head")->GetComponent<SpringBone>();
  Transform& eyeL = GameObject::Find("Head/EyeL")->transform();
  Transform& eyeR = GameObject::Find("Head/EyeR")->transform();
  EXPECT_TRUE(spring->IsExcluded(eyeL));
  EXPECT_FALSE(spring->IsExcluded(eyeR));
  spring->AddExclusion(&eyeR);
  // EyeL is already listed from the data and null is ignored, so of three calls only EyeR adds an
  // entry: 1 + 1 = 2.
  spring->AddExclusion(&eyeL);
  spring->AddExclusion(nullptr);
  EXPECT_EQ(spring->exclusions.size(), 2u);
  EXPECT_TRUE(spring->IsExcluded(eyeR));
  spring->setEnabled(false);
  EXPECT_FALSE(spring->enabled());
  Destroy(eyeR.gameObject());
  // The frame lets the destruction take effect before the list is searched again.
  engine.Frame();
  EXPECT_TRUE(spring->IsExcluded(eyeL));  // a destroyed entry leaves the others be
  // Excluding an eye does not exclude the head it hangs on.
  EXPECT_FALSE(spring->IsExcluded(*eyeL.parent()));
}

TEST_F(AnimSceneDataTest, ComponentsLoadFromSceneDataAndClone) {
  LoadResult r = LoadSceneText(kScene, "anim-test-scene");
  ASSERT_TRUE(r.ok) << r.error;
  Animator* a = GameObject::Find("Bot")->GetComponent<Animator>();
  ASSERT_NE(a->runtimeController(), nullptr);
  EXPECT_TRUE(a->keepStateOnDisable);
  EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);
  EXPECT_EQ(a->cullingMode, AnimatorCullingMode::CullUpdateTransforms);
  // The scene has no camera, so culling is switched off to keep the animator running.
  a->cullingMode = AnimatorCullingMode::AlwaysAnimate;
  Animation* door = GameObject::Find("Door")->GetComponent<Animation>();
  // The default clip and the one in "clips" count together.
  EXPECT_EQ(door->clipCount(), 2);
  EXPECT_TRUE(door->IsPlaying("BotIdle"));
  auto* ik = GameObject::Find("Arm")->GetComponent<TwoBoneIKConstraint>();
  EXPECT_FLOAT_EQ(ik->weight(), 1);
  EXPECT_FLOAT_EQ(ik->hintWeight, 0);
  EXPECT_EQ(ik->target.get(), &GameObject::Find("Arm/Target")->transform());
  EXPECT_FLOAT_EQ(GameObject::Find("Arm")->GetComponent<Rig>()->weight(), 0.25f);

  engine.Frame();
  EXPECT_TRUE(Log::Contains("AnimIdleBreath")) << "the idle clip's event at 0 had no receiver";
  // Cloned after the original has already run, so the copy must start its own controller; one
  // frame later it is in Idle.
  GameObject* copy = Instantiate(*GameObject::Find("Bot"));
  Animator* b = copy->GetComponent<Animator>();
  EXPECT_EQ(b->runtimeController(), a->runtimeController());
  EXPECT_FLOAT_EQ(b->speed, 2);
  engine.Frame();
  EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace
}  // namespace platform::animtest
