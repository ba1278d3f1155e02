// Stand-in for the mobile advertising package: initialisation, the request
// configuration, banner views (banner, medium rectangle) and full-screen ads
// (interstitial, rewarded). Every call is logged ("Ads: ..."). Events arrive on
// the game thread at the start of a later frame, never inside the call:
//   load   -> loaded | failedToLoad("No fill.")
//   show   -> opened, then after the showing time (rewarded: earnedReward) closed;
//             not loaded -> failedToShow("Ad is not ready.")
// The audio pause hook is called with true just before `opened` and with false
// just after `closed`. Nobody clicks the stand-in's banners, so banner views
// never open. Destroying a full-screen ad that is on screen closes it (closed,
// then the hook, on the next frame) without a reward; any other pending event of
// a destroyed ad is dropped.
//
// Settings (ProjectSettings, overridable with --set key=value):
//   ads.fill           share of loads that fill, 0 to 1 (default 1), spread evenly:
//                      0.5 fills every second load, 0 none
//   ads.latencyFrames  frames until an event arrives (default 1, at least 1)
//   ads.showSeconds    unscaled seconds a full-screen ad stays up (default 1)
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "platform/core/EngineModule.h"
#include "platform/services/FrameQueue.h"

namespace platform {

struct AdSize {
  int width = 0;  // kFullWidth: as wide as the screen
  int height = 0;
  static constexpr int kFullWidth = -1;
  static AdSize Banner() { return {320, 50}; }
  static AdSize FullWidthBanner() { return {kFullWidth, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdRequest {
  std::vector<std::string> keywords;
};

struct AdRequestConfiguration {
  std::vector<std::string> testDeviceIds;
  bool sameAppKeyEnabled = false;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> failedToLoad;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(const std::string& error)> failedToShow;
  std::function<void(const AdReward&)> earnedReward;  // rewarded ads only
};

enum class AdKind { Banner, Interstitial, Rewarded };

class MobileAds : public EngineModule {
 public:
  static MobileAds& Instance();  // the current engine's instance

  void Initialize(std::function<void(const std::string& status)> onComplete);
  void SetRequestConfiguration(const AdRequestConfiguration& configuration);
  const AdRequestConfiguration& requestConfiguration() const { return configuration_; }
  // The game's global audio pause, called while a full-screen ad covers the screen.
  void SetAudioPauseHook(std::function<void(bool paused)> hook);

  void onFrameBegin() override { queue_.BeginFrame(); }

  // Used through the ad handles below.
  int create(AdKind kind, const std::string& adUnitId, AdSize size, AdPosition position, AdEvents events);
  bool exists(int id) const { return ads_.count(id) > 0; }
  void load(int id, const AdRequest& request);
  void show(int id);
  void hide(int id);
  void destroy(int id);
  bool isLoaded(int id) const;
  bool isVisible(int id) const;

 private:
  enum class State { Idle, Loading, Loaded, FailedToLoad, Showing, Shown };
  struct Ad {
    AdKind kind;
    std::string name;  // "interstitial 3", for the log
    AdEvents events;
    State state = State::Idle;
    bool visible = true;  // banner views appear once loaded unless hidden
    bool opened = false;  // a full-screen ad's opened event has been delivered
  };
  Ad* find(int id, const char* call);
  void post(std::function<void()> event);
  bool takeFill();
  void deliverOpened(int id);
  void deliverClosed(int id);
  void closeSequence(std::string name, AdEvents events, bool rewarded);

  FrameQueue queue_;
  std::map<int, Ad> ads_;
  int nextId_ = 1;
  double fillCredit_ = 0;
  AdRequestConfiguration configuration_;
  std::function<void(bool)> audioPause_;
};

// Handles: small values naming an ad of the current engine's MobileAds; copies
// name the same ad. A handle whose ad was destroyed tests false and its calls
// only log a warning.
class AdHandle {
 public:
  explicit operator bool() const;
  void Load(const AdRequest& request) const;
  void Destroy() const;

 protected:
  AdHandle() = default;
  explicit AdHandle(int id) : id_(id) {}
  int id_ = 0;
};

class BannerView : public AdHandle {
 public:
  BannerView() = default;
  static BannerView Create(const std::string& adUnitId, AdSize size, AdPosition position, AdEvents events = {});
  void Show() const;
  void Hide() const;
  bool IsVisible() const;

 private:
  explicit BannerView(int id) : AdHandle(id) {}
};

class FullScreenAd : public AdHandle {
 public:
  bool IsLoaded() const;
  void Show() const;

 protected:
  using AdHandle::AdHandle;
};

class InterstitialAd : public FullScreenAd {
 public:
  InterstitialAd() = default;
  static InterstitialAd Create(const std::string& adUnitId, AdEvents events = {});

 private:
  explicit InterstitialAd(int id) : FullScreenAd(id) {}
};

class RewardedAd : public FullScreenAd {
 public:
  RewardedAd() = default;
  static RewardedAd Create(const std::string& adUnitId, AdEvents events = {});

 private:
  explicit RewardedAd(int id) : FullScreenAd(id) {}
};

}  // namespace platform
