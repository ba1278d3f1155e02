// What every loader of asset and data files reports: the file, where in it
// (an object path, an entry), and what is wrong, as one line.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class GameObject;

// A load failure. `what()` is the one-line message "file: object 'path': message"
// (the path part left out when the failure is about the whole file); control
// characters in any part are written as escapes ("\n").
struct LoadError : std::runtime_error {
  LoadError(std::string file, std::string path, std::string message);
  // Adds an outer file and path to a failure inside a file this one uses.
  LoadError within(const std::string& outerFile, const std::string& outerPath) const;

  std::string file;
  std::string path;  // object path or entry, e.g. "World/Ground" or "clip 3"
  std::string message;
};

// The result of a load: nothing on success, else the failure's parts and line.
struct LoadStatus {
  bool ok = true;
  std::string error;  // the one-line message; empty on success
  std::string file;
  std::string path;
  std::string message;

  static LoadStatus Failed(const LoadError& e);
  static LoadStatus Failed(std::string file, std::string path, std::string message);
  explicit operator bool() const { return ok; }
};

// A scene load also hands back the top-level objects it made.
struct LoadResult : LoadStatus {
  LoadResult() { ok = false; }
  LoadResult(const LoadStatus& s) : LoadStatus(s) {}  // NOLINT: a status is a result without roots
  std::vector<GameObject*> roots;
};

namespace data {
using platform::LoadError;
}

}  // namespace platform
