// Base of everything the engine owns (objects, components, assets) and the weak
// handle block that lets Ref<T> read as null once its target is destroyed.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

class Object;

// Shared between an object and every Ref to it; the object clears `target` when
// it is destroyed. Single-threaded, so the count is a plain integer.
struct HandleBlock {
  Object* target = nullptr;
  uint32_t refs = 0;
};

// Frees a block that no object and no handle points at any more. Out of line:
// with the free in sight, GCC's release builds mistake copied handles for
// use-after-free.
void FreeOrphanHandle(HandleBlock* block) noexcept;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  uint64_t instanceId() const { return id_; }

  HandleBlock* handle();            // created on first use
  bool isDestroyed() const { return destroyed_; }

 protected:
  // Called by the engine when the object is gone for game code: Refs go null.
  void releaseHandle();
  bool destroyed_ = false;
  // A component's switches that every phase loop tests. They sit here, beside
  // the vtable pointer, so a loop over many components reads one cache line
  // per component instead of two. Only Component and the engine use them.
  struct PhaseSwitches {
    bool enabled = true;
    bool started = false;
    bool destroyPending = false;
    bool objectActive = true;  // the object's activeInHierarchy
  };
  PhaseSwitches phase_;
  friend class Engine;

 private:
  std::string name_;
  uint64_t id_;
  HandleBlock* handle_ = nullptr;
};

}  // namespace platform
