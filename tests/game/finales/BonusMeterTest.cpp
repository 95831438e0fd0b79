#include <gtest/gtest.h>

#include <cmath>

#include "content/BonusPrefabs.h"
#include "game/StoreKeys.h"
#include "game/control/RunningPlayer.h"
#include "game/finales/BonusManager.h"
#include "game/ringcrowd/Crowd.h"
#include "platform/store/ProgressStore.h"
#include "ringcrowd/RingCrowdFixture.h"
#include "sim/Session.h"

using namespace ringtest;

namespace {

// A ring crowd of 12 behind a leader, the real bonus meter 30 down the track and a squad
// member to walk into its trigger.
struct MeterScene : RingScene {
  SceneObject& leaderObject = rt.CreateObject("Leader");
  game::RunningPlayer& leader = leaderObject.AddComponent<game::RunningPlayer>();
  SceneObject& crowdObject = rt.CreateObject("Crowd");
  game::Crowd& crowd = crowdObject.AddComponent<game::Crowd>();
  SceneObject& level = rt.CreateObject("Level");
  SceneObject& runner = rt.CreateObject("Runner");
  SceneObject* meter = nullptr;

  MeterScene() {
    crowd.no = 12;
    crowd.instantiatePoint = &centre;
    crowd.enemyPefab = &archer;
    crowd.endPoint = &endPoint;
    crowd.splash = &splash;
    crowd.splash2 = &burst;
    runner.SetTag("MyPlayer");
    runner.SetPosition({0, 0, -50});
    runner.AddComponent<platform::TriggerVolume>().SetBox({0, 0.7f, 0}, {0.6f, 1.4f, 0.6f});
    content::LevelSpec layout;
    meter = &content::MakeBonusMeter(rt, level, 30, layout, &crowd, &leader);
  }
  SceneObject* Find(const char* name) { return rt.FindObject(name); }
  float NeedleX() { return Find("Needle")->Position().x; }
};

}  // namespace

TEST(BonusMeter, TheZoneUnderTheStoppedNeedleDecidesTheBonus) {
  struct Case {
    const char* zone;   // where the needle is stopped
    const char* retag;  // a tag given to that zone first, or null
    int pending;        // "b" as the store holds it before the stop
    int added;
  };
  const Case cases[] = {
      {"Zone10", nullptr, 0, 10},
      {"Zone20", nullptr, 0, 20},
      {"Zone30", nullptr, 0, 30},
      {"Zone50", nullptr, 0, 50},
      {"Zone50", "Untagged", 0, 250},
      // A bonus left pending by a game closed within its 0.6 s: any contact counts 250.
      {"Zone10", nullptr, 1, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + (c.retag ? " retagged" : "") + " pending " +
                 std::to_string(c.pending));
    MeterScene s;
    s.Frames(2);
    ASSERT_EQ(s.crowd.agents.size(), 12u);
    EXPECT_EQ(s.Find("BonusCanvas"), nullptr) << "the meter waits for the squad";
    s.runner.SetPosition({0, 0, 30});
    s.Frames(1);
    EXPECT_FALSE(s.leader.IsEnabled()) << "the run stops";
    ASSERT_NE(s.Find("BonusCanvas"), nullptr) << "and the meter shows";
    EXPECT_EQ(s.Find("BonusTrigger"), nullptr) << "the trigger is spent";
    s.rt.Store().Write(game::keys::kBonusScored, c.pending);
    SceneObject* zone = s.Find(c.zone);
    ASSERT_NE(zone, nullptr);
    if (c.retag) zone->SetTag(c.retag);
    // The needle swings: wait for it over the middle of the zone, then tap to stop it.
    float start = s.NeedleX();
    bool moved = false, over = false;
    for (int i = 0; i < 300 && !over; ++i) {
      s.Frames(1);
      moved = moved || std::fabs(s.NeedleX() - start) > 1;
      over = std::fabs(s.NeedleX() - zone->Position().x) < 8;
    }
    ASSERT_TRUE(moved && over);
    ASSERT_TRUE(sim::Session::TapObject(s.rt, content::kStopNeedleButton));
    s.Frames(1);
    float stoppedAt = s.NeedleX();
    s.Frames(2);
    EXPECT_EQ(s.NeedleX(), stoppedAt) << "the needle stands still once stopped";
    EXPECT_EQ(s.rt.Store().Read(game::keys::kBonusScored), 1) << "a bonus is pending";
    EXPECT_EQ(s.crowd.agents.size(), 12u) << "not before 0.6 s";
    s.Frames(36);
    EXPECT_EQ(static_cast<int>(s.crowd.agents.size()), 12 + c.added);
    EXPECT_EQ(s.crowd.no, 12 + c.added);
    EXPECT_EQ(s.rt.Store().Read(game::keys::kPlayersTotalCount), 12 + c.added);
    EXPECT_EQ(s.rt.Store().Read(game::keys::kBonusScored), 0);
    EXPECT_EQ(s.Find("BonusCanvas"), nullptr) << "the meter goes";
    EXPECT_NE(s.Find("BonusActivator"), nullptr);
    EXPECT_TRUE(s.leader.IsEnabled()) << "and the run goes on";
    s.Frames(2);
    EXPECT_EQ(static_cast<int>(s.rt.FindObjectsOfType<game::MeshRendererComponents>().size()), 12 + c.added)
        << "the old members are gone, the new ones stand";
  }
}

TEST(BonusMeter, TheBonusIsPickedInTheOrderOfItsTests) {
  struct Case {
    const char* tag;
    int pending, bonus;
  };
  for (Case c : {Case{"10", 0, 10}, Case{"30", 0, 30}, Case{"20", 0, 20}, Case{"50", 0, 50},
                 Case{"ground", 0, 250}, Case{"", 0, 250}, Case{"50", 1, 250}, Case{"10", 2, 250}}) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.pending));
    EXPECT_EQ(game::BonusManager::BonusFor(c.tag, c.pending), c.bonus);
  }
}

TEST(BonusMeter, ANeedleStoppedOnABorderCountsBothZonesTheSecondAsPending) {
  MeterScene s;
  s.Frames(2);
  s.runner.SetPosition({0, 0, 30});
  s.Frames(1);
  ASSERT_NE(s.Find("BonusCanvas"), nullptr);
  // Stopped right on the border of the first two zones ("10", then "20"), 150 left of centre.
  auto* bonus = s.Find("Needle")->GetComponent<game::BonusManager>();
  bonus->EnableBonus();
  s.Find("Needle")->SetLocalPosition({-150, 0, 0});
  s.Frames(1);
  EXPECT_EQ(s.rt.Store().Read(game::keys::kBonusScored), 1);
  s.Frames(37);
  // The first routine finds 12 and adds 10; the second, started with 250, finds the 22.
  EXPECT_EQ(s.crowd.agents.size(), 12u + 10u + 250u);
  EXPECT_EQ(s.rt.Store().Read(game::keys::kBonusScored), 0);
}
