// The engine log: info, warning and error lines to the program's outputs and to
// a capture that tests read.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);
  static void Write(LogLevel level, const std::string& text);

  // Where lines go besides the capture. Returns an id for RemoveSink.
  using Sink = std::function<void(const LogLine&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Capture: every line since the last Clear.
  static const std::vector<LogLine>& Lines();
  static void Clear();
  static bool Contains(const std::string& fragment);
  static int Count(LogLevel level);
  static const char* LevelName(LogLevel level);
};

}  // namespace platform
