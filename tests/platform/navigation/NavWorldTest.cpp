/*
 * Tests the walkable area that a Runtime builds from Walkable components, and the agents that
 * travel over it. Tests lay flat rectangles or polygons through components, then ask the runtime's
 * navigation for containment, closest points and paths. A change to whether a piece is enabled or
 * active shows in the next query, while a moved piece needs a frame first. The later tests join
 * pieces by a shared edge or an overlap and check the corners of the planned path, or drive an
 * agent frame by frame to its goal.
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

// The position is the centre of the rectangle and yaw is in degrees. The returned component
// belongs to an object created in the given Runtime, so the reference must not be used after that
// Runtime ends.
Walkable& Piece(Runtime& rt, const char* name, Vec3 at, float width, float length, float yaw = 0) {
  SceneObject& o = rt.CreateObject(name);
  o.SetPosition(at);
  o.SetEulerAngles({0, yaw, 0});
  Walkable& w = o.AddComponent<Walkable>();
  w.width = width;
  w.length = length;
  return w;
}

TEST(NavWorld, OnWalkableInsideOutsideAndAtTheEdges) {
  Runtime rt;
  // 4 wide along x, 10 long along z, centred on (0, 0, 5); and a piece turned a quarter turn.
  Piece(rt, "Track", {0, 0, 5}, 4, 10);
  // The quarter turn lays the length along x, so this piece covers x 17 to 23 and z -1 to 1 at
  // height 2.
  Piece(rt, "Turned", {20, 2, 0}, 2, 6, 90);
  NavWorld& nav = rt.Navigation();
  struct Case {
    const char* what;
    Vec3 p;
    float tolerance;
    bool on;
  };
  // Tolerance is a straight distance, not a per-axis margin: the point past the corner is off by
  // 0.08 on both axes, about 0.113 in all, which exceeds 0.1. Height has its own allowance, since
  // 0.5 above passes with zero tolerance.
  const Case cases[] = {
      {"centre", {0, 0, 5}, 0, true},
      {"corner", {2, 0, 10}, 0, true},
      {"on an edge", {-2, 0, 3}, 0, true},
      {"just outside, within tolerance", {2.05f, 0, 3}, 0.1f, true},
      {"just outside, no tolerance", {2.05f, 0, 3}, 0, false},
      {"past a corner by more than the tolerance", {2.08f, 0, 10.08f}, 0.1f, false},
      {"beyond the end", {0, 0, 10.5f}, 0.1f, false},
      {"a little above", {0, 0.5f, 5}, 0, true},
      {"far above", {0, 3, 5}, 0, false},
      {"turned piece, along its length (world x)", {22.9f, 2, 0}, 0, true},
      {"turned piece, across its width (world z)", {20, 2, 1.5f}, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(nav.IsOnWalkable(c.p, c.tolerance), c.on) << c.what;

  auto near = nav.ClosestPoint({5, 0.2f, 4});
  ASSERT_TRUE(near.has_value());
  EXPECT_NEAR(near->x, 2, 1e-5f);
  EXPECT_NEAR(near->y, 0, 1e-5f);
  EXPECT_NEAR(near->z, 4, 1e-5f);
  // The turned piece wins here: its edge z = 1 is 8 away, while the track's edge x = 2 is 19 away.
  auto turned = nav.ClosestPoint({21, 2, 9});
  ASSERT_TRUE(turned.has_value());
  EXPECT_NEAR(turned->y, 2, 1e-5f);
  EXPECT_NEAR(turned->z, 1, 1e-5f);
}

TEST(NavWorld, PiecesCountOnlyWhileActiveAndEnabled) {
  Runtime rt;
  Walkable& w = Piece(rt, "Track", {0, 0, 5}, 4, 10);
  NavWorld& nav = rt.Navigation();
  EXPECT_TRUE(nav.IsOnWalkable({0, 0, 5}));
  w.SetEnabled(false);
  EXPECT_FALSE(nav.IsOnWalkable({0, 0, 5}));
  EXPECT_FALSE(nav.ClosestPoint({0, 0, 5}).has_value());
  w.SetEnabled(true);
  w.Owner().SetActive(false);
  EXPECT_FALSE(nav.IsOnWalkable({0, 0, 5}));
  w.Owner().SetActive(true);
  EXPECT_TRUE(nav.IsOnWalkable({0, 0, 5}));

  // A moved track is re-read at the next navigation step.
  w.Owner().SetPosition({0, 0, 50});
  rt.Frame(kFrame);
  EXPECT_FALSE(nav.IsOnWalkable({0, 0, 5}));
  EXPECT_TRUE(nav.IsOnWalkable({0, 0, 50}));

  // A template's piece never counts; its spawned copy does.
  SceneObject& tpl = rt.CreateTemplate("Tile");
  tpl.AddComponent<Walkable>().width = 2;
  EXPECT_FALSE(nav.IsOnWalkable({0, 0, 0}));
  rt.Spawn(tpl, {0, 0, 0}, Quat{});
  EXPECT_TRUE(nav.IsOnWalkable({0, 0, 0}));
  // The two are the moved track and the spawned copy.
  EXPECT_EQ(nav.Area().PieceCount(), 2u);
}

TEST(NavWorld, BadOutlinesAreLeftOutWithOneClearLine) {
  struct Case {
    const char* what;
    std::vector<float> polygon;
    float width;
    const char* says;
  };
  // Polygons are flat lists of x, z pairs. An empty one falls back to width and length, which is
  // why only the last case depends on its width.
  const Case cases[] = {
      {"odd count", {0, 0, 1, 0, 1}, 10, "odd count"},
      {"two points", {0, 0, 1, 0}, 10, "fewer than 3"},
      {"not convex", {0, 0, 4, 0, 4, 4, 2, 1, 0, 4}, 10, "not convex"},
      {"flat", {0, 0, 1, 0, 2, 0}, 10, "no area"},
      {"zero width", {}, 0, "width and length must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh Runtime per case keeps earlier log lines out of the count below.
    Runtime rt;
    SceneObject& o = rt.CreateObject("Ramp");
    Walkable& w = o.AddComponent<Walkable>();
    w.polygon = c.polygon;
    w.width = c.width;
    // An explicit rebuild and two frames give the warning several chances to repeat; the count
    // must still be exactly 1.
    rt.Navigation().Rebuild();
    rt.Frame(kFrame);
    rt.Frame(kFrame);
    EXPECT_EQ(rt.Navigation().Area().PieceCount(), 0u);
    EXPECT_EQ(rt.GetLog().CountContaining("Walkable on \"Ramp\" is left out of the walkable area"), 1u);
    EXPECT_TRUE(rt.GetLog().Contains(c.says));
  }
  // A good polygon, clockwise or not, is taken as it is.
  Runtime rt;
  Walkable& w = rt.CreateObject("Wedge").AddComponent<Walkable>();
  // The slanted side is x + z = 4, so (1, 1) is inside and (3, 3) outside.
  w.polygon = {0, 0, 0, 4, 4, 0};
  EXPECT_TRUE(rt.Navigation().IsOnWalkable({1, 0, 1}));
  EXPECT_FALSE(rt.Navigation().IsOnWalkable({3, 0, 3}));
}

// An L: a lane up z, then a lane out along x, sharing the edge x = 2 for z in [16, 20].
class JoinedPieces : public ::testing::Test {
 protected:
  JoinedPieces() {
    // Covers x -2 to 2 and z 0 to 20; the next piece covers x 2 to 18 and z 16 to 20.
    Piece(rt, "Lane", {0, 0, 10}, 4, 20);
    Piece(rt, "Turn", {10, 0, 18}, 16, 4);
  }
  Runtime rt;
};

TEST_F(JoinedPieces, AgentsFollowTheTurnAndStayOnTheArea) {
  SceneObject& o = rt.CreateObject("Runner");
  o.SetPosition({0, 0, 1});
  NavAgent& a = o.AddComponent<NavAgent>();
  a.speed = 6;
  Vec3 goal{15, 0, 18};
  // The straight line cuts the corner, off the area.
  EXPECT_FALSE(rt.Navigation().Area().SegmentInside({0, 1}, {15, 18}));
  ASSERT_TRUE(a.SetDestination(goal));
  // Read before any frame runs, so it holds the whole planned length. It must exceed the straight
  // 22.7 and stay within 32, the cost of going 17 up and then 15 across. Rounding the inner corner
  // (2, 16) tightly would take about 28.3.
  float length = a.RemainingDistance();
  EXPECT_GT(length, std::hypot(15.0f, 17.0f));
  EXPECT_LT(length, 17 + 15 + 1e-3f);
  int frames = 0;
  // The cap of 600 frames stops a stuck agent from hanging the test; even 32 units at speed 6 need
  // only about 320.
  while (a.HasPath() && frames < 600) {
    rt.Frame(kFrame);
    ++frames;
    ASSERT_TRUE(a.IsOnNavMesh()) << "frame " << frames << " at x " << o.Position().x << " z "
                                 << o.Position().z;
  }
  EXPECT_FALSE(a.HasPath());
  EXPECT_LT(std::hypot(o.Position().x - goal.x, o.Position().z - goal.z), 1e-3f);
  // It moved at its speed all along the planned length.
  EXPECT_NEAR(static_cast<float>(frames) / 60.0f, length / a.speed, 2.0f / 60.0f);
}

TEST_F(JoinedPieces, StraightAcrossTheSeamNeedsNoCorner) {
  std::vector<Vec3> corners;
  // The line meets x = 2 near z = 17.87, within the shared edge. The corner list leaves out the
  // start and ends with the goal, hence one entry.
  ASSERT_TRUE(rt.Navigation().FindPath({0, 0, 18}, {15, 0, 17}, corners));
  ASSERT_EQ(corners.size(), 1u);
  EXPECT_EQ(corners[0], (Vec3{15, 0, 17}));
}

TEST_F(JoinedPieces, SeparatePiecesAreNotJoined) {
  Piece(rt, "Island", {40, 0, 10}, 4, 4);
  SceneObject& o = rt.CreateObject("Runner");
  o.SetPosition({0, 0, 1});
  NavAgent& a = o.AddComponent<NavAgent>();
  EXPECT_FALSE(a.SetDestination({40, 0, 10}));
  EXPECT_TRUE(rt.GetLog().Contains("no way leads"));
  std::vector<Vec3> corners;
  EXPECT_FALSE(rt.Navigation().FindPath({0, 0, 1}, {40, 0, 10}, corners));
  EXPECT_FALSE(rt.Navigation().FindPath({0, 0, 1}, {30, 0, 10}, corners)) << "an end off the area";
}

TEST(NavWorld, OverlappingPiecesJoinThroughTheirOverlap) {
  Runtime rt;
  // Two tracks crossing at right angles, like a plus sign.
  Piece(rt, "NorthSouth", {0, 0, 0}, 2, 20);
  Piece(rt, "EastWest", {0, 0, 0}, 20, 2);
  std::vector<Vec3> corners;
  // The pieces share no edge, only the square from -1 to 1 on both axes. The bend may fall
  // anywhere in it, so the checks bound the first corner instead of fixing it.
  ASSERT_TRUE(rt.Navigation().FindPath({0, 0, -9}, {9, 0, 0}, corners));
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_LE(std::fabs(corners[0].x), 1.01f);
  EXPECT_LE(std::fabs(corners[0].z), 1.01f);
  EXPECT_EQ(corners[1], (Vec3{9, 0, 0}));
}

}  // namespace
