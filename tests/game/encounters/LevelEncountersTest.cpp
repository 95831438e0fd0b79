/*
 * Checks the levels that hold a second enemy squad: first how the scenes are wired, then one such
 * level played through by the session's bot. The wiring test starts the real levels one by one and
 * compares them with the gameplay manager's list.
 */
#include "GameFixture.h"
#include "game/encounters/FormationForEnemy.h"
#include "game/shell/MGameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backends/headless/ScriptedAdService.h"

using namespace gametest;

TEST(LevelEncounters, TheSecondCrowdLevelsHandTheirInactiveSquadToTheGameplayManager) {
  const int levels[] = {3, 5, 6, 8, 11, 13, 15, 19};
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE("level " + std::to_string(levels[k]));
    Game g;
    g.StartLevel(levels[k]);
    auto* gm = game::MGameManager::Instance(g.rt);
    ASSERT_EQ(gm->secondCrowds.size(), 8u);
    // The list follows the order of the level table, not the level number: level 6 is third in the
    // table, so its squad is at index 2.
    SceneObject* crowd = gm->secondCrowds[static_cast<size_t>(k)].Get();
    ASSERT_TRUE(crowd);
    EXPECT_EQ(crowd->Name(), "SecondEnemySquad");
    EXPECT_FALSE(crowd->ActiveSelf()) << "waits for the first fight";
    char level[16];
    std::snprintf(level, sizeof level, "Level%02d", levels[k]);
    EXPECT_TRUE(crowd->IsDescendantOf(*g.rt.FindObject(level))) << "placed on its own level";
    EXPECT_TRUE(g.rt.FindObject("EnemySquad")) << "a first fight to win before it";
  }
}

TEST(LevelEncounters, TheBotFightsBothSquadsOfASecondCrowdLevel) {
  Runtime rt;
  rt.SetAdService(std::make_unique<platform::ScriptedAdService>());
  content::RegisterScenes(rt, Levels());
  sim::SessionOptions o;
  o.level = 3;
  o.maxSeconds = 120;
  sim::Session s(rt, o);
  bool secondCame = false;
  while (s.Step()) {
    SceneObject* second = rt.FindObject("SecondEnemySquad");
    // Latched, because the second squad may be beaten and gone again by the time the session ends.
    secondCame = secondCame || (second && second->ActiveInHierarchy());
  }
  EXPECT_TRUE(secondCame) << "the gameplay manager brought the second crowd in";
  EXPECT_EQ(s.Result().outcome, "won");
  // Two settlements, one cheer each, and the giant that closes the level cheered twice at its
  // death.
  EXPECT_EQ(rt.Audio().Recorder()->PlayCount("cheer"), 4);
}
