#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/navigation/SeparationPasses.h"

namespace {
using namespace platform;
using Pair = SeparationPasses::Pair;

// The oracle: one pair at a time, in order, each correction seeing the ones before it.
void OneByOne(const std::vector<Pair>& pairs, const std::vector<float>& w, std::vector<Vec2>& p, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    bool pushed = false;
    for (const Pair& pr : pairs) {
      const Vec2 d = p[pr.j] - p[pr.i];
      const float d2 = d.x * d.x + d.y * d.y;
      if (d2 >= pr.want * pr.want) continue;
      pushed = true;
      const float dist = std::sqrt(d2);
      Vec2 dir;
      if (dist < 1e-6f) {
        float angle = 2.3999632f * static_cast<float>(std::min(pr.i, pr.j) + 7 * std::max(pr.i, pr.j));
        dir = {std::cos(angle), std::sin(angle)};
      } else {
        dir = d * (1.0f / dist);
      }
      const float overlap = pr.want - dist;
      const Vec2 pi = p[pr.i], pj = p[pr.j];
      const float shareI = w[pr.i] / (w[pr.i] + w[pr.j]), shareJ = w[pr.j] / (w[pr.i] + w[pr.j]);
      p[pr.i] = pi - dir * (overlap * shareI);
      p[pr.j] = pj + dir * (overlap * shareJ);
    }
    if (!pushed) break;
  }
}

struct Lcg {
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() * static_cast<float>(n)) % n; }
};

struct Case {
  std::string name;
  std::vector<Vec2> points;
  std::vector<Pair> pairs;
  std::vector<float> weights;  // 1 moves, 0 holds its place; every third holds when left empty
};

std::vector<Case> Cases() {
  std::vector<Case> out;
  {
    // A packed crowd, each agent against nearby ones in a scrambled order.
    Case c{"crowd", {}, {}, {}};
    Lcg r{7};
    for (int k = 0; k < 300; ++k) c.points.push_back({r.Next() * 12, r.Next() * 20});
    for (uint32_t i = 0; i < 300; ++i)
      for (uint32_t j = 0; j < 300; ++j) {
        const Vec2 d = c.points[j] - c.points[i];
        if (i != j && (i % 3 != 2 || j % 3 != 2) && d.x * d.x + d.y * d.y < 1.6f && r.Next() < 0.6f)
          c.pairs.push_back(Pair{i, j, 1.0f});
      }
    std::vector<Pair> shuffled;
    while (!c.pairs.empty()) {
      const size_t k = r.Below(static_cast<uint32_t>(c.pairs.size()));
      shuffled.push_back(c.pairs[k]);
      c.pairs.erase(c.pairs.begin() + static_cast<std::ptrdiff_t>(k));
    }
    c.pairs = shuffled;
    out.push_back(c);
  }
  {
    // A chain, each pair waiting for the one before it, forwards and then back again.
    Case c{"chain", {}, {}, {}};
    for (int k = 0; k < 40; ++k)
      c.points.push_back({0.6f * static_cast<float>(k), 0.01f * static_cast<float>(k % 3)});
    for (uint32_t k = 0; k + 1 < 40; ++k) c.pairs.push_back(Pair{k, k + 1, 1.0f});
    for (uint32_t k = 39; k > 0; --k) c.pairs.push_back(Pair{k, k - 1, 1.0f});
    out.push_back(c);
  }
  {
    // One agent in every pair, among pairs of agents it does not touch.
    Case c{"star", {}, {}, {}};
    for (int k = 0; k < 30; ++k)
      c.points.push_back({0.3f * std::cos(static_cast<float>(k)), 0.3f * std::sin(static_cast<float>(k))});
    for (uint32_t k = 1; k < 30; ++k) {
      c.pairs.push_back(Pair{0, k, 0.9f});
      if (k + 2 < 30) c.pairs.push_back(Pair{k + 1, k + 2, 0.7f});
    }
    out.push_back(c);
  }
  {
    // Agents on one spot part along a direction fixed by their indices.
    Case c{"stacked", {}, {}, {}};
    for (int k = 0; k < 9; ++k) c.points.push_back({1, 1});
    c.weights = {1, 0, 1, 1, 1, 1, 1, 1, 1};
    for (uint32_t i = 0; i < 9; ++i)
      for (uint32_t j = i + 1; j < 9; ++j) c.pairs.push_back(Pair{j, i, 1.0f});
    out.push_back(c);
  }
  {
    // Nobody overlaps: the first pass pushes nothing and nothing moves.
    Case c{"apart", {{0, 0}, {3, 0}, {0, 3}, {3, 3}}, {}, {}};
    c.pairs = {{0, 1, 1}, {1, 3, 1}, {0, 2, 1}, {2, 3, 1}};
    out.push_back(c);
  }
  {
    // Signed zeros keep their sign in pairs that do not push, beside one that does.
    Case c{"signed zeros", {{-0.0f, -0.0f}, {3, -0.0f}, {-0.0f, 3}, {3, 3}, {10, 10}, {10.5f, 10}}, {}, {}};
    c.pairs = {{0, 1, 1}, {1, 3, 1}, {0, 2, 1}, {2, 3, 1}, {4, 5, 1}};
    out.push_back(c);
  }
  out.push_back({"no pairs", {{0, 0}, {0.1f, 0}}, {}, {}});
  return out;
}

bool SameBits(Vec2 a, Vec2 b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(SeparationPasses, GiveTheBitsOfOnePairAtATime) {
  SeparationPasses passes;  // one instance throughout, so stale scratch would show
  for (const Case& c : Cases())
    for (int count : {1, 2, 4, 9}) {
      SCOPED_TRACE(c.name + ", passes " + std::to_string(count));
      std::vector<float> weights = c.weights;
      for (size_t k = weights.size(); k < c.points.size(); ++k) weights.push_back(k % 3 == 2 ? 0.0f : 1.0f);
      std::vector<Vec2> expected = c.points, got = c.points;
      OneByOne(c.pairs, weights, expected, count);
      passes.Run(c.pairs, weights, got, count);
      ASSERT_EQ(got.size(), expected.size());
      size_t differing = 0;
      for (size_t k = 0; k < got.size(); ++k) differing += SameBits(got[k], expected[k]) ? 0 : 1;
      EXPECT_EQ(differing, 0u);
      if (c.name != "apart" && c.name != "no pairs") {
        // The case does move something, so the comparison is not of two untouched lists.
        size_t moved = 0;
        for (size_t k = 0; k < got.size(); ++k) moved += SameBits(got[k], c.points[k]) ? 0 : 1;
        EXPECT_GT(moved, 0u);
      }
    }
}

}  // namespace
