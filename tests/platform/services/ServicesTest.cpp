#include <gtest/gtest.h>

#include "platform/backends/headless/RecordingUrlOpener.h"
#include "platform/core/Log.h"
#include "platform/services/SimulatedAdService.h"

using namespace platform;

// The right scheme is not enough: an https address with no host, with spaces or with a line break
// is refused too.
TEST(Services, OnlyHttpsAndMarketAddressesAreOpened) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://squadrun-game.example/p/privacy.html", true},
      {"market://details?id=com.squadrun.game", true},
      {"http://squadrun-game.example/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://x.example/; rm -rf ~", false},
      {"$(reboot)", false},
      {"", false},
      {"https:///nohost", false},
      {"https://x.example/\n[error] forged line", false},
  };
  Log log;
  RecordingUrlOpener opener(log);
  for (const Case& c : cases) EXPECT_EQ(opener.Open(c.url), c.ok) << c.url;
  EXPECT_EQ(opener.opened.size(), 2u);
  // One refused address contains a line break. Written raw it would split into a second line that
  // looks like a log entry of its own.
  for (const std::string& line : log.Recent())
    EXPECT_EQ(line.find('\n'), std::string::npos) << "no forged log lines";
  EXPECT_TRUE(log.Contains("refused to open address"));
}

TEST(Services, SimulatedAdsLoadShowAndCloseOnTheirOwnClock) {
  SimulatedAdService::Settings settings;
  settings.loadSeconds = 2;
  settings.displaySeconds = 1;
  SimulatedAdService ads(settings);
  std::vector<std::string> events;
  bool initOk = false;
  ads.SetInitHandler([&](bool ok, const std::string&) { initOk = ok; });
  ads.SetInterstitialHandler([&](const AdEvent& e) { events.push_back("i:" + e.name); });
  ads.SetRewardedHandler([&](const AdEvent& e) { events.push_back("r:" + e.name); });
  ads.Initialize();
  ads.Pump(0.1);
  EXPECT_TRUE(initOk);
  EXPECT_FALSE(ads.IsInterstitialLoaded());
  // This step alone covers the 2 seconds of loading, whatever the first pump counted for.
  ads.Pump(2.0);
  ASSERT_TRUE(ads.IsInterstitialLoaded());
  ads.ShowInterstitial();
  EXPECT_TRUE(events.empty()) << "events arrive from the pump, on the frame thread";
  ads.Pump(0.01);
  EXPECT_EQ(events, (std::vector<std::string>{"i:Opened"}));
  // The ad has now been up for 1 second, its full display time, so it closes.
  ads.Pump(1.0);
  EXPECT_EQ(events, (std::vector<std::string>{"i:Opened", "i:Closed"}));
  EXPECT_FALSE(ads.IsInterstitialLoaded());
  ads.Pump(2.0);
  EXPECT_TRUE(ads.IsInterstitialLoaded()) << "loaded again after each close";
  events.clear();
  ASSERT_TRUE(ads.IsRewardedLoaded());
  ads.ShowRewarded();
  // One long step of 1.5 seconds passes the whole display time. The events must still arrive
  // singly and in order, with the reward before the close.
  ads.Pump(1.5);
  EXPECT_EQ(events, (std::vector<std::string>{"r:Opened", "r:Reward", "r:Closed"}));

  // Tapped away early: closed at the next pump, and no reward.
  events.clear();
  ads.Pump(2.0);
  ASSERT_TRUE(ads.IsRewardedLoaded());
  ads.ShowRewarded();
  ads.Pump(0.01);
  ads.CloseShown();
  ads.Pump(0.01);
  EXPECT_EQ(events, (std::vector<std::string>{"r:Opened", "r:Closed"}));
  EXPECT_FALSE(ads.Showing());
  // Well past the display time of the closed video, so a reward still waiting on the clock would
  // show up here.
  ads.Pump(5);
  EXPECT_EQ(events.size(), 2u) << "nothing more arrives from the closed video";

  SimulatedAdService::Settings off;
  off.enabled = false;
  SimulatedAdService none(off);
  none.Initialize();
  // Switched off, the service loads nothing however much time passes, even after Initialize.
  none.Pump(100);
  EXPECT_FALSE(none.IsInterstitialLoaded());
  EXPECT_FALSE(none.IsRewardedLoaded());
}
