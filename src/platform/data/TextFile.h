// Reads a whole file as text for the engine layer's asset loaders.
#pragma once
#include <optional>
#include <string>

namespace platform {

// Nothing when the file is missing, unreadable or a folder.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace platform
