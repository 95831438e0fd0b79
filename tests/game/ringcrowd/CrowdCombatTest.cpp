/*
 * Checks how the player's ring crowd switches between running, attacking, charging and firing,
 * without loading a level. CombatScene wires a crowd, an enemy crowd, a giant and a drag
 * controller together by hand, then runs one frame so that the crowds lay out their agents. The
 * tests call crowd methods directly and read the effects from the agents' animation flags, their
 * navigation and the shared drag controller, whose isRunning flag says whether the run goes on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RingCrowdFixture.h"
#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/CrowdEnemy.h"
#include "platform/navigation/Walkable.h"
#include "platform/store/ProgressStore.h"

using namespace ringtest;

namespace {

// The members are created in declaration order on the base scene's runtime, before the constructor
// body fills in their fields. Every reference has to be set before the first frame, since that
// frame lays out the agents.
struct CombatScene : RingScene {
  SceneObject& crowdObject = rt.CreateObject("Crowd");
  game::Crowd& crowd = crowdObject.AddComponent<game::Crowd>();
  SceneObject& enemyObject = rt.CreateObject("CrowdEnemy");
  game::CrowdEnemy& enemy = enemyObject.AddComponent<game::CrowdEnemy>();
  game::DragController& drag = rt.CreateObject("Drag").AddComponent<game::DragController>();
  SceneObject& giant = rt.CreateObject("Giant");
  SceneObject& enemyArcher = rt.CreateTemplate("EnemyArcher");
  CombatScene(int players, int enemies) {
    // Ground to run on for the charges.
    SceneObject& floor = rt.CreateObject("Floor");
    floor.SetPosition({0, 0, 30});
    auto& walk = floor.AddComponent<platform::Walkable>();
    walk.width = 40;
    walk.length = 200;
    crowd.no = players;
    crowd.instantiatePoint = &centre;
    crowd.enemyPefab = &archer;
    crowd.endPoint = &endPoint;
    crowd._dragController = &drag;
    crowd._crowdEnemy = &enemy;
    crowd.giant = &giant;
    // The enemy stands at z 40, away from the crowd, so a test can tell whether the crowd has
    // moved to its place.
    enemyObject.SetPosition({0, 0, 40});
    enemyArcher.SetTag("Enemy");
    enemyArcher.AddComponent<platform::AnimationController>();
    enemy.no = enemies;
    enemy.instantiatePoint = &enemyObject;
    enemy.enemyPefab = &enemyArcher;
    giant.SetPosition({6, 0, 30});
    Frames(1);
    // Set after the first frame so that the tests start from a running crowd and can see the run
    // stop.
    drag.isRunning = true;
  }
  platform::AnimationController& Anim(size_t i) {
    return *crowd.agents[i]->GetComponent<platform::AnimationController>();
  }
};

}  // namespace

TEST(RingCrowdCombat, AttackingStopsTheRunUnlessTheCrowdIsEmpty) {
  // With no players the flag stays true: an empty crowd has nobody to attack with and must not
  // halt the run. The agent loop below then has nothing to check.
  for (int players : {0, 6}) {
    CombatScene s(players, 4);
    s.crowd.ChangeAnimationToAttacking();
    EXPECT_EQ(s.drag.isRunning, players == 0) << players;
    for (size_t i = 0; i < s.crowd.agents.size(); ++i) {
      EXPECT_TRUE(s.Anim(i).GetBool("isAttacking"));
      EXPECT_FALSE(s.Anim(i).GetBool("isRunning"));
    }
  }
  CombatScene g(5, 4);
  g.crowd.ChangeAnimationToGiantAttacking();
  EXPECT_FALSE(g.drag.isRunning);
  for (auto& a : g.crowd.agents) {
    Vec3 to = g.giant.Position() - a->Position();
    Vec3 f = a->Forward();
    // The cosine is taken on the ground plane, so a difference in height between agent and giant
    // does not count.
    EXPECT_GT((f.x * to.x + f.z * to.z) / std::sqrt(to.x * to.x + to.z * to.z), 0.999f) << "faces the giant";
  }
}

TEST(RingCrowdCombat, RunningOnTakesTheEnemysPlaceWithAFreshLayout) {
  CombatScene s(14, 0);
  std::vector<SceneObject*> old;
  for (auto& a : s.crowd.agents) old.push_back(a.Get());
  // Stopped first, so that a true flag afterwards can only come from the call.
  s.drag.isRunning = false;
  s.crowd.ChangeAnimationToRunning();
  EXPECT_TRUE(s.drag.isRunning);
  EXPECT_EQ(s.crowdObject.Position().z, 40);
  ASSERT_EQ(s.crowd.agents.size(), 14u);
  // The 14 agents fill the inner ring with 10 at radius 2 and put the other 4 at radius 3.
  EXPECT_EQ((RingScene::CountByRadius(s.crowd.agents, s.centre.Position())),
            (std::map<int, int>{{200, 10}, {300, 4}}));
  EXPECT_EQ(s.rt.Store().Read(game::keys::kPlayersTotalCount), 14);
  // Destroyed agents stay children of the centre until the frame ends, so the child count is read
  // only after a frame.
  s.Frames(1);
  EXPECT_EQ(s.centre.ChildCount(), 14) << "the old agents are gone after the frame";
  // An empty crowd still moves and lays out nothing, storing 0.
  CombatScene e(0, 0);
  e.enemyObject.SetPosition({0, 0, 70});
  e.crowd.ChangeAnimationToRunning();
  EXPECT_EQ(e.crowdObject.Position().z, 70);
  EXPECT_EQ(e.rt.Store().Read(game::keys::kPlayersTotalCount), 0);
}

TEST(RingCrowdCombat, ChargesSwitchNavigationOnAtSpeedTen) {
  // The destination field says whether a path is expected. Against an enemy crowd of 0 the agents
  // still get navigation and speed but have no one to run at, so no path is set.
  struct Case {
    const char* op;
    int enemies;
    bool destination;
  };
  const Case cases[] = {{"AttackCrowdEnemy", 6, true},
                        {"AttackCrowdEnemyOnFirstAgent", 6, true},
                        {"AttackCrowdEnemy", 0, false},
                        {"AttackCrowdGiant", 0, true},
                        {"SetAgentDestinationToFirstFight", 6, false}};
  for (const Case& c : cases) {
    CombatScene s(5, c.enemies);
    std::string op = c.op;
    if (op == "AttackCrowdEnemy") s.crowd.AttackCrowdEnemy();
    if (op == "AttackCrowdEnemyOnFirstAgent") s.crowd.AttackCrowdEnemyOnFirstAgent();
    if (op == "AttackCrowdGiant") s.crowd.AttackCrowdGiant();
    if (op == "SetAgentDestinationToFirstFight") s.crowd.SetAgentDestinationToFirstFight();
    for (auto& a : s.crowd.agents) {
      auto* nav = a->GetComponent<platform::NavAgent>();
      EXPECT_TRUE(nav->IsEnabled()) << op;
      // Speed is left unchecked for this call, which turns navigation on without giving a path.
      if (op != "SetAgentDestinationToFirstFight") {
        EXPECT_EQ(nav->speed, 10) << op;
      }
      EXPECT_EQ(nav->HasPath(), c.destination) << op << " " << c.enemies;
      if (op == "AttackCrowdGiant") {
        // The giant stands at z 30 in CombatScene.
        EXPECT_NEAR(nav->Destination().z, 30, 1e-4f);
      }
      if (c.destination && op != "AttackCrowdGiant") {
        // Any enemy archer will do, as the test does not fix who is paired with whom. No frame has
        // run since the call, so the enemies still stand where the destinations were taken.
        bool atEnemy = false;
        for (auto& e : s.enemy.agents)
          atEnemy = atEnemy || (std::fabs(e->Position().x - nav->Destination().x) < 1e-3f &&
                                std::fabs(e->Position().z - nav->Destination().z) < 1e-3f);
        EXPECT_TRUE(atEnemy) << "each archer runs at an enemy archer";
      }
    }
  }
}

TEST(RingCrowdCombat, FiringTurningAndTheLaunchButtons) {
  CombatScene s(6, 3);
  // Set on every agent first, since a flag that was already false would prove nothing.
  for (size_t i = 0; i < s.crowd.agents.size(); ++i) s.Anim(i).SetBool("isFiring", true);
  s.crowd.ChangeAnimationAgainstFiring();
  for (size_t i = 0; i < s.crowd.agents.size(); ++i) EXPECT_FALSE(s.Anim(i).GetBool("isFiring"));
  SceneObject& turn = s.rt.CreateObject("Turn");
  turn.SetEulerAngles({0, 90, 0});
  s.crowd.ChangeEulerAngles(turn);
  for (auto& a : s.crowd.agents) {
    float angle = platform::AngleBetween(a->Rotation(), platform::Quat{});
    EXPECT_LE(angle, 1.75f) << "quaternion components taken as degrees turn by at most a degree an axis";
  }
  CombatScene empty(0, 3);
  // An empty crowd cannot fire, so the button leaves the flag false.
  empty.crowd.LaunchButton();
  EXPECT_FALSE(empty.crowd.isFireButtonPressed);
  s.crowd.LaunchButton2();
  EXPECT_TRUE(s.crowd.isFireButtonPressed);
}
