/*
 * Runs coroutines from wait to wait. start() takes over the frame and resumes it at once; each
 * co_await comes back through scheduleWait into schedule(), which files the routine's id and a
 * fresh token in the queue for that kind of wait. The run methods later pass those pairs to
 * resume(), which ignores any whose token is no longer current. In each frame setClocks must come
 * before runDue, since it moves the next-frame waits into the list that runDue empties.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

// Rethrows to reach the exception's type. Because it returns normally, the coroutine goes on to
// its final suspend, and resume() then sees it as done and frees it.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine stopped by an unknown exception");
  }
}

namespace detail {
void scheduleWait(uint64_t routineId, WaitKind kind, double seconds, std::function<bool()> pred) {
  Engine::current().routines().schedule(routineId, kind, seconds, std::move(pred));
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::clear() {
  // The table is emptied before any frame is destroyed, so a destructor in a frame that calls
  // stop() finds no entry.
  auto entries = std::move(entries_);
  entries_.clear();
  for (auto& [id, e] : entries) {
    if (e.owner) e.owner->forgetRoutine(id);
    if (e.h) e.h.destroy();
  }
  scaled_ = {};
  realtime_ = {};
  nextFrame_.clear();
  nextFrameDue_.clear();
  fixedStep_.clear();
  endOfFrame_.clear();
  until_.clear();
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  uint64_t id = nextId_++;
  Routine::Handle h = routine.release();
  h.promise().id = id;
  Entry entry;
  entry.h = h;
  entry.owner = owner;
  entries_.emplace(id, std::move(entry));
  // Must precede resume(): a routine that ends in its first run is forgotten by the owner there,
  // and remembering it afterwards would leave a dead id.
  if (owner) owner->rememberRoutine(id);
  resume(id, 0);
  return RoutineHandle{id};
}

void RoutineScheduler::stop(RoutineHandle handle) {
  auto it = entries_.find(handle.id);
  if (it == entries_.end()) return;
  // A routine can stop itself, directly or through code it calls, and a coroutine frame must not
  // be destroyed while it is executing.
  if (it->second.running) {
    it->second.stopRequested = true;  // destroyed once it suspends
    return;
  }
  finish(handle.id);
}

void RoutineScheduler::stopAll(Component& owner) {
  // Works on a copy, because stop() can call the owner's forgetRoutine during the loop.
  std::vector<uint64_t> ids = owner.routineIds();
  for (uint64_t id : ids) stop(RoutineHandle{id});
}

void RoutineScheduler::schedule(uint64_t id, detail::WaitKind kind, double seconds,
                                std::function<bool()> pred) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  // A new token makes entries from earlier waits stale, so stopping never has to search the
  // queues. Tokens start at 1, which leaves 0 to mean no wait.
  uint64_t token = nextToken_++;
  it->second.waitToken = token;
  using K = detail::WaitKind;
  switch (kind) {
    case K::Scaled: scaled_.push({scaledNow_ + seconds, id, token}); break;
    case K::Realtime: realtime_.push({realNow_ + seconds, id, token}); break;
    case K::NextFrame: nextFrame_.push_back({id, token}); break;
    case K::FixedStep: fixedStep_.push_back({id, token}); break;
    case K::EndOfFrame: endOfFrame_.push_back({id, token}); break;
    case K::Until:
      it->second.pred = std::move(pred);
      until_.push_back({id, token});
      break;
  }
}

void RoutineScheduler::setClocks(double scaledNow, double realNow) {
  scaledNow_ = scaledNow;
  realNow_ = realNow;
  // A routine that waits for the next frame from Update must not resume in this
  // frame's routine phase.
  nextFrameDue_.insert(nextFrameDue_.end(), nextFrame_.begin(), nextFrame_.end());
  nextFrame_.clear();
}

void RoutineScheduler::resume(uint64_t id, uint64_t token) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  Entry& e = it->second;
  if (token != 0 && e.waitToken != token) return;  // stale: stopped or rescheduled
  if (e.stopRequested) {
    finish(id);
    return;
  }
  e.waitToken = 0;
  e.pred = nullptr;
  e.running = true;
  Routine::Handle h = e.h;
  h.resume();
  // Resuming may start other routines and rehash the table: look the entry up again.
  it = entries_.find(id);
  if (it == entries_.end()) return;
  it->second.running = false;
  // waitToken was zeroed before the resume, so if it is still 0 the routine suspended without
  // scheduling a wait and nothing would ever wake it.
  if (h.done() || it->second.stopRequested || it->second.waitToken == 0) finish(id);
}

void RoutineScheduler::finish(uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  // Taken out of the table before the frame is destroyed, so destructors that call back into the
  // scheduler no longer find this routine.
  Entry e = std::move(it->second);
  entries_.erase(it);
  if (e.owner) e.owner->forgetRoutine(id);
  if (e.h) e.h.destroy();
}

void RoutineScheduler::resumeList(std::vector<Pending>& list) {
  std::vector<Pending> due;
  // Routines that wait for the same point again land in the emptied list and run at the next pass,
  // not in this loop.
  due.swap(list);
  for (const Pending& p : due) resume(p.id, p.token);
}

void RoutineScheduler::runDue() {
  const double scaledNow = scaledNow_, realNow = realNow_;
  // Collect everything due before resuming anything, so a routine that changes
  // the time scale does not change which others run this frame.
  std::vector<Pending> due;
  due.swap(nextFrameDue_);
  auto drain = [&](TimedHeap& heap, double now) {
    // The small tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to just
    // under 1.0, yet a wait due at 1.0 should end there.
    while (!heap.empty() && heap.top().due <= now + 1e-9) {
      due.push_back({heap.top().id, heap.top().token});
      heap.pop();
    }
  };
  drain(scaled_, scaledNow);
  drain(realtime_, realNow);
  if (!until_.empty()) {
    std::vector<Pending> waiting;
    // Predicates may start routines that add to until_, so the loop walks a swapped-out list;
    // unmet waits go back and stale ones are dropped.
    waiting.swap(until_);
    for (const Pending& p : waiting) {
      auto it = entries_.find(p.id);
      if (it == entries_.end() || it->second.waitToken != p.token) continue;
      auto pred = it->second.pred;  // copy: the predicate may start routines
      if (pred && pred())
        due.push_back(p);
      else
        until_.push_back(p);
    }
  }
  // Resumes in order of id, so routines started earlier go first whichever kind of wait they were
  // in.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.id < b.id; });
  for (const Pending& p : due) resume(p.id, p.token);
}

void RoutineScheduler::runFixedStep() { resumeList(fixedStep_); }

void RoutineScheduler::runEndOfFrame() { resumeList(endOfFrame_); }

}  // namespace platform
