// The program on the bundled scenes with the ad wrapper in the game scene: the
// package initialised once, the banner and rectangle loaded and kept hidden,
// one interstitial loaded; with nothing to fill, each failure said once.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Program.h"
#include "support/GameTest.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole program in this process for three seconds and judges it by its exit code and by
// how often certain lines appear in its output. Each test calls run once, which starts from an
// emptied folder, and passes the captured text to count. An exact count shows both that an event
// happened and that it was not repeated.
class AdsScenarioTest : public testsupport::GameTest {
 protected:
  std::string run(std::vector<std::string> extra) {
    fs::remove_all(dir);
    std::vector<std::string> args = {"--data-dir", (dir / "data").string(), "--cloud-dir", (dir / "cloud").string(),
                                     "--seed", "1", "--seconds", "3", "--log-level", "debug"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    EXPECT_EQ(app::RunProgram(args, out, err), 0) << err.str();
    // Both streams are joined, so a count covers a line whichever one it was written to.
    return out.str() + err.str();
  }
  static int count(const std::string& out, const std::string& text) {
    int n = 0;
    // Searching again from at + 1 counts overlapping matches too; text that is absent gives 0.
    for (auto at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
  }
  testsupport::ScratchFolder scratch{"hc-ads", false};
  // Must stay below scratch: members are initialised in declaration order, and this one reads it.
  fs::path dir = scratch.path();
};

TEST_F(AdsScenarioTest, TheGameSceneLoadsItsAdsAndKeepsTheViewsHidden) {
  std::string out = run({});
  EXPECT_EQ(count(out, "MobileAdsWrapper Init: Ready"), 1) << out;
  EXPECT_EQ(count(out, "HandleAdLoaded event received."), 2) << out;
  EXPECT_EQ(count(out, "HandleInterstitialLoaded event received."), 1) << out;
  EXPECT_EQ(count(out, "Ads: hide banner"), 2) << "banner and rectangle hidden at start";
  EXPECT_EQ(count(out, "Ads: show"), 0) << "nothing is shown during play";
  EXPECT_EQ(count(out, "test devices [SIMULATOR, hc-test-device-1, hc-test-device-2]"), 1) << out;
  EXPECT_EQ(count(out, "no ad unit id"), 0) << out;
}

TEST_F(AdsScenarioTest, WithNothingToFillEachFailureIsSaidOnceAndTheGameGoesOn) {
  std::string out = run({"--set", "ads.fill=0"});
  EXPECT_EQ(count(out, "HandleFailedToReceiveAd event received with message: No fill."), 2) << out;
  EXPECT_EQ(count(out, "HandleInterstitialFailedToLoad event received with message: No fill."), 1) << out;
  EXPECT_EQ(count(out, "Ads: create interstitial"), 1) << "the wrapper does not retry on its own";
}

}  // namespace
