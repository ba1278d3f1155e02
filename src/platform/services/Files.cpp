// Atomic whole-file writes over POSIX calls (std::ofstream cannot fsync).
#include "platform/services/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <system_error>
#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Reads, writes, lists and deletes whole files, turning failures into return values. Both
// WriteAllText and Copy end in atomicWrite, which takes the bytes through a temporary file, a
// flush and a rename, and asks the fault hook before each step. That hook lives in a static inside
// this function, shared by SetFaultHook and faulted. The temporary name carries the writer's
// process id, which RemoveStaleTempFiles later parses to tell an abandoned file from one still
// being written.
File::FaultHook& faultHook() {
  static File::FaultHook hook;
  return hook;
}

bool faulted(File::WriteStep step, const std::string& target) {
  auto& hook = faultHook();
  if (hook && hook(step, target)) {
    // Set after the hook returns, so atomicWrite reads this error just as it would one from a real
    // system call.
    errno = EIO;
    return true;
  }
  return false;
}

// Takes the error as a number because cleanup between the failure and the log may change errno.
void logFailure(const std::string& what, const std::string& path, int err) {
  Log::Error(what + " " + path + ": " + std::strerror(err));
}

// A name no other writer picks: hidden, beside the target, so the rename stays
// on one file system.
std::string tempPathFor(const std::string& target) {
  // The process id keeps processes apart and the atomic counter keeps threads and repeated writes
  // apart. In process 1234 the first write of saves/a/meta.json uses
  // saves/a/.meta.json.tmp-1234-1. tempWriterPid parses this form, so the two must change
  // together.
  static std::atomic<unsigned> counter{0};
  fs::path p(target);
  std::string name(1, '.');
  name.append(p.filename().string());
  name.append(".tmp-").append(std::to_string(::getpid())).append("-").append(std::to_string(++counter));
  return (p.parent_path() / name).string();
}

// ".<target name>.tmp-<pid>-<n>": the pid of the writer, or nothing when `name` is not one.
std::optional<long> tempWriterPid(const std::string& name) {
  // The last mark counts, since the target's own name may contain ".tmp-". For ".a.tmp-12-3" the
  // mark is at 2, the rest is "12-3" and the result is 12.
  const std::size_t mark = name.rfind(".tmp-");
  if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) return std::nullopt;
  const std::string rest = name.substr(mark + 5);
  const std::size_t dash = rest.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
  if (rest.find_first_not_of("0123456789-") != std::string::npos || rest.find('-', dash + 1) != std::string::npos)
    return std::nullopt;
  // At most nine digits, so std::stol cannot overflow and throw.
  if (dash > 9) return std::nullopt;
  return std::stol(rest.substr(0, dash));
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means it does but
// belongs to another user. Our own id counts as running, which protects writes in progress on
// other threads.
bool processRunning(long pid) { return pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// write may take fewer bytes than asked: if it takes 6 of 10, the loop goes on with the remaining
// 4. An interrupted call is repeated, and empty text succeeds without a call.
bool writeFully(int fd, std::string_view text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a folder that refuses is not worth failing the write.
void syncFolder(const std::string& target) {
  fs::path dir = fs::path(target).parent_path();
  // A bare file name has an empty parent path, which stands for the current folder.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool atomicWrite(const std::string& target, std::string_view text) {
  using Step = File::WriteStep;
  const std::string temp = tempPathFor(target);
  // O_EXCL refuses a name already in use instead of writing into another file. The target is
  // replaced by this new file, so it gets these permissions, less the umask, and not those of the
  // old one.
  int fd = faulted(Step::Create, target)
               ? -1
               : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    logFailure("Cannot write", target, errno);
    return false;
  }
  // Holds the first error; once it is set, the remaining steps are skipped, except the close.
  int err = 0;
  if (faulted(Step::Write, target) || !writeFully(fd, text)) err = errno;
  // The flush has to come before the rename, or a crash could leave the target's name on data that
  // never reached the disk.
  if (!err && (faulted(Step::Flush, target) || ::fsync(fd) != 0)) err = errno;
  // Closes even after a failure, so the descriptor does not leak, and keeps an earlier error over
  // its own.
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && (faulted(Step::Rename, target) || ::rename(temp.c_str(), target.c_str()) != 0))
    err = errno;
  if (err) {
    ::unlink(temp.c_str());
    logFailure("Cannot write", target, err);
    return false;
  }
  syncFolder(target);
  return true;
}

}  // namespace

void File::SetFaultHook(FaultHook hook) { faultHook() = std::move(hook); }

// Follows symbolic links: a link to a regular file counts, a dangling one does not. A path that
// cannot be examined is reported as absent.
bool File::Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

std::optional<std::string> File::ReadAllText(const std::string& path) {
  if (!Exists(path)) {
    Log::Error("Cannot read " + path + ": no such file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    logFailure("Cannot read", path, errno);
    return std::nullopt;
  }
  std::ostringstream buffer;
  // For an empty file this sets the fail bit on buffer, not on the input, so the result is an
  // empty string and not a failure.
  buffer << in.rdbuf();
  if (in.bad()) {
    Log::Error("Cannot read " + path + ": read error");
    return std::nullopt;
  }
  return std::move(buffer).str();
}

bool File::WriteAllText(const std::string& path, std::string_view text) {
  if (path.empty()) {
    Log::Error("Cannot write a file with an empty path");
    return false;
  }
  return atomicWrite(path, text);
}

bool File::Copy(const std::string& from, const std::string& to, bool overwrite) {
  if (!overwrite && Exists(to)) {
    Log::Error("Cannot copy " + from + " to " + to + ": the target exists");
    return false;
  }
  // The whole file is held in memory, and the target is touched only after the read has succeeded.
  auto bytes = ReadAllText(from);
  if (!bytes) return false;
  return WriteAllText(to, *bytes);
}

bool File::IsBlocked(const std::string& path) {
  std::error_code ec;
  // Looks at the entry itself first, so a dangling link is found and counts as blocking, while a
  // link to a regular file does not.
  auto status = fs::symlink_status(path, ec);
  if (ec || status.type() == fs::file_type::not_found) return false;
  return !fs::is_regular_file(path, ec);
}

std::vector<std::string> File::ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified; sorting gives callers a repeatable list.
  std::sort(names.begin(), names.end());
  return names;
}

int File::RemoveStaleTempFiles(const std::string& folder, bool recursive) {
  // Paths are collected first and removed afterwards, because deleting entries during the walk
  // leaves it unspecified whether the iterator still reports them.
  std::vector<fs::path> stale;
  auto consider = [&stale](const fs::directory_entry& entry) {
    std::error_code typeError;
    // The link test is needed because is_regular_file follows links.
    if (entry.is_symlink(typeError) || !entry.is_regular_file(typeError)) return;
    std::optional<long> pid = tempWriterPid(entry.path().filename().string());
    if (pid && !processRunning(*pid)) stale.push_back(entry.path());
  };
  std::error_code ec;
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      consider(*it);
  } else {
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
      consider(*it);
  }
  int removed = 0;
  for (const fs::path& path : stale) {
    std::error_code removeError;
    if (!fs::remove(path, removeError)) continue;
    ++removed;
    Log::Info("Removed a leftover of an interrupted write: " + path.string());
  }
  return removed;
}

bool File::Delete(const std::string& path) {
  std::error_code ec;
  auto status = fs::symlink_status(path, ec);
  // Comes before the ec test, as a missing path may set ec as well.
  if (status.type() == fs::file_type::not_found) return true;
  if (ec) {
    Log::Error("Cannot delete " + path + ": " + ec.message());
    return false;
  }
  // fs::remove would delete an empty folder, so folders are refused here. A symbolic link is
  // removed itself, not its target.
  if (status.type() == fs::file_type::directory) {
    Log::Error("Cannot delete " + path + ": it is a folder");
    return false;
  }
  // False without an error means the file vanished in between, which still meets the promise that
  // none is left.
  if (!fs::remove(path, ec) && ec) {
    Log::Error("Cannot delete " + path + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace platform
