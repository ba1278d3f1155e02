#include "app/Program.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include "app/Options.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/data/SceneData.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Files.h"
#include "platform/services/PlayerPrefs.h"
#include "state/GameStateDump.h"
#include "state/GameStateReset.h"

namespace app {

using namespace platform;

namespace {

// Sends log lines from `lowest` up to the program's output, and every line to
// the log file, for the run.
class LogOutput {
 public:
  LogOutput(std::ostream& out, std::ostream& err, std::ofstream* file, LogLevel lowest) {
    ids_[0] = Log::AddSink(
        [&out, &err](const LogLine& l) {
          const bool plain = l.level <= LogLevel::Info;
          std::ostream& s = plain ? out : err;
          const char* prefix = plain ? "" : (l.level == LogLevel::Warning ? "warning: " : "error: ");
          s << prefix << l.text << "\n";
        },
        lowest);
    if (file)
      ids_[1] = Log::AddSink([file](const LogLine& l) {
        if (*file) *file << "[" << Log::LevelName(l.level) << "] " << l.text << "\n";
      });
  }
  ~LogOutput() {
    for (int id : ids_)
      if (id) Log::RemoveSink(id);
  }

 private:
  int ids_[2] = {0, 0};
};

// A run keeps no log lines or sound plays in memory: nothing in the program
// reads them back (tests do, and get the capture back after the run).
class NoCapture {
 public:
  NoCapture() : was_(Log::capturing()) { Log::SetCapture(false); }
  ~NoCapture() { Log::SetCapture(was_); }
  NoCapture(const NoCapture&) = delete;
  NoCapture& operator=(const NoCapture&) = delete;

 private:
  bool was_;
};

std::string defaultCloudDir(const std::string& dataDir) {
  std::filesystem::path p(dataDir);
  if (p.has_filename()) return (p.parent_path() / (p.filename().string() + "-cloud")).string();
  return (p.parent_path().parent_path() / "cloud").string();
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  auto parsed = ParseOptions(args, error);
  if (!parsed) {
    err << "hollow-circuit: " << error << "\n";
    return 2;
  }
  const Options& opt = *parsed;
  if (opt.help) {
    out << UsageText();
    return 0;
  }

  std::string assets = opt.assetsDir.empty() ? std::string(HC_SOURCE_ASSETS) : opt.assetsDir;
  if (!std::filesystem::is_directory(assets)) {
    err << "hollow-circuit: the assets folder '" << assets << "' does not exist\n";
    return 2;
  }
  Application::setAssetsPath(assets);
  Application::resetQuit();
  if (LoadStatus project = LoadProjectFile(assets + "/project.json"); !project) {
    err << "hollow-circuit: " << project.error << "\n";
    return 1;
  }
  ProjectSettings& project = ProjectSettings::current();
  for (auto& [k, v] : opt.settings) {
    if (std::string why = ProjectSettings::CheckValue(k, v); !why.empty()) {
      err << "hollow-circuit: --set " << k << " " << why << "\n";
      return 2;
    }
    project.settings[k] = v;
  }
  if (!opt.dataDir.empty()) Application::setPersistentDataPath(opt.dataDir);
  std::string dataDir = Application::persistentDataPath();
  project.settings["cloudDir"] = opt.cloudDir.empty() ? project.getString("cloudDir", defaultCloudDir(dataDir))
                                                      : opt.cloudDir;
  if (opt.offline) {
    project.settings["cloud.offline"] = "true";
    Application::setInternetReachability(NetworkReachability::NotReachable);
  } else {
    Application::setInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  if (opt.seed) Random::InitState(*opt.seed);

  std::string inputFile = opt.inputFile.empty() ? assets + "/input/demo.json" : opt.inputFile;
  bool inputOptional = opt.inputFile.empty() && !std::filesystem::exists(inputFile);

  std::ofstream logFile;
  if (!opt.logFile.empty()) {
    logFile.open(opt.logFile, std::ios::out | std::ios::trunc);
    if (!logFile) {
      err << "hollow-circuit: cannot write the log file '" << opt.logFile << "'\n";
      return 2;
    }
  }
  LogLevel lowest = LogLevel::Info;
  Log::ParseLevel(opt.logLevel, lowest);
  NoCapture noCapture;
  LogOutput output(out, err, logFile.is_open() ? &logFile : nullptr, lowest);

  float frameTime = project.getFloat("frameTime", 1.0f / 60.0f);
  if (!(frameTime > 0 && frameTime <= 1)) {
    err << "hollow-circuit: setting frameTime must be in (0, 1] seconds\n";
    return 2;
  }
  // The fixed steps catch up with each frame; a tiny step would never finish one.
  float fixedDeltaTime = project.getFloat("fixedDeltaTime", 0.02f);
  if (!(fixedDeltaTime >= 0.0001f && fixedDeltaTime <= 1)) {
    err << "hollow-circuit: setting fixedDeltaTime must be from 0.0001 to 1 seconds\n";
    return 2;
  }
  // Seconds are counted in frames, under the same limit as --frames.
  const double secondsFrames = std::round(double(opt.seconds.value_or(5.0f)) / frameTime);
  if (!opt.frames && secondsFrames > kMaxFrames) {
    err << "hollow-circuit: --seconds " << *opt.seconds << " is more than " << kMaxFrames
        << " frames at the frame time of " << frameTime << " s\n";
    return 2;
  }
  int frames = opt.frames ? *opt.frames : static_cast<int>(secondsFrames);

  // Writes cut short by a crash or kill of an earlier run leave temporary files
  // beside their targets; only the folders this program writes are swept.
  File::RemoveStaleTempFiles(dataDir, false);
  File::RemoveStaleTempFiles(project.getString("cloudDir", ""), true);

  // The game's static state starts fresh with this run's settings.
  game::ResetGameState();
  Engine engine;
  engine.setFrameTime(frameTime);
  engine.time().fixedDeltaTime = fixedDeltaTime;
  AudioSystem::current().setKeepPlays(false);
  Application::setTargetFrameRate(60);
  // Every asset catalogue is read now, so a bad file stops the run with its one line.
  for (LoadStatus catalogue : {InputSystem::current().LoadMap(), AudioSystem::current().Load(),
                               RenderSystem::current().Load()}) {
    if (!catalogue) {
      err << "hollow-circuit: " << catalogue.error << "\n";
      return 1;
    }
  }
  if (!inputOptional) {
    if (LoadStatus input = StartInputScript(inputFile); !input) {
      err << "hollow-circuit: " << input.error << "\n";
      return 1;
    }
  }
  InstallSceneBuilder(engine);
  if (engine.scenes().sceneCountInBuildSettings() == 0) {
    err << "hollow-circuit: the project has no scenes in its build list\n";
    return 1;
  }
  if (!engine.scenes().LoadNow(0)) return 1;

  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames && !Application::quitRequested(); ++i) {
    engine.Frame();
    if (engine.scenes().lastLoadFailed()) return 1;
    if (opt.realtime)
      std::this_thread::sleep_until(start + std::chrono::duration<double>((i + 1) * double(frameTime)));
  }
  // Preferences are written when the program ends, as a player's device would.
  PlayerPrefs::Save();
  Log::Info("Ran " + std::to_string(engine.time().frameCount) + " frames, scene " +
            std::to_string(engine.scenes().activeSceneIndex()) + " active");

  if (!opt.dumpFile.empty()) {
    std::ofstream dump(opt.dumpFile, std::ios::out | std::ios::trunc);
    dump << DumpObjectsJson(game::DumpStaticState) << "\n";
    if (!dump) {
      err << "hollow-circuit: cannot write the dump file '" << opt.dumpFile << "'\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace app
