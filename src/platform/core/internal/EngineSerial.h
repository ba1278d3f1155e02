// A number for each engine made in this process, never reused (an engine's
// address may be): lets caches of read files tell one run from the next.
#pragma once
#include <cstdint>

namespace platform {

class Engine;

// 0 when no engine is current.
uint64_t CurrentEngineSerial();

}  // namespace platform
