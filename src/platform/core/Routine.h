// Routines: C++20 coroutines owned by a component. A routine runs synchronously
// until its first wait; the scheduler resumes it when the wait is due. Waits:
//   co_await Wait(s)          scaled time (never completes at time scale 0)
//   co_await WaitRealtime(s)  unscaled time
//   co_await NextFrame()      next frame's routine phase (Wait(0) does the same)
//   co_await NextFixedStep()  after the next physics step
//   co_await EndOfFrame()     end of this frame
//   co_await Until(pred)      checked each frame in the routine phase; pred must be
//                             a named variable (see Until below)
// A routine is destroyed with its component and stopped when the object is deactivated.
// Write routines as member functions; a lambda coroutine must not capture by
// reference anything that dies before the routine does.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class RoutineScheduler;

class Routine {
 public:
  struct promise_type {
    uint64_t id = 0;  // set when the scheduler takes the routine
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { if (h_) h_.destroy(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { if (h_) h_.destroy(); }

  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

// Identifies a started routine; stays valid (and inert) after the routine ends.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
enum class WaitKind { Scaled, Realtime, NextFrame, FixedStep, EndOfFrame, Until };
void scheduleWait(uint64_t routineId, WaitKind kind, double seconds, std::function<bool()> pred);
}  // namespace detail

struct WaitAwaiter {
  detail::WaitKind kind;
  double seconds = 0;
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    detail::scheduleWait(h.promise().id, kind, seconds, std::move(pred));
  }
  void await_resume() const noexcept {}
};

// A wait of 0 (or less) resumes on the next frame.
inline WaitAwaiter Wait(float seconds) {
  if (seconds <= 0) return {detail::WaitKind::NextFrame, 0, {}};
  return {detail::WaitKind::Scaled, seconds, {}};
}
inline WaitAwaiter WaitRealtime(float seconds) {
  if (seconds <= 0) return {detail::WaitKind::NextFrame, 0, {}};
  return {detail::WaitKind::Realtime, seconds, {}};
}
inline WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter NextFixedStep() { return {detail::WaitKind::FixedStep, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0, {}}; }
// Takes only a named predicate. GCC 12 destroys a lambda written inside the
// co_await expression twice, so anything it captured by value (a Ref, say) is
// released twice and the engine's handle is freed while still in use. Write
//   auto ready = [r] { return !r || r->done; };
//   co_await Until(ready);
template <class F>
WaitAwaiter Until(F& pred) {
  return {detail::WaitKind::Until, 0, std::function<bool()>(pred)};
}
template <class F>
void Until(F&& pred) = delete;

}  // namespace platform
