#include "platform/core/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace platform {

namespace {
Engine* currentEngine = nullptr;

constexpr size_t slotCount = static_cast<size_t>(ModuleSlot::Count);

std::array<ModuleFactory, slotCount>& moduleFactories() {
  static std::array<ModuleFactory, slotCount> factories;
  return factories;
}

constexpr uint32_t phaseBits[] = {HookFixedUpdate, HookUpdate, HookLateUpdate};

bool runsBefore(const Component* a, const Component* b) {
  int oa = a->type().executionOrder, ob = b->type().executionOrder;
  return oa != ob ? oa < ob : a->creationSeq() < b->creationSeq();
}
}  // namespace

void RegisterEngineModule(ModuleSlot slot, ModuleFactory factory) {
  const auto index = static_cast<size_t>(slot);
  if (index >= slotCount || moduleFactories()[index]) {
    // Runs from static initialisers, before any log exists.
    std::fprintf(stderr, "engine module slot %s registered twice or out of range\n", ModuleSlotName(slot));
    std::abort();
  }
  moduleFactories()[index] = std::move(factory);
}

const char* ModuleSlotName(ModuleSlot slot) {
  static constexpr const char* names[] = {"Input",     "Vehicles",      "Physics",    "VehicleReadback",
                                          "Particles", "Tweens",        "Animation",  "Navigation",
                                          "Audio",     "Render",        "CameraRigs", "CloudServices",
                                          "MobileAds"};
  static_assert(std::size(names) == slotCount);
  const auto index = static_cast<size_t>(slot);
  return index < slotCount ? names[index] : "?";
}

const char* FrameStepName(FrameStep step) {
  static constexpr const char* names[] = {
      "FrameBegin", "Start",      "FixedUpdate",      "FixedStep",          "FixedRoutines",
      "Update",     "Routines",   "Tweens",           "Animate",            "LateUpdate",
      "ModuleLateUpdate",         "EndOfFrameRoutines", "EndOfFrame",       "Destroy",
      "SceneChange"};
  static_assert(std::size(names) == static_cast<size_t>(FrameStep::SceneChange) + 1);
  const auto index = static_cast<size_t>(step);
  return index < std::size(names) ? names[index] : "?";
}

Engine::Engine() {
  previous_ = currentEngine;
  currentEngine = this;
  for (size_t i = 0; i < slotCount; ++i) {
    if (!moduleFactories()[i]) continue;
    modules_.push_back(moduleFactories()[i]());
    modules_.back()->slot_ = static_cast<ModuleSlot>(i);
  }
}

Engine::~Engine() {
  currentEngine = this;
  routines_.clear();
  std::vector<GameObject*> roots = rootObjects();
  for (GameObject* go : roots) destroyNow(*go);
  collect();
  objects_.clear();
  modules_.clear();
  currentEngine = previous_;
}

Engine& Engine::current() { return *currentEngine; }
bool Engine::hasCurrent() { return currentEngine != nullptr; }

GameObject& Engine::CreateObject(const std::string& name, Transform* parent) {
  int scene = parent ? parent->gameObject().sceneIndex() : std::max(0, scenes_.activeSceneIndex());
  std::unique_ptr<GameObject> go(new GameObject(name, scene));
  go->creationSeq_ = nextCreationSeq();
  auto t = std::make_unique<Transform>();
  t->gameObject_ = go.get();
  t->setName(name);
  t->creationSeq_ = go->creationSeq_;
  t->awoken_ = true;
  t->started_ = true;
  go->transform_ = t.get();
  go->components_.push_back(std::move(t));
  GameObject& ref = *go;
  objects_.push_back(std::move(go));
  if (parent) {
    ref.transform_->parent_ = parent;
    parent->children_.push_back(ref.transform_);
    ref.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  }
  return ref;
}

std::vector<GameObject*> Engine::rootObjects(int sceneIndex) const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (!go->transform_->parent_ && !go->isDestroyed() &&
        (sceneIndex < 0 || go->sceneIndex_ == sceneIndex))
      out.push_back(go.get());
  return out;
}

void Engine::componentAdded(Component& c) {
  if (!awakeSuspended_ && c.gameObject().activeInHierarchy()) awakeComponent(c);
}

void Engine::awakeComponent(Component& c) {
  if (c.awoken_) return;
  c.awoken_ = true;
  const uint32_t hooks = c.type().hooks;
  if (hooks & (HookFixedUpdate | HookUpdate | HookLateUpdate)) pendingPhase_.push_back(&c);
  if (hooks & HookStart)
    startPending_.push_back(&c);
  else
    c.started_ = true;
  c.Awake();
  if (c.enabled_ && c.gameObject().activeInHierarchy() && !c.destroyPending_) enableComponent(c);
}

void Engine::enableComponent(Component& c) {
  if (c.enableCalled_) return;
  c.enableCalled_ = true;
  c.OnEnable();
}

void Engine::disableComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  c.OnDisable();
}

void Engine::AwakeObject(GameObject& go) { AwakeObjects({&go}); }

namespace {
void collectAsleep(GameObject& go, std::vector<Ref<Component>>& out) {
  if (!go.activeInHierarchy()) return;
  for (Component* c : go.GetComponents<Component>()) out.emplace_back(c);
  for (GameObject* child : go.childObjects()) collectAsleep(*child, out);
}
}  // namespace

// Across all the objects a load made, Awake runs by execution order and then
// by creation order, like every other phase; a component that an earlier
// Awake deactivated or destroyed is not woken.
void Engine::AwakeObjects(const std::vector<GameObject*>& roots) {
  std::vector<Ref<Component>> asleep;
  for (GameObject* root : roots)
    if (root) collectAsleep(*root, asleep);
  std::stable_sort(asleep.begin(), asleep.end(),
                   [](const Ref<Component>& a, const Ref<Component>& b) { return runsBefore(a.get(), b.get()); });
  for (const Ref<Component>& ref : asleep) {
    Component* c = ref.get();
    if (c && !c->awoken_ && !c->destroyPending_ && c->gameObject().activeInHierarchy()) awakeComponent(*c);
  }
}

void Engine::Destroy(Object* target, float delaySeconds) {
  if (!target || target->isDestroyed()) return;
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({time_.time + delaySeconds, Ref<Object>(target)});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("A Transform cannot be destroyed; destroy its object instead");
      return;
    }
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
  }
  destroyQueue_.push_back(Ref<Object>(target));
}

void Engine::DestroyImmediate(Object* target) {
  if (!target || target->isDestroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(target))
    destroyNow(*go);
  else if (auto* c = dynamic_cast<Component*>(target))
    destroyComponentNow(*c);
  // Inside a frame the phase lists may be mid-loop: free the memory at the end of it.
  if (!inFrame_) collect();
}

void Destroy(Object* target, float delaySeconds) { Engine::current().Destroy(target, delaySeconds); }

GameObject& CreateObject(const std::string& name, Transform* parent) {
  return Engine::current().CreateObject(name, parent);
}

RoutineHandle StartOwnerlessRoutine(Routine routine) {
  return Engine::current().routines().start(nullptr, std::move(routine));
}

const std::vector<std::unique_ptr<GameObject>>& AllObjects() { return Engine::current().objects(); }

bool HasEngine() { return currentEngine != nullptr; }

void Engine::destroyNow(GameObject& root) {
  if (root.isDestroyed()) return;
  std::vector<GameObject*> subtree{&root};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (GameObject* child : subtree[i]->childObjects()) subtree.push_back(child);
  for (GameObject* go : subtree) {
    go->destroyPending_ = true;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      c.destroyPending_ = true;
      c.StopAllRoutines();
      if (go->activeInHierarchy_) disableComponent(c);
    }
  }
  for (GameObject* go : subtree)
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (c.awoken_ && !c.isDestroyed()) c.OnDestroy();
      c.StopAllRoutines();  // OnDestroy may have started one
    }
  root.transform_->detachFromParent();
  for (GameObject* go : subtree) {
    for (auto& c : go->components_) c->releaseHandle();
    go->releaseHandle();
  }
  garbage_ = true;
}

void Engine::destroyComponentNow(Component& c) {
  if (c.isDestroyed()) return;
  c.destroyPending_ = true;
  c.StopAllRoutines();
  disableComponent(c);
  if (c.awoken_) c.OnDestroy();
  c.StopAllRoutines();
  c.releaseHandle();
  garbage_ = true;
}

void Engine::processDestroys() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].due <= time_.time + 1e-9) {
      Ref<Object> target = delayedDestroys_[i].target;
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
      if (target) Destroy(target.get());
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more: keep going until the queue stays empty.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> queue;
    queue.swap(destroyQueue_);
    for (auto& ref : queue) {
      Object* o = ref.get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        destroyNow(*go);
      else if (auto* c = dynamic_cast<Component*>(o))
        destroyComponentNow(*c);
    }
  }
  collect();
}

void Engine::collect() {
  if (!garbage_) return;
  garbage_ = false;
  auto dead = [](Component* c) { return c->isDestroyed(); };
  for (auto& list : phaseLists_) list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
  pendingPhase_.erase(std::remove_if(pendingPhase_.begin(), pendingPhase_.end(), dead), pendingPhase_.end());
  startPending_.erase(std::remove_if(startPending_.begin(), startPending_.end(), dead), startPending_.end());
  for (auto& go : objects_) {
    if (go->isDestroyed()) continue;
    auto& comps = go->components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(),
                               [](const std::unique_ptr<Component>& c) { return c->isDestroyed(); }),
                comps.end());
  }
  // Free objects only after every list above forgot them.
  std::vector<std::unique_ptr<GameObject>> doomed;
  auto it = std::stable_partition(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& g) { return !g->isDestroyed(); });
  std::move(it, objects_.end(), std::back_inserter(doomed));
  objects_.erase(it, objects_.end());
  doomed.clear();
}

void Engine::unloadSceneObjects(int sceneIndex) {
  for (GameObject* go : rootObjects(sceneIndex)) destroyNow(*go);
  std::vector<Delayed> keep;
  for (auto& d : delayedDestroys_)
    if (d.target) keep.push_back(d);
  delayedDestroys_ = std::move(keep);
  collect();
}

void Engine::mergePending() {
  if (pendingPhase_.empty()) return;
  std::vector<Component*> pending;
  pending.swap(pendingPhase_);
  for (Component* c : pending) {
    if (c->isDestroyed()) continue;
    for (int p = 0; p < phaseCount; ++p) {
      if (!(c->type().hooks & phaseBits[p])) continue;
      auto& list = phaseLists_[p];
      if (list.empty() || runsBefore(list.back(), c))
        list.push_back(c);
      else
        list.insert(std::upper_bound(list.begin(), list.end(), c, runsBefore), c);
    }
  }
}

void Engine::runStarts() {
  if (startPending_.empty()) return;
  std::vector<Component*> pending;
  pending.swap(startPending_);
  // Start follows the same order as the phases: type order, then creation.
  std::stable_sort(pending.begin(), pending.end(), runsBefore);
  std::vector<Component*> waiting;
  for (Component* c : pending) {
    if (c->isDestroyed() || c->started_) continue;
    if (c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    } else {
      waiting.push_back(c);
    }
  }
  // Keep creation order: the ones still waiting go before any added during Start.
  waiting.insert(waiting.end(), startPending_.begin(), startPending_.end());
  startPending_.swap(waiting);
}

void Engine::runPhase(Phase phase) {
  mergePending();
  auto& list = phaseLists_[static_cast<int>(phase)];
  const size_t n = list.size();  // components added during the phase wait for the next frame
  auto run = [&](auto call) {
    for (size_t i = 0; i < n; ++i) {
      Component* c = list[i];
      if (c->enabled_ && c->started_ && !c->destroyPending_ && c->gameObject_->activeInHierarchy_)
        call(c);
    }
  };
  // A direct virtual call per phase: a member-pointer call costs more in the hot loop.
  switch (phase) {
    case Phase::FixedUpdate: run([](Component* c) { c->FixedUpdate(); }); break;
    case Phase::Update: run([](Component* c) { c->Update(); }); break;
    case Phase::LateUpdate: run([](Component* c) { c->LateUpdate(); }); break;
  }
}

void Engine::Frame() {
  currentEngine = this;
  inFrame_ = true;
  TimeState& t = time_;
  t.frameCount++;
  t.unscaledDeltaTime = frameTime_;
  t.deltaTime = frameTime_ * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += frameTime_;
  t.realtimeSinceStartup += frameTime_;
  routines_.setClocks(t.time, t.unscaledTime);

  runHook(FrameStep::FrameBegin, [](EngineModule& m) { m.onFrameBegin(); });
  // Start before the fixed steps too: a component never gets FixedUpdate
  // before its Start.
  mark(FrameStep::Start);
  runStarts();

  // Fixed steps catch up with scaled time; at time scale 0 there are none.
  const double fixedStep = t.fixedDeltaTime;
  while (fixedStep > 0 && t.fixedTime + fixedStep <= t.time + 1e-7) {
    t.fixedTime += fixedStep;
    t.inFixedTimeStep = true;
    const float frameDelta = t.deltaTime;
    t.deltaTime = t.fixedDeltaTime;
    mark(FrameStep::FixedUpdate);
    runPhase(Phase::FixedUpdate);
    const float step = t.fixedDeltaTime;
    runHook(FrameStep::FixedStep, [step](EngineModule& m) { m.onFixedStep(step); });
    mark(FrameStep::FixedRoutines);
    routines_.runFixedStep();
    t.deltaTime = frameDelta;
    t.inFixedTimeStep = false;
  }

  // Components made during the fixed steps start before their first Update.
  mark(FrameStep::Start);
  runStarts();
  mark(FrameStep::Update);
  runPhase(Phase::Update);
  mark(FrameStep::Routines);
  routines_.runDue();
  runHook(FrameStep::Tweens, [](EngineModule& m) { m.onTweens(); });
  runHook(FrameStep::Animate, [](EngineModule& m) { m.onAnimate(); });
  mark(FrameStep::LateUpdate);
  runPhase(Phase::LateUpdate);
  runHook(FrameStep::ModuleLateUpdate, [](EngineModule& m) { m.onLateUpdate(); });

  mark(FrameStep::EndOfFrameRoutines);
  routines_.runEndOfFrame();
  runHook(FrameStep::EndOfFrame, [](EngineModule& m) { m.onEndOfFrame(); });
  inFrame_ = false;
  mark(FrameStep::Destroy);
  processDestroys();
  mark(FrameStep::SceneChange);
  scenes_.endOfFrame();
}

void Engine::RunSeconds(float seconds) {
  int frames = static_cast<int>(std::lround(seconds / frameTime_));
  RunFrames(frames);
}

void Engine::broadcastFocus(bool focused) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& go = *objects_[i];
    if (go.destroyPending_ || !go.activeInHierarchy_) continue;
    for (size_t k = 0; k < go.components_.size(); ++k) {
      Component& c = *go.components_[k];
      if (c.awoken_ && c.enabled_) c.OnApplicationFocus(focused);
    }
  }
}

}  // namespace platform
