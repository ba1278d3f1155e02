// Scene changes: a load at the end of the frame destroys every object (also
// those made at run time) and builds the next scene, static state survives, and
// async loads and unloads complete on a later frame.
#include <gtest/gtest.h>

#include "Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

namespace tr = testing_trace;

// Game-wide state that a scene change must not touch.
int survivingCounter = 0;

// Writes its object's name to the trace on wake and on destruction, and can ask for a scene load
// from inside Update, as game code would. OnDestroy also bumps survivingCounter, so the count of
// destroyed probes can be read after the probes themselves are gone.
class SceneProbe : public Component {
  HC_COMPONENT(SceneProbe, Component)
  int requestLoad = -1;
  void Awake() override { tr::add("awake:" + gameObject().name()); }
  void Update() override {
    if (requestLoad >= 0) {
      // "requested" is traced after LoadScene returns, so a destroy line ahead of it would show
      // the load running inside the call instead of at the end of the frame. Setting the field
      // back to -1 makes the request one-shot.
      SceneManager::LoadScene(requestLoad);
      tr::add("requested");
      requestLoad = -1;
    }
  }
  void OnDestroy() override {
    ++survivingCounter;
    tr::add("destroy:" + gameObject().name());
  }
};
HC_REGISTER_COMPONENT(SceneProbe)

class SceneManagerTest : public EngineTest {
 protected:
  // The builder indexes roots with the build index and does no range check, so this array and the
  // build list must keep the same length and order. Both objects exist before either probe is
  // added, and the root gets its probe first, which fixes the wake order the traces expect.
  SceneManagerTest() {
    survivingCounter = 0;
    engine.scenes().setBuildList({"scenes/Boot.json", "scenes/Game.json", "scenes/Extra.json"});
    engine.scenes().setBuilder([](int index) {
      static const char* roots[] = {"BootRoot", "GameRoot", "ExtraRoot"};
      GameObject& root = Engine::current().CreateObject(roots[index]);
      GameObject& child = Engine::current().CreateObject(std::string(roots[index]) + "Child",
                                                         &root.transform());
      root.AddComponent<SceneProbe>();
      child.AddComponent<SceneProbe>();
      return true;
    });
  }
};

TEST_F(SceneManagerTest, LoadAtEndOfFrameReplacesEveryObject) {
  ASSERT_TRUE(engine.scenes().LoadNow(0));
  EXPECT_EQ(tr::take(), "awake:BootRoot awake:BootRootChild");
  GameObject* bootRoot = GameObject::Find("BootRoot");
  ASSERT_NE(bootRoot, nullptr);
  // A Ref turns false once its object is destroyed, so these two can be tested after the frame,
  // when the raw bootRoot pointer must no longer be used.
  Ref<GameObject> oldRoot(bootRoot);
  Ref<GameObject> runtime(engine.CreateObject("SpawnedAtRunTime"));
  bootRoot->GetComponent<SceneProbe>()->requestLoad = 1;
  // Starting from 100 tells a kept value from a reset one. Two probes are destroyed, and the
  // run-time object has none, so 102 is expected.
  survivingCounter = 100;

  engine.Frame();
  EXPECT_EQ(tr::take(),
            "requested destroy:BootRoot destroy:BootRootChild awake:GameRoot awake:GameRootChild");
  EXPECT_FALSE(oldRoot);
  EXPECT_FALSE(runtime);
  EXPECT_EQ(survivingCounter, 102);  // static state only moved forward
  EXPECT_EQ(engine.objects().size(), 2u);
  EXPECT_NE(GameObject::Find("GameRoot/GameRootChild"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Game");
}

TEST_F(SceneManagerTest, ReloadingTheSameSceneBuildsFreshObjects) {
  ASSERT_TRUE(engine.scenes().LoadNow(1));
  Ref<GameObject> first(GameObject::Find("GameRoot"));
  // Loading the scene that is already active is not skipped: the old root dies and a new object
  // answers to the same name.
  SceneManager::LoadScene(1);
  engine.Frame();
  EXPECT_FALSE(first);
  GameObject* again = GameObject::Find("GameRoot");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(engine.objects().size(), 2u);
}

TEST_F(SceneManagerTest, TimeSinceLevelLoadRestartsAtALoad) {
  engine.setFrameTime(0.25f);
  ASSERT_TRUE(engine.scenes().LoadNow(0));
  // Four frames of 0.25 s give 1.0. The next frame ends with the load, so time since the load
  // reads 0 although that frame still counts in Time::time(). After six frames the total is 1.5,
  // untouched by the load.
  engine.RunFrames(4);
  EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 1.0f);
  SceneManager::LoadScene(1);
  engine.Frame();
  EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
  engine.Frame();
  EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.25f);
  EXPECT_FLOAT_EQ(Time::time(), 1.5f);
}

TEST_F(SceneManagerTest, AsyncLoadCompletesOnALaterFrame) {
  ASSERT_TRUE(engine.scenes().LoadNow(0));
  tr::clear();
  int completions = 0;
  auto op = SceneManager::LoadSceneAsync(1);
  // The callback can be attached after the call because the operation does not finish before a
  // later frame. The first frame leaves the old scene in place and the second swaps it. The three
  // extra frames further down show that the callback runs once.
  op->completed = [&](AsyncOperation& o) {
    ++completions;
    EXPECT_TRUE(o.isDone);
  };
  engine.Frame();
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(GameObject::Find("BootRoot"), nullptr);
  engine.Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(GameObject::Find("BootRoot"), nullptr);
  EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
  engine.RunFrames(3);
  EXPECT_EQ(completions, 1);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsObjectsAndUnloadRemovesOnlyItsScene) {
  ASSERT_TRUE(engine.scenes().LoadNow(1));
  auto load = SceneManager::LoadSceneAsync(2, LoadSceneMode::Additive);
  engine.RunFrames(2);
  ASSERT_TRUE(load->isDone);
  EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
  EXPECT_NE(GameObject::Find("ExtraRoot"), nullptr);

  // Unloading takes a build index and follows the same two-frame pattern: the objects are still
  // there after the first frame and gone after the second, child included, while scene 1 stays.
  auto unload = SceneManager::UnloadSceneAsync(2);
  engine.Frame();
  EXPECT_NE(GameObject::Find("ExtraRoot"), nullptr);
  engine.Frame();
  EXPECT_TRUE(unload->isDone);
  EXPECT_EQ(GameObject::Find("ExtraRoot"), nullptr);
  EXPECT_EQ(GameObject::Find("ExtraRootChild"), nullptr);
  EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
}

TEST_F(SceneManagerTest, BadIndexOrFailingBuilderIsReported) {
  EXPECT_FALSE(engine.scenes().LoadNow(7));
  EXPECT_TRUE(Log::Contains("Scene 7 is not in the build list"));
  EXPECT_TRUE(engine.scenes().lastLoadFailed());

  // Index 0 is in the build list, so this second failure can come only from the builder returning
  // false.
  engine.scenes().setBuilder([](int) { return false; });
  EXPECT_FALSE(engine.scenes().LoadNow(0));
  EXPECT_TRUE(engine.scenes().lastLoadFailed());
}

}  // namespace
}  // namespace platform
