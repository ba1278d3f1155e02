// Memory for components and game objects: pools by size, so objects of one
// kind made one after another lie side by side and the engine's loops over
// them read memory in order. Single-threaded, like the engine.
#pragma once
#include <cstddef>
#include <vector>

namespace platform {

// Blocks of a few fixed sizes cut from growing chunks. Freed blocks wait for
// the next request of their size; chunks go back only with the pools.
class SizePools {
 public:
  static constexpr std::size_t kGrain = alignof(std::max_align_t);
  static constexpr std::size_t kLargest = 4096;  // bigger requests go to the heap

  SizePools() = default;
  ~SizePools();
  SizePools(const SizePools&) = delete;
  SizePools& operator=(const SizePools&) = delete;

  void* allocate(std::size_t size);
  void free(void* p, std::size_t size) noexcept;  // size as asked for

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Pool {
    FreeBlock* free = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    std::size_t chunkBlocks = 0;
  };
  Pool pools_[kLargest / kGrain + 1];
  std::vector<void*> chunks_;
};

namespace ObjectPool {
// The process's pools (the plain heap under the address sanitizer, which must
// see every object's own allocation to catch a use after free).
void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;
}  // namespace ObjectPool

}  // namespace platform
