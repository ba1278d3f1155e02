// The engine log: debug, info, warning and error lines to the program's outputs
// and to a capture that tests read. Debug is for the engine's own traces (every
// sound played, service calls); the game's lines are info and above. Sinks say
// the lowest level they take; the capture keeps every level. The capture is on
// unless switched off: the program switches it off for its run, so a long run
// keeps no lines in memory (its sinks and log file still get every line).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };  // in rising order

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Debug(const std::string& text);
  static void Info(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);
  static void Write(LogLevel level, const std::string& text);

  // Where lines go besides the capture. Returns an id for RemoveSink.
  using Sink = std::function<void(const LogLine&)>;
  static int AddSink(Sink sink, LogLevel lowest = LogLevel::Debug);
  static void RemoveSink(int id);
  // Whether a line of this level goes anywhere: lets callers skip building it.
  static bool Wanted(LogLevel level);

  // Capture: every line since the last Clear, while capturing.
  static void SetCapture(bool on);
  static bool capturing();
  static const std::vector<LogLine>& Lines();
  static void Clear();
  static bool Contains(const std::string& fragment);
  static int Count(LogLevel level);
  static const char* LevelName(LogLevel level);
  // "debug", "info", "warning" or "error"; false for anything else.
  static bool ParseLevel(const std::string& name, LogLevel& out);
};

}  // namespace platform
