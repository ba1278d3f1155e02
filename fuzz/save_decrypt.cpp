// The save file's decryption: any file content fails cleanly or gives a text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Utf.h"
#include "state/DESEncryption.h"
#include "state/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  // The bundled project's pass phrase, so the seed saves open.
  if (game::DESEncryption().TryDecrypt(content, "Qz7vKt2mWx9RbN4pLc6H", text)) {
    if (platform::base::ContainsReplacementChar(text)) return 0;
    game::PlayerData store;
    store.LoadFileData(text);
  } else if (!text.empty()) {
    __builtin_trap();  // a failed decryption leaves no text behind
  }
  return 0;
}
