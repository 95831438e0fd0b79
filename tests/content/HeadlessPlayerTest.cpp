/*
 * Plays whole levels and checks how they end. Play sets up a new runtime with scripted ads and the
 * registered scenes, runs one session under the chosen driver and returns its result, so its calls
 * share no runtime. The in-order test keeps one runtime for all twenty levels instead, where each
 * session takes up the level stored by the one before, and compares every result with a separate
 * Play of the same level.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/backends/headless/ScriptedAdService.h"

using namespace gametest;

namespace {
sim::SessionResult Play(int level, sim::Driver driver, uint64_t seed = 1, bool consented = false) {
  Runtime rt;
  rt.SetAdService(std::make_unique<platform::ScriptedAdService>());
  content::RegisterScenes(rt, Levels());
  // Written before the session is made, so the session finds the consent already in the store.
  if (consented) rt.Store().Write(game::keys::kPrivacyAccepted, 1);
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
    // The count wraps at the end: level 5 leads to 6, level 20 back to 1.
    EXPECT_EQ(r.nextLevel, level == 20 ? 1 : level + 1);
    EXPECT_GT(r.remainingAgents, 0);
  }
}

TEST(HeadlessPlayer, APlayerWhoNeverSteersLosesWhereTheDesignSaysSo) {
  int losing = 0;
  for (int level = 1; level <= 20; ++level) {
    // Only levels whose data sets idleBotLoses must be lost without steering; the others are not
    // played here, so the count below guards against an empty test.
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
  // Wall time differs from run to run, so it is set equal before the results are compared as whole
  // texts.
  a.wallSeconds = b.wallSeconds = 0;
  EXPECT_EQ(a.ToJson(), b.ToJson());
}

TEST(HeadlessPlayer, TwentyLevelsInOrderOnOneStoreAreEachWonAsIfPlayedAlone) {
  // One runtime, one store, a fresh install: each session plays whatever level is stored.
  Runtime rt;
  rt.SetAdService(std::make_unique<platform::ScriptedAdService>());
  content::RegisterScenes(rt, Levels());
  int giantLevels = 0, giantLevelsPaying = 0, coins = 0;
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    sim::SessionOptions o;
    // Level 0 leaves the choice to the store, so the assertion on inOrder.level also proves that
    // the win before it moved the stored level on by one.
    o.level = 0;
    o.maxSeconds = 200;
    sim::Session s(rt, o);
    sim::SessionResult inOrder = s.Run();
    ASSERT_EQ(inOrder.level, level);
    EXPECT_EQ(inOrder.outcome, "won") << "at the first attempt: " << inOrder.ToJson();
    // The stars follow this level's own survivors.
    int expectStars = inOrder.remainingAgents >= 16 ? 3 : inOrder.remainingAgents >= 10 ? 2 : 1;
    // For example, 16 survivors give 3 stars, 15 give 2 and 9 give 1.
    EXPECT_EQ(inOrder.stars, expectStars) << inOrder.ToJson();
    // Nothing carried over from the levels before: the same run as on a fresh store where only
    // the consent was given.
    sim::SessionResult alone = Play(level, sim::Driver::Autoplay, 1, true);
    EXPECT_EQ(inOrder.outcome, alone.outcome);
    EXPECT_EQ(inOrder.stars, alone.stars);
    EXPECT_EQ(inOrder.levelCoins, alone.levelCoins);
    EXPECT_EQ(inOrder.remainingAgents, alone.remainingAgents);
    // Here coins still holds the total after the level before; a level paid twice would put the
    // new total too high by levelCoins.
    EXPECT_EQ(inOrder.coins, coins + inOrder.levelCoins) << "the coins are credited once";
    coins = inOrder.coins;
    bool giant = false;
    for (const auto& item : Levels()[static_cast<size_t>(level - 1)].items)
      giant = giant || item.prefab == "giantArena";
    if (giant) {
      ++giantLevels;
      if (inOrder.levelCoins > 0) ++giantLevelsPaying;
    } else {
      EXPECT_EQ(inOrder.levelCoins, 0) << "coins are earned on giant levels only";
    }
    std::printf("level %2d  %-5s  stars %d  survivors %3d  coins %3d  total %4d\n", level,
                inOrder.outcome.c_str(), inOrder.stars, inOrder.remainingAgents, inOrder.levelCoins,
                inOrder.coins);
  }
  EXPECT_EQ(rt.Store().Read(game::keys::kLevel), 1) << "after level 20 the count starts again";
  EXPECT_GE(giantLevels, 7);
  // This asks for two thirds without integer division: of 7 giant levels 5 must pay, since 4 * 3 =
  // 12 falls short of 7 * 2 = 14.
  EXPECT_GE(giantLevelsPaying * 3, giantLevels * 2) << "the coin total grows on most giant levels";
}

TEST(HeadlessPlayer, APlayerWhoNeverFiresLosesEveryArcherLevel) {
  int archers = 0;
  for (int level = 1; level <= 20; ++level) {
    const content::LevelSpec& layout = Levels()[static_cast<size_t>(level - 1)];
    if (!layout.archers) continue;
    ++archers;
    // An archer level must carry the idleBotLoses mark too, which also puts it into the idle test
    // above.
    EXPECT_TRUE(layout.idleBotLoses) << "level " << level;
    Runtime rt;
    rt.SetAdService(std::make_unique<platform::ScriptedAdService>());
    content::RegisterScenes(rt, Levels());
    sim::SessionOptions o;
    o.level = level;
    o.driver = sim::Driver::Autoplay;
    // The driver still steers and only the shots are withheld, so a loss here is not due to
    // missing steering.
    o.fire = false;
    o.maxSeconds = 200;
    sim::Session s(rt, o);
    sim::SessionResult r = s.Run();
    EXPECT_EQ(r.outcome, "lost") << "level " << level << " steered but never fired: " << r.ToJson();
  }
  EXPECT_GE(archers, 4) << "archer levels spread through the run";
}
