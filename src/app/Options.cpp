/*
 * Turns the argument list into an Options value in one pass from left to right. Options with a
 * value pull the next argument through a local helper that moves the loop index, and numbers go
 * through two strict parsers before they are stored. The first bad argument ends the pass with an
 * empty result and a message in error. A repeated option overwrites the earlier value, except
 * --set, which adds to a list.
 */
#include "app/Options.h"

#include <cmath>
#include <cstdlib>

namespace app {

namespace {
// The whole string must be used up: for "5s" strtof stops at the s, so the parse fails. The
// isfinite test refuses "inf", "nan" and numbers too large for a float.
bool parseFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}
// Same whole-string rule, so "12.5" fails. strtoll clamps a number that is too large to the long
// long limits, which the range checks of both callers then refuse.
bool parseInt(const std::string& s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return !s.empty() && end && *end == '\0';
}
}  // namespace

const char* UsageText() {
  return "usage: hollow-circuit [options]\n"
         "  --seconds S        run S seconds of game time at the fixed frame time (default 5)\n"
         "  --frames N         run N frames\n"
         "  --input FILE       scripted input timeline (default: the bundled demo script)\n"
         "  --assets DIR       another assets folder (default: the bundled one)\n"
         "  --data-dir DIR     persistent data folder (save file, backups, preferences)\n"
         "  --cloud-dir DIR    folder standing for the cloud account (default: beside the data folder)\n"
         "  --offline          the cloud services are unreachable\n"
         "  --seed N           seed the random generator\n"
         "  --realtime         pace frames to the wall clock\n"
         "  --set KEY=VALUE    override a project setting (repeatable)\n"
         "  --log-level L      lowest level printed: error, warning, info (default) or debug\n"
         "  --log FILE         also write the whole log, every level, to FILE\n"
         "  --dump FILE        write every live object, its fields and run-time state, and the game's\n"
         "                     static state as JSON at the end\n"
         "  --help             show this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop does not read it as an option. Whatever comes next is
    // taken: in "--log --offline" the log file is named "--offline".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds") {
      float f;
      if (!value(v)) return std::nullopt;
      if (!parseFloat(v, f) || f < 0) {
        error = "--seconds needs a non-negative number, got '" + v + "'";
        return std::nullopt;
      }
      o.seconds = f;
    } else if (a == "--frames") {
      long long n;
      if (!value(v)) return std::nullopt;
      // The upper limit also keeps n within int for the cast below.
      if (!parseInt(v, n) || n < 0 || n > kMaxFrames) {
        error = "--frames needs a whole number of frames, got '" + v + "'";
        return std::nullopt;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--seed") {
      long long n;
      if (!value(v)) return std::nullopt;
      if (!parseInt(v, n) || n < 0 || n > 0xFFFFFFFFLL) {
        error = "--seed needs a whole number from 0 to 4294967295, got '" + v + "'";
        return std::nullopt;
      }
      o.seed = static_cast<unsigned>(n);
    } else if (a == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--cloud-dir") {
      if (!value(o.cloudDir)) return std::nullopt;
    } else if (a == "--log") {
      if (!value(o.logFile)) return std::nullopt;
    } else if (a == "--log-level") {
      if (!value(v)) return std::nullopt;
      if (v != "error" && v != "warning" && v != "info" && v != "debug") {
        error = "--log-level needs error, warning, info or debug, got '" + v + "'";
        return std::nullopt;
      }
      o.logLevel = v;
    } else if (a == "--dump") {
      if (!value(o.dumpFile)) return std::nullopt;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--set") {
      if (!value(v)) return std::nullopt;
      auto eq = v.find('=');
      // The split is at the first '=', so "a=b=c" gives the key a and the value b=c. The value may
      // be empty, the key may not.
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs KEY=VALUE, got '" + v + "'";
        return std::nullopt;
      }
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
