/*
 * Runs squads into hurdles on small made-up levels and reads the outcome from the current scene
 * and the stored level status, 0 for a loss and 1 for a win. A fixed number of frames follows the
 * tap that starts the run, so that budget has to cover the way to the obstacle or the finish.
 */
#include "GameFixture.h"

using namespace gametest;

TEST(Hurdles, AHurdleAcrossTheTrackLosesTheLevel) {
  Game g(Twenty(MiniLevel(R"([{"prefab": "hurdle", "z": 20, "x": 0, "width": 10}])", 10, 200)));
  g.StartLevel(1);
  g.TapToPlay();
  g.Frames(60 * 4);
  EXPECT_EQ(g.rt.CurrentSceneName(), "GameComplete") << "a hurdle across the track takes the whole squad";
  EXPECT_EQ(g.Store().Read(game::keys::kLevelStatus), 0);
}

TEST(Hurdles, ASideHurdleTakesOnlyTheRunnersInItsWay) {
  Game g(Twenty(MiniLevel(R"([{"prefab": "hurdle", "z": 20, "x": -3.5, "width": 3}])", 30, 200)));
  g.StartLevel(1);
  g.TapToPlay();
  g.Frames(60 * 4);
  int left = g.SquadSize();
  // Both bounds matter: 0 left would be a lost level, 30 left would mean the hurdle touched
  // nobody.
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 30) << "the runners on the left edge die";
  EXPECT_EQ(g.rt.CurrentSceneName(), "Gameplay");
}

TEST(Hurdles, TheSwitchTurnsTheHazardOffAndTheFinishLineWins) {
  // The pad is in the squad's path: touching it switches the laser off.
  Game g(Twenty(MiniLevel(
      R"([{"prefab": "trackSwitch", "z": 15, "x": 0}, {"prefab": "finishLine", "z": 60}])", 10, 80)));
  g.StartLevel(1);
  g.TapToPlay();
  g.Frames(60 * 10);
  EXPECT_EQ(g.rt.CurrentSceneName(), "GameComplete");
  EXPECT_EQ(g.Store().Read(game::keys::kLevelStatus), 1);
  // Missed pad: the laser takes everyone.
  Game h(Twenty(MiniLevel(
      R"([{"prefab": "trackSwitch", "z": 15, "x": 4}, {"prefab": "finishLine", "z": 60}])", 10, 80)));
  // Differs from the first level in the pad's x alone, 4 for 0, so the outcome turns on whether
  // the pad is touched.
  h.StartLevel(1);
  h.TapToPlay();
  h.Frames(60 * 10);
  EXPECT_EQ(h.rt.CurrentSceneName(), "GameComplete");
  EXPECT_EQ(h.Store().Read(game::keys::kLevelStatus), 0);
}
