// Engine core costs: a frame of many components with an empty Update against a
// plain virtual-call loop over as many objects, a message by name, and a frame
// with many waiting routines of which only a few are due.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

int sink = 0;

class EmptyUpdate : public Component {
  HC_COMPONENT(EmptyUpdate, Component)
  void Update() override { benchmark::DoNotOptimize(this); }
};
HC_REGISTER_COMPONENT(EmptyUpdate)

// The baseline: the same empty virtual call on heap objects held by pointer.
struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct PlainObject : PlainBase {
  void Update() override { benchmark::DoNotOptimize(this); }
};

void BM_FrameOfEmptyUpdates(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  Time::setFixedDeltaTime(1000);  // no fixed steps: this measures Update dispatch
  for (int i = 0; i < n; ++i) engine.CreateObject("E").AddComponent<EmptyUpdate>();
  engine.Frame();  // starts
  for (auto _ : state) engine.Frame();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOfEmptyUpdates)->Arg(10000)->Arg(100000);

void BM_PlainVirtualLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < n; ++i) objects.push_back(std::make_unique<PlainObject>());
  std::vector<PlainBase*> list;
  for (auto& o : objects) list.push_back(o.get());
  for (auto _ : state)
    for (PlainBase* o : list) o->Update();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000)->Arg(100000);

// The baseline the frame is judged against: a virtual Update on the very same
// components, so memory layout is the same and only the engine's work differs.
void BM_VirtualLoopOverSameComponents(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  std::vector<Component*> list;
  for (int i = 0; i < n; ++i) list.push_back(engine.CreateObject("E").AddComponent<EmptyUpdate>());
  for (auto _ : state)
    for (Component* c : list) c->Update();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VirtualLoopOverSameComponents)->Arg(10000)->Arg(100000);

class Listener : public Component {
  HC_COMPONENT(Listener, Component)
  static void Register(TypeBuilder<Listener>& t) {
    t.handler("TakeDamage", &Listener::TakeDamage).handler("Ping", &Listener::Ping);
  }
  void TakeDamage(float amount) { sink += static_cast<int>(amount); }
  void Ping() { ++sink; }
};
HC_REGISTER_COMPONENT(Listener)

class Bystander : public Component {
  HC_COMPONENT(Bystander, Component)
};
HC_REGISTER_COMPONENT(Bystander)

// An object with a few components, one of which handles the message.
void BM_SendMessage(benchmark::State& state) {
  Engine engine;
  GameObject& go = engine.CreateObject("Target");
  go.AddComponent<Bystander>();
  go.AddComponent<Listener>();
  go.AddComponent<Bystander>();
  const bool withArgument = state.range(0) != 0;
  for (auto _ : state) {
    if (withArgument)
      go.SendMessage("TakeDamage", 3);  // int converted to the handler's float
    else
      go.SendMessage("Ping");
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_SendMessage)->Arg(0)->Arg(1)->ArgNames({"withArgument"});

class Waiter : public Component {
  HC_COMPONENT(Waiter, Component)
  Routine Far() {
    for (;;) co_await Wait(1.0e6f);
  }
  Routine Near() {
    for (;;) {
      co_await Wait(0.001f);  // due every frame
      ++sink;
    }
  }
};
HC_REGISTER_COMPONENT(Waiter)

// Cost of a frame with `waiting` routines far in the future and 10 due each frame:
// it should stay flat as the waiting count grows.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  const int waiting = static_cast<int>(state.range(0));
  Engine engine;
  Time::setFixedDeltaTime(1000);
  // Ten routines per component, as objects with a few timers each would have.
  Waiter* w = nullptr;
  for (int i = 0; i < waiting; ++i) {
    if (i % 10 == 0) w = engine.CreateObject("W").AddComponent<Waiter>();
    w->StartRoutine(w->Far());
  }
  auto* due = engine.CreateObject("Due").AddComponent<Waiter>();
  for (int i = 0; i < 10; ++i) due->StartRoutine(due->Near());
  engine.Frame();
  for (auto _ : state) engine.Frame();
  state.counters["waiting"] = waiting;
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace platform
