#include <gtest/gtest.h>

#include "platform/backends/headless/RecordingUrlOpener.h"
#include "platform/core/Log.h"
#include "platform/services/SimulatedAdService.h"

using namespace platform;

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
      {"https://x.example/?q=\xe2\x80\xae", true},  // a direction control is no danger to a browser
  };
  Log log;
  RecordingUrlOpener opener(log);
  for (const Case& c : cases) EXPECT_EQ(opener.Open(c.url), c.ok) << c.url;
  EXPECT_EQ(opener.opened.size(), 3u);
  for (const std::string& line : log.Recent())
    EXPECT_EQ(line.find('\n'), std::string::npos) << "no forged log lines";
  EXPECT_TRUE(log.Contains("refused to open address"));
}

TEST(Services, HugeAddressesAreRefusedWithAShortLine) {
  Log log;
  RecordingUrlOpener opener(log);
  std::string huge = "https://x.example/" + std::string(1 << 20, 'a');
  EXPECT_FALSE(opener.Open(huge));
  EXPECT_TRUE(opener.Open("https://x.example/" + std::string(kMaxUrlBytes - 18, 'a')))
      << "the longest accepted";
  ASSERT_EQ(log.Recent().size(), 1u);
  EXPECT_LT(log.Recent()[0].size(), 500u);
  EXPECT_NE(log.Recent()[0].find("(1048594 bytes)"), std::string::npos) << log.Recent()[0];
}

// Outside text in a log line keeps its characters but cannot add lines or turn the rest of the
// line around on screen.
TEST(Services, LogTextEscapesControlsAndDirectionMarks) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"plain text", "plain text"},
      {"a\nb\tc\x7f", "a\\x0ab\\x09c\\x7f"},
      {"abc\xe2\x80\xaetxt.exe", "abc\\u202etxt.exe"},  // right-to-left override
      {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "\\u202a\\u202b\\u202c\\u202d"},
      {"\xe2\x81\xa6x\xe2\x81\xa9\xe2\x80\x8f\xd8\x9c", "\\u2066x\\u2069\\u200f\\u061c"},
      {"line\xe2\x80\xa8sep\xc2\x85", "line\\u2028sep\\u0085"},
      {"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x8f\x83",
       "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x8f\x83"},  // other text as it is
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeForLog(c.in), c.out) << c.in;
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
  ads.Pump(2.0);
  ASSERT_TRUE(ads.IsInterstitialLoaded());
  ads.ShowInterstitial();
  EXPECT_TRUE(events.empty()) << "events arrive from the pump, on the frame thread";
  ads.Pump(0.01);
  EXPECT_EQ(events, (std::vector<std::string>{"i:Opened"}));
  ads.Pump(1.0);
  EXPECT_EQ(events, (std::vector<std::string>{"i:Opened", "i:Closed"}));
  EXPECT_FALSE(ads.IsInterstitialLoaded());
  ads.Pump(2.0);
  EXPECT_TRUE(ads.IsInterstitialLoaded()) << "loaded again after each close";
  events.clear();
  ASSERT_TRUE(ads.IsRewardedLoaded());
  ads.ShowRewarded();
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
  ads.Pump(5);
  EXPECT_EQ(events.size(), 2u) << "nothing more arrives from the closed video";

  SimulatedAdService::Settings off;
  off.enabled = false;
  SimulatedAdService none(off);
  none.Initialize();
  none.Pump(100);
  EXPECT_FALSE(none.IsInterstitialLoaded());
  EXPECT_FALSE(none.IsRewardedLoaded());
}
