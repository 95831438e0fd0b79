// The game's one access point to the advertising service. While a full-screen ad is up the game
// stands still: time scale 0 from the show until the close event.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"

namespace game {

using ZelkorDelegate = std::function<void(bool success, const std::string& info)>;

class ZelkorAdsManager : public platform::Behaviour {
  SQ_COMPONENT(ZelkorAdsManager)
 public:
  // Every line this manager logs begins with this tag.
  static constexpr const char* kTag = "[LocalAds] ";
  static ZelkorAdsManager* Instance(platform::Runtime& rt) { return rt.Slot<ZelkorAdsManager>().Get(); }

  ZelkorDelegate RewardedAdsCallbacks;
  bool rewarded = false;

  void OnCreate() override;
  void ShowBanner();
  void HideBanner();
  void ShowIntersititialAd();
  void ShowRewardedAd(ZelkorDelegate callback = {});
  void SetPrivacy(bool gdpr, bool coppa, bool ccpa);
  void InitializeSdk();
  void Reflect(platform::Fields& f) override;

 private:
  void RegisterHandlers();
};

}  // namespace game
