// Deferred destruction and Ref<T>: objects and components go at the end of the
// frame (or after a delay), take their children with them, and every Ref to
// them reads null afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

namespace tr = testing_trace;

class Mortal : public Component {
  HC_COMPONENT(Mortal, Component)
  void OnDisable() override { tr::add(gameObject().name() + ".OnDisable"); }
  void OnDestroy() override { tr::add(gameObject().name() + ".OnDestroy"); }
};
HC_REGISTER_COMPONENT(Mortal)

// Destroys its target in Update; a witness checks in LateUpdate that the target
// is still there for the rest of the frame.
class Killer : public Component {
  HC_COMPONENT(Killer, Component)
  Ref<GameObject> target;
  void Update() override {
    tr::add("kill");
    Destroy(target.get());
  }
};
HC_REGISTER_COMPONENT(Killer)

class Witness : public Component {
  HC_COMPONENT(Witness, Component)
  Ref<GameObject> target;
  void LateUpdate() override {
    tr::add(target ? "seen" : "gone");
    tr::add(GameObject::Find("T") ? "found" : "not-found");
  }
};
HC_REGISTER_COMPONENT(Witness)

using DestroyTest = EngineTest;

TEST_F(DestroyTest, DestroyTakesEffectAtEndOfFrame) {
  GameObject& target = engine.CreateObject("T");
  target.AddComponent<Mortal>();
  engine.CreateObject("K").AddComponent<Killer>()->target = &target;
  engine.CreateObject("W").AddComponent<Witness>()->target = &target;
  Ref<GameObject> ref(target);
  Ref<Mortal> compRef(target.GetComponent<Mortal>());

  engine.Frame();
  // Still readable through the frame, but no longer found by name once marked.
  EXPECT_EQ(tr::take(), "kill seen not-found T.OnDisable T.OnDestroy");
  EXPECT_FALSE(ref);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(engine.objects().size(), 2u);
}

TEST_F(DestroyTest, ChildrenAreDestroyedWithTheirParent) {
  GameObject& root = engine.CreateObject("R");
  GameObject& child = engine.CreateObject("C", &root.transform());
  GameObject& grandchild = engine.CreateObject("G", &child.transform());
  GameObject& other = engine.CreateObject("O");
  for (GameObject* g : {&root, &child, &grandchild, &other}) g->AddComponent<Mortal>();
  Ref<GameObject> refs[] = {root, child, grandchild};
  Ref<Mortal> deepComponent(grandchild.GetComponent<Mortal>());

  Destroy(child);
  engine.Frame();
  EXPECT_EQ(tr::take(), "C.OnDisable G.OnDisable C.OnDestroy G.OnDestroy");
  EXPECT_TRUE(refs[0]);
  EXPECT_FALSE(refs[1]);
  EXPECT_FALSE(refs[2]);
  EXPECT_FALSE(deepComponent);
  EXPECT_EQ(root.transform().childCount(), 0);

  Destroy(root);
  Destroy(root);  // twice is harmless
  engine.Frame();
  EXPECT_EQ(tr::take(), "R.OnDisable R.OnDestroy");
  ASSERT_EQ(engine.objects().size(), 1u);
  EXPECT_EQ(engine.objects()[0]->name(), "O");
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
  GameObject& go = engine.CreateObject("A");
  auto* m = go.AddComponent<Mortal>();
  Ref<Mortal> ref(m);
  Destroy(m);
  EXPECT_EQ(go.GetComponent<Mortal>(), m);  // until the end of the frame
  engine.Frame();
  EXPECT_EQ(tr::take(), "A.OnDisable A.OnDestroy");
  EXPECT_FALSE(ref);
  EXPECT_EQ(go.GetComponent<Mortal>(), nullptr);
  EXPECT_EQ(go.components().size(), 1u);  // the Transform
}

TEST_F(DestroyTest, TransformCannotBeDestroyed) {
  GameObject& go = engine.CreateObject("A");
  Destroy(go.transform());
  engine.Frame();
  EXPECT_TRUE(Log::Contains("A Transform cannot be destroyed"));
  EXPECT_EQ(&go.transform().gameObject(), &go);
  EXPECT_EQ(engine.objects().size(), 1u);
}

TEST_F(DestroyTest, DelayedDestroyCountsScaledTime) {
  GameObject& go = engine.CreateObject("A");
  go.AddComponent<Mortal>();
  Ref<GameObject> ref(go);
  engine.setFrameTime(0.125f);  // exact in binary: no rounding at the boundary
  Destroy(go, 0.5f);
  engine.RunFrames(3);
  EXPECT_TRUE(ref);
  Time::setTimeScale(0);
  engine.RunFrames(20);
  EXPECT_TRUE(ref) << "frozen time must not run the delay down";
  Time::setTimeScale(1);
  engine.Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(tr::take(), "A.OnDisable A.OnDestroy");
}

// Destroys another object from its own OnDestroy: the cascade finishes in the same frame.
class Chain : public Component {
  HC_COMPONENT(Chain, Component)
  Ref<GameObject> next;
  void OnDestroy() override {
    tr::add(gameObject().name());
    if (next) Destroy(next.get());
  }
};
HC_REGISTER_COMPONENT(Chain)

TEST_F(DestroyTest, DestroyFromOnDestroyCompletesInTheSameFrame) {
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b");
  GameObject& c = engine.CreateObject("c");
  a.AddComponent<Chain>()->next = &b;
  b.AddComponent<Chain>()->next = &c;
  c.AddComponent<Chain>();
  Destroy(a);
  engine.Frame();
  EXPECT_EQ(tr::take(), "a b c");
  EXPECT_TRUE(engine.objects().empty());
}

// Ref<T> semantics.
using RefTest = EngineTest;

TEST_F(RefTest, CopiesMovesAndUpcastsAllFollowTheSameTarget) {
  GameObject& go = engine.CreateObject("A");
  auto* m = go.AddComponent<Mortal>();
  Ref<Mortal> a(m);
  Ref<Mortal> copy = a;
  Ref<Mortal> moved = std::move(copy);
  Ref<Component> base = a;
  Ref<Mortal> assigned;
  assigned = moved;
  EXPECT_EQ(moved.get(), m);
  EXPECT_EQ(base.get(), m);
  EXPECT_EQ(assigned, a);
  EXPECT_EQ(a, m);
  Ref<Mortal> empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty, nullptr);

  Destroy(go);
  engine.Frame();
  for (Ref<Mortal>* r : {&a, &moved, &assigned}) EXPECT_EQ(r->get(), nullptr);
  EXPECT_EQ(base.get(), nullptr);
  EXPECT_EQ(a, empty);  // two dead refs compare equal to null
  a = nullptr;
  EXPECT_FALSE(a);
}

TEST_F(RefTest, RefOutlivesTheEngineThatOwnedItsTarget) {
  Ref<GameObject> survivor;
  {
    Engine inner;  // becomes current for this scope
    survivor = inner.CreateObject("Short-lived");
    EXPECT_TRUE(survivor);
  }
  EXPECT_FALSE(survivor);
  EXPECT_EQ(&Engine::current(), &engine);
  survivor = Ref<GameObject>(engine.CreateObject("Next"));
  EXPECT_EQ(survivor->name(), "Next");
}

TEST_F(RefTest, RefMadeDuringTheFrameOfDestructionStillGoesNull) {
  GameObject& go = engine.CreateObject("A");
  Destroy(go);
  Ref<GameObject> late(go);  // taken after Destroy, before the end of the frame
  EXPECT_TRUE(late);
  engine.Frame();
  EXPECT_FALSE(late);
}

}  // namespace
}  // namespace platform
