/*
 * Holds the ad views in static state and takes them through request, load, show and hide. Awake
 * reads the no-ads flag and sets up the package; Start then requests the banner, the rectangle and
 * the interstitial, and hides the first two until a show call. A banner or rectangle request does
 * nothing while its view exists, whereas an interstitial request destroys the old one and loads
 * another, which is how a closed one is replaced. A unit without a configured id gets no view, and
 * the show calls for it do nothing. Interstitial events also pause and resume the game's audio.
 */
#include "terminal/MobileAdsWrapper.h"

#include <sstream>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/tween/Tween.h"
#include "state/GameDataScript.h"

namespace game {

HC_REGISTER_COMPONENT(MobileAdsWrapper)

using platform::Log;

namespace {

// Constructed on first use, so it does not depend on the initialisation order of statics in other
// source files.
platform::Ref<MobileAdsWrapper>& instanceRef() {
  static platform::Ref<MobileAdsWrapper> instance;
  return instance;
}

std::string unitId(const char* key) { return platform::ProjectSettings::current().getString(key, ""); }

// The simulator entry comes first, followed by the configured ids without surrounding spaces or
// tabs. A setting of " a, ,b " adds "a" and "b".
std::vector<std::string> testDevices() {
  std::vector<std::string> devices{MobileAdsWrapper::kSimulatorDevice};
  std::istringstream in(unitId(MobileAdsWrapper::kTestDevicesKey));
  for (std::string id; std::getline(in, id, ',');) {
    // For a blank item the search finds nothing and returns npos, so the whole string is erased.
    // The next line then gets npos + 1, which wraps to 0, and erasing from 0 on the empty string
    // is harmless.
    id.erase(0, id.find_first_not_of(" \t"));
    id.erase(id.find_last_not_of(" \t") + 1);
    if (!id.empty()) devices.push_back(id);
  }
  return devices;
}

platform::AdEvents viewEvents() {
  platform::AdEvents e;
  e.loaded = &MobileAdsWrapper::HandleAdLoaded;
  e.failedToLoad = &MobileAdsWrapper::HandleAdFailedToLoad;
  e.opened = &MobileAdsWrapper::HandleAdOpened;
  e.closed = &MobileAdsWrapper::HandleAdClosed;
  return e;
}

platform::BannerView createView(const char* key, platform::AdSize size, platform::AdPosition position) {
  std::string id = unitId(key);
  // The empty view tests false, which is what the callers check before showing or hiding it.
  if (id.empty()) return {};
  platform::BannerView view = platform::BannerView::Create(id, size, position, viewEvents());
  view.Load(MobileAdsWrapper::CreateAdRequest());
  return view;
}

}  // namespace

MobileAdsWrapper* MobileAdsWrapper::instanceObj() { return instanceRef().get(); }

void MobileAdsWrapper::ResetStaticState() {
  bannerView = {};
  rectangleView = {};
  interstitial = {};
  rewardedAd = {};
  isNoAds = false;
  interstitialFailed_ = false;
  savedScene.clear();
  instanceRef().reset();
}

void MobileAdsWrapper::Awake() {
  instanceRef() = this;
  isNoAds = GameDataScript::GetNoAdsFlag();
  // With the flag set, the package is neither configured nor initialised from here, and Start
  // requests nothing.
  if (isNoAds) return;
  std::string missing;
  // The rewarded unit is not part of this check; without its id CreateAndLoadRewardedAd simply
  // returns.
  for (const char* key : {kBannerUnitKey, kRectangleUnitKey, kInterstitialUnitKey})
    if (unitId(key).empty()) missing += std::string(missing.empty() ? "" : ", ") + key;
  if (!missing.empty()) Log::Warning("MobileAdsWrapper: no ad unit id set for " + missing + "; those ads stay off");
  auto& ads = platform::MobileAds::Instance();
  ads.SetRequestConfiguration({testDevices(), true});
  ads.Initialize([](const std::string& status) { Log::Info("MobileAdsWrapper Init: " + status); });
}

// After a scene reload the banner and rectangle may still exist. Their requests then change
// nothing and only the hiding takes effect, while the interstitial is replaced by a fresh load.
void MobileAdsWrapper::Start() {
  if (isNoAds) return;
  RequestBanner();
  if (bannerView) bannerView.Hide();
  RequestRectangle();
  if (rectangleView) rectangleView.Hide();
  RequestInterstitial();
}

void MobileAdsWrapper::OnDestroy() {
  // Another instance may have taken the slot in the meantime, so only the current holder clears
  // it.
  if (instanceRef().get() == this) instanceRef().reset();
}

void MobileAdsWrapper::ShowBannerAd() {
  if (!isNoAds && bannerView) bannerView.Show();
}

void MobileAdsWrapper::ShowRectangleAd() {
  if (!isNoAds && rectangleView) rectangleView.Show();
}

// The three delayed shows share one tween slot on this object, and a new call cancels the pending
// one: a banner asked for in 5 seconds and then a rectangle in 2 seconds shows only the rectangle.
// The delay runs in real time, so it also passes while the game's time scale is zero.
void MobileAdsWrapper::ShowDelayed(float delay, void (*show)()) {
  MobileAdsWrapper* self = instanceObj();
  if (!self || isNoAds) return;
  platform::Tween::Cancel(self->gameObject());
  platform::Tween::Value(self->gameObject(), 0, 1, delay).setIgnoreTimeScale(true).setOnComplete(show);
}

void MobileAdsWrapper::ShowBannerAdDelay(float delay) { ShowDelayed(delay, &ShowBannerAd); }
void MobileAdsWrapper::ShowRectangleAdDelay(float delay) { ShowDelayed(delay, &ShowRectangleAd); }
void MobileAdsWrapper::ShowInterstitialAdDelay(float delay) {
  // The lambda selects the overload without a duration, which is static and needs no instance.
  ShowDelayed(delay, [] { ShowInterstitialAd(); });
}

void MobileAdsWrapper::HideBannerAd() {
  if (isNoAds) return;
  if (bannerView) bannerView.Hide();
  // Matters only when no view exists yet; an existing one stays hidden and is reused by the next
  // show.
  RequestBanner();
}

void MobileAdsWrapper::HideRectangleAd() {
  if (isNoAds) return;
  if (rectangleView) rectangleView.Hide();
  RequestRectangle();
}

void MobileAdsWrapper::ShowInterstitialAd() {
  if (isNoAds || !interstitial) return;
  if (!interstitial.IsLoaded()) {
    Log::Info("Interstitial is not ready yet.");
    return;
  }
  // Takes the rectangle off the screen before the interstitial covers it.
  HideRectangleAd();
  interstitial.Show();
}

void MobileAdsWrapper::ShowInterstitialAd(float duration) {
  if (!interstitial) return;
  if (!interstitial.IsLoaded()) {
    Log::Info("Interstitial is not ready yet.");
    return;
  }
  HideRectangleAd();
  interstitial.Show();
  StartRoutine(HideInAdRoutine(duration));
}

platform::Routine MobileAdsWrapper::HideInAdRoutine(float duration) {
  co_await platform::Wait(duration);
  if (interstitial) interstitial.Destroy();
  // Emptying the handle lets the next IsInterstitialReady call order a new interstitial.
  interstitial = {};
}

bool MobileAdsWrapper::IsInterstitialReady() {
  if (interstitial && interstitial.IsLoaded()) return true;
  // A failed load leaves its object in place, so the flag is what tells it apart from one still
  // loading. Without the flag a failed interstitial would block new requests from here.
  if (!interstitial || interstitialFailed_) RequestInterstitial();
  return false;
}

void MobileAdsWrapper::ResetInterstitialAd() { RequestInterstitial(); }

platform::AdRequest MobileAdsWrapper::CreateAdRequest() { return platform::AdRequest{{kKeyword}}; }

void MobileAdsWrapper::RequestBanner() {
  if (isNoAds || bannerView) return;
  bannerView = createView(kBannerUnitKey, platform::AdSize::FullWidthBanner(), platform::AdPosition::Top);
}

void MobileAdsWrapper::RequestRectangle() {
  // Keeps the existing view, so repeated calls from HideRectangleAd do not stack up views or
  // loads.
  if (isNoAds || rectangleView) return;
  rectangleView = createView(kRectangleUnitKey, platform::AdSize::MediumRectangle(), platform::AdPosition::TopRight);
}

void MobileAdsWrapper::RequestInterstitial() {
  if (isNoAds) return;
  if (interstitial) interstitial.Destroy();
  interstitial = {};
  // Cleared before the new load starts, so that a failure reported during Load is not wiped out
  // and the flag describes the latest request only.
  interstitialFailed_ = false;
  std::string id = unitId(kInterstitialUnitKey);
  if (id.empty()) return;
  platform::AdEvents e;
  e.loaded = &HandleInterstitialLoaded;
  e.failedToLoad = &HandleInterstitialFailedToLoad;
  e.opened = &HandleInterstitialOpened;
  e.closed = &HandleInterstitialClosed;
  interstitial = platform::InterstitialAd::Create(id, e);
  interstitial.Load(CreateAdRequest());
}

// Start does not order a rewarded ad; one is created and loaded only when this is called.
void MobileAdsWrapper::CreateAndLoadRewardedAd() {
  if (isNoAds) return;
  std::string id = unitId(kRewardedUnitKey);
  if (id.empty()) return;
  platform::AdEvents e;
  e.loaded = &HandleRewardedAdLoaded;
  e.opened = &HandleRewardedAdOpening;
  e.failedToShow = &HandleRewardedAdFailedToShow;
  e.earnedReward = &HandleUserEarnedReward;
  e.closed = &HandleRewardedAdClosed;
  rewardedAd = platform::RewardedAd::Create(id, e);
  rewardedAd.Load(CreateAdRequest());
}

// The banner and the rectangle share these handlers, so the log does not tell which of the two
// raised an event.
void MobileAdsWrapper::HandleAdLoaded() { Log::Info("HandleAdLoaded event received."); }
void MobileAdsWrapper::HandleAdFailedToLoad(const std::string& error) {
  Log::Info("HandleFailedToReceiveAd event received with message: " + error);
}
void MobileAdsWrapper::HandleAdOpened() { Log::Info("HandleAdOpened event received"); }
void MobileAdsWrapper::HandleAdClosing() { Log::Info("HandleAdClosing event received"); }
void MobileAdsWrapper::HandleAdClosed() { Log::Info("HandleAdClosed event received"); }
void MobileAdsWrapper::HandleAdLeftApplication() { Log::Info("HandleAdLeftApplication event received"); }

void MobileAdsWrapper::HandleInterstitialLoaded() { Log::Info("HandleInterstitialLoaded event received."); }
void MobileAdsWrapper::HandleInterstitialFailedToLoad(const std::string& error) {
  // Only records the failure. The next attempt comes from a later request, such as
  // IsInterstitialReady, and not from this handler.
  interstitialFailed_ = true;
  platform::AudioListener::setPause(false);
  Log::Info("HandleInterstitialFailedToLoad event received with message: " + error);
}
void MobileAdsWrapper::HandleInterstitialOpened() {
  // Pauses audio at the listener, not at single sources. The closed handler lifts the pause again.
  platform::AudioListener::setPause(true);
  Log::Info("HandleInterstitialOpened event received");
}
void MobileAdsWrapper::HandleInterstitialClosing() {
  Log::Info("HandleInterstitialClosing event received");
  platform::AudioListener::setPause(false);
}
void MobileAdsWrapper::HandleInterstitialClosed() {
  Log::Info("HandleInterstitialClosed event received");
  // Orders the next interstitial at once, giving it the time until the next show to load. The
  // request also destroys the one just closed.
  RequestInterstitial();
  platform::AudioListener::setPause(false);
}
void MobileAdsWrapper::HandleInterstitialLeftApplication() {
  Log::Info("HandleInterstitialLeftApplication event received");
  platform::AudioListener::setPause(false);
}

void MobileAdsWrapper::HandleRewardedAdLoaded() { Log::Info("HandleRewardedAdLoaded event received"); }
void MobileAdsWrapper::HandleRewardedAdFailedToLoad(const std::string& message) {
  Log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
}
void MobileAdsWrapper::HandleRewardedAdOpening() { Log::Info("HandleRewardedAdOpening event received"); }
void MobileAdsWrapper::HandleRewardedAdFailedToShow(const std::string& message) {
  Log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
}
void MobileAdsWrapper::HandleRewardedAdClosed() { Log::Info("HandleRewardedAdClosed event received"); }
void MobileAdsWrapper::HandleUserEarnedReward(const platform::AdReward& reward) {
  std::ostringstream amount;
  amount << reward.amount;
  Log::Info("HandleRewardedAdRewarded event received for " + amount.str() + " " + reward.type);
}

}  // namespace game
