#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/navigation/WalkableArea.h"

namespace {
using namespace platform;

// Plain geometry in double as the oracle: the horizontal distance from p to a convex polygon
// given counter-clockwise.
double DistanceToPolygon(const std::vector<Vec2>& poly, double px, double pz) {
  bool inside = true;
  double best = std::numeric_limits<double>::max();
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const double ex = b.x - a.x, ez = b.y - a.y, qx = px - a.x, qz = pz - a.y;
    if (ex * qz - ez * qx < 0) inside = false;
    const double t = std::fmax(0.0, std::fmin(1.0, (qx * ex + qz * ez) / (ex * ex + ez * ez)));
    best = std::fmin(best, std::hypot(qx - t * ex, qz - t * ez));
  }
  return inside ? 0 : best;
}

TEST(WalkableArea, PieceAtWithAHintAnswersAsTheFullSearch) {
  // An upright box and a turned square overlapping it, at two heights. Asked with any hint,
  // the answer is the hinted piece when it holds the point, else the first piece that does.
  const std::vector<std::vector<Vec2>> outlines = {
      {{-2, 0}, {2, 0}, {2, 10}, {-2, 10}},
      {{1, 8}, {4, 11}, {1, 14}, {-2, 11}},
  };
  const float heights[] = {0, 0.5f};
  WalkableArea area;
  for (size_t i = 0; i < outlines.size(); ++i) ASSERT_TRUE(area.AddPiece(outlines[i], heights[i]));
  area.Finish();

  auto holds = [&](size_t piece, Vec3 p, float tolerance, float vertical) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    if (std::fabs(p.y - heights[piece]) > vertical) return false;
    return DistanceToPolygon(outlines[piece], p.x, p.z) <= tolerance;
  };
  auto oracle = [&](Vec3 p, float tolerance, float vertical, int hint) {
    if (hint >= 0 && static_cast<size_t>(hint) < outlines.size() &&
        holds(static_cast<size_t>(hint), p, tolerance, vertical))
      return hint;
    for (size_t i = 0; i < outlines.size(); ++i)
      if (holds(i, p, tolerance, vertical)) return static_cast<int>(i);
    return -1;
  };

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Vec3 p;
    float tolerance, vertical;
  };
  const Case cases[] = {
      {"deep inside the box", {0, 0, 5}, 0.01f, 1},
      {"inside both, between their heights", {1, 0.25f, 9}, 0.01f, 1},
      {"inside both, above the box's reach", {1, 0.5f, 9}, 0.01f, 0.3f},
      {"inside the box, too high for it", {0, 1.5f, 5}, 0.01f, 1},
      {"inside the box, below the turned one", {0, -0.6f, 9.5f}, 0.01f, 1},
      {"inside the turned square only", {1, 0.5f, 12}, 0.01f, 1},
      {"just past the box's side, within tolerance", {2.005f, 0, 5}, 0.01f, 1},
      {"past the box's side, beyond tolerance", {2.05f, 0, 5}, 0.01f, 1},
      {"within the turned square's bounds, far past its edge", {3.5f, 0.5f, 8.6f}, 0.01f, 1},
      {"within the turned square's bounds, just past its edge", {3, 0.5f, 9.6f}, 0.01f, 1},
      {"just inside the turned square's edge", {3, 0.5f, 10.4f}, 0.01f, 1},
      {"inside, with no tolerance", {0, 0, 5}, 0, 0},
      {"inside, with a negative tolerance", {0, 0, 5}, -0.1f, 1},
      {"inside, with a tolerance that is not a number", {0, 0, 5}, nan, 1},
      {"x not a number", {nan, 0, 5}, 0.01f, 1},
      {"height not a number", {0, nan, 5}, 0.01f, 1},
      {"z infinite", {0, 0, inf}, 0.01f, 1},
      {"far away", {30, 0, 30}, 0.01f, 1},
  };
  for (const Case& c : cases)
    for (int hint : {-1, 0, 1, 2, 7}) {
      SCOPED_TRACE(std::string(c.what) + ", hint " + std::to_string(hint));
      EXPECT_EQ(area.PieceAt(c.p, c.tolerance, c.vertical, hint), oracle(c.p, c.tolerance, c.vertical, hint));
    }
}

}  // namespace

TEST(WalkableArea, ARectangleTakesTheQuickInsideTestWithTheSameAnswers) {
  // A track's rectangle, given either way round, is known as a box with its own sides; a turned
  // square and a rectangle too large for the quick test are not.
  const std::vector<Vec2> track = {{-6, 0}, {6, 0}, {6, 300}, {-6, 300}};
  const std::vector<Vec2> clockwise(track.rbegin(), track.rend());
  WalkableArea area;
  ASSERT_TRUE(area.AddPiece(track, 0));
  ASSERT_TRUE(area.AddPiece(clockwise, 0));
  ASSERT_TRUE(area.AddPiece({{1, 8}, {4, 11}, {1, 14}, {-2, 11}}, 0));
  ASSERT_TRUE(area.AddPiece({{-1e31f, 0}, {1e31f, 0}, {1e31f, 1}, {-1e31f, 1}}, 0));
  area.Finish();
  for (size_t i : {0u, 1u}) {
    const WalkableArea::Piece& p = area.GetPiece(i);
    ASSERT_TRUE(p.box) << "piece " << i;
    EXPECT_EQ(p.boxMin.x, -6);
    EXPECT_EQ(p.boxMin.y, 0);
    EXPECT_EQ(p.boxMax.x, 6);
    EXPECT_EQ(p.boxMax.y, 300);
  }
  EXPECT_FALSE(area.GetPiece(2).box);
  EXPECT_FALSE(area.GetPiece(3).box);

  // On the sides and corners, a float step either way, and a zero of either sign: the hinted
  // answer is the oracle's, with no tolerance and with some.
  const float below = std::nextafter(0.0f, -1.0f), right = std::nextafter(6.0f, 7.0f),
              inRight = std::nextafter(6.0f, 5.0f), far = std::nextafter(300.0f, 301.0f);
  const Vec3 points[] = {{0, 0, 150},      {6, 0, 150}, {right, 0, 150}, {inRight, 0, 150}, {-6, 0, 150},
                         {-right, 0, 150}, {0, 0, 0},   {0, 0, -0.0f},   {0, 0, below},     {0, 0, 300},
                         {0, 0, far},      {6, 0, 300}, {-6, 0, 0},      {right, 0, far},   {-0.0f, 0, 150}};
  for (float tolerance : {0.0f, 0.01f})
    for (const Vec3& q : points) {
      const bool inside = DistanceToPolygon(track, q.x, q.z) <= tolerance;
      EXPECT_EQ(area.PieceAt(q, tolerance, 1, 0), inside ? 0 : -1)
          << "(" << q.x << ", " << q.z << ") tolerance " << tolerance;
    }
}

TEST(WalkableArea, PointsBeyondEveryPieceAnswerAsTheFullSearch) {
  // Around the bounds and the heights of all pieces together, exactly at the reach and a float
  // step beyond it, as pieces are added; then with a piece that is not finite, and after
  // clearing, when nothing is left to compare against.
  const std::vector<std::vector<Vec2>> outlines = {
      {{-2, 0}, {2, 0}, {2, 10}, {-2, 10}},
      {{1, 8}, {4, 11}, {1, 14}, {-2, 11}},
      {{100, 100}, {101, 100}, {101, 101}},
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float heights[] = {0, 0.5f, inf};
  auto oracle = [&](size_t count, Vec3 p, float tolerance, float vertical) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return -1;
    for (size_t i = 0; i < count; ++i)
      if (!(std::fabs(p.y - heights[i]) > vertical) && DistanceToPolygon(outlines[i], p.x, p.z) <= tolerance)
        return static_cast<int>(i);
    return -1;
  };
  auto up = [](float v) { return std::nextafter(v, 1e9f); };
  auto down = [](float v) { return std::nextafter(v, -1e9f); };
  struct Case {
    const char* what;
    Vec3 p;
    float tolerance, vertical;
  };
  const Case cases[] = {
      {"at the reach above the highest piece", {1, 1.5f, 12}, 0.01f, 1},
      {"a step above that", {1, up(1.5f), 12}, 0.01f, 1},
      {"at the reach below the lowest piece", {0, -1, 5}, 0.01f, 1},
      {"a step below that", {0, down(-1.0f), 5}, 0.01f, 1},
      {"high above, with a huge vertical reach", {0, 1e20f, 5}, 0.01f, 1e30f},
      {"at the far corner's reach across", {4.25f, 0.5f, 11}, 0.25f, 1},
      {"a step beyond it", {up(4.25f), 0.5f, 11}, 0.25f, 1},
      {"at the near side's reach", {-2.25f, 0, 5}, 0.25f, 1},
      {"a step beyond it", {down(-2.25f), 0, 5}, 0.25f, 1},
      {"at the start's reach", {0, 0, -0.25f}, 0.25f, 1},
      {"a step before it", {0, 0, down(-0.25f)}, 0.25f, 1},
      {"at the end's reach", {1, 0.5f, 14.25f}, 0.25f, 1},
      {"a step past it", {1, 0.5f, up(14.25f)}, 0.25f, 1},
      {"far off, with no tolerance", {30, 0, 30}, 0, 1},
      {"far off, with a tolerance that is not a number", {30, 0, 30}, std::nanf(""), 1},
      {"inside, with a vertical reach that is not a number", {0, 0, 5}, 0.01f, std::nanf("")},
      {"on the far triangle, with an infinite vertical reach", {100.7f, 0, 100.2f}, 0.01f, inf},
  };
  WalkableArea area;
  auto check = [&](size_t count) {
    for (const Case& c : cases)
      for (int hint : {-1, 0, 2}) {
        SCOPED_TRACE(std::string(c.what) + ", hint " + std::to_string(hint) + ", pieces " +
                     std::to_string(count));
        EXPECT_EQ(area.PieceAt(c.p, c.tolerance, c.vertical, hint),
                  oracle(count, c.p, c.tolerance, c.vertical));
      }
  };
  // One piece, then the second, which reaches further and higher.
  ASSERT_TRUE(area.AddPiece(outlines[0], heights[0]));
  area.Finish();
  check(1);
  ASSERT_TRUE(area.AddPiece(outlines[1], heights[1]));
  area.Finish();
  check(2);
  // A piece at an infinite height is at no finite reach; only an infinite vertical reach finds
  // it.
  ASSERT_TRUE(area.AddPiece(outlines[2], heights[2]));
  area.Finish();
  check(3);
  area.Clear();
  check(0);
  for (size_t i = 0; i < 2; ++i) ASSERT_TRUE(area.AddPiece(outlines[i], heights[i]));
  area.Finish();
  check(2);
}
