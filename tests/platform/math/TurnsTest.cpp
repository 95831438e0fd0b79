// Four turns worked out at once must give, lane by lane, the very bits of one turn at a time.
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

// Works out in[0..3] together and compares each lane with the one-at-a-time sums.
void ExpectSameAsOneByOne(const TurnInputs (&turns)[4], const char* what) {
  const TurnInputs* in[4] = {&turns[0], &turns[1], &turns[2], &turns[3]};
  Quat local[4], world[4];
  ASSERT_TRUE(LevelTurnsOfFour(in, local, world)) << what;
  for (int k = 0; k < 4; ++k) {
    Quat wantLocal = turns[k].LocalRotation();
    EXPECT_EQ(Bits(local[k]), Bits(wantLocal)) << what << ", lane " << k;
    EXPECT_EQ(Bits(world[k]), Bits(turns[k].WorldRotation(wantLocal))) << what << ", lane " << k;
  }
}

}  // namespace

TEST(LevelTurns, FourAtOnceMatchOneByOneBitForBit) {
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
    for (int lane = 0; lane < 4; ++lane) {
      TurnInputs four[4];
      for (int k = 0; k < 4; ++k) four[k] = cases[(c + (k - lane + 4) * 5) % n].in;
      four[lane] = cases[c].in;
      ExpectSameAsOneByOne(four, cases[c].what);
    }
}

TEST(LevelTurns, FourAtOnceMatchOneByOneOverASweep) {
  // A squad's worth of directions and parents from a fixed sequence.
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1 << 24) * 2 - 1;  // [-1, 1)
  };
  for (int i = 0; i < 2000; ++i) {
    TurnInputs four[4];
    for (auto& t : four) {
      t.dir = {next() * 50, 0, next() * 300};
      t.parentRot = Quat::Euler(next() * 20, next() * 180, next() * 20);
      t.hasParent = next() > -0.8f;
    }
    ExpectSameAsOneByOne(four, "sweep");
  }
}

TEST(LevelTurns, FourAtOnceLeaveTiltedLooksAlone) {
  const Quat marker{9, 9, 9, 9};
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
