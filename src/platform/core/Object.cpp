/*
 * Gives each object a process-wide increasing id and, at destruction, clears the target in its
 * handle block, which stays allocated while any Ref still counts on it.
 */
#include "platform/core/Object.h"

namespace platform {

namespace {
uint64_t nextObjectId = 1;
}

Object::Object() : id_(nextObjectId++) {}

Object::~Object() { releaseHandle(); }

HandleBlock* Object::handle() {
  if (!handle_) {
    handle_ = new HandleBlock{this, 0};
  }
  return handle_;
}

void FreeOrphanHandle(HandleBlock* block) noexcept { delete block; }

void Object::releaseHandle() {
  destroyed_ = true;
  if (!handle_) return;
  handle_->target = nullptr;
  if (handle_->refs == 0) delete handle_;
  handle_ = nullptr;
}

}  // namespace platform
