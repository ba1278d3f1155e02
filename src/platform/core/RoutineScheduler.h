// Owns every running routine and resumes them at their frame points. Time waits
// sit in heaps, so a frame costs in proportion to the routines that are due.
#pragma once
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>
#include "platform/core/Routine.h"

namespace platform {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine until its first wait. `owner` may be null for engine-owned routines.
  RoutineHandle start(Component* owner, Routine routine);
  void stop(RoutineHandle h);
  void stopAll(Component& owner);
  bool isRunning(RoutineHandle h) const { return entries_.count(h.id) != 0; }
  size_t count() const { return entries_.size(); }

  void schedule(uint64_t id, detail::WaitKind kind, double seconds, std::function<bool()> pred);

  // The clocks waits count against; the engine sets them once as each frame begins.
  // Next-frame waits made before this point are the ones this frame resumes.
  void setClocks(double scaledNow, double realNow);
  void runDue();
  void runFixedStep();
  void runEndOfFrame();
  void clear();  // destroys every routine (scene change of the whole engine)

 private:
  struct Entry {
    Routine::Handle h;
    Component* owner = nullptr;  // non-owning; the owner stops its routines before it dies
    bool running = false;
    bool stopRequested = false;
    uint64_t waitToken = 0;  // which wait the routine is in; stale queue entries are skipped
    std::function<bool()> pred;
  };
  struct Timed {
    double due;
    uint64_t id;
    uint64_t token;
    bool operator>(const Timed& o) const { return due != o.due ? due > o.due : id > o.id; }
  };
  using TimedHeap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;
  struct Pending {
    uint64_t id;
    uint64_t token;
  };

  void resume(uint64_t id, uint64_t token);
  void finish(uint64_t id);
  void resumeList(std::vector<Pending>& list);

  std::unordered_map<uint64_t, Entry> entries_;
  uint64_t nextId_ = 1;
  uint64_t nextToken_ = 1;
  double scaledNow_ = 0, realNow_ = 0;
  TimedHeap scaled_, realtime_;
  std::vector<Pending> nextFrame_, fixedStep_, endOfFrame_, until_;
  std::vector<Pending> nextFrameDue_;  // next-frame waits made before this frame began
};

}  // namespace platform
