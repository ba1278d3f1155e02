// The terminal screens through the program with a scripted input: a save from
// the pause screen is refused while a robot is in combat (the console's own
// "save game" still saves), and a stored NoAds makes no ad calls at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "platform/core/ProjectSettings.h"
#include "platform/services/Files.h"
#include "scenarios/GameSceneFixture.h"
#include "state/DESEncryption.h"
#include "state/GameFileManager.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

class TerminalProgramScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  TerminalProgramScenarioTest() : GameSceneTest("hc-terminal-program") {}
  std::string run(const std::string& input, const char* seconds, const fs::path& data,
                  std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--seconds", seconds, "--seed", "1", "--data-dir", data.string(),
                                     "--cloud-dir", (data / "cloud").string(), "--input", input};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    EXPECT_EQ(app::RunProgram(args, out, err), 0) << err.str();
    return out.str() + err.str();
  }
  static std::vector<std::string> lines(const std::string& out) {
    std::vector<std::string> all;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
  }
  // The first line at or after `from` that holds `text`; -1 when none.
  static int find(const std::vector<std::string>& all, const std::string& text, int from = 0) {
    for (int i = std::max(from, 0); i < static_cast<int>(all.size()); ++i)
      if (all[static_cast<size_t>(i)].find(text) != std::string::npos) return i;
    return -1;
  }
  static int count(const std::vector<std::string>& all, const std::string& text) {
    int n = 0;
    for (const auto& line : all) n += line.find(text) != std::string::npos;
    return n;
  }
  // A save in `data` holding the whole player and, when asked, the stored NoAds purchase.
  void writeSave(const fs::path& data, bool noAds) {
    std::string store =
        "PlayerLimbs|Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,"
        "Model_P_00-legR\nPlayerLife|210,400,210,210,210,210";
    if (noAds) store += "\nNoAds|true";
    const std::string key = ProjectSettings::current().getString("keyWord", "");
    fs::create_directories(data);
    const fs::path file = data / fs::path(game::GameFileManager::Instance().GetMainSaveFile()).filename();
    ASSERT_TRUE(File::WriteAllText(file.string(), *game::DESEncryption().Encrypt(store, key)));
  }
  std::string script(const char* name) const { return std::string(HC_SOURCE_ASSETS) + "/input/" + name; }
};

// The shipped script opens the console in front of an outpost guard, saves
// from it once the guard gives chase, closes it and pauses.
TEST_F(TerminalProgramScenarioTest, InCombatThePauseDoesNotSaveButTheConsoleDoes) {
  const std::string out = run(script("combatsave.json"), "17", dir / "data");
  const std::vector<std::string> all = lines(out);
  const int typed = find(all, "[mini] >>> save game");
  ASSERT_GE(typed, 0) << "the console took the command";
  const int consoleSave = find(all, ">>> Game Saved: ", typed);
  EXPECT_GE(consoleSave, 0) << "the console saves even in combat";
  const int paused = find(all, ">>> PAUSE GAME", typed);
  ASSERT_GE(paused, 0);
  const int refused = find(all, "[SYS] In combat, game not saved.", paused);
  EXPECT_GE(refused, 0) << "the pause screen's save is refused\n" << out;
  EXPECT_EQ(find(all, ">>> Game Saved: ", paused), -1) << "the save file is left alone after the pause";
  EXPECT_EQ(find(all, "Saving...", paused), -1);
}

// A pause with an interstitial ready and a reload into the title: without
// NoAds the ads are loaded and shown; with it the package is never called.
TEST_F(TerminalProgramScenarioTest, AStoredNoAdsMakesNoAdCalls) {
  const fs::path input = dir / "pause.json";
  std::ofstream(input) << R"({"events": [{"t": 5.5, "key": "Escape"}]})";
  const std::vector<std::string> extra = {"--log-level", "debug", "--set", "ads.fill=1"};

  writeSave(dir / "ads", false);
  const std::vector<std::string> withAds = lines(run(input.string(), "9", dir / "ads", extra));
  ASSERT_GE(find(withAds, ">>> PAUSE GAME"), 0);
  EXPECT_GE(count(withAds, "Ads: initialize"), 1);
  EXPECT_GE(count(withAds, "Ads: show interstitial"), 1) << "the pause shows the ready interstitial";
  EXPECT_GE(find(withAds, "[SYS] <i> SHOWING ADS"), 0);

  writeSave(dir / "noads", true);
  const std::vector<std::string> noAds = lines(run(input.string(), "9", dir / "noads", extra));
  ASSERT_GE(find(noAds, ">>> PAUSE GAME"), 0);
  EXPECT_EQ(count(noAds, "Ads: "), 0) << "no call reaches the ad package";
  EXPECT_EQ(find(noAds, "SHOWING ADS"), -1);
  EXPECT_GE(find(noAds, ">>> Game Saved: "), 0) << "the pause still saves";
}

}  // namespace
