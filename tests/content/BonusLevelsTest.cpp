#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/ringcrowd/Crowd.h"

using namespace gametest;

// On the archer levels that place a bonus meter, the run stops at it, the autoplay bot taps the
// needle to a stop over the middle zone, and the ring crowd runs on 50 larger.
TEST(BonusLevels, TheMeterStopsTheRunAndTheTapAddsItsZonesBonus) {
  int meters = 0;
  for (int level = 1; level <= 20; ++level) {
    const content::LevelSpec& layout = Levels()[static_cast<size_t>(level - 1)];
    bool placed = false;
    for (const auto& item : layout.items) placed = placed || item.prefab == "bonusMeter";
    if (!placed) continue;
    ++meters;
    SCOPED_TRACE("level " + std::to_string(level));
    Runtime rt;
    rt.SetAdService(std::make_unique<platform::ScriptedAdService>());
    content::RegisterScenes(rt, Levels());
    sim::SessionOptions o;
    o.level = level;
    o.driver = sim::Driver::Autoplay;
    o.maxSeconds = 200;
    sim::Session s(rt, o);
    int before = -1, after = -1;
    bool stopped = false;
    while (s.Step()) {
      game::Crowd* crowd = rt.FindObjectOfType<game::Crowd>();
      bool shown = rt.FindObject("BonusCanvas") != nullptr;
      if (shown && before < 0 && crowd) {
        before = static_cast<int>(crowd->agents.size());
        auto* leader = game::RunningPlayer::Instance(rt);
        stopped = leader && !leader->IsEnabled();
      }
      if (!shown && before >= 0 && after < 0 && crowd) after = static_cast<int>(crowd->agents.size());
    }
    EXPECT_EQ(s.Result().outcome, "won") << s.Result().ToJson();
    ASSERT_GT(before, 0) << "the meter showed";
    EXPECT_TRUE(stopped) << "and the run stood still for it";
    EXPECT_EQ(after, before + 50);
  }
  EXPECT_GE(meters, 2) << "archer levels with a bonus meter";
}
