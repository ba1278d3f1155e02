// Answers of the service stand-ins, held back to a later frame: each runs on the
// game thread at the start of the frame it is due, never in the frame that
// asked. Due answers run in the order they were posted.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class FrameQueue {
 public:
  // Runs `fn` when BeginFrame has been called `frames` more times (at least once).
  void Post(int frames, std::function<void()> fn);
  // Counts a frame and runs what is due. Answers posted while running wait for
  // a later frame.
  void BeginFrame();
  int frame() const { return frame_; }
  std::size_t pending() const { return items_.size(); }

 private:
  struct Item {
    int due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Item> items_;
  int frame_ = 0;
  std::uint64_t seq_ = 0;
};

}  // namespace platform
