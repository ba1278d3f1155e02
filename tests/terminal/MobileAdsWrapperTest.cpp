// The ad wrapper over the advertising stand-in: the NoAds switch, the hidden
// views, interstitial readiness while a load is in flight, the audio pause
// around an interstitial, and handlers that outlive the scene.
#include "terminal/MobileAdsWrapper.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "state/StateFixture.h"

namespace {

using namespace platform;
using namespace game;

// Drives the wrapper's static calls and judges them by the views' visibility, the audio pause and
// the log, where the advertising package's own lines start with "Ads: ". The fixture puts test
// unit ids into the project settings before a wrapper exists, and each test then calls
// makeWrapper() and runs a few frames so that Start and the loads can happen. Views and the
// interstitial are static, so they live on when the scene object is destroyed, while delayed shows
// belong to the instance.
class MobileAdsWrapperTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    auto& s = ProjectSettings::current().settings;
    // The settings are shared by the whole program, so the full map is copied here and put back in
    // TearDown, which also removes keys that a test added.
    saved = s;
    s[MobileAdsWrapper::kBannerUnitKey] = "unit-banner";
    s[MobileAdsWrapper::kRectangleUnitKey] = "unit-rectangle";
    s[MobileAdsWrapper::kInterstitialUnitKey] = "unit-interstitial";
    s[MobileAdsWrapper::kTestDevicesKey] = "device-a, device-b";
  }
  void TearDown() override {
    ProjectSettings::current().settings = saved;
    StateTest::TearDown();
  }
  static void set(const std::string& key, const std::string& value) {
    ProjectSettings::current().settings[key] = value;
  }
  GameObject& makeWrapper() {
    GameObject& o = engine->CreateObject("0A_Ads");
    o.AddComponent<MobileAdsWrapper>();
    return o;
  }
  // Counts from the last Log::Clear, so a test that needs only the new lines compares with an
  // earlier count.
  static int linesStartingWith(const std::string& prefix) {
    int n = 0;
    for (const auto& l : Log::Lines())
      if (l.text.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  static int interstitialsCreated() { return linesStartingWith("Ads: create interstitial"); }

  std::map<std::string, std::string> saved;
};

TEST_F(MobileAdsWrapperTest, NoAdsStoredMakesNoPackageCallAtAll) {
  // Stored before the wrapper is made, so that its start already sees the flag.
  GameDataScript::SetNoAdsFlag();
  makeWrapper();
  engine->RunFrames(3);
  MobileAdsWrapper::ShowBannerAd();
  MobileAdsWrapper::ShowRectangleAdDelay(0);
  MobileAdsWrapper::HideBannerAd();
  MobileAdsWrapper::HideRectangleAd();
  MobileAdsWrapper::ShowInterstitialAd();
  EXPECT_FALSE(MobileAdsWrapper::IsInterstitialReady());
  MobileAdsWrapper::ResetInterstitialAd();
  MobileAdsWrapper::instanceObj()->ShowInterstitialAd(4);
  engine->RunFrames(3);
  EXPECT_TRUE(MobileAdsWrapper::isNoAds);
  EXPECT_EQ(linesStartingWith("Ads: "), 0);
}

TEST_F(MobileAdsWrapperTest, StartMakesHiddenViewsAndLoadsOneInterstitial) {
  makeWrapper();
  engine->RunFrames(3);
  EXPECT_EQ(MobileAds::Instance().requestConfiguration().testDeviceIds,
            (std::vector<std::string>{MobileAdsWrapper::kSimulatorDevice, "device-a", "device-b"}));
  EXPECT_TRUE(MobileAds::Instance().requestConfiguration().sameAppKeyEnabled);
  EXPECT_TRUE(Log::Contains("MobileAdsWrapper Init: Ready"));
  ASSERT_TRUE(MobileAdsWrapper::bannerView);
  ASSERT_TRUE(MobileAdsWrapper::rectangleView);
  EXPECT_FALSE(MobileAdsWrapper::bannerView.IsVisible());
  EXPECT_FALSE(MobileAdsWrapper::rectangleView.IsVisible());
  EXPECT_EQ(linesStartingWith("HandleAdLoaded event received."), 2);
  EXPECT_EQ(linesStartingWith("HandleInterstitialLoaded event received."), 1);
  // The prefix "Ads: load" also matches the interstitial's line, so those are subtracted to leave
  // the two views.
  EXPECT_EQ(linesStartingWith("Ads: load") - linesStartingWith("Ads: load interstitial"), 2);
  EXPECT_TRUE(Log::Contains("keywords [game]"));
  EXPECT_TRUE(MobileAdsWrapper::IsInterstitialReady());

  // Hiding asks for the view again, which keeps the one that exists.
  MobileAdsWrapper::HideRectangleAd();
  MobileAdsWrapper::HideBannerAd();
  // The banner and the rectangle each log one such line at start; the count stays at 2 after both
  // hides.
  EXPECT_EQ(linesStartingWith("Ads: create banner"), 2);
}

TEST_F(MobileAdsWrapperTest, AskingEveryFrameWhileALoadIsInFlightLetsItLoad) {
  set("ads.latencyFrames", "5");
  makeWrapper();
  engine->Frame();  // Start orders the first one
  bool ready = false;
  // Twelve rounds are more than the five frames of latency, so a load left alone has time to
  // finish.
  for (int i = 0; i < 12 && !ready; ++i) {
    ready = MobileAdsWrapper::IsInterstitialReady();
    engine->Frame();
  }
  // The second ask covers a load that finished in the loop's last frame, after ready was read.
  EXPECT_TRUE(ready || MobileAdsWrapper::IsInterstitialReady());
  EXPECT_EQ(interstitialsCreated(), 1) << "a second request would throw the loading one away";
}

TEST_F(MobileAdsWrapperTest, AFailedLoadIsOrderedAgainByTheNextAsk) {
  set("ads.fill", "0.5");  // banner fails, rectangle fills, interstitial fails, the next one fills
  makeWrapper();
  engine->RunFrames(3);
  EXPECT_TRUE(Log::Contains("HandleInterstitialFailedToLoad event received with message: No fill."));
  EXPECT_TRUE(Log::Contains("HandleFailedToReceiveAd event received with message: No fill."));
  MobileAdsWrapper::ShowInterstitialAd();
  EXPECT_TRUE(Log::Contains("Interstitial is not ready yet."));
  EXPECT_FALSE(MobileAdsWrapper::IsInterstitialReady()) << "the first pause shows none";
  engine->RunFrames(2);
  EXPECT_TRUE(MobileAdsWrapper::IsInterstitialReady()) << "the next pause shows it";
  // One order from Start and one repeat: the show and the readiness check before it together
  // ordered only one.
  EXPECT_EQ(interstitialsCreated(), 2);
}

TEST_F(MobileAdsWrapperTest, AnInterstitialPausesTheAudioAndItsCloseResumesItAndOrdersTheNext) {
  const struct {
    const char* name;
    bool pausedBefore;
  } cases[] = {{"audio playing", false}, {"audio paused before the ad", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeWrapper();
    engine->RunFrames(3);
    MobileAdsWrapper::ShowRectangleAd();
    ASSERT_TRUE(MobileAdsWrapper::IsInterstitialReady());
    AudioListener::setPause(c.pausedBefore);
    // Taken before the show, so that the single order made by the close can be told from the one
    // made at start.
    const int created = interstitialsCreated();
    MobileAdsWrapper::ShowInterstitialAd();
    EXPECT_FALSE(MobileAdsWrapper::rectangleView.IsVisible()) << "the rectangle makes way";
    engine->RunFrames(2);
    EXPECT_TRUE(AudioListener::pause());
    engine->RunSeconds(1.2f);
    EXPECT_TRUE(Log::Contains("HandleInterstitialClosed event received"));
    // Holds for both cases: the close resumes the audio even when it was paused before the ad.
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(interstitialsCreated(), created + 1);
    EXPECT_TRUE(MobileAdsWrapper::IsInterstitialReady());
    // The wrapper's static state and the log would carry over into the next case, where the old
    // "closed" line would satisfy the check by itself.
    MobileAdsWrapper::ResetStaticState();
    Log::Clear();
  }
}

TEST_F(MobileAdsWrapperTest, TheConsoleShowIsDestroyedAfterItsTimeAndOrderedAgainWhenAsked) {
  GameObject& o = makeWrapper();
  engine->RunFrames(3);
  ASSERT_TRUE(MobileAdsWrapper::IsInterstitialReady());
  o.GetComponent<MobileAdsWrapper>()->ShowInterstitialAd(4);
  engine->RunSeconds(3.9f);
  EXPECT_TRUE(MobileAdsWrapper::interstitial);
  engine->RunSeconds(0.2f);
  EXPECT_FALSE(MobileAdsWrapper::interstitial);
  // The answer is still no, but asking places the new order, which is ready two frames later.
  EXPECT_FALSE(MobileAdsWrapper::IsInterstitialReady());
  engine->RunFrames(2);
  EXPECT_TRUE(MobileAdsWrapper::IsInterstitialReady());
}

TEST_F(MobileAdsWrapperTest, HandlersAndViewsOutliveTheScene) {
  GameObject& o = makeWrapper();
  engine->RunFrames(3);
  MobileAdsWrapper::ShowInterstitialAd();
  MobileAdsWrapper::ShowRectangleAdDelay(0.5f);
  Destroy(o);
  // Long enough for both the interstitial's close and the 0.5 s rectangle delay to have come due.
  engine->RunSeconds(1.5f);
  EXPECT_EQ(MobileAdsWrapper::instanceObj(), nullptr);
  EXPECT_FALSE(AudioListener::pause()) << "the close arrived with the scene gone";
  EXPECT_FALSE(MobileAdsWrapper::rectangleView.IsVisible()) << "its delayed show died with the scene";
  EXPECT_TRUE(MobileAdsWrapper::bannerView);
  MobileAdsWrapper::ShowRectangleAdDelay(0.1f);  // no scene instance: nothing happens
  makeWrapper();
  engine->RunFrames(3);
  // The log was not cleared, so 2 is the first wrapper's pair and the second wrapper made none.
  EXPECT_EQ(linesStartingWith("Ads: create banner"), 2) << "the next scene keeps the program's views";
}

TEST_F(MobileAdsWrapperTest, DelayedShowsRunOnRealTimeAndALaterCallReplacesTheEarlier) {
  makeWrapper();
  engine->RunFrames(3);
  testsupport::ScopedTimeScale frozen(0);
  // Due at 1 s. The banner call at 0.6 s replaces it and is due at 1.6 s, so nothing shows at 1.2
  // s and only the banner at 1.7 s.
  MobileAdsWrapper::ShowRectangleAdDelay(1);
  engine->RunSeconds(0.6f);
  MobileAdsWrapper::ShowBannerAdDelay(1);
  engine->RunSeconds(0.6f);
  EXPECT_FALSE(MobileAdsWrapper::rectangleView.IsVisible()) << "cancelled by the banner call";
  EXPECT_FALSE(MobileAdsWrapper::bannerView.IsVisible());
  engine->RunSeconds(0.5f);
  EXPECT_TRUE(MobileAdsWrapper::bannerView.IsVisible());
  EXPECT_FALSE(MobileAdsWrapper::rectangleView.IsVisible());
}

}  // namespace
