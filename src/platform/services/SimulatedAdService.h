// A local stand-in for an advertising service. After initialisation an interstitial (and a
// rewarded video) becomes loaded some seconds later, and again after each close; showing one
// raises "Opened" and, a display time later, "Closed" (a rewarded video "Reward" just before).
// Time only moves in Pump, which the frame loop calls with real seconds, so ads run their
// course while the game stands still.
#pragma once

#include <vector>

#include "platform/services/Services.h"

namespace platform {

class SimulatedAdService : public AdService {
 public:
  struct Settings {
    bool enabled = true;        // off: nothing is ever loaded
    double loadSeconds = 4;     // from initialisation or a close to the next ad being loaded
    double displaySeconds = 3;  // from a show to its close
  };
  SimulatedAdService() = default;
  explicit SimulatedAdService(Settings s) : settings_(s) {}

  void SetGdpr(bool on) override { gdpr_ = on; }
  void SetCoppa(bool on) override { coppa_ = on; }
  void SetCcpa(bool on) override { ccpa_ = on; }
  void SetInitHandler(InitHandler h) override { init_ = std::move(h); }
  void SetBannerHandler(EventHandler h) override { banner_ = std::move(h); }
  void SetInterstitialHandler(EventHandler h) override { interstitial_ = std::move(h); }
  void SetRewardedHandler(EventHandler h) override { rewarded_ = std::move(h); }
  void Initialize() override;
  void ShowBanner(int alignFlags) override;
  void HideBanner() override;
  bool IsInterstitialLoaded() const override { return interstitialLoaded_; }
  void ShowInterstitial() override;
  bool IsRewardedLoaded() const override { return rewardedLoaded_; }
  void ShowRewarded() override;
  void Pump(double realSeconds) override;
  // The player taps the ad away: it closes at the next pump, a rewarded video without its reward.
  void CloseShown();

  bool Showing() const { return showing_; }
  int BannerFlags() const { return bannerFlags_; }
  bool Gdpr() const { return gdpr_; }

 private:
  enum class What { Init, LoadInterstitial, LoadRewarded, Event };
  struct Pending {
    double due;
    What what;
    int channel;  // 0 banner, 1 interstitial, 2 rewarded
    AdEventKind kind;
  };
  int shownChannel_ = 0;
  void Schedule(double delay, What what, int channel = 0, AdEventKind kind = AdEventKind::Other);
  void Deliver(const Pending& p);

  Settings settings_;
  InitHandler init_;
  EventHandler banner_, interstitial_, rewarded_;
  std::vector<Pending> pending_;
  double now_ = 0;
  bool initialised_ = false;
  bool interstitialLoaded_ = false;
  bool rewardedLoaded_ = false;
  bool showing_ = false;
  int bannerFlags_ = 0;
  bool gdpr_ = false, coppa_ = false, ccpa_ = false;
};

}  // namespace platform
