#include <gtest/gtest.h>

#include <random>

#include "platform/physics/Narrowphase.h"

namespace {

using namespace platform;

WorldShape MakeBox(Vec3 c, Vec3 half, Quat q) {
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  s.center = c;
  s.half = half;
  s.axis[0] = q * Vec3{1, 0, 0};
  s.axis[1] = q * Vec3{0, 1, 0};
  s.axis[2] = q * Vec3{0, 0, 1};
  return s;
}

// Distance from a point to an oriented box, by projection onto its axes.
float PointBoxDist(Vec3 p, const WorldShape& b) {
  Vec3 rel = p - b.center;
  float sq = 0;
  float h[3] = {b.half.x, b.half.y, b.half.z};
  for (int i = 0; i < 3; ++i) {
    float d = Dot(rel, b.axis[i]);
    float out = std::fabs(d) - h[i];
    if (out > 0) sq += out * out;
  }
  return std::sqrt(sq);
}

TEST(Narrowphase, SegmentBoxDistanceMatchesDenseSampling) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-3, 3), pos(0.2f, 1.5f), ang(0, 360);
  for (int n = 0; n < 300; ++n) {
    WorldShape box = MakeBox({u(rng), u(rng), u(rng)}, {pos(rng), pos(rng), pos(rng)},
                             Quat::Euler(ang(rng), ang(rng), ang(rng)));
    Vec3 p0{u(rng), u(rng), u(rng)}, p1{u(rng), u(rng), u(rng)};
    float t;
    float exact = std::sqrt(SegmentBoxDistSq(p0, p1, box, &t));
    float sampled = INFINITY;
    for (int k = 0; k <= 2000; ++k) sampled = std::min(sampled, PointBoxDist(Lerp(p0, p1, k / 2000.0f), box));
    EXPECT_LE(exact, sampled + 1e-4f) << n;
    EXPECT_NEAR(exact, sampled, 4e-3f) << n;
    EXPECT_NEAR(PointBoxDist(Lerp(p0, p1, t), box), exact, 1e-3f) << n;
  }
}

TEST(Narrowphase, ACapsuleAgainstABoxGetsTheAnswerOfItsSegmentDistance) {
  // Whatever shortcut the overlap test takes, it must give the answer of the distance itself:
  // capsules centred right at a face, a hair inside or outside, thin and of no radius at all.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-1, 1), pos(0.05f, 2), ang(0, 360), len(0, 2);
  const float nudges[] = {0, 1e-7f, -1e-7f, 1e-6f, -1e-6f, 1e-5f, -1e-5f, 1e-4f, -1e-4f, 1e-3f, -1e-3f, 0.5f};
  const float radii[] = {0, 1e-6f, 1e-3f, 0.3f};
  int overlaps = 0, cases = 0;
  for (int n = 0; n < 400; ++n) {
    Vec3 half{pos(rng), pos(rng), pos(rng)};
    if (n % 10 == 0) half = half * 1e-8f;  // specks
    Quat q = n % 3 ? Quat::Euler(ang(rng), ang(rng), ang(rng)) : Quat{};
    WorldShape box = MakeBox({u(rng), u(rng), u(rng)}, half, q);
    Vec3 dir = Vec3{u(rng), u(rng), u(rng)}.Normalized();
    const int face = n % 3;
    for (float nudge : nudges) {
      // In the box frame: on a face plane, moved out (or in) by the nudge, elsewhere inside.
      float local[3] = {u(rng) * half.x, u(rng) * half.y, u(rng) * half.z};
      const float h[3] = {half.x, half.y, half.z};
      local[face] = (n % 2 ? 1 : -1) * h[face] * (1 + nudge);
      Vec3 centre = box.center + box.axis[0] * local[0] + box.axis[1] * local[1] + box.axis[2] * local[2];
      for (float r : radii) {
        WorldShape cap;
        cap.kind = WorldShape::Kind::Capsule;
        cap.center = centre;
        cap.axis[1] = dir;
        cap.halfSegment = n % 4 ? len(rng) : (n % 8 ? 0.0f : 1e-13f);
        cap.radius = r;
        Vec3 d = cap.axis[1] * cap.halfSegment;
        const bool expected = SegmentBoxDistSq(cap.center - d, cap.center + d, box, nullptr) <= r * r;
        EXPECT_EQ(ShapesOverlap(cap, box), expected) << n << " " << nudge << " " << r;
        EXPECT_EQ(ShapesOverlap(box, cap), expected) << n << " " << nudge << " " << r;
        overlaps += expected ? 1 : 0;
        ++cases;
      }
    }
  }
  // Both answers come up.
  EXPECT_GT(overlaps, cases / 4);
  EXPECT_GT(cases - overlaps, cases / 20);
}

TEST(Narrowphase, SegmentSegmentDistanceMatchesDenseSampling) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-2, 2);
  for (int n = 0; n < 100; ++n) {
    Vec3 p0{u(rng), u(rng), u(rng)}, p1{u(rng), u(rng), u(rng)}, q0{u(rng), u(rng), u(rng)}, q1 = q0;
    if (n % 4) q1 = {u(rng), u(rng), u(rng)};  // every fourth is a point
    float exact = std::sqrt(SegmentSegmentDistSq(p0, p1, q0, q1, nullptr, nullptr));
    float sampled = INFINITY;
    for (int i = 0; i <= 200; ++i)
      for (int j = 0; j <= 200; ++j)
        sampled = std::min(sampled, Distance(Lerp(p0, p1, i / 200.0f), Lerp(q0, q1, j / 200.0f)));
    EXPECT_LE(exact, sampled + 1e-4f) << n;
    EXPECT_NEAR(exact, sampled, 0.04f) << n;
  }
}

TEST(Narrowphase, BoxBoxNeedsAnEdgeAxisToSeparate) {
  // A's top edge runs along x at height sqrt 2; B's bottom edge runs along z just above it.
  // Only the cross of the two edges (y) separates them: every face axis sees an overlap.
  const float r2 = std::sqrt(2.0f);
  WorldShape a = MakeBox({0, 0, 0}, {1, 1, 1}, Quat::Euler(45, 0, 0));
  for (float gap : {0.05f, -0.05f}) {
    WorldShape b = MakeBox({0, 2 * r2 + gap, 0}, {1, 1, 1}, Quat::Euler(0, 0, 45));
    for (const WorldShape* s : {&a, &b})
      for (Vec3 n : s->axis) {
        auto extent = [&](const WorldShape& w) {
          return std::fabs(Dot(w.axis[0], n)) + std::fabs(Dot(w.axis[1], n)) + std::fabs(Dot(w.axis[2], n));
        };
        EXPECT_LE(std::fabs(Dot(b.center - a.center, n)), extent(a) + extent(b));
      }
    EXPECT_EQ(ShapesOverlap(a, b), gap < 0) << gap;
  }
}

TEST(Narrowphase, PushOutSeparatesAlongTheShallowestWay) {
  WorldShape floor = MakeBox({0, -0.5f, 0}, {10, 0.5f, 10}, Quat{});
  WorldShape ball;
  ball.kind = WorldShape::Kind::Capsule;
  ball.radius = 0.5f;
  struct Case {
    Vec3 centre;
    Vec3 normal;
    float depth;
  };
  for (Case c : {Case{{0, 0.4f, 0}, {0, 1, 0}, 0.1f}, Case{{0, -0.2f, 0}, {0, 1, 0}, 0.7f},
                 Case{{9.8f, -0.5f, 0}, {1, 0, 0}, 0.7f}}) {
    ball.center = c.centre;
    Vec3 n;
    float depth;
    ASSERT_TRUE(PushOut(ball, floor, &n, &depth));
    EXPECT_NEAR(Dot(n, c.normal), 1, 1e-4f);
    EXPECT_NEAR(depth, c.depth, 1e-4f);
  }
  ball.center = {0, 0.6f, 0};
  Vec3 n;
  float depth;
  EXPECT_FALSE(PushOut(ball, floor, &n, &depth));
}

}  // namespace
