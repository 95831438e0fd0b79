/*
 * Drives NavAgent through whole Runtime frames and checks where agents end up, when they hold a
 * path and how close they come to one another. The fixture owns the Runtime and a track; tests add
 * agents, set destinations and step at 60 frames a second, so expected distances are speed times
 * frames over 60. An agent drops its path when it arrives, is switched off or comes to rest
 * against others, but keeps it when merely lifted off the area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavWorld.h"
#include "platform/navigation/Walkable.h"

namespace {
using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

// Distance over the ground plane, so a difference in height does not count.
float Flat(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// A straight track, 12 wide and 300 long, starting at z = 0.
class NavAgentTest : public ::testing::Test {
 protected:
  NavAgentTest() {
    SceneObject& track = rt.CreateObject("Track");
    // The area is centred on its object: 150 less and plus half of 300 gives z from 0 to 300, and
    // a width of 12 gives edges at x = -6 and 6.
    track.SetPosition({0, 0, 150});
    Walkable& w = track.AddComponent<Walkable>();
    w.width = 12;
    w.length = 300;
  }

  NavAgent& Agent(const char* name, Vec3 at, float speed = 5, float radius = 0.5f,
                  SceneObject* parent = nullptr) {
    // The agent belongs to an object in rt, so the returned reference must not be used once that
    // object is destroyed.
    SceneObject& o = rt.CreateObject(name, parent);
    o.SetPosition(at);
    NavAgent& a = o.AddComponent<NavAgent>();
    a.speed = speed;
    a.radius = radius;
    return a;
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) rt.Frame(kFrame);
  }

  Runtime rt;
};

TEST_F(NavAgentTest, MovesAtItsSpeedAndStopsAtTheDestination) {
  struct Case {
    float speed;
    Vec3 from, to;
  };
  const Case cases[] = {
      {2, {0, 0, 10}, {0, 0, 30}},
      {5, {-4, 0, 20}, {4, 0, 80}},
      {10, {3, 0, 200}, {-3, 0, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    NavAgent& a = Agent("Runner", c.from, c.speed);
    ASSERT_TRUE(a.SetDestination(c.to));
    EXPECT_TRUE(a.HasPath());
    EXPECT_NEAR(a.RemainingDistance(), Flat(c.from, c.to), 1e-3f);
    // Sixty frames make one second, so the distance covered equals the speed: the first runner
    // does 2 of its 20 units.
    Run(60);
    Vec3 p = a.Owner().Position();
    EXPECT_NEAR(Flat(p, c.from), c.speed, 1e-3f);
    EXPECT_NEAR(Flat(p, c.to), Flat(c.from, c.to) - c.speed, 1e-3f);
    EXPECT_NEAR(a.Velocity().Length(), c.speed, 1e-2f);
    EXPECT_NEAR(Dot(a.Velocity().Normalized(), (c.to - c.from).Normalized()), 1.0f, 1e-4f);

    float seconds = Flat(c.from, c.to) / c.speed;
    // Allows the whole trip again after the second already walked. The second case is about 60.53
    // units at speed 5, or 727 frames, which leaves about a second to spare.
    Run(static_cast<int>(std::ceil(seconds * 60)));
    EXPECT_LT(Flat(a.Owner().Position(), c.to), 1e-3f);
    EXPECT_FALSE(a.HasPath());
    EXPECT_EQ(a.Velocity(), Vec3{});
    // The height is the object's own; agents move over the ground plane only.
    EXPECT_EQ(a.Owner().Position().y, c.from.y);
    // Removed so that a standing runner cannot hold off the one in the next case.
    rt.DestroyImmediate(&a.Owner());
  }
}

TEST_F(NavAgentTest, StopsAtTheStoppingDistance) {
  NavAgent& a = Agent("Runner", {0, 0, 10});
  a.stoppingDistance = 2;
  ASSERT_TRUE(a.SetDestination({0, 0, 20}));
  // Three seconds are ample for the 8 units up to z = 20 - 2 = 18, which take 1.6.
  Run(180);
  EXPECT_NEAR(a.Owner().Position().z, 18, 1e-3f);
  EXPECT_FALSE(a.HasPath());
}

TEST_F(NavAgentTest, RefusesDestinationsItCannotPlan) {
  NavAgent& a = Agent("Runner", {0, 0, 10});
  struct Case {
    const char* what;
    Vec3 target;
    bool ok;
  };
  // The edge is at x = 6, so x = 8 is 2 units out and is moved onto it, while x = 30 and z = 320
  // are 24 and 20 units out and are refused.
  const Case cases[] = {
      {"on the area", {2, 0, 40}, true},
      {"far beside the track", {30, 0, 40}, false},
      // Within reach of the edge: moved onto it.
      {"just beside the track", {8, 0, 40}, true},
      {"far beyond the end", {0, 0, 320}, false},
      {"not a number", {std::nanf(""), 0, 40}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new agent for each case, since a refused call keeps an earlier path and HasPath would then
    // be true. The log is cleared so that only this case's refusal can be found.
    NavAgent& fresh = Agent("Fresh", {0, 0, 10});
    rt.GetLog().ClearRecent();
    EXPECT_EQ(fresh.SetDestination(c.target), c.ok);
    EXPECT_EQ(fresh.HasPath(), c.ok);
    EXPECT_EQ(rt.GetLog().Contains("NavAgent on \"Fresh\": SetDestination refused"), !c.ok);
    rt.DestroyImmediate(&fresh.Owner());
  }
  // The destination beside the track is the closest point of its edge.
  ASSERT_TRUE(a.SetDestination({8, 0, 40}));
  EXPECT_NEAR(a.Destination().x, 6, 1e-4f);
  EXPECT_NEAR(a.Destination().z, 40, 1e-4f);

  // A refused call keeps the old path.
  EXPECT_FALSE(a.SetDestination({40, 0, 40}));
  EXPECT_TRUE(a.HasPath());
  EXPECT_NEAR(a.Destination().x, 6, 1e-4f);
}

TEST_F(NavAgentTest, AnAgentOffTheAreaCannotPlanAndWaits) {
  NavAgent& a = Agent("Thrown", {0, 0, 10});
  ASSERT_TRUE(a.SetDestination({0, 0, 50}));
  // Carried off the area by other code (a throw): no planning, no movement, path kept.
  a.Owner().SetPosition({0, 5, 12});
  EXPECT_FALSE(a.IsOnNavMesh());
  rt.GetLog().ClearRecent();
  EXPECT_FALSE(a.SetDestination({0, 0, 60}));
  EXPECT_TRUE(rt.GetLog().Contains("is not on the walkable area"));
  EXPECT_FALSE(a.SetDestination({0, 0, 60}));
  EXPECT_EQ(rt.GetLog().CountContaining("SetDestination refused"), 1u)
      << "logged once while it keeps failing";
  Run(30);
  EXPECT_EQ(a.Owner().Position(), (Vec3{0, 5, 12}));
  EXPECT_TRUE(a.HasPath());
  // Put back on the area, it carries on from where it is.
  a.Owner().SetPosition({0, 0, 12});
  EXPECT_TRUE(a.IsOnNavMesh());
  // One second at speed 5 from where it was put down, z = 12, gives 17.
  Run(60);
  EXPECT_NEAR(a.Owner().Position().z, 17, 1e-3f);
}

TEST_F(NavAgentTest, SwitchingOffAndOnDropsThePath) {
  NavAgent& a = Agent("Runner", {0, 0, 10});
  ASSERT_TRUE(a.SetDestination({0, 0, 50}));
  Run(12);
  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_FALSE(a.HasPath());
  Vec3 at = a.Owner().Position();
  Run(30);
  EXPECT_EQ(a.Owner().Position(), at);

  // Deactivating the object does the same.
  ASSERT_TRUE(a.SetDestination({0, 0, 50}));
  a.Owner().SetActive(false);
  a.Owner().SetActive(true);
  EXPECT_FALSE(a.HasPath());
}

TEST_F(NavAgentTest, DisabledOrInactiveAgentsDoNotMove) {
  NavAgent& off = Agent("Off", {-3, 0, 10});
  NavAgent& inactive = Agent("Inactive", {3, 0, 10});
  off.SetEnabled(false);
  EXPECT_FALSE(off.SetDestination({-3, 0, 40}));
  EXPECT_FALSE(off.IsOnNavMesh());
  ASSERT_TRUE(inactive.SetDestination({3, 0, 40}));
  inactive.Owner().SetActive(false);
  EXPECT_FALSE(inactive.SetDestination({3, 0, 40}));
  // Neither takes part in separation: an agent walks straight through where they stand.
  NavAgent& mover = Agent("Mover", {-6, 0, 10}, 6);
  ASSERT_TRUE(mover.SetDestination({6, 0, 10}));
  // Twelve units at speed 6 take 120 frames. With a single frame to spare, a push from either of
  // the two would show as a late arrival.
  Run(121);
  EXPECT_EQ(off.Owner().Position(), (Vec3{-3, 0, 10}));
  EXPECT_EQ(inactive.Owner().Position(), (Vec3{3, 0, 10}));
  EXPECT_FALSE(mover.HasPath());
  EXPECT_LT(Flat(mover.Owner().Position(), {6, 0, 10}), 1e-3f);
}

TEST_F(NavAgentTest, TimeScaleZeroFreezesAgents) {
  NavAgent& a = Agent("Runner", {0, 0, 10});
  ASSERT_TRUE(a.SetDestination({0, 0, 50}));
  Run(6);
  Vec3 at = a.Owner().Position();
  rt.SetTimeScale(0);
  // Two agents put onto one spot stay overlapped while time stands still.
  NavAgent& b = Agent("B", {3, 0, 20});
  NavAgent& c = Agent("C", {3, 0, 20});
  ASSERT_TRUE(b.SetDestination({3, 0, 30}));
  ASSERT_TRUE(c.SetDestination({3, 0, 30}));
  Run(60);
  EXPECT_EQ(a.Owner().Position(), at);
  EXPECT_TRUE(a.HasPath());
  EXPECT_EQ(b.Owner().Position(), c.Owner().Position());
  rt.SetTimeScale(0.5f);
  // At half the time scale, sixty frames are half a second, so speed 5 covers 2.5 units.
  Run(60);
  EXPECT_NEAR(a.Owner().Position().z, at.z + 2.5f, 1e-3f);
}

TEST_F(NavAgentTest, TwoAgentsHeadingToOnePointKeepTheirRadiiApart) {
  NavAgent& a = Agent("A", {-3, 0, 5}, 4, 0.5f);
  NavAgent& b = Agent("B", {3, 0, 5}, 4, 0.7f);
  Vec3 goal{0, 0, 10};
  ASSERT_TRUE(a.SetDestination(goal));
  ASSERT_TRUE(b.SetDestination(goal));
  float closest = 1e9f;
  for (int i = 0; i < 240; ++i) {
    // Measured after every frame, because an overlap on the way would not show in the final
    // positions.
    rt.Frame(kFrame);
    closest = std::min(closest, Flat(a.Owner().Position(), b.Owner().Position()));
  }
  // The radii 0.5 and 0.7 add up to 1.2, less a small rounding allowance.
  EXPECT_GE(closest, 1.2f - 1e-3f);
  // Both cannot stand on the goal: they stop side by side around it, at rest.
  EXPECT_LT(Flat(a.Owner().Position(), goal), 1.2f);
  EXPECT_LT(Flat(b.Owner().Position(), goal), 1.2f);
  EXPECT_FALSE(a.HasPath());
  EXPECT_FALSE(b.HasPath());
  EXPECT_EQ(a.Velocity(), Vec3{});
}

TEST_F(NavAgentTest, ACrowdConvergesWithoutOverlapAndStaysOnTheTrack) {
  std::vector<NavAgent*> crowd;
  // Five rows of six, 2 units apart: runner 7 starts at x = -3, z = 12.
  for (int i = 0; i < 30; ++i) {
    NavAgent& a =
        Agent("Runner", {-5.0f + static_cast<float>(i % 6) * 2, 0, 10.0f + static_cast<float>(i / 6) * 2});
    crowd.push_back(&a);
  }
  // A goal at the edge, so that the crowd is pressed against it.
  Vec3 goal{5.5f, 0, 40};
  for (NavAgent* a : crowd) ASSERT_TRUE(a->SetDestination(goal));
  for (int f = 0; f < 900; ++f) {
    rt.Frame(kFrame);
    for (NavAgent* a : crowd) ASSERT_TRUE(a->IsOnNavMesh()) << "frame " << f;
  }
  float worst = 1e9f, farthest = 0;
  for (size_t i = 0; i < crowd.size(); ++i) {
    Vec3 p = crowd[i]->Owner().Position();
    farthest = std::max(farthest, Flat(p, goal));
    float nearest = 1e9f;
    for (size_t j = 0; j < crowd.size(); ++j)
      if (j != i) nearest = std::min(nearest, Flat(p, crowd[j]->Owner().Position()));
    worst = std::min(worst, nearest);
    // At rest in a pile: each one stopped against another.
    EXPECT_FALSE(crowd[i]->HasPath());
    // Two radii of 0.5 touch at 1.0, so a nearest neighbour within 1.1 means the runner stopped
    // against somebody rather than out in the open.
    EXPECT_LT(nearest, 1.1f);
  }
  // Dense crowds settle a little inside their radii; nobody stands on anybody.
  EXPECT_GT(worst, 0.9f);
  // The pile builds up from the side they came from; it stays within a few rows of the goal.
  EXPECT_LT(farthest, 10.0f);
}

TEST_F(NavAgentTest, AStandingAgentHoldsItsPlace) {
  NavAgent& standing = Agent("Standing", {0, 0, 20});
  // Its straight line passes 0.3 from the standing agent, less than the 1.0 their radii need, so
  // it cannot get by without being pushed aside.
  NavAgent& mover = Agent("Mover", {-4, 0, 20.3f});
  ASSERT_TRUE(mover.SetDestination({4, 0, 20.3f}));
  float closest = 1e9f;
  for (int i = 0; i < 180; ++i) {
    rt.Frame(kFrame);
    closest = std::min(closest, Flat(standing.Owner().Position(), mover.Owner().Position()));
  }
  EXPECT_EQ(standing.Owner().Position(), (Vec3{0, 0, 20}));
  EXPECT_GE(closest, 1 - 1e-3f);
  // Pushed sideways around the standing one, it still gets there.
  EXPECT_FALSE(mover.HasPath());
  EXPECT_LT(Flat(mover.Owner().Position(), {4, 0, 20.3f}), 1e-3f);
}

TEST_F(NavAgentTest, AgentsCarriedByAMovingParentWorkFromWhereTheyAre) {
  SceneObject& squad = rt.CreateObject("Squad");
  squad.SetPosition({0, 0, 10});
  NavAgent& a = Agent("Runner", {1, 0, 10}, 3, 0.5f, &squad);
  Vec3 goal{-4, 0, 60};
  ASSERT_TRUE(a.SetDestination(goal));
  // The parent adds 0.02 a frame, or 1.2 units a second, to the agent's own walk. The loop ends on
  // arrival, and the cap of 1500 frames makes a lost agent fail instead of running for ever.
  for (int i = 0; i < 1500 && a.HasPath(); ++i) {
    squad.TranslateWorld({0, 0, 0.02f});
    rt.Frame(kFrame);
  }
  EXPECT_FALSE(a.HasPath());
  EXPECT_LT(Flat(a.Owner().Position(), goal), 1e-3f);

  // Without a path it rides along with its parent.
  Vec3 local = a.Owner().LocalPosition();
  squad.TranslateWorld({0, 0, 1});
  Run(10);
  // The world position moves on by 1 with the parent, so an unchanged local one shows that an
  // agent without a path writes no position of its own.
  EXPECT_EQ(a.Owner().LocalPosition(), local);
}

TEST_F(NavAgentTest, RotationIsLeftAloneUnlessAsked) {
  NavAgent& a = Agent("Runner", {0, 0, 10});
  NavAgent& turning = Agent("Turning", {4, 0, 10});
  turning.updateRotation = true;
  ASSERT_TRUE(a.SetDestination({-5, 0, 10}));
  // The goal lies straight back from z = 10 to 0, hence the yaw of 180 expected below.
  ASSERT_TRUE(turning.SetDestination({4, 0, 0}));
  Run(30);
  EXPECT_EQ(a.Owner().Rotation(), Quat{});
  EXPECT_NEAR(turning.Owner().EulerAngles().y, 180, 1e-2f);
}

TEST_F(NavAgentTest, RunsAreDeterministic) {
  auto run = [](std::vector<Vec3>& out) {
    // Each run builds its own Runtime, so nothing can carry over from the first to the second.
    Runtime r;
    SceneObject& track = r.CreateObject("Track");
    track.SetPosition({0, 0, 50});
    Walkable& w = track.AddComponent<Walkable>();
    w.width = 8;
    w.length = 100;
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 40; ++i) {
      SceneObject& o = r.CreateObject("Runner");
      // Several start on the same spot and must be parted.
      o.SetPosition({static_cast<float>(i % 4) - 2, 0, static_cast<float>(i % 5)});
      NavAgent& a = o.AddComponent<NavAgent>();
      a.SetDestination({0, 0, 30});
      agents.push_back(&a);
    }
    for (int f = 0; f < 200; ++f) r.Frame(kFrame);
    for (NavAgent* a : agents) out.push_back(a->Owner().Position());
  };
  std::vector<Vec3> first, second;
  run(first);
  run(second);
  ASSERT_EQ(first.size(), 40u);
  // Exact equality, with no tolerance: the order in which pairs are parted must be the same in
  // both runs.
  EXPECT_EQ(first, second);
  for (size_t i = 0; i < first.size(); ++i)
    for (size_t j = i + 1; j < first.size(); ++j) EXPECT_GT(Flat(first[i], first[j]), 0.5f);
}

TEST_F(NavAgentTest, SpawnedCopiesTakeSettingsNotThePath) {
  NavAgent& a = Agent("Runner", {0, 0, 10}, 7, 0.3f);
  a.stoppingDistance = 1;
  ASSERT_TRUE(a.SetDestination({0, 0, 50}));
  // The original is holding a path at this point, so the missing path on the copy shows that it
  // was not carried over.
  SceneObject& copy = rt.Spawn(a.Owner(), {2, 0, 10}, Quat{});
  NavAgent* c = copy.GetComponent<NavAgent>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->speed, 7);
  EXPECT_EQ(c->radius, 0.3f);
  EXPECT_EQ(c->stoppingDistance, 1);
  EXPECT_FALSE(c->HasPath());
  EXPECT_TRUE(c->IsOnNavMesh());
  EXPECT_EQ(rt.Navigation().AgentCount(), 2u);
  rt.DestroyImmediate(&copy);
  // Destroying the copy must also take its agent out of the navigation world's count.
  EXPECT_EQ(rt.Navigation().AgentCount(), 1u);
}

}  // namespace
