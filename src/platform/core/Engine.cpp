#include "platform/core/Engine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/internal/EngineSerial.h"

namespace platform {

namespace {
Engine* currentEngine = nullptr;

std::unordered_map<const Engine*, uint64_t>& engineSerials() {
  static std::unordered_map<const Engine*, uint64_t> serials;
  return serials;
}

constexpr size_t slotCount = static_cast<size_t>(ModuleSlot::Count);

std::array<ModuleFactory, slotCount>& moduleFactories() {
  static std::array<ModuleFactory, slotCount> factories;
  return factories;
}

constexpr uint32_t phaseBits[] = {HookFixedUpdate, HookUpdate, HookLateUpdate};

// A component waiting for Start (disabled, or on an inactive object) can only
// get there through an awake or an enable. Counting those lets the start pass
// skip its waiting list on the many frames where none happened.
uint64_t startEvents = 0;
struct StartScan {
  const Engine* engine = nullptr;
  uint64_t events = 0;
} lastStartScan;

// Where FindObjectsOfType's object walk would meet a component.
bool foundBefore(const Component* a, const Component* b) {
  uint64_t ga = a->gameObject().creationSeq(), gb = b->gameObject().creationSeq();
  return ga != gb ? ga < gb : a->creationSeq() < b->creationSeq();
}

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

uint64_t CurrentEngineSerial() {
  if (!currentEngine) return 0;
  auto it = engineSerials().find(currentEngine);
  return it == engineSerials().end() ? 0 : it->second;
}

Engine::Engine() {
  static uint64_t lastSerial = 0;
  engineSerials()[this] = ++lastSerial;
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
  if (lastStartScan.engine == this) lastStartScan = {};  // another engine may come to live here
  routines_.clear();
  std::vector<GameObject*> roots = rootObjects();
  for (GameObject* go : roots) destroyNow(*go);
  collect();
  byKind_.clear();
  byTag_.clear();
  objects_.clear();
  modules_.clear();
  currentEngine = previous_;
  engineSerials().erase(this);
}

Engine& Engine::current() { return *currentEngine; }
bool Engine::hasCurrent() { return currentEngine != nullptr; }

GameObject& Engine::CreateObject(const std::string& name, Transform* parent) {
  int scene = parent ? parent->gameObject().sceneIndex() : std::max(0, scenes_.activeSceneIndex());
  std::unique_ptr<GameObject> go(new GameObject(name, scene));
  go->creationSeq_ = nextCreationSeq();
  auto t = std::make_unique<Transform>();
  t->gameObject_ = go.get();
  t->transform_ = t.get();
  go->hooks_ |= Transform::StaticType().hooks;
  t->setName(name);
  t->creationSeq_ = go->creationSeq_;
  t->awoken_ = true;
  t->phase_.started = true;
  go->transform_ = t.get();
  track(*t);
  go->components_.push_back(std::move(t));
  GameObject& ref = *go;
  objects_.push_back(std::move(go));
  if (parent) {
    ref.transform_->parent_ = parent;
    parent->children_.push_back(ref.transform_);
    ref.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    ref.transform_->phase_.objectActive = ref.activeInHierarchy_;
    ref.transform_->touch();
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

void Engine::track(Component& c) {
  const size_t kind = static_cast<size_t>(c.type().index);
  if (kind >= byKind_.size()) byKind_.resize(kind + 1);
  c.kindSlot_ = byKind_[kind].size();
  byKind_[kind].push_back(&c);
}

// Each tag's list stays in creation order, so finders return it as it stands:
// new objects append, an older object retagged goes to its place, and a
// removal closes the gap.
namespace {
bool CreatedBefore(const GameObject* a, uint64_t seq) { return a->creationSeq() < seq; }
}  // namespace

void Engine::untag(GameObject& go) {
  if (go.tag_ == GameObject::kUntagged) return;
  auto& list = byTag_[go.tag_];
  auto pos = std::lower_bound(list.begin(), list.end(), go.creationSeq_, CreatedBefore);
  if (pos != list.end() && *pos == &go) list.erase(pos);
}

void Engine::retag(GameObject& go) {
  if (go.tag_ == GameObject::kUntagged) return;
  auto& list = byTag_[go.tag_];
  if (list.empty() || list.back()->creationSeq_ < go.creationSeq_)
    list.push_back(&go);
  else
    list.insert(std::lower_bound(list.begin(), list.end(), go.creationSeq_, CreatedBefore), &go);
}

const std::vector<GameObject*>& Engine::tagged(const std::string& tag) {
  static const std::vector<GameObject*> none;
  auto it = byTag_.find(tag);
  return it == byTag_.end() ? none : it->second;
}

void Engine::untrack(Component& c) {
  if (c.kindSlot_ == Component::kUntracked) return;  // met twice: alone, then with its object
  auto& list = byKind_[static_cast<size_t>(c.type().index)];
  Component* last = list.back();
  list[c.kindSlot_] = last;
  last->kindSlot_ = c.kindSlot_;
  list.pop_back();
  c.kindSlot_ = Component::kUntracked;
}

std::vector<Component*> Engine::componentsOfType(const TypeInfo& type, bool includeInactive) const {
  std::vector<Component*> out;
  for (int kind : TypeRegistry::KindsOf(type)) {
    if (static_cast<size_t>(kind) >= byKind_.size()) continue;
    for (Component* c : byKind_[static_cast<size_t>(kind)]) {
      const GameObject& go = *c->gameObject_;
      if (go.destroyPending_ || (!includeInactive && !go.activeInHierarchy_)) continue;
      out.push_back(c);
    }
  }
  if (!std::is_sorted(out.begin(), out.end(), foundBefore)) std::sort(out.begin(), out.end(), foundBefore);
  return out;
}

Component* Engine::firstComponentOfType(const TypeInfo& type, bool includeInactive) const {
  Component* best = nullptr;
  for (int kind : TypeRegistry::KindsOf(type)) {
    if (static_cast<size_t>(kind) >= byKind_.size()) continue;
    for (Component* c : byKind_[static_cast<size_t>(kind)]) {
      const GameObject& go = *c->gameObject_;
      if (go.destroyPending_ || (!includeInactive && !go.activeInHierarchy_)) continue;
      if (!best || foundBefore(c, best)) best = c;
    }
  }
  return best;
}

void Engine::componentAdded(Component& c) {
  track(c);
  if (!awakeSuspended_ && c.gameObject().activeInHierarchy()) awakeComponent(c);
}

void Engine::awakeComponent(Component& c) {
  if (c.awoken_) return;
  c.awoken_ = true;
  ++startEvents;
  const uint32_t hooks = c.type().hooks;
  if (hooks & (HookFixedUpdate | HookUpdate | HookLateUpdate)) pendingPhase_.push_back(&c);
  if (hooks & HookStart)
    startPending_.push_back(&c);
  else
    c.phase_.started = true;
  c.Awake();
  if (c.phase_.enabled && c.gameObject().activeInHierarchy() && !c.phase_.destroyPending) enableComponent(c);
}

void Engine::enableComponent(Component& c) {
  ++startEvents;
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
    if (c && !c->awoken_ && !c->phase_.destroyPending && c->gameObject().activeInHierarchy()) awakeComponent(*c);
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
    if (c->phase_.destroyPending) return;
    c->phase_.destroyPending = true;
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

std::vector<Component*> ComponentsOfType(const TypeInfo& type, bool includeInactive) {
  return Engine::current().componentsOfType(type, includeInactive);
}

Component* FirstComponentOfType(const TypeInfo& type, bool includeInactive) {
  return Engine::current().firstComponentOfType(type, includeInactive);
}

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
      c.phase_.destroyPending = true;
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
    deadObjects_.push_back(go);
  }
  garbage_ = true;
}

void Engine::destroyComponentNow(Component& c) {
  if (c.isDestroyed()) return;
  c.phase_.destroyPending = true;
  c.StopAllRoutines();
  disableComponent(c);
  if (c.awoken_) c.OnDestroy();
  c.StopAllRoutines();
  c.releaseHandle();
  deadComponents_.push_back(&c);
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

namespace {
// Drops the entries at the given sorted positions, moving only what follows the first.
template <class List>
void eraseAt(List& list, std::vector<size_t>& at) {
  if (at.empty()) return;
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  size_t write = at[0], k = 0;
  for (size_t read = at[0]; read < list.size(); ++read) {
    if (k < at.size() && at[k] == read) {
      ++k;
      continue;
    }
    list[write++] = std::move(list[read]);
  }
  list.resize(write);
}

// Many at once (a scene unload, a wave of robots): each tag's list is closed up once.
void UntagAll(std::unordered_map<std::string, std::vector<GameObject*>>& byTag, std::vector<GameObject*> gone,
              std::vector<size_t>& at) {
  gone.erase(std::remove_if(gone.begin(), gone.end(),
                            [](const GameObject* g) { return g->tag() == GameObject::kUntagged; }),
             gone.end());
  std::sort(gone.begin(), gone.end(), [](const GameObject* a, const GameObject* b) { return a->tag() < b->tag(); });
  for (size_t i = 0; i < gone.size();) {
    auto& list = byTag[gone[i]->tag()];
    at.clear();
    size_t j = i;
    for (; j < gone.size() && gone[j]->tag() == gone[i]->tag(); ++j) {
      auto pos = std::lower_bound(list.begin(), list.end(), gone[j]->creationSeq(), CreatedBefore);
      if (pos != list.end() && *pos == gone[j]) at.push_back(static_cast<size_t>(pos - list.begin()));
    }
    eraseAt(list, at);
    i = j;
  }
}
}  // namespace

void Engine::collect() {
  if (!garbage_) return;
  garbage_ = false;
  // Only what was destroyed is looked at: the lists are sorted, so each dead
  // entry is found by search and the survivors are never touched.
  std::vector<GameObject*> deadObjects;
  deadObjects.swap(deadObjects_);
  std::vector<Component*> dead;
  dead.swap(deadComponents_);
  std::vector<GameObject*> lostOne;
  for (Component* c : dead)
    if (!c->gameObject_->isDestroyed()) lostOne.push_back(c->gameObject_);
  for (GameObject* go : deadObjects)
    for (auto& c : go->components_) dead.push_back(c.get());

  auto isDead = [](Component* c) { return c->isDestroyed(); };
  std::vector<size_t> at;
  for (int p = 0; p < phaseCount; ++p) {
    auto& list = phaseLists_[p];
    at.clear();
    for (Component* c : dead) {
      if (!(c->type().hooks & phaseBits[p])) continue;
      auto pos = std::lower_bound(list.begin(), list.end(), c, runsBefore);
      if (pos != list.end() && *pos == c) at.push_back(static_cast<size_t>(pos - list.begin()));
    }
    eraseAt(list, at);
  }
  pendingPhase_.erase(std::remove_if(pendingPhase_.begin(), pendingPhase_.end(), isDead), pendingPhase_.end());
  startPending_.erase(std::remove_if(startPending_.begin(), startPending_.end(), isDead), startPending_.end());
  for (Component* c : dead) untrack(*c);
  UntagAll(byTag_, deadObjects, at);
  for (GameObject* go : lostOne) {
    auto& comps = go->components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(),
                               [](const std::unique_ptr<Component>& c) { return c->isDestroyed(); }),
                comps.end());
  }
  // Free objects only after every list above forgot them. The object list is
  // in creation order, so each dead one is found by its creation number.
  at.clear();
  for (GameObject* go : deadObjects) {
    auto pos = std::lower_bound(objects_.begin(), objects_.end(), go->creationSeq_,
                                [](const std::unique_ptr<GameObject>& g, uint64_t seq) { return g->creationSeq_ < seq; });
    if (pos != objects_.end() && pos->get() == go) at.push_back(static_cast<size_t>(pos - objects_.begin()));
  }
  std::vector<std::unique_ptr<GameObject>> doomed;
  doomed.reserve(at.size());
  for (size_t i : at) doomed.push_back(std::move(objects_[i]));
  for (size_t i : at) objects_[i].reset();
  eraseAt(objects_, at);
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
  if (lastStartScan.engine == this && lastStartScan.events == startEvents) return;  // all still waiting
  // Counted before the pass: a Start that awakes or enables one already
  // passed over makes the next pass look again.
  const uint64_t seen = startEvents;
  std::vector<Component*> pending;
  pending.swap(startPending_);
  // Start follows the same order as the phases: type order, then creation.
  std::stable_sort(pending.begin(), pending.end(), runsBefore);
  std::vector<Component*> waiting;
  for (Component* c : pending) {
    if (c->isDestroyed() || c->phase_.started) continue;
    if (c->isActiveAndEnabled()) {
      c->phase_.started = true;
      c->Start();
    } else {
      waiting.push_back(c);
    }
  }
  // Keep creation order: the ones still waiting go before any added during Start.
  waiting.insert(waiting.end(), startPending_.begin(), startPending_.end());
  startPending_.swap(waiting);
  lastStartScan = {this, seen};
}

void Engine::runPhase(Phase phase) {
  mergePending();
  auto& list = phaseLists_[static_cast<int>(phase)];
  const size_t n = list.size();  // components added during the phase wait for the next frame
  // The four switches in one load and compare: fewer steps per component let
  // the processor fetch more components ahead while it waits on memory.
  static_assert(sizeof(Object::PhaseSwitches) == sizeof(uint32_t));
  constexpr uint32_t running = std::bit_cast<uint32_t>(Object::PhaseSwitches{true, true, false, true});
  // Components live apart on the heap and each visit starts with a cache miss:
  // asking for one a few places ahead overlaps those waits instead of taking
  // them one after another across the virtual calls.
  constexpr size_t ahead = 8;
  auto run = [&](auto call) {
    for (size_t i = 0; i < n; ++i) {
      if (i + ahead < n) __builtin_prefetch(&list[i + ahead]->phase_);
      Component* c = list[i];
      uint32_t switches;
      std::memcpy(&switches, &c->phase_, sizeof switches);
      if (switches == running) call(c);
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
      if (c.awoken_ && c.phase_.enabled) c.OnApplicationFocus(focused);
    }
  }
}

}  // namespace platform
