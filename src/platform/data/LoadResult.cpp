#include "platform/data/LoadResult.h"

namespace platform {

namespace {
std::string line(const std::string& file, const std::string& path, const std::string& message) {
  std::string out = file;
  if (!path.empty()) out += (out.empty() ? "" : ": ") + std::string("object '") + path + "'";
  if (!message.empty()) out += (out.empty() ? "" : ": ") + message;
  return out;
}
}  // namespace

LoadError::LoadError(std::string f, std::string p, std::string m)
    : std::runtime_error(line(f, p, m)), file(std::move(f)), path(std::move(p)), message(std::move(m)) {}

LoadError LoadError::within(const std::string& outerFile, const std::string& outerPath) const {
  return LoadError(outerFile, outerPath, what());
}

LoadStatus LoadStatus::Failed(const LoadError& e) {
  LoadStatus s;
  s.ok = false;
  s.error = e.what();
  s.file = e.file;
  s.path = e.path;
  s.message = e.message;
  return s;
}

LoadStatus LoadStatus::Failed(std::string file, std::string path, std::string message) {
  return Failed(LoadError(std::move(file), std::move(path), std::move(message)));
}

}  // namespace platform
