/*
 * Drives ZelkorAdsManager with a scripted ad service whose events the tests raise by hand. Ads
 * puts the service in place, then loads a scene that creates the manager. Showing an ad sets the
 * time scale to 0 and its Closed event sets it back to 1, so the tests read the scale around these
 * events, next to the log and the reward callback.
 */
#include <gtest/gtest.h>

#include "game/services/ZelkorAdsManager.h"
#include "platform/backends/headless/ScriptedAdService.h"
#include "platform/core/Runtime.h"

using namespace platform;
using game::ZelkorAdsManager;

namespace {
// The runtime takes ownership of the service; the plain pointer is taken before the move and is
// good while rt keeps the service. The service must be in place before the scene loads, as the
// manager calls it while starting.
struct Ads {
  Runtime rt;
  ScriptedAdService* service;
  Ads() {
    auto s = std::make_unique<ScriptedAdService>();
    service = s.get();
    rt.SetAdService(std::move(s));
    rt.RegisterScene("A", [](Runtime& r) { r.CreateObject("AdsManager").AddComponent<ZelkorAdsManager>(); });
    rt.LoadScene(0);
    rt.Frame(0.02);
  }
  ZelkorAdsManager* M() { return ZelkorAdsManager::Instance(rt); }
};
}  // namespace

TEST(AdsManager, OneManagerForTheWholeRun) {
  Ads a;
  ZelkorAdsManager* first = a.M();
  ASSERT_NE(first, nullptr);
  // The order counts: the three privacy flags reach the service before it is initialised.
  EXPECT_EQ(a.service->calls, (std::vector<std::string>{"gdpr:1", "coppa:0", "ccpa:0", "initialize"}));
  a.rt.LoadScene(0);
  a.rt.Frame(0.02);
  EXPECT_EQ(a.M(), first) << "the first manager survives the load";
  EXPECT_EQ(a.rt.FindObjectsOfType<ZelkorAdsManager>().size(), 1u) << "the copy removed itself at once";
  EXPECT_EQ(a.service->calls.size(), 4u) << "flags, handlers and initialisation happen once";
  a.service->RaiseInit(true);
  EXPECT_TRUE(a.rt.GetLog().Contains(std::string(ZelkorAdsManager::kTag) +
                                     "InitializeDelegate, success:True, error: \n"));
}

TEST(AdsManager, InterstitialFreezesUntilItCloses) {
  Ads a;
  a.M()->ShowIntersititialAd();
  EXPECT_EQ(a.rt.TimeScale(), 1.0f) << "nothing loaded: nothing shown";
  EXPECT_TRUE(a.rt.GetLog().Contains("Interstitial ad has not been cached."));
  a.service->interstitialLoaded = true;
  a.M()->ShowIntersititialAd();
  EXPECT_EQ(a.rt.TimeScale(), 0.0f);
  a.service->RaiseInterstitial(AdEventKind::Error, "no fill");
  EXPECT_EQ(a.rt.TimeScale(), 0.0f) << "an error leaves the time scale alone";
  a.service->RaiseInterstitial(AdEventKind::Closed);
  EXPECT_EQ(a.rt.TimeScale(), 1.0f);
  const auto& log = a.rt.GetLog().Recent();
  // Guards the index below: size() is unsigned, so size() - 2 would wrap on a shorter log.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], std::string(ZelkorAdsManager::kTag) + "InterstitialAdDelegate:Closed\n");
  EXPECT_EQ(log.back(), std::string(ZelkorAdsManager::kTag) + "Interstital ad has been closed.");
}

TEST(AdsManager, RewardedVideoCallsBackOnlyAfterTheReward) {
  Ads a;
  std::vector<std::pair<bool, std::string>> got;
  auto cb = [&](bool ok, const std::string& info) { got.emplace_back(ok, info); };
  a.M()->ShowRewardedAd(cb);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(got[0].first);
  EXPECT_EQ(got[0].second, std::string(ZelkorAdsManager::kTag) + "Reward video ad has not been cached.");

  got.clear();
  a.service->rewardedLoaded = true;
  a.M()->ShowRewardedAd(cb);
  EXPECT_EQ(a.rt.TimeScale(), 0.0f);
  a.service->RaiseRewarded(AdEventKind::Opened);
  a.service->RaiseRewarded(AdEventKind::Reward);
  a.service->RaiseRewarded(AdEventKind::Closed);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].first);
  EXPECT_EQ(got[0].second, "Rewarded Ad has been successfully viewd.");
  EXPECT_EQ(a.rt.TimeScale(), 1.0f);

  // A second video closed before its reward: no call at all.
  got.clear();
  // The earlier reward must not carry over: this video closes without its own, so the callback
  // stays silent while time still resumes.
  a.service->rewardedLoaded = true;
  a.M()->ShowRewardedAd(cb);
  a.service->RaiseRewarded(AdEventKind::Closed);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(a.rt.TimeScale(), 1.0f);

  // No callback and nothing loaded: only the log line.
  a.M()->ShowRewardedAd();
  EXPECT_TRUE(a.rt.GetLog().Contains("Reward video ad has not been cached."));
}
