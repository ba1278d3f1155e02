// A fresh game state in a temporary data folder, with a pass phrase, an
// engine and the consoles' text captured.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/base/DateTime.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/data/SceneData.h"
#include "state/FakeCloud.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/GameStateReset.h"
#include "support/GameTest.h"

namespace testing_state {

// Gives each state test its own data folder, a known key word in the project settings, a cleared
// log and a running engine, and takes them down afterwards. SetUp and TearDown form a pair that a
// test body may also call itself, TearDown then SetUp, to run several cases from a fresh state.
// The helpers read and write files, install a cloud, fix the clock and pick one console's lines
// out of the log.
inline constexpr const char* kKeyWord = "Ab3dEf6hIj9kLm2nOp5q";

class StateTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    // The process id, suite and test name keep test processes running side by side out of each
    // other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("hc-state-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::Application::setPersistentDataPath(dir.string());
    // TearDown leaves this setting in place; the base class resets the project settings when the
    // test object is destroyed.
    platform::ProjectSettings::current().settings["keyWord"] = kKeyWord;
    game::ResetGameState();
    account = CloudAccount{};
    platform::Log::Clear();
    // Built last, so the engine starts with the data path, settings and game state already in
    // place.
    engine = std::make_unique<platform::Engine>();
  }
  void TearDown() override {
    // The engine goes first, while the game state and the folder its objects may still use exist.
    engine.reset();
    game::ResetGameState();
    platform::Application::setPersistentDataPath("");  // back to the default, not created until used
    platform::base::DateTime::SetNowOverride(std::nullopt);
    std::filesystem::remove_all(dir);
  }

  // The consoles of the game scene: title and pause terminals and the mini
  // terminal, each showing unless hidden here.
  static constexpr const char* kConsolesJson = R"({"objects": [
    {"name": "Title", "components": [{"type": "TextLabel"}, {"type": "PlayGameTerminal", "consoleText": "Title#TextLabel"}]},
    {"name": "Pause", "components": [{"type": "TextLabel"}, {"type": "PauseGameTerminal", "consoleText": "Pause#TextLabel"}]},
    {"name": "Mini", "components": [{"type": "TextLabel"}, {"type": "PlayerStatsManager", "miniTerminal": "Mini#TextLabel"}]}
  ]})";
  void makeConsoles() {
    platform::LoadResult r = platform::LoadSceneText(kConsolesJson, "consoles");
    // A failed ASSERT leaves only this helper, so the calling test carries on.
    ASSERT_TRUE(r.ok) << r.error;
    platform::Log::Clear();  // the title banner
  }

  game::GameFileManager& files() { return game::GameFileManager::Instance(); }
  FakeCloud& useCloud() {
    auto cloud = std::make_unique<FakeCloud>(account);
    // Taken before the move, which leaves the local pointer null; the reference is good only while
    // the file manager keeps this cloud.
    FakeCloud& ref = *cloud;
    files().SetCloud(std::move(cloud));
    return ref;
  }
  static void setNow(int y, int mo, int d, int h, int mi, int s) {
    platform::base::DateTime::SetNowOverride(platform::base::DateTime::FromParts(y, mo, d, h, mi, s));
  }
  static std::string readFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, so use exists() to tell missing from
    // empty.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  static bool exists(const std::string& path) { return std::filesystem::exists(path); }
  // Lines a console echoed to the log, in order, e.g. "[boot] >>> Starting Game...".
  static std::vector<std::string> consoleLines(const std::string& console) {
    std::vector<std::string> out;
    // For "boot" the tag is "[boot] ", seven characters, and the text kept starts right after
    // them.
    std::string tag = "[" + console + "] ";
    for (const auto& l : platform::Log::Lines())
      if (l.text.rfind(tag, 0) == 0) out.push_back(l.text.substr(tag.size()));
    return out;
  }

  std::filesystem::path dir;
  CloudAccount account;
  std::unique_ptr<platform::Engine> engine;
};

}  // namespace testing_state
