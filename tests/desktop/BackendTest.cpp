// The desktop backend's parts that need no display: the portrait fit, pointer mapping, the
// logged haptics and the address opener.
#include <gtest/gtest.h>

#include "platform/backends/glfw/DesktopServices.h"
#include "platform/backends/glfw/GlfwWindow.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

TEST(ScreenFitTest, PortraitReferenceFitsAnyWindow) {
  struct Case {
    int fbW, fbH;
    int width, height;
    float scale;
  };
  const Case cases[] = {
      {450, 800, 450, 800, 1},         // the reference itself
      {900, 1600, 450, 800, 2},        // a high-density screen: same layout, twice the pixels
      {1920, 1080, 1422, 800, 1.35f},  // landscape: full height, wider layout
      {450, 1200, 450, 1200, 1},       // a tall phone: full width, taller layout
      {0, 0, 450, 800, 1},             // a minimised window keeps the last usable layout
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fbW) + "x" + std::to_string(c.fbH));
    ScreenFit f = FitPortrait(c.fbW, c.fbH);
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.height, c.height);
    EXPECT_NEAR(f.scale, c.scale, 0.01f);
  }
}

TEST(ScreenFitTest, WindowPointsMapToLayoutPixelsWithYUp) {
  ScreenFit f = FitPortrait(900, 1600);
  Vec2 size{450, 800};  // window points on a 2x screen
  EXPECT_EQ(WindowToScreen({0, 0}, size, f), Vec2(0, 800));
  EXPECT_EQ(WindowToScreen({450, 800}, size, f), Vec2(450, 0));
  EXPECT_EQ(WindowToScreen({225, 200}, size, f), Vec2(225, 600));
  EXPECT_EQ(WindowToScreen({10, 10}, {0, 0}, f), Vec2(0, 0));
}

TEST(DesktopServicesTest, HapticsLogAtDebugLevel) {
  Log log;
  std::vector<std::pair<LogLevel, std::string>> lines;
  log.AddSink([&](LogLevel l, const std::string& s) { lines.emplace_back(l, s); });
  LoggedHaptics h(log);
  h.LightPulse();
  h.Vibrate();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, LogLevel::Debug);
  EXPECT_NE(lines[0].second.find("light pulse"), std::string::npos);
  EXPECT_NE(lines[1].second.find("vibrate"), std::string::npos);
}

TEST(DesktopServicesTest, OpensOnlyAllowedAddressesWithoutAShell) {
  Log log;
  // `true` stands in for xdg-open: it takes the address as an argument and exits.
  XdgUrlOpener opener(log, "true");
  for (const char* bad : {"http://plain.example", "file:///etc/passwd", "https://x.example/a b",
                          "https://x.example/$(reboot)\n", "javascript:alert(1)", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(opener.Open(bad));
  }
  EXPECT_EQ(opener.Spawned(), 0);
  EXPECT_TRUE(log.Contains("refused to open address"));
  EXPECT_TRUE(log.Contains("\\x0a")) << "control characters are escaped in the log";
  EXPECT_TRUE(opener.Open("https://squadrun-game.example/p/privacy.html"));
  EXPECT_TRUE(opener.Open("market://details?id=com.squadrun.game"));
  EXPECT_EQ(opener.Spawned(), 2);

  XdgUrlOpener missing(log, "squadrun-no-such-program");
  EXPECT_FALSE(missing.Open("https://squadrun-game.example/"));
  EXPECT_TRUE(log.Contains("could not start squadrun-no-such-program"));
}

}  // namespace
}  // namespace platform
