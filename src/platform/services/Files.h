// Whole-file operations for the data folder. Every write goes to a temporary
// file beside the target, is flushed to disk and then renamed over the target,
// so a crash mid-write leaves the old file or the new one, never a torn one.
// Failures are logged and returned; nothing here throws.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class File {
 public:
  // True for an existing regular file (a folder is not a file).
  static bool Exists(const std::string& path);
  // Byte-exact copy, written atomically. Without `overwrite` an existing target fails.
  static bool Copy(const std::string& from, const std::string& to, bool overwrite);
  // True when something that is not a regular file (a folder, a socket, ...) is at `path`.
  static bool IsBlocked(const std::string& path);
  // Names of the regular files directly in `folder`, sorted; none when it cannot be read.
  static std::vector<std::string> ListFiles(const std::string& folder);
  // Removes the temporary files of writes that a crash or kill cut short, in
  // `folder` (and its subfolders when `recursive`): only names this class makes,
  // and only those of processes no longer running. Returns how many went.
  static int RemoveStaleTempFiles(const std::string& folder, bool recursive);
  // True when no file is left at `path`; a missing file is not an error.
  static bool Delete(const std::string& path);
  // The file's bytes as they are; nothing when it is missing or unreadable.
  static std::optional<std::string> ReadAllText(const std::string& path);
  // Replaces the whole file; the folder must exist.
  static bool WriteAllText(const std::string& path, std::string_view text);

  // Test hook standing for a full disk or a crash: called before each step of an
  // atomic write; returning true makes that step fail. Pass nothing to clear it.
  enum class WriteStep { Create, Write, Flush, Rename };
  using FaultHook = std::function<bool(WriteStep step, const std::string& target)>;
  static void SetFaultHook(FaultHook hook);
};

}  // namespace platform
