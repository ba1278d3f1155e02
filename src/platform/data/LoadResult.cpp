/*
 * Builds load failures as one printable line and copies them into the status that loaders return.
 */
#include "platform/data/LoadResult.h"

namespace platform {

namespace {
// Names quoted from a file may hold line breaks; the message stays one line.
std::string oneLine(const std::string& s) {
  std::string out;
  for (char c : s) {
    // As a plain signed char, bytes from 0x80 up would be negative, count as below 0x20 and break
    // UTF-8 names. Byte 0x1b comes out as \x1b.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (u < 0x20 || u == 0x7f) {
      const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else out += c;
  }
  return out;
}

std::string line(const std::string& file, const std::string& path, const std::string& message) {
  std::string out = file;
  // A separator is added only after something, so an empty file or path leaves no stray ": ".
  if (!path.empty()) out += (out.empty() ? "" : ": ") + std::string("object '") + path + "'";
  if (!message.empty()) out += (out.empty() ? "" : ": ") + message;
  return out;
}
}  // namespace

LoadError::LoadError(std::string f, std::string p, std::string m)
    : std::runtime_error(line(oneLine(f), oneLine(p), oneLine(m))),
      file(oneLine(f)),
      path(oneLine(p)),
      message(oneLine(m)) {}

LoadError LoadError::within(const std::string& outerFile, const std::string& outerPath) const {
  // The whole inner line becomes the message, as in "scene.json: object 'A': templates/b.json:
  // cannot open the file". Escaping it again changes nothing, since no control characters are
  // left.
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
