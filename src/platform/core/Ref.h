// Ref<T>: the only way to hold another engine object. Weak: reads as null once
// the target is destroyed (after the end-of-frame destruction).
#pragma once
#include <type_traits>
#include "platform/core/Object.h"

namespace platform {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  Ref(T& p) { reset(&p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) { if (U* p = o.get()) reset(p); }
  Ref(const Ref& o) : block_(o.block_) { if (block_) ++block_->refs; }
  Ref(Ref&& o) noexcept : block_(o.block_) { o.block_ = nullptr; }
  Ref& operator=(const Ref& o) {
    if (this != &o) { release(); block_ = o.block_; if (block_) ++block_->refs; }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) { release(); block_ = o.block_; o.block_ = nullptr; }
    return *this;
  }
  ~Ref() { release(); }

  T* get() const {
    return block_ && block_->target ? static_cast<T*>(block_->target) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  void reset(T* p = nullptr) {
    release();
    if (p) {
      // Upcast first so multiple inheritance still lands on the Object base.
      Object* o = static_cast<Object*>(p);
      block_ = o->handle();
      ++block_->refs;
    }
  }

 private:
  void release() {
    if (block_ && --block_->refs == 0 && !block_->target) FreeOrphanHandle(block_);
    block_ = nullptr;
  }
  HandleBlock* block_ = nullptr;
};

}  // namespace platform
