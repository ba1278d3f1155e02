#include "platform/core/internal/ObjectPool.h"

#include <algorithm>
#include <new>

namespace platform {

namespace {
// A pool's first chunk holds a few blocks, each next one twice as many, up to
// the cap: small tests stay small, big scenes get long runs.
constexpr std::size_t kFirstChunkBlocks = 8;
constexpr std::size_t kChunkBytesCap = 256 * 1024;

std::size_t Rounded(std::size_t size) {
  return (std::max<std::size_t>(size, 1) + SizePools::kGrain - 1) / SizePools::kGrain * SizePools::kGrain;
}
}  // namespace

SizePools::~SizePools() {
  for (void* chunk : chunks_) ::operator delete(chunk);
}

void* SizePools::allocate(std::size_t size) {
  const std::size_t block = Rounded(size);
  if (block > kLargest) return ::operator new(size);
  Pool& pool = pools_[block / kGrain];
  if (FreeBlock* f = pool.free) {
    pool.free = f->next;
    return f;
  }
  if (pool.next == pool.end) {
    const std::size_t grown = std::min(pool.chunkBlocks * 2, kChunkBytesCap / block);
    pool.chunkBlocks = pool.chunkBlocks ? std::max(pool.chunkBlocks, grown) : kFirstChunkBlocks;
    const std::size_t bytes = block * pool.chunkBlocks;
    chunks_.reserve(chunks_.size() + 1);  // before the chunk: a throw here leaks nothing
    pool.next = static_cast<char*>(::operator new(bytes));
    chunks_.push_back(pool.next);
    pool.end = pool.next + bytes;
  }
  void* p = pool.next;
  pool.next += block;
  return p;
}

void SizePools::free(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t block = Rounded(size);
  if (block > kLargest) {
    ::operator delete(p);  // the unsized form: sized deallocation is not declared everywhere
    return;
  }
  Pool& pool = pools_[block / kGrain];
  pool.free = new (p) FreeBlock{pool.free};
}

namespace ObjectPool {

// GCC names the address sanitizer with a macro, clang with a feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HC_PLAIN_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(HC_PLAIN_HEAP)
void* Allocate(std::size_t size) { return ::operator new(size); }
void Free(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
namespace {
// Never destroyed: objects may still be freed by static destructors.
SizePools& Pools() {
  static SizePools* pools = new SizePools;
  return *pools;
}
}  // namespace

void* Allocate(std::size_t size) { return Pools().allocate(size); }
void Free(void* p, std::size_t size) noexcept { Pools().free(p, size); }
#endif

}  // namespace ObjectPool

}  // namespace platform
