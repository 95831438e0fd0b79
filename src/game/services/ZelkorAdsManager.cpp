/*
 * Connects the game to the ad service and pauses play around full-screen ads. On creation the
 * first manager takes the shared slot, sets the privacy flags, registers its handlers and
 * initializes the service. Showing a full-screen ad sets the time scale to 0, and its close event
 * sets it back to 1. For a rewarded ad, the callback is stored at the show, the reward event
 * raises a flag, and the close event calls back if that flag is up.
 */
#include "game/services/ZelkorAdsManager.h"

#include "platform/services/Services.h"

namespace game {

namespace {
using platform::AdEvent;
using platform::AdEventKind;
using platform::AdService;

void Line(platform::Runtime& rt, const std::string& text) {
  rt.GetLog().Debug(ZelkorAdsManager::kTag + text);
}

void FirstLine(platform::Runtime& rt, const char* label, const AdEvent& e) {
  Line(rt, std::string(label) + e.name + "\n" + e.error);
}

// The handlers that touch no manager state are made once per runtime and shared.
struct SharedHandlers {
  bool made = false;
  AdService::InitHandler init;
  AdService::EventHandler banner, interstitial;
};
}  // namespace

void ZelkorAdsManager::OnCreate() {
  platform::Runtime& rt = RT();
  ZelkorAdsManager* existing = Instance(rt);
  // The early return also keeps the copy from taking the slot or replacing the handlers of the
  // manager in use.
  if (existing && existing != this) {
    // One manager serves the whole run; a copy in a reloaded scene removes itself at once.
    rt.DestroyImmediate(&Owner());
    return;
  }
  Slot<ZelkorAdsManager>() = this;
  // Privacy flags and handlers go in before initialization, so the service starts with the flags
  // set and its result has a handler to reach.
  SetPrivacy(true, false, false);
  RegisterHandlers();
  InitializeSdk();
  // Without this the manager would go away with its scene on the next load.
  Owner().KeepAcrossLoads();
}

void ZelkorAdsManager::RegisterHandlers() {
  platform::Runtime* rt = &RT();
  auto& shared = rt->Shared<SharedHandlers>();
  if (!shared.made) {
    shared.made = true;
    // Captures the runtime alone, so this handler stays usable after any one manager is gone.
    shared.init = [rt](bool success, const std::string& error) {
      Line(*rt, std::string("InitializeDelegate, success:") + (success ? "True" : "False") +
                    ", error: " + "\n" + error);
    };
    shared.banner = [rt](const AdEvent& e) {
      FirstLine(*rt, "BannerdDelegate:", e);
      if (e.kind == AdEventKind::Error) Line(*rt, "Banner ad error, " + e.error);
      if (e.kind == AdEventKind::Opened) Line(*rt, "Banner ad has been shown.");
      if (e.kind == AdEventKind::Closed) Line(*rt, "Banner ad has been closed.");
    };
    shared.interstitial = [rt](const AdEvent& e) {
      FirstLine(*rt, "InterstitialAdDelegate:", e);
      if (e.kind == AdEventKind::Error) Line(*rt, "Interstital ad error, " + e.error);
      if (e.kind == AdEventKind::Opened) Line(*rt, "Interstital ad has been shown.");
      if (e.kind == AdEventKind::Closed) {
        // Undoes the pause from ShowIntersititialAd; the scale becomes 1 whatever it was before
        // the ad.
        rt->SetTimeScale(1);
        Line(*rt, "Interstital ad has been closed.");
      }
    };
  }
  AdService& ads = rt->Ads();
  ads.SetInitHandler(shared.init);
  ads.SetBannerHandler(shared.banner);
  ads.SetInterstitialHandler(shared.interstitial);
  // Bound to this manager: it reads and writes the reward state.
  platform::Ref<ZelkorAdsManager> self = this;
  ads.SetRewardedHandler([rt, self](const AdEvent& e) {
    FirstLine(*rt, "RewardVideoDelegate:", e);
    // Null once the manager is gone; the cases below then still log and restore the time scale,
    // but leave the reward state alone.
    ZelkorAdsManager* m = self.Get();
    switch (e.kind) {
      case AdEventKind::Error:
        Line(*rt, "Reward video ad error, " + e.error);
        break;
      case AdEventKind::Opened:
        Line(*rt, "Reward video ad has shown successful.");
        break;
      case AdEventKind::Closed:
        rt->SetTimeScale(1);
        // The reward event has to arrive before the close event for the callback to run; closing
        // an ad without a reward calls nothing.
        if (m && m->rewarded && m->RewardedAdsCallbacks)
          m->RewardedAdsCallbacks(true, "Rewarded Ad has been successfully viewd.");
        Line(*rt, "Reward video ad has been closed.");
        break;
      case AdEventKind::Reward:
        if (m) m->rewarded = true;
        Line(*rt, "Reward video ad reward, give rewards to the player.");
        break;
      default:
        break;
    }
  });
}

void ZelkorAdsManager::ShowBanner() {
  RT().Ads().ShowBanner(platform::kAdAlignBottom | platform::kAdAlignHorizontalCenter);
}

void ZelkorAdsManager::HideBanner() {
  RT().Ads().HideBanner();
}

void ZelkorAdsManager::ShowIntersititialAd() {
  platform::Runtime& rt = RT();
  // With no ad loaded the game must not be paused, since no close event would come to resume it.
  if (!rt.Ads().IsInterstitialLoaded()) {
    Line(rt, "Interstitial ad has not been cached.");
    return;
  }
  rt.Ads().ShowInterstitial();
  rt.SetTimeScale(0);
}

void ZelkorAdsManager::ShowRewardedAd(ZelkorDelegate callback) {
  platform::Runtime& rt = RT();
  if (rt.Ads().IsRewardedLoaded()) {
    RewardedAdsCallbacks = std::move(callback);
    // Cleared for each show, or the reward from an earlier ad would count for this one.
    rewarded = false;
    rt.Ads().ShowRewarded();
    rt.SetTimeScale(0);
    return;
  }
  // The text already carries the tag because the callback receives it too, so it is logged
  // directly and not through Line. This path calls back at once with false and leaves the stored
  // callback and the time scale as they were.
  const std::string info = std::string(kTag) + "Reward video ad has not been cached.";
  if (callback) callback(false, info);
  rt.GetLog().Debug(info);
}

void ZelkorAdsManager::SetPrivacy(bool gdpr, bool coppa, bool ccpa) {
  AdService& ads = RT().Ads();
  ads.SetGdpr(gdpr);
  ads.SetCoppa(coppa);
  ads.SetCcpa(ccpa);
}

void ZelkorAdsManager::InitializeSdk() {
  RT().Ads().Initialize();
}

void ZelkorAdsManager::Reflect(platform::Fields& f) {
  f("rewarded", rewarded);
  f.Method("ShowBanner", &ZelkorAdsManager::ShowBanner);
  f.Method("HideBanner", &ZelkorAdsManager::HideBanner);
  f.Method("ShowIntersititialAd", &ZelkorAdsManager::ShowIntersititialAd);
  f.Method("InitializeSdk", &ZelkorAdsManager::InitializeSdk);
}

}  // namespace game
