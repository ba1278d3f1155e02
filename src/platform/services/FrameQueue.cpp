// Delayed delivery of service answers.
#include "platform/services/FrameQueue.h"

#include <algorithm>
#include <limits>

namespace platform {

void FrameQueue::Post(int frames, std::function<void()> fn) {
  // A huge delay means "not in this run"; it must not wrap round to the past.
  const int delay = std::clamp(frames, 1, std::numeric_limits<int>::max() - frame_);
  items_.push_back({frame_ + delay, ++seq_, std::move(fn)});
}

void FrameQueue::BeginFrame() {
  ++frame_;
  std::vector<Item> due;
  auto notDue = std::stable_partition(items_.begin(), items_.end(),
                                      [&](const Item& i) { return i.due <= frame_; });
  due.assign(std::make_move_iterator(items_.begin()), std::make_move_iterator(notDue));
  items_.erase(items_.begin(), notDue);
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& item : due) item.fn();
}

}  // namespace platform
