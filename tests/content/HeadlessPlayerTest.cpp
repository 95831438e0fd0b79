#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/backends/headless/ScriptedAdService.h"

using namespace gametest;

namespace {
sim::SessionResult Play(int level, sim::Driver driver, uint64_t seed = 1) {
  Runtime rt;
  rt.SetAdService(std::make_unique<platform::ScriptedAdService>());
  content::RegisterScenes(rt, Levels());
  sim::SessionOptions o;
  o.level = level;
  o.seed = seed;
  o.driver = driver;
  o.maxSeconds = 200;
  sim::Session s(rt, o);
  return s.Run();
}
}  // namespace

TEST(HeadlessPlayer, TheBotWinsEveryLevel) {
  for (int level = 1; level <= 20; ++level) {
    sim::SessionResult r = Play(level, sim::Driver::Autoplay);
    EXPECT_EQ(r.outcome, "won") << "level " << level << ": " << r.ToJson();
    EXPECT_EQ(r.level, level);
    EXPECT_EQ(r.nextLevel, level == 20 ? 1 : level + 1);
    EXPECT_GT(r.remainingAgents, 0);
  }
}

TEST(HeadlessPlayer, APlayerWhoNeverSteersLosesWhereTheDesignSaysSo) {
  int losing = 0;
  for (int level = 1; level <= 20; ++level) {
    if (!Levels()[static_cast<size_t>(level - 1)].idleBotLoses) continue;
    ++losing;
    sim::SessionResult r = Play(level, sim::Driver::Idle);
    EXPECT_EQ(r.outcome, "lost") << "level " << level << ": " << r.ToJson();
  }
  EXPECT_GE(losing, 10) << "most levels need steering";
}

TEST(HeadlessPlayer, RunsRepeatForASeed) {
  sim::SessionResult a = Play(5, sim::Driver::Autoplay, 7);
  sim::SessionResult b = Play(5, sim::Driver::Autoplay, 7);
  a.wallSeconds = b.wallSeconds = 0;
  EXPECT_EQ(a.ToJson(), b.ToJson());
}
