/*
 * Reads whole files into memory and screens asset names before they are used as paths.
 */
#include "platform/data/TextFile.h"

#include <fstream>
#include <iterator>

namespace platform {

std::optional<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  try {
    // A folder opens, then its first read throws.
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return std::nullopt;
  }
  // Reaching the end of the file does not set bad(), so an empty file yields an empty string, not
  // nothing.
  if (in.bad()) return std::nullopt;
  return text;
}

// The test for ".." matches anywhere, so a name like "a..b" is refused too.
bool IsAssetPath(const std::string& path) {
  return !path.empty() && path[0] != '/' && path.find("..") == std::string::npos &&
         path.find('\\') == std::string::npos && path.find('\0') == std::string::npos;
}

}  // namespace platform
