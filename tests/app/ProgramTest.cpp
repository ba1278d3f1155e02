// The program end to end: the bundled scenes run and exit 0; bad options,
// scenes and input scripts give one clear line and a non-zero exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <sstream>
#include "app/Program.h"
#include "platform/base/DateTime.h"
#include "platform/core/Log.h"
#include "support/GameTest.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int code;
  std::string out, err;
};

// Runs the program inside the test process and captures its two streams separately, so a test can
// tell normal output from error text.
RunResult run(std::vector<std::string> args) {
  std::ostringstream out, err;
  int code = app::RunProgram(args, out, err);
  return {code, out.str(), err.str()};
}

class ProgramTest : public testsupport::GameTest {
 protected:
  std::vector<std::string> base() {
    // Data and cloud folders lie in the scratch folder, so runs stay away from real saves, and the
    // fixed seed makes runs comparable.
    return {"--data-dir", (dir / "data").string(), "--cloud-dir", (dir / "cloud").string(), "--seed", "1"};
  }
  fs::path copyAssets() {
    fs::path a = dir / "assets";
    // The damage is done to a copy, which leaves the source assets intact. Copying over existing
    // files throws with these options, so a test that calls this twice must remove the folder in
    // between.
    fs::copy(HC_SOURCE_ASSETS, a, fs::copy_options::recursive);
    return a;
  }
  testsupport::ScratchFolder scratch{"hc-program"};
  // Must be declared after scratch, because members are initialised in declaration order and this
  // one reads the scratch path.
  fs::path dir = scratch.path();
};

TEST_F(ProgramTest, RunsTheBundledScenesAndDumpsState) {
  auto args = base();
  args.insert(args.end(), {"--seconds", "3", "--dump", (dir / "dump.json").string()});
  RunResult r = run(args);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("[boot] >>> Starting Game..."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("scene 1 active"), std::string::npos) << r.out;
  std::ifstream dump(dir / "dump.json");
  // If the dump was not written, the text is empty and the searches below fail, so no separate
  // check for the file is needed.
  std::string text((std::istreambuf_iterator<char>(dump)), {});
  EXPECT_NE(text.find("\"path\": \"Area_StreetLights/BeaconLamps/MastBeacon\""), std::string::npos);
  EXPECT_NE(text.find("\"renderSettings\""), std::string::npos);
  EXPECT_NE(text.find("\"skybox\": \"Demo_Skybox\""), std::string::npos);
  EXPECT_NE(text.find("\"Sign_Neon\""), std::string::npos);
}

// A black-box check sees run-time state in the dump, and the same run (same
// seed, fresh data) dumps the same text.
TEST_F(ProgramTest, TheDumpShowsRunTimeStateAndRepeats) {
  // The title and pause screens print the wall-clock time; hold it so a
  // minute turning between the two runs does not tell them apart.
  platform::base::ScopedNowOverride clock(*platform::base::DateTime::FromParts(2026, 12, 28, 9, 30, 0));
  auto once = [&](const std::string& name) {
    // Saves left by the first run would change what the second one loads, so both folders are
    // removed before each run.
    fs::remove_all(dir / "data");
    fs::remove_all(dir / "cloud");
    auto args = base();
    args.insert(args.end(), {"--seconds", "3", "--dump", (dir / name).string()});
    RunResult r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    std::ifstream in(dir / name);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  const std::string first = once("first.json");
  EXPECT_NE(first.find("\"statics\""), std::string::npos);
  EXPECT_NE(first.find("\"inCombatCount\": 0"), std::string::npos);
  EXPECT_NE(first.find("\"toggleState\""), std::string::npos);
  EXPECT_NE(first.find("\"parameters\""), std::string::npos);
  // Compares the complete text, so a value that differs between runs, such as an unseeded random
  // number, fails the test wherever it sits in the dump.
  EXPECT_EQ(once("second.json"), first);
}

// A person reads the default output; the engine's traces (every sound played,
// the service stand-ins' calls) come at debug, and the log file keeps everything.
TEST_F(ProgramTest, TheLogLevelChoosesWhatIsPrinted) {
  auto lines = [](const RunResult& r) {
    std::vector<std::string> out;
    // Lines may go to either stream, so both are joined before counting. The result is sorted
    // because std::includes below needs sorted ranges.
    std::istringstream all(r.out + r.err);
    for (std::string l; std::getline(all, l);) out.push_back(l);
    std::sort(out.begin(), out.end());
    return out;
  };
  auto once = [&](std::vector<std::string> extra) {
    // Each run starts from the same empty state, so the log level is what sets their output apart.
    fs::remove_all(dir / "data");
    fs::remove_all(dir / "cloud");
    auto args = base();
    args.insert(args.end(), {"--seconds", "5"});
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return r;
  };
  const RunResult normal = once({});
  const RunResult debug = once({"--log-level", "debug", "--log", (dir / "run.log").string()});
  const RunResult quiet = once({"--log-level", "error"});
  const auto shown = lines(normal), everything = lines(debug);
  // An upper bound on how much a five-second run prints at the default level; new messages at that
  // level count against it.
  EXPECT_LT(shown.size(), 100u);
  EXPECT_GT(everything.size(), shown.size());
  // Raising the level may only add lines. Repeats count too: a line printed twice by default must
  // appear at least twice at debug.
  EXPECT_TRUE(std::includes(everything.begin(), everything.end(), shown.begin(), shown.end()));
  EXPECT_EQ(normal.out.find("Sound \""), std::string::npos);
  EXPECT_NE(debug.out.find("Sound \""), std::string::npos);
  EXPECT_NE(normal.out.find("Cloud OnSavedGameWritten!"), std::string::npos) << "the game's own lines stay";
  // Only the normal output has to be empty here; the error stream is left unchecked.
  EXPECT_EQ(quiet.out, "");
  std::ifstream file(dir / "run.log");
  size_t fileLines = 0;
  for (std::string l; std::getline(file, l);) ++fileLines;
  // The file belongs to the debug run, so its line count must match that run's two streams
  // together.
  EXPECT_EQ(fileLines, everything.size());
}

// A long run would otherwise hold every line in memory; the log file and the
// outputs still get them all, and the capture works again after the run.
TEST_F(ProgramTest, ARunKeepsNoLogLinesInMemoryButTheLogFileGetsEveryLine) {
  using platform::Log;
  // Lines captured before the run would still be in the list and make the emptiness check below
  // fail.
  Log::Clear();
  auto args = base();
  args.insert(args.end(), {"--seconds", "5", "--log", (dir / "run.log").string()});
  RunResult r = run(args);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(Log::Lines().empty());
  std::ifstream file(dir / "run.log");
  std::string text((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(text.find("[debug] Sound \""), std::string::npos) << "debug lines reach the file";
  // Five seconds at 60 frames per second make 300 frames, so this line changes if the default
  // frame time does.
  EXPECT_NE(text.find("[info] Ran 300 frames"), std::string::npos);
  EXPECT_NE(r.out.find("Ran 300 frames"), std::string::npos);
  // An assertion rather than an expectation, since the two lines after it mean nothing if capture
  // was not restored.
  ASSERT_TRUE(Log::capturing());
  Log::Info("after the run");
  EXPECT_TRUE(Log::Contains("after the run"));
}

// The scene is valid JSON with an unknown component type, so the failure comes from building the
// object. The expected message leads from file to object to component.
TEST_F(ProgramTest, ABrokenSceneFileFailsWithOneLine) {
  fs::path a = copyAssets();
  // Opening the stream empties the old scene, and the temporary closes at the end of the
  // statement, so the text is on disk before the run reads it.
  std::ofstream(a / "scenes" / "game.json") << R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})";
  auto args = base();
  args.insert(args.end(), {"--assets", a.string(), "--seconds", "3"});
  RunResult r = run(args);
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("game.json: object 'X': component 'NoSuchType': unknown component type"),
            std::string::npos)
      << r.err;
}

TEST_F(ProgramTest, ADamagedProjectFileFailsWithOneLine) {
  fs::path a = copyAssets();
  // The cases share one copy of the assets and run in order. The first leaves a folder in place of
  // the project file, so the second has to remove it before writing; the later ones just overwrite
  // the file. The layer 4294967305 is 2^32 + 9, which would pass as layer 9 if it were cut to 32
  // bits. The number 1e400 lies beyond the largest double, about 1.8e308.
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* expect;
  } cases[] = {
      {"a folder", [&] { fs::remove(a / "project.json"); fs::create_directory(a / "project.json"); },
       "project.json: cannot read the file"},
      {"a number beyond a double", [&] { fs::remove_all(a / "project.json"); std::ofstream(a / "project.json") << R"({"settings": {"x": 1e400}})"; },
       "project.json: not valid JSON"},
      {"a layer beyond int", [&] { std::ofstream(a / "project.json") << R"({"ignoreCollisions": [[4294967305, 1]]})"; },
       "unknown layer 4294967305"},
      {"a scene in the build list that is a folder",
       [&] { std::ofstream(a / "project.json") << R"({"buildScenes": ["scenes"]})"; }, "scenes: cannot read the file"},
  };
  for (auto& c : cases) {
    c.damage();
    auto args = base();
    args.insert(args.end(), {"--assets", a.string(), "--frames", "3"});
    RunResult r = run(args);
    EXPECT_EQ(r.code, 1) << c.what;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << c.what << ": " << r.err;
  }
}

// Whichever asset file is bad, the run stops before it starts with exit 1 and
// one line naming the file and the entry.
TEST_F(ProgramTest, EveryBadAssetFileFailsTheRunWithOneLine) {
  // Each case replaces one asset file with text that parses as JSON but holds a wrong type, key
  // name or path, so the message has to come from checking the content.
  struct Case {
    const char* file;
    const char* text;
    const char* expect;
  } cases[] = {
      {"scenes/game.json", R"({"objects": [{"name": 5}]})", "game.json: object '5': the name must be a string"},
      {"audio/clips.json", R"({"clips": [{"name": "Shot", "length": "long"}]})",
       "audio/clips.json: clip 0 'Shot': needs a numeric \"length\""},
      {"render/materials.json", R"({"materials": [{"name": "Steel", "floats": {"_Glossiness": "high"}}]})",
       "render/materials.json: material 0 'Steel' float _Glossiness must be a number"},
      {"input/map.json", R"({"buttons": {"Aim": {"keys": ["Mouse7"]}}})", "input/map.json: button \"Aim\" keys"},
      {"project.json", R"({"buildScenes": ["scenes/boot.json", "../../../../../../etc/passwd"]})",
       "project.json: scene path \"../../../../../../etc/passwd\" is not a path inside the assets folder"},
      {"project.json", R"({"buildScenes": ["/etc/passwd"]})", "is not a path inside the assets folder"},
      {"project.json", R"({"settings": {"frameTime": "fast"}})", "project.json: setting 'frameTime' expects a number"},
  };
  for (auto& c : cases) {
    // A fresh copy for each case keeps the damage of the previous one from causing the failure.
    fs::remove_all(dir / "assets");
    fs::path a = copyAssets();
    fs::remove(a / c.file);
    std::ofstream(a / c.file) << c.text;
    auto args = base();
    // Enough frames for a first boot to reach the game scene: it loads once the
    // first cloud save has answered.
    args.insert(args.end(), {"--assets", a.string(), "--frames", "12"});
    RunResult r = run(args);
    EXPECT_EQ(r.code, 1) << c.file;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << c.file << ": " << r.err;
    // The first newline must also be the last character, which means exactly one line. Empty error
    // text would pass this comparison too, as both sides wrap to the same value, but the search
    // above rules that out.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.file << ": " << r.err;
  }
}

// Values the run could not use are refused as a bad option is, before anything runs.
TEST_F(ProgramTest, UnusableOptionValuesAreRefusedWithExit2) {
  // The cases cover text in place of a number, values out of range and words outside a fixed list.
  // The two --seconds cases are well-formed numbers that are refused for the frame count they lead
  // to: at 60 frames per second, 100000000 seconds would be 6000000000 frames.
  struct Case {
    std::vector<std::string> args;
    const char* expect;
  } cases[] = {
      {{"--set", "frameTime=abc"}, "--set frameTime expects a number, got 'abc'"},
      {{"--set", "cloud.latencyFrames=999999999999"}, "--set cloud.latencyFrames expects a whole number"},
      {{"--set", "cloud.latencyFrames=-1"}, "--set cloud.latencyFrames expects a whole number"},
      {{"--set", "cloud.offline=maybe"}, "--set cloud.offline expects true or false"},
      {{"--set", "cloud.signIn=later"}, "--set cloud.signIn expects one of ok,refuse,never"},
      {{"--set", "cloud.fail=read,explode"}, "--set cloud.fail expects a comma list"},
      {{"--set", "screen.width=wide"}, "--set screen.width expects a whole number"},
      {{"--seconds", "100000000"}, "--seconds 1e+08 is more than 100000000 frames"},
      {{"--seconds", "3e30"}, "is more than 100000000 frames"},
  };
  for (auto& c : cases) {
    auto args = base();
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = run(args);
    // Refused options exit with 2, while the damaged asset files in the tests above exit with 1,
    // so a caller can tell the two apart.
    EXPECT_EQ(r.code, 2) << c.expect;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
    // The closing summary begins with this word, so its absence shows that the run did not get as
    // far as reporting frames.
    EXPECT_EQ(r.out.find("Ran "), std::string::npos) << c.expect;
  }
  auto args = base();
  // The accepted counterpart: a comma list may hold a space after the comma, and --set may be
  // given more than once.
  args.insert(args.end(), {"--set", "cloud.fail=read, commit", "--set", "cloud.latencyFrames=3", "--frames", "2"});
  EXPECT_EQ(run(args).code, 0);
}

TEST_F(ProgramTest, BadOptionsAndInputFail) {
  // The first event is valid and the second names an unknown button, so the message must say event
  // 1, counting from zero.
  std::ofstream(dir / "input.json") << R"({"events": [{"t": 1, "press": "Attack1"}, {"t": 2, "press": "NoSuchButton"}]})";
  struct Case {
    std::vector<std::string> args;
    const char* expect;
  } cases[] = {
      {{"--frobnicate"}, "unknown option"},
      {{"--log-level", "loud"}, "--log-level needs error, warning, info or debug, got 'loud'"},
      {{"--seconds"}, "needs a value"},
      {{"--seconds", "abc"}, "--seconds"},
      {{"--set", "novalue"}, "KEY=VALUE"},
      {{"--set", "fixedDeltaTime=0.000001"}, "fixedDeltaTime must be from 0.0001 to 1"},
      {{"--set", "fixedDeltaTime=0"}, "fixedDeltaTime must be from 0.0001 to 1"},
      {{"--set", "fixedDeltaTime=-1"}, "fixedDeltaTime must be from 0.0001 to 1"},
      {{"--set", "fixedDeltaTime=nan"}, "fixedDeltaTime expects a number, got 'nan'"},
      {{"--assets", (dir / "nowhere").string()}, "does not exist"},
      {{"--input", (dir / "missing.json").string()}, "cannot open"},
      {{"--input", (dir / "input.json").string()}, "event 1: no button \"NoSuchButton\""},
  };
  for (auto& c : cases) {
    auto args = base();
    // The case goes after the base options, which leaves a bare --seconds as the last argument
    // with nothing to take as its value.
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = run(args);
    // The cases mix bad options with bad files, so only a non-zero code is required here and the
    // message tells them apart.
    EXPECT_NE(r.code, 0) << c.expect;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
  }
}

}  // namespace
