// Command-line options of the hollow-circuit program.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The most frames one run may ask for (--frames, or --seconds at the frame time).
constexpr int kMaxFrames = 100000000;

struct Options {
  std::optional<float> seconds;  // unscaled seconds to run
  std::optional<int> frames;
  std::string inputFile;         // scripted input; the bundled demo script when empty
  std::string assetsDir;         // the bundled assets when empty
  std::string dataDir;
  std::string cloudDir;
  bool offline = false;
  std::optional<unsigned> seed;
  bool realtime = false;
  std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
  std::string logFile;
  std::string logLevel = "info";  // lowest level printed: error, warning, info or debug
  std::string dumpFile;
  bool help = false;
};

// Parses argv (without the program name); on failure returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace app
