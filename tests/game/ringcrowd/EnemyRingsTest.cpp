/*
 * Checks two enemy crowds, CrowdEnemy and EnemyCrowd, through the agents they list and the state
 * around them. Each scene sets a crowd's fields first and then runs a frame, in which the crowd
 * builds its agents, so fields set later miss that first layout. A removal volley works in two
 * steps: counter, visibility and effects change at once, while the list shrinks about a second
 * later, so the tests step frames to either side of that moment. EnemyCrowd is followed partly
 * through its log lines.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RingCrowdFixture.h"
#include "game/StoreKeys.h"
#include "game/ringcrowd/CrowdEnemy.h"
#include "game/ringcrowd/EnemyCrowd.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/FillBar.h"
#include "platform/ui/UiRect.h"

using namespace ringtest;

namespace {

// The references are set up in declaration order after the RingScene base, so rt already exists
// when they call it. enemyObject has to stand above enemyCentre, its child, and enemy, its
// component.
struct EnemyScene : RingScene {
  SceneObject& enemyObject = rt.CreateObject("CrowdEnemy");
  SceneObject& enemyCentre = rt.CreateObject("EnemyCentre", &enemyObject);
  game::CrowdEnemy& enemy = enemyObject.AddComponent<game::CrowdEnemy>();
  SceneObject& gaugeObject = rt.CreateObject("Gauge");
  SceneObject& activator = rt.CreateObject("Activator");
  SceneObject& fightTrigger = rt.CreateObject("FightTrigger");
  explicit EnemyScene(int total) : RingScene("Enemy") {
    // Crowd and end point share x = 2, so the end point lies straight along +Z and a facing check
    // needs to look at z alone.
    enemyObject.SetPosition({2, 0, 50});
    endPoint.SetPosition({2, 0, 500});
    gaugeObject.AddComponent<platform::UiRect>();
    enemy.imgEnemiesScore = &gaugeObject.AddComponent<platform::FillBar>();
    enemy.no = total;
    enemy.instantiatePoint = &enemyCentre;
    enemy.enemyPefab = &archer;
    enemy.endPoint = &endPoint;
    enemy.splash = &splash;
    enemy.splash2 = &burst;
    enemy.activator = &activator;
    enemy.fightTrigger = &fightTrigger;
    // Switched off here so that SecondFight can be seen to switch it on.
    activator.SetActive(false);
    Frames(1);
  }
  int Count() { return rt.Store().Read(game::keys::kEnemiesTotalCount); }
  // Counts listed agents that are still drawn. After a volley this falls at once, while
  // agents.size() keeps the old value until the delay ends.
  int ShownCount() {
    int n = 0;
    for (auto& a : enemy.agents) n += Shown(*a) ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST(EnemyRingCrowd, StandsOnItsOwnRadiiFacingBackAlongTheTrack) {
  EnemyScene s(11);
  ASSERT_EQ(s.enemy.agents.size(), 11u);
  EXPECT_EQ(s.Count(), 11);
  // Keys are hundredths of a unit: of 11 agents, ten stand at radius 2.00 and the one left over
  // stands at 3.00.
  EXPECT_EQ((RingScene::CountByRadius(s.enemy.agents, s.enemyObject.Position())),
            (std::map<int, int>{{200, 10}, {300, 1}}));
  for (auto& a : s.enemy.agents) EXPECT_LT(a->Forward().z, -0.999f) << "faces -Z whatever the end point";
  EnemyScene one(1);
  ASSERT_EQ(one.enemy.agents.size(), 1u);
  EXPECT_NEAR(one.enemy.agents[0]->Position().x, 3, 1e-4f) << "a lone enemy stands a unit to +X";
  EnemyScene many(200);
  std::map<int, int> rings = RingScene::CountByRadius(many.enemy.agents, many.enemyObject.Position());
  EXPECT_EQ(rings.at(600), 60 + 20) << "rings 5 and 6 share radius 6";
  // The top-up layout keeps facing the end point.
  EnemyScene top(30);
  // A crowd built for 30 lists 20 agents after this call, so the size as well as the facing tells
  // the two layouts apart.
  top.enemy.CreateAgents2(0);
  top.Frames(1);
  EXPECT_EQ(top.enemy.agents.size(), 20u);
  for (auto& a : top.enemy.agents) EXPECT_GT(a->Forward().z, 0.99f);
}

TEST(EnemyRingCrowd, APartialVolleyFellsTheFirstAgentsAndTakesThemASecondLater) {
  EnemyScene s(12);
  std::vector<SceneObject*> first;
  for (int i = 0; i < 5; ++i) first.push_back(s.enemy.agents[static_cast<size_t>(i)].Get());
  s.enemy.RemoveRandomEnemies(5);
  EXPECT_EQ(s.Count(), 7);
  EXPECT_EQ(s.ShownCount(), 7);
  for (SceneObject* a : first) EXPECT_FALSE(RingScene::Shown(*a));
  EXPECT_EQ(s.Named("Splash"), 5);
  EXPECT_EQ(s.Named("Burst"), 5);
  // 58 frames of 1/60 s are 0.97 s, just short of the delay; four more make 62, or 1.03 s, just
  // past it.
  s.Frames(58);
  EXPECT_EQ(s.enemy.agents.size(), 12u) << "listed, hidden, for a second";
  s.Frames(4);
  ASSERT_EQ(s.enemy.agents.size(), 7u);
  EXPECT_EQ(s.ShownCount(), 7);
  EXPECT_EQ(s.enemyCentre.ChildCount(), 7);
  EXPECT_TRUE(s.gaugeObject.ActiveSelf());
}

TEST(EnemyRingCrowd, AWholeCrowdVolleyEmptiesTheListAndHidesTheGauge) {
  EnemyScene s(8);
  s.enemy.RemoveAllEnemies();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.ShownCount(), 0);
  s.Frames(62);
  EXPECT_TRUE(s.enemy.agents.empty());
  EXPECT_FALSE(s.gaugeObject.ActiveSelf());
  // On an empty crowd it starts nothing and changes nothing.
  size_t routines = s.rt.GetScheduler().PendingRoutines();
  s.enemy.RemoveAllEnemies();
  EXPECT_EQ(s.rt.GetScheduler().PendingRoutines(), routines);
  EXPECT_EQ(s.Count(), 0);
  // After a partial volley took agents away, a whole volley fells only the ones still listed.
  EnemyScene p(10);
  // 10 - 4 leaves six listed, so the second volley adds six bursts to the four already there.
  // Felling the removed four again would show as 14 bursts.
  p.enemy.RemoveRandomEnemies(4);
  p.Frames(62);
  p.enemy.RemoveAllEnemies();
  EXPECT_EQ(p.Count(), 0);
  EXPECT_EQ(p.Named("Burst"), 10);
}

TEST(EnemyRingCrowd, TheSecondFightComesBackLargerAndFurtherOn) {
  EnemyScene s(30);
  // The first crowd is cleared out before the second fight, so the 110 agents listed afterwards,
  // 80 more than the first 30, are all new.
  s.enemy.RemoveAllEnemies();
  s.Frames(62);
  ASSERT_TRUE(s.enemy.agents.empty());
  s.enemy.SecondFight();
  s.Frames(1);
  ASSERT_EQ(s.enemy.agents.size(), 110u);
  EXPECT_EQ(s.enemy.no, 110);
  EXPECT_NEAR(s.enemyObject.Position().z, 130, 1e-4f);
  EXPECT_TRUE(s.activator.ActiveSelf());
  EXPECT_NEAR(s.activator.Position().z, 80, 1e-4f);
  EXPECT_NEAR(s.fightTrigger.Position().z, 80, 1e-4f);
  // Agents spread around the centre, so their mean z is compared: 50 + 80 = 130, the object's new
  // place.
  float z = 0;
  for (auto& a : s.enemy.agents) {
    z += a->Position().z;
    EXPECT_TRUE(a->GetComponent<platform::AnimationController>()->GetBool("isFiring"));
  }
  EXPECT_NEAR(z / 110, 130, 0.01f) << "the archers move with the crowd's object";
  EXPECT_FALSE(s.gaugeObject.ActiveSelf()) << "the gauge stays hidden";
}

TEST(EnemyRingCrowd, ASingleRemovalTakesOnlyAMemberAndCountsNothing) {
  EnemyScene s(3);
  SceneObject& stranger = s.rt.CreateObject("Stranger");
  s.enemy.DestroySpecificAgent(stranger);
  EXPECT_EQ(s.enemy.agents.size(), 3u);
  s.enemy.DestroySpecificAgent(*s.enemy.agents[1]);
  EXPECT_TRUE(s.rt.GetLog().Contains("Specific Agent found"));
  EXPECT_EQ(s.enemy.agents.size(), 2u);
  EXPECT_EQ(s.Count(), 3) << "no counter changes";
}

TEST(StandingEnemyRing, LaysOutOnRadiusKForRingKWithItsLogLines) {
  struct Case {
    int total;
    int first, second;  // "1st one called", "2st one called"
  };
  // 630 logs nine lines of the first kind and one of the second, together as many as the ten radii
  // checked below; 700 logs ten of the first alone.
  const Case cases[] = {{1, 1, 0}, {45, 2, 1}, {630, 9, 1}, {700, 10, 0}};
  for (const Case& c : cases) {
    RingScene s("Untagged");
    SceneObject& ringObject = s.rt.CreateObject("Ring");
    // Off the origin, so the distances come out right only if the agents are laid out around the
    // object itself.
    ringObject.SetPosition({-3, 0, 60});
    auto& ring = ringObject.AddComponent<game::EnemyCrowd>();
    ring.no = c.total;
    ring.instantiatePoint = &ringObject;
    ring.enemyPefab = &s.archer;
    ring.endPoint = &s.endPoint;
    s.Frames(1);
    EXPECT_EQ(s.rt.GetLog().CountContaining("1st one called"), static_cast<size_t>(c.first)) << c.total;
    EXPECT_EQ(s.rt.GetLog().CountContaining("2st one called"), static_cast<size_t>(c.second)) << c.total;
    std::map<int, int> rings = RingScene::CountByRadius(ring.agents, ringObject.Position());
    if (c.total == 630) {
      for (int k = 1; k <= 10; ++k) EXPECT_EQ(rings.count(k * 100), 1u) << "ring " << k;
      EXPECT_EQ(rings.at(1000), 110);
    }
    if (c.total == 1) {
      EXPECT_EQ(rings, (std::map<int, int>{{0, 1}}));
    }
  }
}

TEST(StandingEnemyRing, RerangeLogsAndListRemoveLeavesTheAgentStanding) {
  struct Case {
    int total;
    size_t first, second, third40;
  };
  const Case cases[] = {{1, 2, 0, 0}, {5, 5, 0, 0}, {20, 0, 10, 0}, {50, 0, 0, 20}};
  for (const Case& c : cases) {
    RingScene s("Untagged");
    SceneObject& ringObject = s.rt.CreateObject("Ring");
    auto& ring = ringObject.AddComponent<game::EnemyCrowd>();
    ring.no = c.total;
    ring.instantiatePoint = &ringObject;
    ring.enemyPefab = &s.archer;
    s.Frames(1);
    s.rt.GetLog().ClearRecent();
    ring.Rerange({0, 0, 10});
    EXPECT_EQ(s.rt.GetLog().CountContaining("In 1st if"), c.first) << c.total;
    EXPECT_EQ(s.rt.GetLog().CountContaining("In 2nd if"), c.second) << c.total;
    EXPECT_EQ(s.rt.GetLog().CountContaining("In 3rd if : 40"), c.third40) << c.total;
  }
  RingScene s("Untagged");
  SceneObject& ringObject = s.rt.CreateObject("Ring");
  auto& ring = ringObject.AddComponent<game::EnemyCrowd>();
  ring.instantiatePoint = &ringObject;
  ring.enemyPefab = &s.archer;
  s.Frames(1);
  ring.ListRemove();  // empty: nothing
  ring.no = 5;
  ring.CreateAgents(0);
  SceneObject* first = ring.agents[0].Get();
  Vec3 at = first->Position();
  // Takes the first entry off the list but does not destroy the object, so the pointer stays valid
  // for the checks that follow.
  ring.ListRemove();
  ASSERT_EQ(ring.agents.size(), 4u);
  ring.Rerange({0, 0, 30});
  EXPECT_EQ(first->Position(), at) << "out of the list, it is not re-ranged";
  ring.DestoryObject();
  s.Frames(1);
  EXPECT_EQ(ring.agents.size(), 5u);
  // Five rebuilt agents plus the unlisted one make 6; had the four listed ones survived the
  // rebuild, there would be 10.
  EXPECT_EQ(ringObject.ChildCount(), 6) << "the unlisted agent stays in the scene";
}
