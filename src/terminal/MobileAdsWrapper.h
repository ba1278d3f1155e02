// The game's wrapper over the advertising package: a hidden top banner, a
// top-right medium rectangle and an interstitial, shown and hidden when the
// terminal screens ask; the game's audio paused while an interstitial covers
// the screen; every ad event logged. The stored "NoAds" flag switches it all off.
//
// The views are the program's, not the scene's: they survive scene reloads, and
// their event handlers reach only this static state, never a scene object.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/MobileAds.h"

namespace game {

class MobileAdsWrapper : public platform::Component {
  HC_COMPONENT(MobileAdsWrapper, platform::Component)
 public:
  // Ad unit ids and test devices come from the project settings (publisher account).
  static constexpr const char* kBannerUnitKey = "ads.bannerUnitId";
  static constexpr const char* kRectangleUnitKey = "ads.rectangleUnitId";
  static constexpr const char* kInterstitialUnitKey = "ads.interstitialUnitId";
  static constexpr const char* kRewardedUnitKey = "ads.rewardedUnitId";
  static constexpr const char* kTestDevicesKey = "ads.testDevices";  // comma-separated
  static constexpr const char* kSimulatorDevice = "SIMULATOR";
  static constexpr const char* kKeyword = "game";

  static inline platform::BannerView bannerView;
  static inline platform::BannerView rectangleView;
  static inline platform::InterstitialAd interstitial;
  static inline platform::RewardedAd rewardedAd;
  static inline bool isNoAds = false;
  static inline std::string savedScene;

  static MobileAdsWrapper* instanceObj();
  // Program start: no views, no interstitial (views belong to the engine that made them).
  static void ResetStaticState();

  static void ShowBannerAd();
  static void ShowRectangleAd();
  static void ShowBannerAdDelay(float delay);
  static void ShowRectangleAdDelay(float delay);
  static void ShowInterstitialAdDelay(float delay);
  static void HideBannerAd();
  static void HideRectangleAd();
  static void ShowInterstitialAd();
  // True when an interstitial is loaded. Otherwise orders one, unless one is
  // still loading or on screen: asking again must not throw away a load in flight.
  static bool IsInterstitialReady();
  static void ResetInterstitialAd();

  // Shows the interstitial and destroys it `duration` seconds of game time later.
  void ShowInterstitialAd(float duration);

  static void RequestBanner();
  static void RequestRectangle();
  static void RequestInterstitial();
  static void CreateAndLoadRewardedAd();
  static platform::AdRequest CreateAdRequest();

  // Package events.
  static void HandleAdLoaded();
  static void HandleAdFailedToLoad(const std::string& error);
  static void HandleAdOpened();
  static void HandleAdClosing();
  static void HandleAdClosed();
  static void HandleAdLeftApplication();
  static void HandleInterstitialLoaded();
  static void HandleInterstitialFailedToLoad(const std::string& error);
  static void HandleInterstitialOpened();
  static void HandleInterstitialClosing();
  static void HandleInterstitialClosed();
  static void HandleInterstitialLeftApplication();
  static void HandleRewardedAdLoaded();
  static void HandleRewardedAdFailedToLoad(const std::string& message);
  static void HandleRewardedAdOpening();
  static void HandleRewardedAdFailedToShow(const std::string& message);
  static void HandleRewardedAdClosed();
  static void HandleUserEarnedReward(const platform::AdReward& reward);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline bool interstitialFailed_ = false;  // the last interstitial load failed
  static void ShowDelayed(float delay, void (*show)());
  platform::Routine HideInAdRoutine(float duration);
};

}  // namespace game
