/*
 * Checks the scenes around a run by driving a whole game through its store. A test writes saved
 * values, loads a scene, steps a few frames so its objects can react, then reads back the store,
 * the labels and the visible objects. The store carries the outcome under test, so it is filled
 * before the scene loads. The consent test loads the first scene twice in one game, since the
 * second load depends on the acceptance saved by the first.
 */
#include "GameFixture.h"
#include "content/MenuScene.h"
#include "platform/ui/TextLabel.h"

using namespace gametest;
namespace keys = game::keys;

namespace {
bool Shown(Runtime& rt, const char* name) {
  SceneObject* o = rt.FindObject(name);
  // A missing object counts as hidden, just like an inactive one, so false alone does not prove
  // that the object exists.
  return o && o->ActiveInHierarchy();
}
std::string LabelText(Runtime& rt, const char* name) {
  SceneObject* o = rt.FindObject(name);
  auto* l = o ? o->GetComponent<platform::TextLabel>() : nullptr;
  return l ? l->Text() : "<none>";
}
}  // namespace

TEST(ResultScene, WonLevelsGiveStarsCoinsAndTheNextLevel) {
  struct Case {
    int remaining, level, coins, levelCoins;
    bool star2, star3;
    int nextLevel;
  };
  // The star limits are tested from both sides: 9 remaining give no second star and 10 do, 15 give
  // no third and 16 do. The last case wins level 20 and goes back to level 1.
  const Case cases[] = {
      {9, 1, 0, 0, false, false, 2},   {10, 4, 100, 50, true, false, 5}, {15, 7, 0, 0, true, false, 8},
      {16, 19, 20, 5, true, true, 20}, {40, 20, 0, 150, true, true, 1},
  };
  for (const Case& c : cases) {
    Game g;
    g.Store().Write(keys::kLevelStatus, 1);
    g.Store().Write(keys::kRemainingAgents, c.remaining);
    g.Store().Write(keys::kLevel, c.level);
    g.Store().Write(keys::kCoins, c.coins);
    g.Store().Write(keys::kLevelCoins, c.levelCoins);
    g.rt.LoadScene("GameComplete");
    g.Frames(2);
    SCOPED_TRACE("remaining " + std::to_string(c.remaining) + " level " + std::to_string(c.level));
    EXPECT_TRUE(Shown(g.rt, "LevelComplete"));
    EXPECT_FALSE(Shown(g.rt, "LevelFailed"));
    EXPECT_EQ(Shown(g.rt, "Star2"), c.star2);
    EXPECT_EQ(Shown(g.rt, "Star3"), c.star3);
    EXPECT_EQ(g.Store().Read(keys::kLevel), c.nextLevel);
    EXPECT_EQ(g.Store().Read(keys::kCoins), c.coins + c.levelCoins);
    EXPECT_EQ(LabelText(g.rt, "CoinsEarned"), std::to_string(c.levelCoins));
    // Applying the win on every frame would push the level on again here, for example from 5 to 6
    // in the second case.
    g.Frames(5);
    EXPECT_EQ(g.Store().Read(keys::kLevel), c.nextLevel) << "the outcome is applied once";
  }
}

TEST(ResultScene, LostLevelShowsNoCoinsAndKeepsProgress) {
  Game g;
  g.Store().Write(keys::kLevelStatus, 0);
  g.Store().Write(keys::kLevel, 6);
  g.Store().Write(keys::kCoins, 300);
  // A nonzero level reward gives the loss something to ignore: the label must read 0 and the total
  // stay at 300, not 350.
  g.Store().Write(keys::kLevelCoins, 50);
  g.rt.LoadScene("GameComplete");
  g.Frames(2);
  EXPECT_TRUE(Shown(g.rt, "LevelFailed"));
  EXPECT_FALSE(Shown(g.rt, "LevelComplete"));
  EXPECT_EQ(LabelText(g.rt, "CoinsEarned2"), "0");
  EXPECT_EQ(g.Store().Read(keys::kLevel), 6);
  EXPECT_EQ(g.Store().Read(keys::kCoins), 300);
  // Retry loads the level scene again, which plays the same level.
  ASSERT_TRUE(g.Tap("RetryButton"));
  g.Frames(2);
  EXPECT_EQ(g.rt.CurrentSceneName(), "Gameplay");
  EXPECT_EQ(LabelText(g.rt, "LevelText"), "6");
}

TEST(LevelLoading, StoredLevelPicksTheTrackAndTheLabel) {
  struct Case {
    int stored;
    const char* activeLevel;
    int storedAfter;
    const char* label;
  };
  // Of these values only 0 is rewritten, to 1. Stored 25 and -3 play Level01 but keep their number
  // in the store and on the label.
  const Case cases[] = {{0, "Level01", 1, "1"},
                        {7, "Level07", 7, "7"},
                        {25, "Level01", 25, "25"},
                        {-3, "Level01", -3, "-3"},
                        {20, "Level20", 20, "20"}};
  for (const Case& c : cases) {
    Game g;
    g.Store().Write(keys::kLevel, c.stored);
    g.rt.LoadScene("Gameplay");
    g.Frames(2);
    SCOPED_TRACE(c.stored);
    EXPECT_TRUE(Shown(g.rt, c.activeLevel));
    EXPECT_EQ(g.Store().Read(keys::kLevel), c.storedAfter);
    EXPECT_EQ(LabelText(g.rt, "LevelText"), c.label);
    int active = 0;
    for (int i = 1; i <= 20; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "Level%02d", i);
      active += Shown(g.rt, name);
    }
    EXPECT_EQ(active, 1);
    // Outside 1 to 20 the squad size comes from entry 0, matching the Level01 fallback; a stored 7
    // uses entry 6.
    EXPECT_EQ(g.SquadSize(), Levels()[c.stored >= 1 && c.stored <= 20 ? c.stored - 1 : 0].squadStart);
  }
}

TEST(Consent, FirstLaunchAsksThenLaterLaunchesPassTheSplash) {
  Game g;
  g.rt.LoadScene(0);
  g.Frames(30);
  EXPECT_TRUE(Shown(g.rt, "ConsentPanel"));
  EXPECT_EQ(g.rt.CurrentSceneName(), "Consent") << "nothing happens until a button is pressed";
  ASSERT_TRUE(g.Tap("PrivacyLink"));
  EXPECT_TRUE(g.rt.GetLog().Contains("Visit Privacy Blog Spot"));
  ASSERT_TRUE(g.Tap(content::kAcceptButton));
  g.Frames(1);
  EXPECT_EQ(g.Store().Read(keys::kPrivacyAccepted), 1);
  EXPECT_EQ(g.rt.CurrentSceneName(), content::kMenuScene) << "the scene at build index 1";

  g.rt.LoadScene(0);
  g.Frames(2);
  EXPECT_FALSE(Shown(g.rt, "ConsentPanel"));
  // With the 2 frames above this makes 57, just short of a second at 60 frames a second; the next
  // 10 pass it.
  g.Frames(55);
  EXPECT_EQ(g.rt.CurrentSceneName(), "Consent") << "the splash waits a second";
  g.Frames(10);
  EXPECT_EQ(g.rt.CurrentSceneName(), content::kMenuScene);
}
