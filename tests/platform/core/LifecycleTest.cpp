// Lifecycle hooks: their order within a frame, inactive objects, components
// enabled later, and execution order by type and creation.
#include <gtest/gtest.h>

#include "Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

namespace tr = testing_trace;

class LifeProbe : public Component {
  HC_COMPONENT(LifeProbe, Component)
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void FixedUpdate() override { note("FixedUpdate"); }
  void Update() override { note("Update"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
  void note(const char* hook) { tr::add(gameObject().name() + "." + hook); }
};
HC_REGISTER_COMPONENT(LifeProbe)

class LifecycleTest : public EngineTest {
 protected:
  // One fixed step per frame keeps FixedUpdate in every frame's trace.
  LifecycleTest() { engine.setFrameTime(0.02f); }
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndDestructionAtEndOfFrame) {
  GameObject& a = engine.CreateObject("A");
  a.AddComponent<LifeProbe>();
  EXPECT_EQ(tr::take(), "A.Awake A.OnEnable");  // at once on an active object

  engine.Frame();
  EXPECT_EQ(tr::take(), "A.Start A.FixedUpdate A.Update A.LateUpdate");
  engine.Frame();
  EXPECT_EQ(tr::take(), "A.FixedUpdate A.Update A.LateUpdate");

  Destroy(a);
  EXPECT_EQ(tr::take(), "");  // deferred
  engine.Frame();
  EXPECT_EQ(tr::take(), "A.FixedUpdate A.Update A.LateUpdate A.OnDisable A.OnDestroy");
  engine.Frame();
  EXPECT_EQ(tr::take(), "");
}

TEST_F(LifecycleTest, InactiveObjectsAreNotAwokenUntilActivated) {
  GameObject& parent = engine.CreateObject("P");
  parent.SetActive(false);
  GameObject& child = engine.CreateObject("C", &parent.transform());
  child.AddComponent<LifeProbe>();
  parent.AddComponent<LifeProbe>();
  engine.RunFrames(3);
  EXPECT_EQ(tr::take(), "");
  EXPECT_FALSE(child.GetComponent<LifeProbe>()->awoken());

  parent.SetActive(true);
  EXPECT_EQ(tr::take(), "P.Awake P.OnEnable C.Awake C.OnEnable");
  engine.Frame();
  EXPECT_EQ(tr::take(),
            "C.Start P.Start C.FixedUpdate P.FixedUpdate C.Update P.Update C.LateUpdate P.LateUpdate");

  // Deactivating and reactivating toggles OnDisable/OnEnable; Awake and Start never repeat.
  parent.SetActive(false);
  EXPECT_EQ(tr::take(), "P.OnDisable C.OnDisable");
  engine.Frame();
  EXPECT_EQ(tr::take(), "");
  parent.SetActive(true);
  engine.Frame();
  EXPECT_EQ(tr::take(),
            "P.OnEnable C.OnEnable C.FixedUpdate P.FixedUpdate C.Update P.Update C.LateUpdate "
            "P.LateUpdate");
}

TEST_F(LifecycleTest, ChildThatIsItselfInactiveStaysAsleepWhenParentActivates) {
  GameObject& parent = engine.CreateObject("P");
  parent.SetActive(false);
  GameObject& child = engine.CreateObject("C", &parent.transform());
  child.SetActive(false);
  child.AddComponent<LifeProbe>();
  parent.SetActive(true);
  engine.Frame();
  EXPECT_EQ(tr::take(), "");
  child.SetActive(true);
  EXPECT_EQ(tr::take(), "C.Awake C.OnEnable");
}

// isActiveAndEnabled follows the component's switch and every way the object's
// place in an active hierarchy changes: its own flag, a parent's, a new parent.
TEST_F(LifecycleTest, ActiveAndEnabledFollowsTheHierarchy) {
  GameObject& parent = engine.CreateObject("P");
  GameObject& other = engine.CreateObject("Q");
  GameObject& child = engine.CreateObject("C", &parent.transform());
  auto* probe = child.AddComponent<LifeProbe>();
  auto* early = other.AddComponent<LifeProbe>();
  other.SetActive(false);
  EXPECT_TRUE(probe->isActiveAndEnabled());
  EXPECT_FALSE(early->isActiveAndEnabled());
  parent.SetActive(false);
  EXPECT_FALSE(probe->isActiveAndEnabled());
  child.transform().SetParent(nullptr);
  EXPECT_TRUE(probe->isActiveAndEnabled());
  child.transform().SetParent(&other.transform());
  EXPECT_FALSE(probe->isActiveAndEnabled());
  GameObject& born = engine.CreateObject("B", &other.transform());  // made under an inactive parent
  auto* late = born.AddComponent<LifeProbe>();
  EXPECT_FALSE(late->isActiveAndEnabled());
  EXPECT_FALSE(born.transform().isActiveAndEnabled());
  other.SetActive(true);
  EXPECT_TRUE(probe->isActiveAndEnabled());
  EXPECT_TRUE(late->isActiveAndEnabled());
  EXPECT_TRUE(early->isActiveAndEnabled());
  probe->setEnabled(false);
  EXPECT_FALSE(probe->isActiveAndEnabled());
  tr::take();
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButStartsOnlyOnceEnabled) {
  GameObject& go = engine.CreateObject("A");
  go.SetActive(false);
  auto* probe = go.AddComponent<LifeProbe>();
  probe->setEnabled(false);
  go.SetActive(true);
  EXPECT_EQ(tr::take(), "A.Awake");
  engine.RunFrames(3);
  EXPECT_EQ(tr::take(), "");
  EXPECT_FALSE(probe->started());

  probe->setEnabled(true);
  EXPECT_EQ(tr::take(), "A.OnEnable");
  engine.Frame();
  EXPECT_EQ(tr::take(), "A.Start A.FixedUpdate A.Update A.LateUpdate");

  probe->setEnabled(false);
  engine.Frame();
  EXPECT_EQ(tr::take(), "A.OnDisable");
  probe->setEnabled(true);
  engine.Frame();
  EXPECT_EQ(tr::take(), "A.OnEnable A.FixedUpdate A.Update A.LateUpdate");  // no second Start
}

// Enables another component from its Start: one that Start has already passed
// over in the same pass.
class StartEnabler : public Component {
  HC_COMPONENT(StartEnabler, Component)
  Ref<Component> target;
  bool activate = false;  // activate the target's object instead of enabling the target
  void Start() override {
    tr::add("enabler.Start");
    if (activate)
      target->gameObject().SetActive(true);
    else
      target->setEnabled(true);
  }
};
HC_REGISTER_COMPONENT(StartEnabler)

TEST_F(LifecycleTest, ComponentWaitingToStartStartsWhenAnotherStartWakesIt) {
  for (bool activate : {false, true}) {
    SCOPED_TRACE(activate ? "object activated" : "component enabled");
    GameObject& a = engine.CreateObject("A");
    auto* probe = a.AddComponent<LifeProbe>();
    probe->setEnabled(false);
    engine.RunFrames(2);  // awake, waiting: the start pass has nothing to do
    if (activate) {
      probe->setEnabled(true);
      a.SetActive(false);
    }
    auto* enabler = engine.CreateObject("B").AddComponent<StartEnabler>();
    enabler->target = probe;
    enabler->activate = activate;
    tr::take();
    engine.Frame();
    // A runs before B in start order, so the pass that started B had passed A
    // by: A starts in the frame's second pass, before its first Update.
    EXPECT_EQ(tr::take(), "enabler.Start A.OnEnable A.Start A.Update A.LateUpdate");
    engine.Frame();
    EXPECT_EQ(tr::take(), "A.FixedUpdate A.Update A.LateUpdate");
    engine.Destroy(&a);
    engine.Destroy(&enabler->gameObject());
    engine.Frame();
    tr::take();
  }
}

TEST_F(LifecycleTest, ComponentNeverAwokenGetsNoDisableOrDestroy) {
  GameObject& go = engine.CreateObject("A");
  go.SetActive(false);
  go.AddComponent<LifeProbe>();
  Destroy(go);
  engine.Frame();
  EXPECT_EQ(tr::take(), "");
}

// Adds a LifeProbe object from its Update: the newcomer starts next frame.
class Spawner : public Component {
  HC_COMPONENT(Spawner, Component)
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    tr::add("spawn");
    Engine::current().CreateObject("N").AddComponent<LifeProbe>();
  }
};
HC_REGISTER_COMPONENT(Spawner)

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsAndUpdatesNextFrame) {
  engine.CreateObject("S").AddComponent<Spawner>();
  engine.Frame();
  EXPECT_EQ(tr::take(), "spawn N.Awake N.OnEnable");
  engine.Frame();
  EXPECT_EQ(tr::take(), "N.Start N.FixedUpdate N.Update N.LateUpdate");
}

// Execution order: each type records its object's name when it updates and starts.
class Recorder : public Component {
  HC_COMPONENT(Recorder, Component)
  void Start() override { tr::add("start:" + gameObject().name()); }
  void Update() override { tr::add(gameObject().name()); }
};
HC_REGISTER_COMPONENT(Recorder)

class EarlyRecorder : public Recorder {
  HC_COMPONENT(EarlyRecorder, Recorder)
  static void Register(TypeBuilder<EarlyRecorder>& t) { t.order(-50); }
};
HC_REGISTER_COMPONENT(EarlyRecorder)

class LateRecorder : public Recorder {
  HC_COMPONENT(LateRecorder, Recorder)
  static void Register(TypeBuilder<LateRecorder>& t) { t.order(20); }
};
HC_REGISTER_COMPONENT(LateRecorder)

TEST_F(LifecycleTest, UpdateAndStartRunByTypeOrderThenCreationOrder) {
  struct Make {
    const char* name;
    int kind;  // -1 early, 0 default, 1 late
  };
  const Make made[] = {{"m1", 0}, {"l1", 1}, {"e1", -1}, {"m2", 0}, {"e2", -1}, {"l2", 1}};
  for (const Make& m : made) {
    GameObject& go = engine.CreateObject(m.name);
    if (m.kind < 0) go.AddComponent<EarlyRecorder>();
    else if (m.kind > 0) go.AddComponent<LateRecorder>();
    else go.AddComponent<Recorder>();
  }
  engine.Frame();
  EXPECT_EQ(tr::take(),
            "start:e1 start:e2 start:m1 start:m2 start:l1 start:l2 e1 e2 m1 m2 l1 l2");

  // Added later, still slotted by type first.
  engine.CreateObject("e3").AddComponent<EarlyRecorder>();
  engine.CreateObject("m3").AddComponent<Recorder>();
  engine.Frame();
  EXPECT_EQ(tr::take(), "start:e3 start:m3 e1 e2 e3 m1 m2 m3 l1 l2");
}

TEST_F(LifecycleTest, TwoComponentsOnOneObjectRunInTheOrderAdded) {
  GameObject& go = engine.CreateObject("X");
  go.AddComponent<Recorder>();
  engine.CreateObject("Y").AddComponent<Recorder>();
  go.AddComponent<Recorder>();  // created after Y's
  engine.Frame();
  EXPECT_EQ(tr::take(), "start:X start:Y start:X X Y X");
}

// Awake across the objects of one load follows execution order too.
class Waker : public Component {
  HC_COMPONENT(Waker, Component)
  void Awake() override { tr::add("awake:" + gameObject().name()); }
};
HC_REGISTER_COMPONENT(Waker)

class EarlyWaker : public Waker {
  HC_COMPONENT(EarlyWaker, Waker)
  static void Register(TypeBuilder<EarlyWaker>& t) { t.order(-1000); }
  void Awake() override {
    Waker::Awake();
    if (GameObject* victim = GameObject::Find("sleeper")) victim->SetActive(false);
  }
};
HC_REGISTER_COMPONENT(EarlyWaker)

TEST_F(LifecycleTest, AwakeRunsByTypeOrderAcrossObjectsThenCreationOrder) {
  engine.setAwakeSuspended(true);
  GameObject& first = engine.CreateObject("first");
  first.AddComponent<Waker>();
  GameObject& child = engine.CreateObject("child", &first.transform());
  child.AddComponent<Waker>();
  GameObject& sleeper = engine.CreateObject("sleeper");
  sleeper.AddComponent<Waker>();
  GameObject& last = engine.CreateObject("last");
  last.AddComponent<Waker>();
  GameObject& early = engine.CreateObject("early", &last.transform());
  early.AddComponent<EarlyWaker>();
  engine.setAwakeSuspended(false);
  engine.AwakeObjects(engine.rootObjects());
  // The early type wakes first although it was made last; what it switched
  // off before its turn is not woken.
  EXPECT_EQ(tr::take(), "awake:early awake:first awake:child awake:last");
  sleeper.SetActive(true);
  EXPECT_EQ(tr::take(), "awake:sleeper");
}

}  // namespace
}  // namespace platform
