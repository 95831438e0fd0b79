// Turns worked out four or eight at once must give, lane by lane, the very bits of one turn at a time.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/Turns.h"

using namespace platform;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<uint32_t> Bits(Quat q) {
  return {std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z),
          std::bit_cast<uint32_t>(q.w)};
}

// Works out the turns together, four or eight, and compares each lane with the one-at-a-time sums.
template <size_t N>
void ExpectSameAsOneByOne(const TurnInputs (&turns)[N], const char* what) {
  static_assert(N == 4 || N == 8);
  const TurnInputs* in[N];
  for (size_t k = 0; k < N; ++k) in[k] = &turns[k];
  Quat local[N], world[N];
  if constexpr (N == 4)
    ASSERT_TRUE(LevelTurnsOfFour(in, local, world)) << what;
  else
    ASSERT_TRUE(LevelTurnsOfEight(in, local, world)) << what;
  for (size_t k = 0; k < N; ++k) {
    Quat wantLocal = turns[k].LocalRotation();
    EXPECT_EQ(Bits(local[k]), Bits(wantLocal)) << what << ", lane " << k << " of " << N;
    EXPECT_EQ(Bits(world[k]), Bits(turns[k].WorldRotation(wantLocal)))
        << what << ", lane " << k << " of " << N;
  }
}

}  // namespace

TEST(LevelTurns, TogetherMatchOneByOneBitForBit) {
  const Quat yaw30 = Quat::Euler(0, 30, 0), yaw180 = Quat::Euler(0, 180, 0), tilted = Quat::Euler(10, -75, 5);
  struct Case {
    const char* what;
    TurnInputs in;
  };
  const Case cases[] = {
      {"ahead, no parent", {{0, 0, 5}, {}, false}},
      {"ahead under the identity", {{0, 0, 5}, {}, true}},
      {"right, under a yaw", {{3, 0, 0}, yaw30, true}},
      {"left, under a half turn", {{-3, 0, 0.5f}, yaw180, true}},
      {"straight back", {{0, 0, -2}, yaw30, true}},
      {"nearly straight back", {{1e-7f, 0, -2}, yaw30, true}},
      {"nearly straight back, negative zero x", {{-0.0f, 0, -2}, {}, true}},
      {"negative zero height counts as level", {{1, -0.0f, 1}, tilted, true}},
      {"no length", {{0, 0, 0}, tilted, true}},
      {"below the length threshold", {{1e-13f, 0, 0}, yaw30, true}},
      {"tiny but long enough", {{1e-6f, 0, -1e-6f}, yaw30, true}},
      {"negative zero x ahead", {{-0.0f, 0, 1}, yaw180, true}},
      {"under a tilted parent", {{-4, 0, 7}, tilted, true}},
      {"infinite ahead", {{1, 0, kInf}, yaw30, true}},
      {"infinite aside", {{-kInf, 0, 1}, {}, false}},
      {"not a number", {{kNaN, 0, 1}, yaw30, true}},
      {"parent not normalised", {{2, 0, 1}, {0, 0.6f, 0, 0.9f}, true}},
      {"parent with no length", {{2, 0, 1}, {0, 0, 0, 0}, true}},
      {"far away", {{1e20f, 0, -3e19f}, tilted, true}},
  };
  const int n = static_cast<int>(std::size(cases));
  // Every case in every lane, next to different neighbours.
  for (int c = 0; c < n; ++c)
    for (int lane = 0; lane < 8; ++lane) {
      TurnInputs eight[8];
      for (int k = 0; k < 8; ++k) eight[k] = cases[(c + (k - lane + 8) * 5) % n].in;
      eight[lane] = cases[c].in;
      ExpectSameAsOneByOne(eight, cases[c].what);
      if (lane < 4) {
        TurnInputs four[4] = {eight[0], eight[1], eight[2], eight[3]};
        ExpectSameAsOneByOne(four, cases[c].what);
      }
    }
}

TEST(LevelTurns, TogetherMatchOneByOneOverASweep) {
  // A squad's worth of directions and parents from a fixed sequence.
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1 << 24) * 2 - 1;  // [-1, 1)
  };
  for (int i = 0; i < 1000; ++i) {
    TurnInputs eight[8];
    for (auto& t : eight) {
      t.dir = {next() * 50, 0, next() * 300};
      t.parentRot = Quat::Euler(next() * 20, next() * 180, next() * 20);
      t.hasParent = next() > -0.8f;
    }
    ExpectSameAsOneByOne(eight, "sweep");
    TurnInputs four[4] = {eight[4], eight[5], eight[6], eight[7]};
    ExpectSameAsOneByOne(four, "sweep");
  }
}

TEST(LevelTurns, LeaveTiltedLooksAlone) {
  const Quat marker{9, 9, 9, 9};
  for (int lane = 0; lane < 8; ++lane) {
    TurnInputs eight[8];
    for (int k = 0; k < 8; ++k) eight[k] = {{static_cast<float>(k), 0, 1}, {}, k % 3 != 0};
    eight[lane].dir.y = -0.125f;
    const TurnInputs* in[8];
    for (int k = 0; k < 8; ++k) in[k] = &eight[k];
    Quat local[8], world[8];
    for (int k = 0; k < 8; ++k) local[k] = world[k] = marker;
    EXPECT_FALSE(LevelTurnsOfEight(in, local, world)) << "lane " << lane;
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(local[k], marker);
      EXPECT_EQ(world[k], marker);
    }
  }
  for (int lane = 0; lane < 4; ++lane) {
    TurnInputs four[4] = {
        {{1, 0, 1}, {}, true}, {{2, 0, 1}, {}, true}, {{3, 0, 1}, {}, false}, {{4, 0, 1}, {}, true}};
    four[lane].dir.y = lane == 3 ? kNaN : 0.25f;
    const TurnInputs* in[4] = {&four[0], &four[1], &four[2], &four[3]};
    Quat local[4] = {marker, marker, marker, marker}, world[4] = {marker, marker, marker, marker};
    EXPECT_FALSE(LevelTurnsOfFour(in, local, world)) << "lane " << lane;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(local[k], marker);
      EXPECT_EQ(world[k], marker);
    }
  }
}
