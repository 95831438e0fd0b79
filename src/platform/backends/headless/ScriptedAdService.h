// An advertising service for tests: it records every call the game makes, and the test sets what
// is loaded and raises the service's events by hand, so ad flows run the same every time.
#pragma once

#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace platform {

// A service whose availability and events a test scripts by hand.
class ScriptedAdService : public AdService {
 public:
  void SetGdpr(bool on) override { calls.push_back(std::string("gdpr:") + (on ? "1" : "0")); }
  void SetCoppa(bool on) override { calls.push_back(std::string("coppa:") + (on ? "1" : "0")); }
  void SetCcpa(bool on) override { calls.push_back(std::string("ccpa:") + (on ? "1" : "0")); }
  void SetInitHandler(InitHandler h) override { init = std::move(h); }
  void SetBannerHandler(EventHandler h) override { banner = std::move(h); }
  void SetInterstitialHandler(EventHandler h) override { interstitial = std::move(h); }
  void SetRewardedHandler(EventHandler h) override { rewarded = std::move(h); }
  void Initialize() override { calls.push_back("initialize"); }
  void ShowBanner(int flags) override { calls.push_back("banner:" + std::to_string(flags)); }
  void HideBanner() override { calls.push_back("hideBanner"); }
  bool IsInterstitialLoaded() const override { return interstitialLoaded; }
  void ShowInterstitial() override {
    calls.push_back("showInterstitial");
    interstitialLoaded = false;
  }
  bool IsRewardedLoaded() const override { return rewardedLoaded; }
  void ShowRewarded() override {
    calls.push_back("showRewarded");
    rewardedLoaded = false;
  }

  // Raise an event as the service would.
  void RaiseInterstitial(AdEventKind k, std::string error = {}) { Raise(interstitial, k, error); }
  void RaiseRewarded(AdEventKind k, std::string error = {}) { Raise(rewarded, k, error); }
  void RaiseBanner(AdEventKind k, std::string error = {}) { Raise(banner, k, error); }
  void RaiseInit(bool ok, std::string error = {}) {
    if (init) init(ok, error);
  }

  bool interstitialLoaded = false;
  bool rewardedLoaded = false;
  std::vector<std::string> calls;
  InitHandler init;
  EventHandler banner, interstitial, rewarded;

 private:
  static void Raise(const EventHandler& h, AdEventKind k, const std::string& error) {
    if (h) h(AdEvent{k, AdEventName(k), error});
  }
};

}  // namespace platform
