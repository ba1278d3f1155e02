// Base64 with the standard alphabet and "=" padding.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Bytes.h"

namespace platform::base {

std::string Base64Encode(ByteView data);

// Strict: only the canonical encoding is accepted. Any character outside the
// alphabet (whitespace included), a length that is not a multiple of 4,
// misplaced or excess "=", or non-zero bits under the padding give nullopt.
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace platform::base
