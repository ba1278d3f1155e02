// Input scripts: any text loads or fails with one line, and a loaded script
// plays on the engine's input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzEngine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTimeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Engine& engine = fuzz::SharedEngine();
  platform::InputTimeline timeline;
  platform::LoadStatus s = timeline.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (s.ok == !s.error.empty() || s.error.find('\n') != std::string::npos) __builtin_trap();
  if (!s.ok || !timeline.CheckNames(platform::InputSystem::current().map())) return 0;
  // Everything at once, then frames to apply it, release holds and end intervals.
  timeline.Run(1e12, platform::InputSystem::current());
  engine.Frame();
  engine.Frame();
  return 0;
}
