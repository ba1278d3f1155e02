// Advertising stand-in: the order and frames of ad events, fill, showing time,
// the audio pause hook, destruction at every stage, and the call log.
#include <gtest/gtest.h>

#include "ServicesTestUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/MobileAds.h"
#include "support/EngineTest.h"

namespace platform {
namespace {

using testing::SettingsGuard;

class MobileAdsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The log is cleared before the hook is set, not after: setting the hook writes a line that
    // the banner test expects as the first of the log.
    Log::Clear();
    ads().SetAudioPauseHook([this](bool paused) { note(paused ? "pause" : "resume"); });
  }
  MobileAds& ads() { return MobileAds::Instance(); }
  int frame() { return engine.time().frameCount; }
  void note(const std::string& what) { events.push_back(at(what, frame())); }
  // Takes the text by value because it is appended to: "loaded" and 1 give "loaded@1".
  static std::string at(std::string what, int frame) { return what.append("@").append(std::to_string(frame)); }
  // Events that note their name and frame.
  AdEvents recording() {
    AdEvents e;
    e.loaded = [this] { note("loaded"); };
    e.failedToLoad = [this](const std::string& error) { note("failedToLoad " + error); };
    e.opened = [this] { note("opened"); };
    e.closed = [this] { note("closed"); };
    e.failedToShow = [this](const std::string& error) { note("failedToShow " + error); };
    // The amount is cut to a whole number to keep the entry short; type "reward" with amount 1 is
    // noted as "reward reward 1".
    e.earnedReward = [this](const AdReward& r) { note("reward " + r.type + " " + std::to_string(int(r.amount))); };
    return e;
  }
  using Events = std::vector<std::string>;

  Engine engine;
  SettingsGuard guard;
  Events events;
};

TEST_F(MobileAdsTest, InterstitialEventsComeInOrderOnLaterFrames) {
  const struct {
    const char* showSeconds;
    // Showing time at 60 frames a second: "0.5" gives 30. Zero and negative times still take one
    // frame, so closing never shares a frame with opening.
    int showFrames;
  } cases[] = {{"1", 60}, {"0.5", 30}, {"0", 1}, {"-2", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.showSeconds);
    guard.set("ads.showSeconds", c.showSeconds);
    events.clear();
    // Frames keep counting across the cases, so expectations are relative to this start. In the
    // first case it is 0: loaded in frame 1, opened in 2 and closed in 2 + 60 = 62.
    const int start = frame();
    auto ad = InterstitialAd::Create("unit-interstitial", recording());
    ad.Load({{"game"}});
    EXPECT_FALSE(ad.IsLoaded());
    engine.Frame();
    EXPECT_TRUE(ad.IsLoaded());
    ad.Show();
    EXPECT_FALSE(ad.IsLoaded()) << "an ad on screen is used up";
    // The five extra frames would show a second close or any other stray event.
    engine.RunFrames(c.showFrames + 5);
    const int opened = start + 2;
    const int closed = opened + c.showFrames;
    EXPECT_EQ(events, (Events{at("loaded", start + 1), at("pause", opened), at("opened", opened),
                              at("closed", closed), at("resume", closed)}));
    // The ad was used up by the first showing, so this request fails, and the failure too is
    // reported on the next frame and not inside Show.
    ad.Show();
    engine.Frame();
    EXPECT_EQ(events.back(), at("failedToShow Ad is not ready.", frame()));
    ad.Destroy();
  }
}

TEST_F(MobileAdsTest, RewardedAdEarnsItsRewardBeforeClosing) {
  // A tenth of a second is 6 frames: opened in frame 2, closed in 8. The reward comes in the
  // closing frame but ahead of the closed event.
  guard.set("ads.showSeconds", "0.1");
  auto ad = RewardedAd::Create("unit-rewarded", recording());
  ad.Load({});
  engine.Frame();
  ad.Show();
  engine.RunFrames(10);
  EXPECT_EQ(events, (Events{"loaded@1", "pause@2", "opened@2", "reward reward 1@8", "closed@8", "resume@8"}));
}

TEST_F(MobileAdsTest, LatencyDelaysEveryEventAndNeverReachesZero) {
  const struct {
    const char* latency;
    // Latency in frames; zero, negative and unparsable settings are raised to 1.
    int frames;
  } cases[] = {{"1", 1}, {"3", 3}, {"0", 1}, {"-1", 1}, {"later", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latency);
    guard.set("ads.latencyFrames", c.latency);
    events.clear();
    const int start = frame();
    bool initialised = false;
    // This request, the banner load and the failing Show are all made before the next frame, so
    // they fall due together and must be answered in the order they were made.
    ads().Initialize([&](const std::string& status) {
      EXPECT_EQ(status, "Ready");
      note("init");
      initialised = true;
    });
    auto banner = BannerView::Create("unit-banner", AdSize::FullWidthBanner(), AdPosition::Top, recording());
    banner.Load({{"game"}});
    auto ad = InterstitialAd::Create("unit-interstitial", recording());
    ad.Show();  // not loaded
    EXPECT_FALSE(initialised) << "never inside the call";
    engine.RunFrames(c.frames + 2);
    const int due = start + c.frames;
    EXPECT_EQ(events, (Events{at("init", due), at("loaded", due), at("failedToShow Ad is not ready.", due)}));
    banner.Destroy();
    ad.Destroy();
  }
}

TEST_F(MobileAdsTest, FillRateIsSpreadEvenlyOverLoads) {
  const struct {
    const char* fill;
    // The patterns can be worked out with a running sum that fills a load on reaching the next
    // whole number: 0.25 gives 0.25, 0.5, 0.75, 1, hence "FFFL". Rates outside 0 to 1 act like the
    // nearer end, and an unparsable one fills every load.
    std::string pattern;  // one letter a load: L loaded, F failed
  } cases[] = {{"1", "LLLL"}, {"0", "FFFF"}, {"0.5", "FLFL"}, {"0.25", "FFFL"}, {"2", "LLLL"},
               {"-1", "FFFF"}, {"lots", "LLLL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    // The ad created below is answered by the frames of this engine, so the loop must run fresh
    // and not the fixture's engine.
    Engine fresh;  // a fresh spread
    guard.set("ads.fill", c.fill);
    std::string pattern;
    AdEvents e;
    e.loaded = [&] { pattern += 'L'; };
    e.failedToLoad = [&](const std::string& error) {
      EXPECT_EQ(error, "No fill.");
      pattern += 'F';
    };
    auto ad = InterstitialAd::Create("unit", e);
    // Each load gets its answer before the next one, because a load made while another is pending
    // is ignored. An ad that is loaded but not shown may load again.
    for (int i = 0; i < 4; ++i) {
      ad.Load({});
      fresh.Frame();
    }
    EXPECT_EQ(pattern, c.pattern);
    EXPECT_EQ(ad.IsLoaded(), c.pattern.back() == 'L');
  }
}

TEST_F(MobileAdsTest, DestroyingAnAdAtEachStage) {
  guard.set("ads.showSeconds", "1");
  const struct {
    const char* stage;
    // The stages build on each other: an ad is shown only after its load was answered, and can be
    // on screen only after Show and one more frame.
    bool loadAnswered, shown, openAnswered;
    // Only an ad on screen has paused the audio, so only there does Destroy still lead to closed
    // and resume; without them the game would stay silent. The earlier stages just drop their
    // pending answers.
    Events expected;
  } cases[] = {
      {"while loading", false, false, false, {}},
      {"loaded", true, false, false, {"loaded"}},
      {"shown, not yet open", true, true, false, {"loaded"}},
      {"on screen", true, true, true, {"loaded", "pause", "opened", "closed", "resume"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    events.clear();
    auto ad = RewardedAd::Create("unit", recording());
    ad.Load({});
    if (c.loadAnswered) engine.Frame();
    if (c.shown) ad.Show();
    if (c.openAnswered) engine.Frame();
    ad.Destroy();
    EXPECT_FALSE(ad);
    // Longer than the 60 frames of showing time, so a close or reward left over from the destroyed
    // ad would turn up.
    engine.RunFrames(70);
    // Frame numbers are cut off because they differ from case to case on the shared engine.
    Events names;
    for (auto& e : events) names.push_back(e.substr(0, e.find('@')));
    EXPECT_EQ(names, c.expected) << "no reward for an ad cut short";
  }
}

TEST_F(MobileAdsTest, ANewInterstitialCanBeRequestedFromTheClosedHandler) {
  guard.set("ads.showSeconds", "0");
  InterstitialAd current;
  // Held in a std::function so that the closed handler can call it again; both it and current are
  // captured by reference and must outlive the frames run below.
  std::function<void()> request = [&] {
    // On the second call this destroys the ad whose closed handler is still running.
    if (current) current.Destroy();
    AdEvents e = recording();
    e.closed = [&] {
      note("closed");
      request();
      current.Load({{"game"}});
    };
    current = InterstitialAd::Create("unit", e);
  };
  request();
  current.Load({{"game"}});
  engine.Frame();
  current.Show();
  // Opened in frame 2, closed in 3, and the replacement loaded in 4. The resume of the first ad
  // still comes in frame 3, although its handler has already destroyed it.
  engine.RunFrames(4);
  EXPECT_TRUE(current.IsLoaded());
  EXPECT_EQ(events, (Events{"loaded@1", "pause@2", "opened@2", "closed@3", "resume@3", "loaded@4"}));
}

TEST_F(MobileAdsTest, BannerViewsShowHideAndLogEveryCall) {
  ads().SetRequestConfiguration({{"SIMULATOR", "device-1"}, true});
  EXPECT_EQ(ads().requestConfiguration().testDeviceIds.size(), 2u);
  auto banner = BannerView::Create("unit-banner", AdSize::FullWidthBanner(), AdPosition::Top, recording());
  // Created without events, so its load appears in the log but not in the events list.
  auto rect = BannerView::Create("unit-rect", AdSize::MediumRectangle(), AdPosition::TopRight);
  banner.Load({{"game"}});
  rect.Load({{"game"}});
  // Hiding takes effect at once, even while the load is pending, and does not cancel that load.
  banner.Hide();
  EXPECT_FALSE(banner.IsVisible());
  EXPECT_TRUE(rect.IsVisible());
  engine.Frame();
  rect.Hide();
  rect.Show();
  EXPECT_TRUE(rect.IsVisible());
  rect.Destroy();
  EXPECT_FALSE(rect);
  EXPECT_TRUE(banner);
  // A destroyed view and one that was never created both accept calls; they only log a warning.
  rect.Show();
  BannerView none;
  none.Hide();

  // The whole log is compared, levels included, so any line added to or removed from these calls
  // has to be matched here.
  std::vector<std::string> lines;
  for (const auto& l : Log::Lines()) lines.push_back(std::string(Log::LevelName(l.level)) + " " + l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "debug Ads: audio pause hook set",
                       "debug Ads: request configuration: test devices [SIMULATOR, device-1], same-app key on",
                       "debug Ads: create banner 1 unit unit-banner, full width x 50, top",
                       "debug Ads: create banner 2 unit unit-rect, 300 x 250, top right",
                       "debug Ads: load banner 1, keywords [game]",
                       "debug Ads: load banner 2, keywords [game]",
                       "debug Ads: hide banner 1",
                       "debug Ads: banner 1 loaded",
                       "debug Ads: banner 2 loaded",
                       "debug Ads: hide banner 2",
                       "debug Ads: show banner 2",
                       "debug Ads: destroy banner 2",
                       "warning Ads: show on an ad that does not exist",
                       "warning Ads: hide on an ad that does not exist",
                   }));
  EXPECT_EQ(events, (Events{"loaded@1"}));
}

TEST_F(MobileAdsTest, LoadWhileBusyIsIgnored) {
  auto ad = InterstitialAd::Create("unit", recording());
  ad.Load({});
  ad.Load({});
  engine.Frame();
  ad.Show();
  // Show was called but its opening is not yet answered; the ad already counts as busy.
  ad.Load({});
  engine.RunFrames(70);
  Events names;
  for (auto& e : events) names.push_back(e.substr(0, e.find('@')));
  EXPECT_EQ(names, (Events{"loaded", "pause", "opened", "closed", "resume"}));
  // One warning for the load during loading and one for the load during showing.
  EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
  ad.Load({});  // a used ad may load again
  engine.Frame();
  EXPECT_TRUE(ad.IsLoaded());
}

}  // namespace
}  // namespace platform
