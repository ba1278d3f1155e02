// The size pools behind components and game objects: blocks are aligned and
// apart, keep what is written into them, come back for their own size only,
// and the sizes too big for a pool still work.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/internal/ObjectPool.h"

namespace platform {
namespace {

struct Block {
  void* p;
  std::size_t size;
};

TEST(ObjectPoolTest, BlocksOfEverySizeAreAlignedApartAndKeepTheirBytes) {
  SizePools pools;
  std::vector<Block> blocks;
  // Enough of each size to need several chunks, sizes around the grain and past the largest pool.
  for (std::size_t size : {1u, 15u, 16u, 17u, 200u, 4095u, 4096u, 4097u, 20000u})
    for (int i = 0; i < 40; ++i) blocks.push_back({pools.allocate(size), size});
  std::set<std::uintptr_t> starts;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    auto at = reinterpret_cast<std::uintptr_t>(blocks[i].p);
    EXPECT_EQ(at % SizePools::kGrain, 0u);
    EXPECT_TRUE(starts.insert(at).second);
    std::memset(blocks[i].p, static_cast<int>(i & 0xff), blocks[i].size);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[i].p);
    for (std::size_t k = 0; k < blocks[i].size; ++k)
      ASSERT_EQ(bytes[k], i & 0xff) << "block " << i << " of " << blocks[i].size << " bytes, byte " << k;
  }
  for (const Block& b : blocks) pools.free(b.p, b.size);
}

TEST(ObjectPoolTest, AFreedBlockServesTheNextRequestOfItsSizeOnly) {
  SizePools pools;
  void* a = pools.allocate(100);
  void* b = pools.allocate(100);
  pools.free(a, 100);
  void* other = pools.allocate(300);  // another pool
  EXPECT_NE(other, a);
  void* again = pools.allocate(97);   // rounds to the same block size as 100
  EXPECT_EQ(again, a);
  EXPECT_NE(pools.allocate(100), b);  // b is still in use
  pools.free(other, 300);
}

TEST(ObjectPoolTest, OneSizeMadeInARowLiesSideBySide) {
  SizePools pools;
  char* first = static_cast<char*>(pools.allocate(200));
  char* second = static_cast<char*>(pools.allocate(200));
  constexpr std::size_t g = SizePools::kGrain;
  EXPECT_EQ(static_cast<std::size_t>(second - first), (200 + g - 1) / g * g);
}

}  // namespace
}  // namespace platform
