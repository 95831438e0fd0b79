#include <gtest/gtest.h>

#include "GameFixture.h"

using namespace gametest;
namespace keys = game::keys;

// Values an earlier level left in the store must not reach this level's result: the finish
// line and the stair record their own survivors, and the level starts with no coins earned and
// its own tower price.
TEST(LevelResult, AWinShowsThisLevelsSurvivorsAndCoinsWhateverCameBefore) {
  struct Case {
    const char* what;
    const char* items;
    int runners;
    int stars;
  };
  const Case cases[] = {
      {"finish line", R"([{"prefab": "finishLine", "z": 30}])", 7, 1},
      {"finish line", R"([{"prefab": "finishLine", "z": 30}])", 12, 2},
      {"stair", R"([{"prefab": "stairFinale", "z": 20}])", 7, 1},
      {"stair", R"([{"prefab": "stairFinale", "z": 20}])", 17, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.runners) + " runners");
    Game g(Twenty(MiniLevel(c.items, c.runners, 120)));
    g.Store().Write(keys::kRemainingAgents, 50);
    g.Store().Write(keys::kLevelCoins, 300);
    g.Store().Write(keys::kTowerHealthTemp, 3);
    g.Store().Write(keys::kCoins, 1000);
    g.StartLevel(4);
    EXPECT_EQ(g.Store().Read(keys::kLevelCoins), 0);
    EXPECT_EQ(g.Store().Read(keys::kTowerHealthTemp), 0) << "no tower in this level";
    g.TapToPlay();
    ASSERT_TRUE(g.RunUntilScene("GameComplete", 60 * 30));
    g.Frames(1);
    EXPECT_EQ(g.Store().Read(keys::kLevelStatus), 1);
    EXPECT_EQ(g.Store().Read(keys::kRemainingAgents), c.runners);
    EXPECT_EQ(g.Store().Read(keys::kCoins), 1000) << "no coins credited twice";
    int shown = 1 + (g.rt.FindObject("Star2") != nullptr) + (g.rt.FindObject("Star3") != nullptr);
    EXPECT_EQ(shown, c.stars);
  }
}

TEST(LevelResult, TheLevelSetupGivesTheSiegeThisLevelsTowerHealth) {
  Game g(Twenty(
      MiniLevel(R"([{"prefab": "tower", "z": 50, "set": {"TowerController.towerHealth": 17}}])", 30, 120)));
  g.Store().Write(keys::kTowerHealthTemp, 40);
  g.StartLevel(14);
  EXPECT_EQ(g.Store().Read(keys::kTowerHealthTemp), 17);
}
