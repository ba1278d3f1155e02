// Reads a whole file as text for the engine layer's asset loaders.
#pragma once
#include <optional>
#include <string>

namespace platform {

// Nothing when the file is missing, unreadable or a folder.
std::optional<std::string> ReadTextFile(const std::string& path);

// True for a name or path that stays inside the assets folder: relative, no
// "..", no backslashes. Names in asset files go through this before any open.
bool IsAssetPath(const std::string& path);

}  // namespace platform
