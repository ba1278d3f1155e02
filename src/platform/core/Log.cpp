/*
 * Sends each log line to an in-memory history and to registered sinks, which filter by their own
 * lowest level. All functions share one state object, and the queries read only the history, so
 * they see nothing written while capture is off.
 */
#include "platform/core/Log.h"

#include <map>

namespace platform {

namespace {
struct LogState {
  std::vector<LogLine> lines;
  struct Entry {
    Log::Sink sink;
    LogLevel lowest;
  };
  // Ordered by id, and ids only grow, so sinks are called in the order they were added.
  std::map<int, Entry> sinks;
  int nextSink = 1;
  bool capture = true;
};
// Built on first use, so logging also works during static initialization of other files.
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

void Log::Debug(const std::string& text) { Write(LogLevel::Debug, text); }
void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
  auto& s = state();
  if (!s.capture) {
    if (s.sinks.empty()) return;
    const LogLine line{level, text};
    for (auto& [id, e] : s.sinks)
      if (level >= e.lowest) e.sink(line);
    return;
  }
  s.lines.push_back({level, text});
  // Long runs would grow without bound; tests never need more than the recent past.
  if (s.lines.size() > 200000) s.lines.erase(s.lines.begin(), s.lines.begin() + 100000);
  for (auto& [id, e] : s.sinks)
    if (level >= e.lowest) e.sink(s.lines.back());
}

void Log::SetCapture(bool on) { state().capture = on; }
bool Log::capturing() { return state().capture; }

int Log::AddSink(Sink sink, LogLevel lowest) {
  auto& s = state();
  s.sinks.emplace(s.nextSink, LogState::Entry{std::move(sink), lowest});
  return s.nextSink++;
}

void Log::RemoveSink(int id) { state().sinks.erase(id); }

// With capture on, every level is wanted because the history stores lines unfiltered.
bool Log::Wanted(LogLevel level) {
  auto& s = state();
  if (s.capture) return true;
  for (auto& [id, e] : s.sinks)
    if (level >= e.lowest) return true;
  return false;
}

// This is the live list, so later writes can invalidate references to its elements.
const std::vector<LogLine>& Log::Lines() { return state().lines; }
void Log::Clear() { state().lines.clear(); }

bool Log::Contains(const std::string& fragment) {
  for (const auto& l : state().lines)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int Log::Count(LogLevel level) {
  int n = 0;
  for (const auto& l : state().lines) n += l.level == level;
  return n;
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

// Matches the exact lowercase names from LevelName; on failure out is left unchanged.
bool Log::ParseLevel(const std::string& name, LogLevel& out) {
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    if (name == LevelName(l)) {
      out = l;
      return true;
    }
  return false;
}

}  // namespace platform
