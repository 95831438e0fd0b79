// Turns worked out four or eight at once must give, lane by lane, the very bits of one turn at a time.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/math/Turns.h"

using namespace platform;

namespace {

// Holds the four-, eight- and sixteen-lane turn sums to the float bits that TurnInputs and
// PlacedTurnInputs give one at a time. The first tests hand over pointers to separate inputs; the
// placed ones hand over one parent, one point and split x, y and z arrays, and run at both widths
// UseWideTurns can choose. Those calls return false when a lane is not level, and the refusal
// tests then look for marker values left whole in the outputs. The last test covers directions
// under one shared parent, where no lane is refused.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Words are compared because float equality is wrong at both ends here: -0.0f == 0.0f holds
// although their bits differ, and a NaN never equals itself, so the "not a number" case would fail
// even with matching lanes.
std::vector<uint32_t> Bits(Quat q) {
  return {std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z),
          std::bit_cast<uint32_t>(q.w)};
}

// Works out the turns together, four or eight, and compares each lane with the one-at-a-time sums.
template <size_t N>
void ExpectSameAsOneByOne(const TurnInputs (&turns)[N], const char* what) {
  // Any other N would fall into the eight-lane branch below.
  static_assert(N == 4 || N == 8);
  const TurnInputs* in[N];
  for (size_t k = 0; k < N; ++k) in[k] = &turns[k];
  Quat local[N], world[N];
  // ASSERT_TRUE returns from this helper alone, so a refused group skips the comparison of
  // unwritten outputs while the calling test goes on to its next case.
  if constexpr (N == 4)
    ASSERT_TRUE(LevelTurnsOfFour(in, local, world)) << what;
  else
    ASSERT_TRUE(LevelTurnsOfEight(in, local, world)) << what;
  for (size_t k = 0; k < N; ++k) {
    // The expected world turn is built from this local turn, not from local[k], so a wrong packed
    // local turn cannot hide a wrong packed world turn.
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
  // Each direction has a height of 0 or -0.0f, since a tilted one would be refused and fail the
  // assertion in the helper. Infinite, NaN and zero-length directions must be accepted and still
  // match. In "far away", 1e20f squared would be 1e40, past the largest float of about 3.4e38.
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
      // Lanes are filled by stepping five cases at a time through the 19. For c = 0 and lane = 0
      // the indices are 2, 7, 12, 17, 3, 8, 13 and 18. The + 8 keeps the factor between 1 and 15,
      // so the index is never negative, and no multiple of 19 comes up, so no neighbour repeats
      // case c.
      TurnInputs eight[8];
      for (int k = 0; k < 8; ++k) eight[k] = cases[(c + (k - lane + 8) * 5) % n].in;
      // The formula gives the lane itself the case two places on, as 40 % 19 is 2, so the case
      // under test has to be written in afterwards.
      eight[lane] = cases[c].in;
      ExpectSameAsOneByOne(eight, cases[c].what);
      // The group of four is the first half of the eight, which holds case c only when its lane is
      // below 4.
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
    // Unsigned arithmetic wraps at 2^32, which the sequence relies on. The top 24 bits fit a float
    // exactly: 12345 becomes 87628868, shifted down to 342300, which gives about -0.9592.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1 << 24) * 2 - 1;  // [-1, 1)
  };
  for (int i = 0; i < 1000; ++i) {
    TurnInputs eight[8];
    for (auto& t : eight) {
      // The height is exactly 0 so that the group is accepted. The parents may tilt up to 20
      // degrees, because here only the direction has to be level.
      t.dir = {next() * 50, 0, next() * 300};
      t.parentRot = Quat::Euler(next() * 20, next() * 180, next() * 20);
      // True for about nine turns in ten, so groups usually mix lanes with and without a parent.
      t.hasParent = next() > -0.8f;
    }
    ExpectSameAsOneByOne(eight, "sweep");
    // Takes the second half, so the four-lane sums see these inputs in lanes 0 to 3 where the
    // eight-lane ones had them in 4 to 7.
    TurnInputs four[4] = {eight[4], eight[5], eight[6], eight[7]};
    ExpectSameAsOneByOne(four, "sweep");
  }
}

TEST(LevelTurns, LeaveTiltedLooksAlone) {
  // A quaternion of length 18 is no rotation, so an output that still holds it was not written.
  const Quat marker{9, 9, 9, 9};
  for (int lane = 0; lane < 8; ++lane) {
    TurnInputs eight[8];
    // Lanes 0, 3 and 6 have no parent. All eight are level until the next line tilts one, so that
    // lane alone causes the refusal.
    for (int k = 0; k < 8; ++k) eight[k] = {{static_cast<float>(k), 0, 1}, {}, k % 3 != 0};
    eight[lane].dir.y = -0.125f;
    const TurnInputs* in[8];
    for (int k = 0; k < 8; ++k) in[k] = &eight[k];
    Quat local[8], world[8];
    for (int k = 0; k < 8; ++k) local[k] = world[k] = marker;
    EXPECT_FALSE(LevelTurnsOfEight(in, local, world)) << "lane " << lane;
    for (int k = 0; k < 8; ++k) {
      // Plain equality is enough here, as the marker holds neither a zero nor a NaN.
      EXPECT_EQ(local[k], marker);
      EXPECT_EQ(world[k], marker);
    }
  }
  for (int lane = 0; lane < 4; ++lane) {
    TurnInputs four[4] = {
        {{1, 0, 1}, {}, true}, {{2, 0, 1}, {}, true}, {{3, 0, 1}, {}, false}, {{4, 0, 1}, {}, true}};
    // A NaN height must count as not level too. It is neither above nor below 0, so a check made
    // of those two comparisons would let it through.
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

namespace {

// One placed turn at a time: Position's, Turn's and LocalRotation's sums.
PlacedTurn PlacedOneByOne(const TurnFrom& from, Vec3 point, Vec3 local) {
  // The order is fixed by the data: the turn needs the placed position, and the world rotation
  // needs the local one.
  PlacedTurnInputs in{local, point, from};
  Vec3 pos = in.Position();
  TurnInputs t = in.Turn(pos);
  Quat l = t.LocalRotation();
  return {pos, l, t.WorldRotation(l)};
}

std::vector<uint32_t> Bits(Vec3 v) {
  return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
}

// The eight-lane sums where the processor has them, or the four-lane ones: both must hold.
std::string Lanes(bool wide) {
  // This does more than name the pass: it sets the width that later packed calls use, so it must
  // run before them. The text follows the returned value, so a pass that asked for eight lanes but
  // did not get them is labelled as four.
  return UseWideTurns(wide) ? "eight lanes wide" : "four lanes wide";
}

// The sixteen-lane sums on the eight lanes given and the same eight backwards.
void ExpectSixteenSameAsOneByOne(const TurnFrom& from, Vec3 point, const float (&lx)[8], const float (&ly)[8],
                                 const float (&lz)[8], const char* what) {
  // Mirroring puts each input at two different places: lx[2] goes to lanes 2 and 13, and lane 13
  // is the sixth of the second eight.
  float x[16], y[16], z[16];
  for (int k = 0; k < 8; ++k) {
    x[k] = x[15 - k] = lx[k];
    y[k] = y[15 - k] = ly[k];
    z[k] = z[15 - k] = lz[k];
  }
  PlacedTurn out[16];
  ASSERT_TRUE(PlacedLevelTurnsOfSixteen(from, point, x, y, z, out)) << what;
  for (int k = 0; k < 16; ++k) {
    PlacedTurn want = PlacedOneByOne(from, point, {x[k], y[k], z[k]});
    EXPECT_EQ(Bits(out[k].pos), Bits(want.pos)) << what << ", lane " << k << " of 16";
    EXPECT_EQ(Bits(out[k].local), Bits(want.local)) << what << ", lane " << k << " of 16";
    EXPECT_EQ(Bits(out[k].world), Bits(want.world)) << what << ", lane " << k << " of 16";
  }
}

}  // namespace

TEST(PlacedLevelTurns, TogetherMatchOneByOneBitForBit) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(Lanes(wide));
    struct Case {
      const char* what;
      TurnFrom from;
      Vec3 point;
    };
    const Quat yaw30 = Quat::Euler(0, 30, 0), yaw180 = Quat::Euler(0, 180, 0);
    // The parents turn about the y axis alone, and their heights, the points' and the lanes' are
    // all zero, so each lane ends level with its point and the packed calls must accept it,
    // whatever the scale.
    const Case cases[] = {
        {"identity parent at the origin", {{0, 0, 0}, 0, {}, {1, 1, 1}, 0}, {0, 0, 250}},
        {"a leader on its way", {{0.5f, 0, 120.25f}, 0, {}, {1, 1, 1}, 0}, {0, 0, 2060}},
        {"under a yaw", {{-3, 0, 7}, 0, yaw30, {1, 1, 1}, 0}, {4, 0, 90}},
        {"under a half turn, behind the point", {{2, 0, 40}, 0, yaw180, {1, 1, 1}, 0}, {2, 0, -10}},
        {"scaled", {{1, 0, 1}, 0, yaw30, {2, 2, 2}, 0}, {0, 0, 50}},
        {"scaled unevenly, mirrored", {{1, 0, 1}, 0, yaw30, {-1.5f, 1, 0.5f}, 0}, {-6, 0, 30}},
        {"parent not normalised", {{0, 0, 3}, 0, {0, 0.6f, 0, 0.9f}, {1, 1, 1}, 0}, {5, 0, 60}},
        {"negative zero placement",
         {{-0.0f, -0.0f, -0.0f}, 0, {-0.0f, 0, -0.0f, 1}, {1, 1, 1}, 0},
         {-0.0f, 0, 9}},
        {"far away", {{1e6f, 0, -1e6f}, 0, yaw30, {1, 1, 1}, 0}, {-1e7f, 0, 1e7f}},
    };
    // Squad-like local positions, level, the first two at the centre (with a negative zero).
    float lx[8] = {0, -0.0f, 0.5f, -0.5f, 1.25f, -2.75f, 3, 0.125f};
    float ly[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    float lz[8] = {0, -0.0f, -0.5f, 0.75f, -1.5f, 2, -3.25f, 4};
    for (const Case& c : cases) {
      PlacedTurn out[8];
      ExpectSixteenSameAsOneByOne(c.from, c.point, lx, ly, lz, c.what);
      ASSERT_TRUE(PlacedLevelTurnsOfEight(c.from, c.point, lx, ly, lz, out)) << c.what;
      for (int k = 0; k < 8; ++k) {
        PlacedTurn want = PlacedOneByOne(c.from, c.point, {lx[k], ly[k], lz[k]});
        EXPECT_EQ(Bits(out[k].pos), Bits(want.pos)) << c.what << ", lane " << k;
        EXPECT_EQ(Bits(out[k].local), Bits(want.local)) << c.what << ", lane " << k;
        EXPECT_EQ(Bits(out[k].world), Bits(want.world)) << c.what << ", lane " << k;
      }
    }
  }
  // The chosen width stays in force after the test, so it is left wide whatever order the passes
  // ran in.
  UseWideTurns(true);
}

TEST(PlacedLevelTurns, TogetherMatchOneByOneOverASweep) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(Lanes(wide));
    // Restarted in each pass, so both widths work on the same inputs.
    uint32_t state = 777;
    auto next = [&] {
      state = state * 1664525u + 1013904223u;
      return static_cast<float>(state >> 8) / static_cast<float>(1 << 24) * 2 - 1;  // [-1, 1)
    };
    for (int i = 0; i < 500; ++i) {
      TurnFrom from{{next() * 20, 0, next() * 500}, 0, Quat::Euler(0, next() * 180, 0), {1, 1, 1}, 0};
      // Every third parent gets uneven x and z scales in [0, 2). The y scale stays 1, and the
      // heights are 0 anyway, so the lanes remain level.
      if (i % 3 == 0) from.scale = {1 + next(), 1, 1 + next()};
      Vec3 point{next() * 10, 0, 600 + next() * 100};
      float lx[8], ly[8] = {}, lz[8];
      for (int k = 0; k < 8; ++k) {
        lx[k] = next() * 6;
        lz[k] = next() * 6;
      }
      PlacedTurn out[8];
      ExpectSixteenSameAsOneByOne(from, point, lx, ly, lz, "a sweep");
      ASSERT_TRUE(PlacedLevelTurnsOfEight(from, point, lx, ly, lz, out));
      for (int k = 0; k < 8; ++k) {
        PlacedTurn want = PlacedOneByOne(from, point, {lx[k], ly[k], lz[k]});
        EXPECT_EQ(Bits(out[k].pos), Bits(want.pos)) << "lane " << k;
        EXPECT_EQ(Bits(out[k].local), Bits(want.local)) << "lane " << k;
        EXPECT_EQ(Bits(out[k].world), Bits(want.world)) << "lane " << k;
      }
    }
  }
  UseWideTurns(true);
}

// A lane that does not end level, or that stands on the point, leaves the eight to one at a time.
TEST(PlacedLevelTurns, RefuseTiltedOrTooCloseLooks) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(Lanes(wide));
    const TurnFrom from{{1, 0, 2}, 0, Quat::Euler(0, 30, 0), {1, 1, 1}, 0};
    struct Case {
      const char* what;
      TurnFrom from;
      Vec3 point;
      float y;  // of the changed lane
      Vec3 at;  // the changed lane's local position, unless y is set
    };
    const TurnFrom tilted{{1, 0, 2}, 0, Quat::Euler(10, 30, 0), {1, 1, 1}, 0};
    // The first four cases break the level rule through a lane, the parent or the point; the last
    // two put the point at the parent's own position. A height of only -1e-7f must already be
    // refused.
    const Case cases[] = {
        {"a lane above the point", from, {0, 0, 50}, 0.5f, {}},
        {"a lane below the point", from, {0, 0, 50}, -1e-7f, {}},
        {"a tilted parent", tilted, {0, 0, 50}, 0, {}},
        {"the point above", from, {0, 2, 50}, 0, {}},
        {"a lane on the point", from, {1, 0, 2}, 0, {0, 0, 0}},
        {"a lane nearly on the point", from, {1, 0, 2}, 0, {1e-7f, 0, 0}},
    };
    const PlacedTurn marker{{9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}};
    for (const Case& c : cases)
      for (int lane = 0; lane < 8; ++lane) {
        float lx[8], ly[8] = {}, lz[8];
        // A slanting row from (-3, 0) to (4, -7). None of its spots is (0, 0), so when the point
        // is the parent's position only the changed lane stands too close.
        for (int k = 0; k < 8; ++k) {
          lx[k] = static_cast<float>(k) - 3;
          lz[k] = -static_cast<float>(k);
        }
        // A case with a height changes that alone. The tilted parent and the raised point are
        // refused without changing a lane, so the second condition leaves them out and moves a
        // lane only for the two cases on the point.
        if (c.y != 0) {
          ly[lane] = c.y;
        } else if (c.point.y == 0 && c.from.rot == from.rot) {
          lx[lane] = c.at.x;
          ly[lane] = c.at.y;
          lz[lane] = c.at.z;
        }
        PlacedTurn out[8];
        for (auto& o : out) o = marker;
        EXPECT_FALSE(PlacedLevelTurnsOfEight(c.from, c.point, lx, ly, lz, out))
            << c.what << ", lane " << lane;
        for (auto& o : out) {
          EXPECT_EQ(Bits(o.pos), Bits(marker.pos)) << c.what;
          EXPECT_EQ(Bits(o.local), Bits(marker.local)) << c.what;
          EXPECT_EQ(Bits(o.world), Bits(marker.world)) << c.what;
        }
        // Sixteen: the changed lane in the first or the second eight.
        for (int at : {lane, 8 + lane}) {
          // Both halves repeat the row of eight, and one lane takes the values of the changed lane
          // above.
          float x[16], y[16] = {}, z[16];
          for (int k = 0; k < 16; ++k) {
            x[k] = static_cast<float>(k % 8) - 3;
            z[k] = -static_cast<float>(k % 8);
          }
          x[at] = lx[lane];
          y[at] = ly[lane];
          z[at] = lz[lane];
          PlacedTurn out16[16];
          for (auto& o : out16) o = marker;
          EXPECT_FALSE(PlacedLevelTurnsOfSixteen(c.from, c.point, x, y, z, out16))
              << c.what << ", lane " << at;
          // With the changed lane in the second eight, this also shows that the first eight is not
          // written before the second has been checked.
          for (auto& o : out16) EXPECT_EQ(Bits(o.local), Bits(marker.local)) << c.what;
        }
      }
  }
  UseWideTurns(true);
}

// Under one parent rotation, the directions axis by axis: the sums of LocalRotation and
// WorldRotation lane by lane, straight back, nearly straight back and the point itself included.
TEST(LevelTurnsUnderOne, MatchOneByOneBitForBit) {
  const Quat parents[] = {
      {}, Quat::Euler(0, 30, 0), Quat::Euler(0, 180, 0), {0, 0.6f, 0, 0.9f}, {-0.0f, 0, -0.0f, 1}};
  // Each lane is read down the three arrays: lane 1 is straight back with negative zeros, lane 2
  // is nearly straight back and lane 6 is the zero direction.
  const float dx[16] = {0, -0.0f, 1e-7f, 0.5f, -3, 1e6f, 0, 2, -1, 4, 0.125f, -7, 1e-3f, 3, -0.5f, 9};
  const float dy[16] = {0, -0.0f, 0, 0, 0, 0, 0, 0, 0, 0, -0.0f, 0, 0, 0, 0, 0};
  const float dz[16] = {250, -5, -1, 0.25f, -2, -1e6f, 0, -0.0f, 3, -4, 100, 0.5f, -1e-3f, -3, 6, -0.25f};
  for (bool wide : {false, true}) {
    SCOPED_TRACE(Lanes(wide));
    for (const Quat& parent : parents) {
      Quat local[16], world[16];
      // There is no refusal to fall back on here, so even the zero direction in lane 6 must get
      // the one-at-a-time result.
      LevelTurnsUnderOneOfSixteen(parent, dx, dy, dz, local, world);
      for (int k = 0; k < 16; ++k) {
        const TurnInputs in{{dx[k], dy[k], dz[k]}, parent, true};
        const Quat want = in.LocalRotation();
        EXPECT_EQ(Bits(local[k]), Bits(want)) << "lane " << k;
        EXPECT_EQ(Bits(world[k]), Bits(in.WorldRotation(want))) << "lane " << k;
      }
    }
  }
  UseWideTurns(true);
}
