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

TEST(HeadlessPlayer, TheBotWinsTheTwentyLevelsInOrderOnOneStore) {
  Runtime rt;
  rt.SetAdService(std::make_unique<platform::ScriptedAdService>());
  content::RegisterScenes(rt, Levels());
  rt.Store().Write(game::keys::kLevel, 1);
  for (int level = 1; level <= 20; ++level) {
    sim::SessionOptions o;
    o.level = 0;  // whatever the store says: the last result advanced it
    o.driver = sim::Driver::Autoplay;
    o.maxSeconds = 200;
    sim::Session s(rt, o);
    sim::SessionResult r = s.Run();
    ASSERT_EQ(r.level, level) << r.ToJson();
    EXPECT_EQ(r.outcome, "won") << "level " << level << ": " << r.ToJson();
  }
  EXPECT_EQ(rt.Store().Read(game::keys::kLevel), 1) << "after level 20 the count starts again";
}

TEST(HeadlessPlayer, APlayerWhoNeverFiresLosesEveryArcherLevel) {
  int archers = 0;
  for (int level = 1; level <= 20; ++level) {
    const content::LevelSpec& spec = Levels()[static_cast<size_t>(level - 1)];
    if (!spec.archers) continue;
    ++archers;
    EXPECT_TRUE(spec.idleBotLoses) << "level " << level;
    Runtime rt;
    rt.SetAdService(std::make_unique<platform::ScriptedAdService>());
    content::RegisterScenes(rt, Levels());
    sim::SessionOptions o;
    o.level = level;
    o.driver = sim::Driver::Autoplay;
    o.fire = false;
    o.maxSeconds = 200;
    sim::Session s(rt, o);
    sim::SessionResult r = s.Run();
    EXPECT_EQ(r.outcome, "lost") << "level " << level << " steered but never fired: " << r.ToJson();
  }
  EXPECT_GE(archers, 4) << "archer levels spread through the run";
}
