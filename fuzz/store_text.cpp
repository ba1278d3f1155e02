// The save store's text parser: any text loads, and what the store writes of
// it loads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  game::PlayerData store;
  store.LoadFileData(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string written = store.GetAllDataString();
  game::PlayerData again;
  again.LoadFileData(written);
  if (again.GetAllDataString() != written) __builtin_trap();
  (void)store.GetString("TimeSaved");
  return 0;
}
