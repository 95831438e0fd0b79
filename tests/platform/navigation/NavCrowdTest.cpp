#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavWorld.h"
#include "platform/navigation/Walkable.h"

namespace {
using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

float Flat(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

Walkable& Track(Runtime& rt) {
  SceneObject& track = rt.CreateObject("Track");
  track.SetPosition({0, 0, 50});
  Walkable& w = track.AddComponent<Walkable>();
  w.width = 8;
  w.length = 100;
  return w;
}

// A tight block of agents, several per separation cell, all bound for one point: every step
// pushes many pairs, so the result depends on the order the pairs are taken in.
Vec3 BlockSpot(int i) {
  return {-3.0f + 0.7f * static_cast<float>(i % 9), 0, 5.0f + 0.7f * static_cast<float>(i / 9)};
}

NavAgent& AddAgent(Runtime& rt, int i) {
  SceneObject& o = rt.CreateObject("Runner");
  o.SetPosition(BlockSpot(i));
  NavAgent& a = o.AddComponent<NavAgent>();
  a.speed = 3;
  return a;
}

TEST(NavCrowd, RemovedAgentsLeaveTheOthersAsIfTheyHadNeverBeenThere) {
  // A crowd that loses some agents and then gains new ones moves exactly like one built from
  // the survivors and the newcomers alone, in the order they were attached.
  constexpr int kCrowd = 36;
  struct Case {
    const char* what;
    std::function<bool(int)> removed;
    int newcomers;
  };
  const Case cases[] = {
      {"the first", [](int i) { return i == 0; }, 0},
      {"the last, then two join", [](int i) { return i == kCrowd - 1; }, 2},
      {"every other one", [](int i) { return i % 2 == 1; }, 0},
      {"most of them, then four join", [](int i) { return i % 7 != 3; }, 4},
      {"a run in the middle", [](int i) { return i >= 10 && i < 20; }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime shrunk, fresh;
    Track(shrunk);
    Track(fresh);
    std::vector<NavAgent*> left, built;
    std::vector<SceneObject*> doomed;
    for (int i = 0; i < kCrowd; ++i) {
      NavAgent& a = AddAgent(shrunk, i);
      if (c.removed(i)) {
        doomed.push_back(&a.Owner());
      } else {
        left.push_back(&a);
        built.push_back(&AddAgent(fresh, i));
      }
    }
    for (SceneObject* o : doomed) shrunk.DestroyImmediate(o);
    for (int k = 0; k < c.newcomers; ++k) {
      left.push_back(&AddAgent(shrunk, kCrowd + k));
      built.push_back(&AddAgent(fresh, kCrowd + k));
    }
    EXPECT_EQ(shrunk.Navigation().AgentCount(), left.size());
    EXPECT_EQ(fresh.Navigation().AgentCount(), built.size());
    for (NavAgent* a : left) ASSERT_TRUE(a->SetDestination({0, 0, 30}));
    for (NavAgent* a : built) ASSERT_TRUE(a->SetDestination({0, 0, 30}));
    for (int f = 0; f < 150; ++f) {
      shrunk.Frame(kFrame);
      fresh.Frame(kFrame);
    }
    for (size_t i = 0; i < left.size(); ++i) {
      EXPECT_EQ(left[i]->Owner().Position(), built[i]->Owner().Position()) << "agent " << i;
      EXPECT_EQ(left[i]->HasPath(), built[i]->HasPath()) << "agent " << i;
    }
  }
}

TEST(NavCrowd, AnAgentLosingItsPathLeavesTheOthersMoving) {
  // However one agent's path ends, another agent's path still moves it; once nobody has a path
  // every velocity reads zero.
  struct Case {
    const char* what;
    std::function<void(Runtime&, NavAgent&)> end;
  };
  const Case cases[] = {
      {"destroyed", [](Runtime& rt, NavAgent& a) { rt.DestroyImmediate(&a.Owner()); }},
      {"switched off", [](Runtime&, NavAgent& a) { a.SetEnabled(false); }},
      {"switched off twice, then on",
       [](Runtime&, NavAgent& a) {
         a.SetEnabled(false);
         a.SetEnabled(false);
         a.SetEnabled(true);
       }},
      {"object deactivated", [](Runtime&, NavAgent& a) { a.Owner().SetActive(false); }},
      {"path reset twice",
       [](Runtime&, NavAgent& a) {
         a.ResetPath();
         a.ResetPath();
       }},
      {"arrived",
       [](Runtime& rt, NavAgent& a) {
         for (int i = 0; i < 120 && a.HasPath(); ++i) rt.Frame(kFrame);
       }},
      {"arrived at its stopping distance",
       [](Runtime& rt, NavAgent& a) {
         a.stoppingDistance = 1.5f;
         for (int i = 0; i < 120 && a.HasPath(); ++i) rt.Frame(kFrame);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    Track(rt);
    SceneObject& ao = rt.CreateObject("Short");
    ao.SetPosition({-2, 0, 10});
    NavAgent& a = ao.AddComponent<NavAgent>();
    SceneObject& bo = rt.CreateObject("Long");
    bo.SetPosition({2, 0, 10});
    NavAgent& b = bo.AddComponent<NavAgent>();
    b.speed = 2;
    ASSERT_TRUE(a.SetDestination({-2, 0, 12}));
    ASSERT_TRUE(b.SetDestination({2, 0, 90}));
    rt.Frame(kFrame);
    c.end(rt, a);
    for (int i = 0; i < 30; ++i) {
      float z = bo.Position().z;
      rt.Frame(kFrame);
      ASSERT_GT(bo.Position().z, z) << "frame " << i;
      // Stopped while the other walks: the step itself says so, not only a step nobody moves in.
      if (rt.FindObject("Short") && a.IsActiveAndEnabled()) {
        EXPECT_EQ(a.Velocity(), Vec3{}) << "frame " << i;
      }
    }
    EXPECT_NEAR(b.Velocity().z, 2, 1e-3f);
    b.ResetPath();
    rt.Frame(kFrame);
    EXPECT_EQ(b.Velocity(), Vec3{});
    if (rt.FindObject("Short") && a.IsActiveAndEnabled()) {
      EXPECT_EQ(a.Velocity(), Vec3{});
    }
  }
}

TEST(NavCrowd, StandingAgentsPushFromEverySide) {
  // A mover passing a standing pair from each direction is held off by both, whichever of the
  // neighbouring grid cells each one is in; the standing ones never move.
  for (int dir = 0; dir < 8; ++dir) {
    SCOPED_TRACE(dir);
    Runtime rt;
    Track(rt);
    const Vec3 centre{0, 0, 40};
    std::vector<NavAgent*> standing;
    for (float dx : {-0.6f, 0.6f}) {
      SceneObject& o = rt.CreateObject("Standing");
      o.SetPosition(centre + Vec3{dx, 0, 0});
      standing.push_back(&o.AddComponent<NavAgent>());
    }
    float angle = static_cast<float>(dir) * 0.785398f + 0.1f;
    Vec3 away{3.5f * std::cos(angle), 0, 3.5f * std::sin(angle)};
    SceneObject& mo = rt.CreateObject("Mover");
    mo.SetPosition(centre + away);
    NavAgent& mover = mo.AddComponent<NavAgent>();
    ASSERT_TRUE(mover.SetDestination(centre - away));
    float closest = 1e9f;
    for (int f = 0; f < 150; ++f) {
      rt.Frame(kFrame);
      for (NavAgent* s : standing) closest = std::min(closest, Flat(s->Owner().Position(), mo.Position()));
    }
    EXPECT_EQ(standing[0]->Owner().Position(), (centre + Vec3{-0.6f, 0, 0}));
    EXPECT_EQ(standing[1]->Owner().Position(), (centre + Vec3{0.6f, 0, 0}));
    EXPECT_GE(closest, 1 - 1e-3f);
    EXPECT_LT(closest, 1.2f) << "the mover never came near";
  }
}

TEST(NavCrowd, TheOnAreaTestFollowsEveryChangeOfTheArea) {
  // An agent that stood still since the last step may skip the test; after any of these changes
  // it moves exactly when the area, asked afresh, still holds it.
  struct Case {
    const char* what;
    std::function<void(Runtime&, Walkable&)> change;
  };
  const Case cases[] = {
      {"nothing changes", [](Runtime&, Walkable&) {}},
      {"the track is switched off", [](Runtime&, Walkable& w) { w.SetEnabled(false); }},
      {"the track's object is deactivated", [](Runtime&, Walkable& w) { w.Owner().SetActive(false); }},
      {"the track moves away",
       [](Runtime&, Walkable& w) {
         w.Owner().SetPosition({40, 0, 50});
       }},
      {"the track moves a little",
       [](Runtime&, Walkable& w) {
         w.Owner().SetPosition({1, 0, 50});
       }},
      {"the track narrows under the agent", [](Runtime&, Walkable& w) { w.width = 2; }},
      {"the vertical reach drops below its height",
       [](Runtime& rt, Walkable&) { rt.Navigation().SetVerticalTolerance(0.2f); }},
      {"the vertical reach drops, still above its height",
       [](Runtime& rt, Walkable&) { rt.Navigation().SetVerticalTolerance(0.4f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    Walkable& w = Track(rt);
    SceneObject& o = rt.CreateObject("Runner");
    o.SetPosition({2.5f, 0.3f, 10});
    NavAgent& a = o.AddComponent<NavAgent>();
    ASSERT_TRUE(a.SetDestination({2.5f, 0, 80}));
    for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
    // A step standing still, so that the next one may reuse its answer.
    a.speed = 0;
    rt.Frame(kFrame);
    a.speed = 3;
    c.change(rt, w);
    Vec3 before = o.Position();
    rt.Frame(kFrame);
    // Asked after the step, which re-read the area.
    EXPECT_EQ(o.Position() != before, rt.Navigation().IsOnWalkable(before));
    EXPECT_TRUE(a.HasPath());
  }
}

TEST(NavCrowd, AnAgentOffTheAreaIsAskedAgainAfterEveryChangeOfTheArea) {
  // An agent put off the area waits there; once it stood a step, the next may reuse the answer.
  // After any of these changes it moves exactly when the area, asked afresh, holds it again.
  struct Case {
    const char* what;
    Vec3 off;
    std::function<void(Runtime&, Walkable&, Walkable&)> change;
  };
  const Vec3 beside{6, 0.3f, 10}, above{2.5f, 1.5f, 10};
  const Case cases[] = {
      {"nothing changes", beside, [](Runtime&, Walkable&, Walkable&) {}},
      {"the track moves under it", beside,
       [](Runtime&, Walkable& w, Walkable&) {
         w.Owner().SetPosition({4, 0, 50});
       }},
      {"the track moves, not under it", beside,
       [](Runtime&, Walkable& w, Walkable&) {
         w.Owner().SetPosition({1, 0, 50});
       }},
      {"the track widens under it", beside, [](Runtime&, Walkable& w, Walkable&) { w.width = 14; }},
      {"a piece under it is switched on", beside,
       [](Runtime&, Walkable&, Walkable& side) { side.SetEnabled(true); }},
      {"the vertical reach grows past its height", above,
       [](Runtime& rt, Walkable&, Walkable&) { rt.Navigation().SetVerticalTolerance(2); }},
      {"the vertical reach grows, still short of it", above,
       [](Runtime& rt, Walkable&, Walkable&) { rt.Navigation().SetVerticalTolerance(1.2f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    Walkable& w = Track(rt);
    SceneObject& sideObject = rt.CreateObject("Side");
    sideObject.SetPosition({6, 0, 10});
    Walkable& side = sideObject.AddComponent<Walkable>();
    side.width = 2;
    side.length = 4;
    side.SetEnabled(false);
    SceneObject& o = rt.CreateObject("Runner");
    o.SetPosition({2.5f, 0.3f, 10});
    NavAgent& a = o.AddComponent<NavAgent>();
    ASSERT_TRUE(a.SetDestination({2.5f, 0, 80}));
    rt.Frame(kFrame);
    o.SetPosition(c.off);
    // Two steps off the area: the first asks, the second may reuse the answer.
    for (int i = 0; i < 2; ++i) rt.Frame(kFrame);
    ASSERT_EQ(o.Position(), c.off);
    c.change(rt, w, side);
    rt.Frame(kFrame);
    // Asked after the step, which re-read the area.
    EXPECT_EQ(o.Position() != c.off, rt.Navigation().IsOnWalkable(c.off));
    EXPECT_TRUE(a.HasPath());
  }
}

TEST(NavCrowd, AWalkerMovesWhileEveryOtherAgentWithAPathIsOffTheArea) {
  // Four agents with paths, then one change to who has a path; then every agent but one with a
  // path (and a standing one) is lifted off the area. The one left walks, whichever it is and however the
  // others got or lost their paths; with all of them lifted, nobody moves and every velocity reads 0.
  struct Case {
    const char* what;
    std::function<void(Runtime&, std::vector<NavAgent*>&)> change;
  };
  const Vec3 goal{0, 0, 90};
  const Case cases[] = {
      {"nothing changes", [](Runtime&, std::vector<NavAgent*>&) {}},
      {"the first loses its path", [](Runtime&, std::vector<NavAgent*>& a) { a[0]->ResetPath(); }},
      {"the second loses its path, then plans again",
       [goal](Runtime&, std::vector<NavAgent*>& a) {
         a[1]->ResetPath();
         ASSERT_TRUE(a[1]->SetDestination(goal));
       }},
      {"the first and the last lose theirs",
       [](Runtime&, std::vector<NavAgent*>& a) {
         a[0]->ResetPath();
         a[3]->ResetPath();
       }},
      {"the first is destroyed",
       [](Runtime& rt, std::vector<NavAgent*>& a) {
         rt.DestroyImmediate(&a[0]->Owner());
         a[0] = nullptr;
       }},
      {"the third is switched off and on again, then plans",
       [goal](Runtime&, std::vector<NavAgent*>& a) {
         a[2]->SetEnabled(false);
         a[2]->SetEnabled(true);
         ASSERT_TRUE(a[2]->SetDestination(goal));
       }},
      {"one that stood gets a path",
       [goal](Runtime& rt, std::vector<NavAgent*>& a) {
         SceneObject& o = rt.CreateObject("Late");
         o.SetPosition({0, 0, 30});
         a.push_back(&o.AddComponent<NavAgent>());
         rt.Frame(kFrame);
         ASSERT_TRUE(a.back()->SetDestination(goal));
       }},
  };
  for (const Case& c : cases) {
    // Every agent with a path after the change, in turn, is the one left on the area; the last
    // round lifts them all.
    for (size_t keep = 0;; ++keep) {
      SCOPED_TRACE(std::string(c.what) + ", keeping " + std::to_string(keep));
      Runtime rt;
      Track(rt);
      std::vector<NavAgent*> agents;
      for (int i = 0; i < 4; ++i) {
        SceneObject& o = rt.CreateObject("Runner");
        o.SetPosition({-3.0f + 2.0f * static_cast<float>(i), 0, 10});
        agents.push_back(&o.AddComponent<NavAgent>());
        ASSERT_TRUE(agents.back()->SetDestination({-3.0f + 2.0f * static_cast<float>(i), 0, 90}));
      }
      // A standing agent, so a step reads more than the walkers.
      rt.CreateObject("Stands").AddComponent<NavAgent>().Owner().SetPosition({0, 0, 60});
      rt.Frame(kFrame);
      c.change(rt, agents);
      std::vector<NavAgent*> walkers;
      for (NavAgent* a : agents)
        if (a && a->HasPath()) walkers.push_back(a);
      ASSERT_FALSE(walkers.empty());
      if (keep > walkers.size()) break;
      // The four that lost their path too: one the world still counted would be on the area.
      for (NavAgent* a : agents) {
        if (!a || (keep < walkers.size() && a == walkers[keep])) continue;
        Vec3 p = a->Owner().Position();
        a->Owner().SetPosition({p.x, 5, p.z});
      }
      std::vector<Vec3> before;
      for (NavAgent* a : walkers) before.push_back(a->Owner().Position());
      for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
      for (size_t k = 0; k < walkers.size(); ++k) {
        Vec3 p = walkers[k]->Owner().Position();
        if (k == keep) {
          EXPECT_NEAR(p.z - before[k].z, 3 * walkers[k]->speed * kFrame, 1e-3) << "the one left walks";
          EXPECT_GT(walkers[k]->Velocity().z, 0);
        } else {
          EXPECT_EQ(p, before[k]) << "agent " << k << " waits off the area";
          EXPECT_EQ(walkers[k]->Velocity(), Vec3{}) << "agent " << k;
          EXPECT_TRUE(walkers[k]->HasPath());
        }
      }
    }
  }
}

TEST(NavCrowd, WalkersThroughAStandingFieldAreHeldOffByEveryAgentTheyPass) {
  // A field of standing agents much larger than the few walkers crossing it, so most of the
  // field is far from any walker. Each walker is held off by every standing one it passes,
  // whichever of the cells around its own that one is in, and the field never moves.
  for (float heading : {0.0f, 0.6f, 1.5708f, 2.4f, 3.1416f, 3.9f, 4.7124f, 5.5f}) {
    SCOPED_TRACE(heading);
    Runtime rt;
    Track(rt);
    std::vector<NavAgent*> field;
    for (int row = 0; row < 40; ++row)
      for (int col = 0; col < 3; ++col) {
        SceneObject& o = rt.CreateObject("Standing");
        o.SetPosition({-2.4f + 2.4f * static_cast<float>(col) + (row % 2 == 0 ? 0.0f : 1.2f), 0,
                       10 + 1.9f * static_cast<float>(row)});
        field.push_back(&o.AddComponent<NavAgent>());
      }
    std::vector<Vec3> placed;
    for (NavAgent* a : field) placed.push_back(a->Owner().Position());
    // Two walkers, crossing the middle of the field along the heading and back.
    const Vec3 centre{0.6f, 0, 48};
    const Vec3 along{2.5f * std::cos(heading), 0, 2.5f * std::sin(heading)};
    std::vector<NavAgent*> walkers;
    for (float side : {1.0f, -1.0f}) {
      SceneObject& o = rt.CreateObject("Walker");
      o.SetPosition(centre + along * side + Vec3{0.1f * side, 0, 0});
      walkers.push_back(&o.AddComponent<NavAgent>());
      ASSERT_TRUE(walkers.back()->SetDestination(centre - along * side));
    }
    float closest = 1e9f;
    for (int f = 0; f < 120; ++f) {
      rt.Frame(kFrame);
      for (NavAgent* w : walkers)
        for (NavAgent* s : field)
          closest = std::min(closest, Flat(s->Owner().Position(), w->Owner().Position()));
    }
    for (size_t k = 0; k < field.size(); ++k)
      EXPECT_EQ(field[k]->Owner().Position(), placed[k]) << "agent " << k;
    EXPECT_GE(closest, 1 - 1e-3f);
    EXPECT_LT(closest, 1.2f) << "no walker came near the field";
  }
}

TEST(NavCrowd, WalkersInAStandingFieldMoveAlikeWhateverMovesFarAway) {
  // Walkers in a tight bunch through a standing field, with twenty agents far off in the same
  // grid either walking slowly or standing. The far ones never come near the field and keep
  // within the crowd's bounds, so what the walkers meet is the same either way, and so must be
  // every bit of where they go, whether the step has many movers to part or only a few.
  auto run = [](bool farWalk) {
    Runtime rt;
    Track(rt);
    std::vector<NavAgent*> field;
    for (int row = 0; row < 30; ++row)
      for (int col = 0; col < 3; ++col) {
        SceneObject& o = rt.CreateObject("Standing");
        o.SetPosition({-2.4f + 2.4f * static_cast<float>(col) + (row % 2 == 0 ? 0.0f : 1.2f), 0,
                       10 + 1.9f * static_cast<float>(row)});
        field.push_back(&o.AddComponent<NavAgent>());
      }
    // The crowd's corners, standing, so the grid is laid out alike in both runs.
    for (Vec3 corner : {Vec3{-3.5f, 0, 5}, Vec3{3.5f, 0, 99}})
      rt.CreateObject("Corner").AddComponent<NavAgent>().Owner().SetPosition(corner);
    std::vector<NavAgent*> walkers;
    for (int k = 0; k < 4; ++k) {
      SceneObject& o = rt.CreateObject("Walker");
      o.SetPosition({0.6f * static_cast<float>(k % 2), 0, 58 + 0.6f * static_cast<float>(k / 2)});
      walkers.push_back(&o.AddComponent<NavAgent>());
      EXPECT_TRUE(walkers.back()->SetDestination({0.4f, 0, 12}));
    }
    // Far off, in lanes wide apart, each walking a short way straight ahead: they never touch
    // one another either.
    for (int k = 0; k < 20; ++k) {
      SceneObject& o = rt.CreateObject("Far");
      const Vec3 at{-2.6f + 1.3f * static_cast<float>(k % 5), 0, 88 + 2.0f * static_cast<float>(k / 5)};
      o.SetPosition(at);
      NavAgent& a = o.AddComponent<NavAgent>();
      a.speed = 0.4f;
      if (farWalk) {
        EXPECT_TRUE(a.SetDestination(at + Vec3{0, 0, 1.5f}));
      }
    }
    std::vector<Vec3> track;
    for (int f = 0; f < 200; ++f) {
      rt.Frame(kFrame);
      for (NavAgent* w : walkers) {
        track.push_back(w->Owner().Position());
        track.push_back(w->Velocity());
      }
    }
    return track;
  };
  const std::vector<Vec3> few = run(false), many = run(true);
  ASSERT_EQ(few.size(), many.size());
  for (size_t k = 0; k < few.size(); ++k) ASSERT_TRUE(SameBits(few[k], many[k])) << "entry " << k;
  // The last of them made its way into the field.
  EXPECT_LT(few[few.size() - 2].z, 56);
}

}  // namespace

TEST(NavCrowd, AgentsFarApartInHeightDoNotPartWhereverTheyStandOrWalk) {
  // A second piece over the track. Two walkers on the track pass under a column of twenty
  // agents on it, slightly to one side. Beyond the vertical reach neither side is pushed,
  // whether the column stands (a few movers) or walks too (a crowd of movers); within it they
  // part.
  struct Case {
    const char* name;
    float gap;
    bool columnWalks;
    bool parted;
  };
  const Case cases[] = {
      {"column standing, far above", 3, false, false},
      {"column walking, far above", 3, true, false},
      {"column standing, within reach", 0.5f, false, true},
      {"column walking, within reach", 0.5f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    Track(rt);
    SceneObject& deck = rt.CreateObject("Deck");
    deck.SetPosition({0, c.gap, 50});
    Walkable& upper = deck.AddComponent<Walkable>();
    upper.width = 8;
    upper.length = 100;
    std::vector<NavAgent*> column;
    for (int k = 0; k < 20; ++k) {
      SceneObject& o = rt.CreateObject("Column");
      o.SetPosition({0, c.gap, 12 + 1.5f * static_cast<float>(k)});
      NavAgent& a = o.AddComponent<NavAgent>();
      a.speed = 0.3f;
      column.push_back(&a);
      if (c.columnWalks) {
        ASSERT_TRUE(a.SetDestination({0, c.gap, 60}));
      }
    }
    std::vector<NavAgent*> walkers;
    for (int k = 0; k < 2; ++k) {
      SceneObject& o = rt.CreateObject("Walker");
      o.SetPosition({0.3f, 0, 8 - 1.5f * static_cast<float>(k)});
      NavAgent& a = o.AddComponent<NavAgent>();
      a.speed = 6;
      walkers.push_back(&a);
      ASSERT_TRUE(a.SetDestination({0.3f, 0, 95}));
    }
    bool moved = false;
    for (int f = 0; f < 400; ++f) {
      rt.Frame(kFrame);
      for (NavAgent* w : walkers) moved = moved || w->Owner().Position().x != 0.3f;
      for (NavAgent* a : column) moved = moved || a->Owner().Position().x != 0.0f;
    }
    EXPECT_EQ(moved, c.parted);
    // The walkers really went under the whole column.
    for (NavAgent* w : walkers) EXPECT_GT(w->Owner().Position().z, 43);
  }
}
