// The refresh's shortened sums must give every bit the plain ones give: the shapes, bounds and
// sweep keys are compared bit for bit from one step to the next, and the signs of zeros reach
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/physics/PlacementSums.h"

namespace {

using namespace platform;

std::string Bits(Vec3 v) {
  uint32_t u[3];
  std::memcpy(u, &v, sizeof u);
  return std::to_string(u[0]) + " " + std::to_string(u[1]) + " " + std::to_string(u[2]);
}

// The plain sums, as the refresh wrote them before.
Vec3 Plain(Vec3 p, Quat q, Vec3 v) {
  Vec3 out = p;
  out += q * v;
  return out;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(PlacementSumsTest, AddRotatedGivesThePlainSumsBits) {
  struct Case {
    const char* what;
    Vec3 p;
    Quat q;
    Vec3 v;
  };
  const Case cases[] = {
      {"runner turned left", {1.5f, 0, -2.25f}, {0, 0.6f, 0, 0.8f}, {0, 0.7f, 0}},
      {"runner turned right", {-0.3f, 0.1f, 4}, {0, -0.6f, 0, 0.8f}, {0, 0.7f, 0}},
      {"straight back", {2, 0, 3}, {0, 1, 0, 0}, {0, 0.7f, 0}},
      {"negative zeros in the turn", {2, 0, 3}, {-0.0f, 0.6f, -0.0f, -0.8f}, {0, 0.7f, 0}},
      {"mirrored scale: negative zeros in the offset", {2, 0, 3}, {0, -0.6f, 0, 0.8f}, {-0.0f, 0.7f, -0.0f}},
      {"offset below", {2, 5, 3}, {0, 0.6f, 0, 0.8f}, {0, -0.7f, 0}},
      // Where the added zero's sign decides the coordinate.
      {"at x zero", {0, 0, 3}, {0, 0.6f, 0, 0.8f}, {0, 0.7f, 0}},
      {"at x negative zero", {-0.0f, 0, 3}, {0, 0.6f, 0, 0.8f}, {0, 0.7f, 0}},
      {"at z negative zero", {1, 0, -0.0f}, {0, 0.6f, 0, 0.8f}, {0, 0.7f, 0}},
      {"at z negative zero, turned right", {1, 0, -0.0f}, {0, -0.6f, 0, -0.8f}, {-0.0f, 0.7f, 0}},
      // Not about the up axis, or not upright: the plain sums.
      {"tilted", {1, 2, 3}, {0.1f, 0.6f, 0, 0.79f}, {0, 0.7f, 0}},
      {"rolled", {1, 2, 3}, {0, 0.6f, 0.1f, 0.79f}, {0, 0.7f, 0}},
      {"offset aside", {1, 2, 3}, {0, 0.6f, 0, 0.8f}, {0.2f, 0.7f, 0}},
      {"offset ahead", {1, 2, 3}, {0, 0.6f, 0, 0.8f}, {0, 0.7f, -0.2f}},
      {"no height", {1, 2, 3}, {0, 0.6f, 0, 0.8f}, {0, 0, 0}},
      // Numbers that are not finite.
      {"infinite turn", {1, 2, 3}, {0, kInf, 0, 0.8f}, {0, 0.7f, 0}},
      {"turn not a number", {1, 2, 3}, {0, 0.6f, 0, kNaN}, {0, 0.7f, 0}},
      {"infinite height", {1, 2, 3}, {0, 0.6f, 0, 0.8f}, {0, kInf, 0}},
      {"height not a number", {1, 2, 3}, {0, 0.6f, 0, 0.8f}, {0, kNaN, 0}},
      {"position not a number", {kNaN, 2, 3}, {0, 0.6f, 0, 0.8f}, {0, 0.7f, 0}},
      {"infinite position", {-kInf, 2, kInf}, {0, 0.6f, 0, 0.8f}, {0, 0.7f, 0}},
      {"tiny numbers", {1e-38f, 1e-38f, -1e-40f}, {0, 1e-30f, 0, 1}, {0, 1e-38f, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bits(AddRotated(c.p, c.q, c.v)), Bits(Plain(c.p, c.q, c.v))) << c.what;
}

TEST(PlacementSumsTest, AddRotatedMatchesOverManyTurnsAndPlaces) {
  // Turns about the up axis as a runner's look gives them, places on a grid that crosses both
  // axes (zeros of both signs included), offsets upright and scaled either way.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  const float places[] = {-3.5f, -1, -0.0f, 0, 0.25f, 7};
  for (int t = 0; t < 64; ++t) {
    const float angle = (next() * 2 - 1) * kPi;
    const Quat q{0, std::sin(angle / 2), 0, std::cos(angle / 2)};
    const Vec3 v =
        Scale({next() < 0.5f ? -1.0f : 1.0f, 0.5f + next(), next() < 0.5f ? -1.0f : 1.0f}, {0, 0.7f, 0});
    for (float x : places)
      for (float z : places) {
        const Vec3 p{x, next() * 4 - 2, z};
        ASSERT_EQ(Bits(AddRotated(p, q, v)), Bits(Plain(p, q, v)))
            << "turn " << angle << " at " << x << ", " << z;
      }
  }
}

}  // namespace
