#include "platform/core/Log.h"

#include <map>

namespace platform {

namespace {
struct LogState {
  std::vector<LogLine> lines;
  std::map<int, Log::Sink> sinks;
  int nextSink = 1;
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
  auto& s = state();
  s.lines.push_back({level, text});
  // Long runs would grow without bound; tests never need more than the recent past.
  if (s.lines.size() > 200000) s.lines.erase(s.lines.begin(), s.lines.begin() + 100000);
  for (auto& [id, sink] : s.sinks) sink(s.lines.back());
}

int Log::AddSink(Sink sink) {
  auto& s = state();
  s.sinks.emplace(s.nextSink, std::move(sink));
  return s.nextSink++;
}

void Log::RemoveSink(int id) { state().sinks.erase(id); }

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
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace platform
