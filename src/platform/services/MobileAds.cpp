// The advertising stand-in: ad states, fill, and events held back to later frames.
#include "platform/services/MobileAds.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"

namespace platform {

// Simulates ads without a network: each ad is an entry in ads_ with a state, and its answers
// arrive through queue_ in later frames. The handle classes carry just an id and forward to this
// one module. A load goes through Loading to Loaded or FailedToLoad; showing a loaded full-screen
// ad goes through Showing to Shown, after which it must be loaded again. Queued events keep the id
// and look the ad up again, because it may have been destroyed in the meantime.
HC_REGISTER_MODULE(MobileAds, MobileAds)

namespace {

const char* kindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
  }
  return "ad";
}

const char* positionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top left";
    case AdPosition::TopRight: return "top right";
    case AdPosition::BottomLeft: return "bottom left";
    case AdPosition::BottomRight: return "bottom right";
    case AdPosition::Center: return "center";
  }
  return "?";
}

// Gives "[a, b]" for two items and "[]" for none.
std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
  return "[" + out + "]";
}

void info(const std::string& text) { Log::Debug("Ads: " + text); }

}  // namespace

// Dereferences the module pointer unchecked, so it needs a current engine that has this module.
MobileAds& MobileAds::Instance() { return *Engine::current().module<MobileAds>(); }

void MobileAds::post(std::function<void()> event) {
  // Post raises a delay below 1 to 1, so even a setting of 0 never calls a handler from inside the
  // call that asked.
  queue_.Post(ProjectSettings::current().getInt("ads.latencyFrames", 1), std::move(event));
}

// Null means the warning is already logged, so callers just return. The pointer is good only until
// the ad is erased and must not be kept across a handler.
MobileAds::Ad* MobileAds::find(int id, const char* call) {
  auto it = ads_.find(id);
  if (it != ads_.end()) return &it->second;
  Log::Warning(std::string("Ads: ") + call + " on an ad that does not exist");
  return nullptr;
}

// Spreads the fill rate evenly over the loads, so runs are repeatable.
bool MobileAds::takeFill() {
  float fill = std::clamp(ProjectSettings::current().getFloat("ads.fill", 1.0f), 0.0f, 1.0f);
  // With a fill of 0.75 the credit runs 0.75, 1.5, 1.25, 1.0: the first load fails and the next
  // three are filled, after which the credit is back at 0.
  fillCredit_ += fill;
  // The small tolerance accepts sums that rounding leaves just under 1.
  if (fillCredit_ < 1 - 1e-6) return false;
  // Subtracts 1 instead of clearing, so the surplus counts towards the next load.
  fillCredit_ -= 1;
  return true;
}

void MobileAds::Initialize(std::function<void(const std::string&)> onComplete) {
  info("initialize");
  post([onComplete = std::move(onComplete)] {
    info("initialization complete");
    if (onComplete) onComplete("Ready");
  });
}

void MobileAds::SetRequestConfiguration(const AdRequestConfiguration& configuration) {
  configuration_ = configuration;
  info("request configuration: test devices " + joined(configuration.testDeviceIds) + ", same-app key " +
       (configuration.sameAppKeyEnabled ? "on" : "off"));
}

// The hook gets true when a full-screen ad opens and false when it closes; an empty function
// clears it.
void MobileAds::SetAudioPauseHook(std::function<void(bool)> hook) {
  info(hook ? "audio pause hook set" : "audio pause hook cleared");
  audioPause_ = std::move(hook);
}

int MobileAds::create(AdKind kind, const std::string& adUnitId, AdSize size, AdPosition position,
                      AdEvents events) {
  // Ids come from a counter and are not reused here, so an event still queued for a destroyed ad
  // cannot reach a newer one.
  const int id = nextId_++;
  Ad ad{kind, std::string(kindName(kind)) + " " + std::to_string(id), std::move(events)};
  std::string text = "create " + ad.name + " unit " + adUnitId;
  // Size and position serve only this log text, and only for banners.
  if (kind == AdKind::Banner)
    text += ", " + (size.width == AdSize::kFullWidth ? std::string("full width") : std::to_string(size.width)) +
            " x " + std::to_string(size.height) + ", " + positionName(position);
  info(text);
  ads_.emplace(id, std::move(ad));
  return id;
}

void MobileAds::load(int id, const AdRequest& request) {
  Ad* ad = find(id, "load");
  if (!ad) return;
  info("load " + ad->name + ", keywords " + joined(request.keywords));
  // A second load would queue a second answer, and one during a show would overwrite the Showing
  // state that the close depends on. A Loaded ad may be loaded again, and is not ready until the
  // answer comes.
  if (ad->state == State::Loading || ad->state == State::Showing) {
    Log::Warning("Ads: " + ad->name + " is busy; load ignored");
    return;
  }
  ad->state = State::Loading;
  post([this, id] {
    auto it = ads_.find(id);
    if (it == ads_.end() || it->second.state != State::Loading) return;
    Ad& a = it->second;
    if (takeFill()) {
      a.state = State::Loaded;
      info(a.name + " loaded");
      // Calls a copy, since the handler may destroy the ad and with it the function being run.
      if (auto cb = a.events.loaded) cb();
    } else {
      a.state = State::FailedToLoad;
      info(a.name + " failed to load: No fill.");
      if (auto cb = a.events.failedToLoad) cb("No fill.");
    }
  });
}

void MobileAds::show(int id) {
  Ad* ad = find(id, "show");
  if (!ad) return;
  info("show " + ad->name);
  // A banner only has its flag set: it may be shown before it has loaded, and no opened or closed
  // event follows.
  if (ad->kind == AdKind::Banner) {
    ad->visible = true;
    return;
  }
  if (ad->state != State::Loaded) {
    // The refusal is decided now, so it is delivered even if a pending load finishes first. The
    // state stays as it is.
    post([this, id] {
      auto it = ads_.find(id);
      if (it == ads_.end()) return;
      info(it->second.name + " failed to show: Ad is not ready.");
      if (auto cb = it->second.events.failedToShow) cb("Ad is not ready.");
    });
    return;
  }
  // Set at once rather than on opening, so a second show or a load before the next frame is turned
  // away.
  ad->state = State::Showing;
  post([this, id] { deliverOpened(id); });
}

void MobileAds::deliverOpened(int id) {
  auto it = ads_.find(id);
  if (it == ads_.end() || it->second.state != State::Showing) return;
  // Set before the hook and the handler run, so that a destroy from either of them knows a close
  // is still owed.
  it->second.opened = true;
  info(it->second.name + " opened");
  auto opened = it->second.events.opened;  // the hook or the handler may destroy the ad
  if (auto hook = audioPause_) hook(true);
  if (opened) opened();
  const float frameTime = Engine::current().frameTime();
  const float seconds = std::max(0.0f, ProjectSettings::current().getFloat("ads.showSeconds", 1.0f));
  // Rounds up to whole frames, at least one. One second at a frame time of 1/60 gives 60; the
  // small subtraction keeps a quotient just above 60 from becoming 61.
  const int frames = std::max(1, static_cast<int>(std::ceil(seconds / frameTime - 1e-4f)));
  // Goes straight to the queue, because the delay is the length of the show and not the answer
  // latency. If the ad is destroyed before then, deliverClosed finds nothing and returns.
  queue_.Post(frames, [this, id] { deliverClosed(id); });
}

void MobileAds::deliverClosed(int id) {
  auto it = ads_.find(id);
  if (it == ads_.end() || it->second.state != State::Showing) return;
  // Changed before the handlers run, so a closed handler can load the same ad again at once.
  it->second.state = State::Shown;
  closeSequence(it->second.name, it->second.events, it->second.kind == AdKind::Rewarded);
}

// Takes copies: a handler may destroy or create ads.
void MobileAds::closeSequence(std::string name, AdEvents events, bool rewarded) {
  // The reward comes before the close, so a closed handler can already count on it.
  if (rewarded) {
    AdReward reward{"reward", 1};
    info(name + " earned reward 1 reward");
    if (events.earnedReward) events.earnedReward(reward);
  }
  info(name + " closed");
  if (events.closed) events.closed();
  // Last, so sound resumes after the handlers are done, and through whichever hook is set by then.
  if (auto hook = audioPause_) hook(false);
}

void MobileAds::hide(int id) {
  Ad* ad = find(id, "hide");
  if (!ad) return;
  info("hide " + ad->name);
  ad->visible = false;
}

void MobileAds::destroy(int id) {
  Ad* ad = find(id, "destroy");
  if (!ad) return;
  info("destroy " + ad->name);
  // An opened ad has paused the audio, so its close is still sent, but without a reward because
  // the show was cut short. An ad that had not opened yet ends silently: deliverOpened no longer
  // finds it.
  if (ad->state == State::Showing && ad->opened) {
    // Name and events are copied into the queued call because the entry is erased right after.
    post([this, name = ad->name, events = ad->events] { closeSequence(name, events, false); });
  }
  ads_.erase(id);
}

bool MobileAds::isLoaded(int id) const {
  auto it = ads_.find(id);
  return it != ads_.end() && it->second.state == State::Loaded;
}

// The flag alone is not enough, as hide and show calls are told apart by kind only here and in
// show; other kinds are never reported visible.
bool MobileAds::isVisible(int id) const {
  auto it = ads_.find(id);
  return it != ads_.end() && it->second.kind == AdKind::Banner && it->second.visible;
}

// An id of 0 is answered without reaching for the module.
AdHandle::operator bool() const { return id_ != 0 && MobileAds::Instance().exists(id_); }
// Forwards without a check; for an id that is gone, find logs a warning and nothing else happens.
void AdHandle::Load(const AdRequest& request) const { MobileAds::Instance().load(id_, request); }
void AdHandle::Destroy() const { MobileAds::Instance().destroy(id_); }

BannerView BannerView::Create(const std::string& adUnitId, AdSize size, AdPosition position, AdEvents events) {
  return BannerView(MobileAds::Instance().create(AdKind::Banner, adUnitId, size, position, std::move(events)));
}
void BannerView::Show() const { MobileAds::Instance().show(id_); }
void BannerView::Hide() const { MobileAds::Instance().hide(id_); }
bool BannerView::IsVisible() const { return MobileAds::Instance().isVisible(id_); }

bool FullScreenAd::IsLoaded() const { return MobileAds::Instance().isLoaded(id_); }
void FullScreenAd::Show() const { MobileAds::Instance().show(id_); }

// The empty size and the center position only fill the shared signature; create ignores them for
// this kind.
InterstitialAd InterstitialAd::Create(const std::string& adUnitId, AdEvents events) {
  return InterstitialAd(
      MobileAds::Instance().create(AdKind::Interstitial, adUnitId, {}, AdPosition::Center, std::move(events)));
}

// The kind passed here is what later makes deliverClosed grant the reward.
RewardedAd RewardedAd::Create(const std::string& adUnitId, AdEvents events) {
  return RewardedAd(
      MobileAds::Instance().create(AdKind::Rewarded, adUnitId, {}, AdPosition::Center, std::move(events)));
}

}  // namespace platform
