// The passes that part overlapping agents: pair by pair, in order, each correction seeing the
// ones before it, until a pass pushes nobody. The pairs are run in waves of independent pairs,
// which keeps every agent's corrections in pair order and so gives the same bits as one pair
// at a time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Vec.h"

namespace platform {

class SeparationPasses {
 public:
  struct Pair {
    uint32_t i, j;  // indices into the points
    float want;     // the distance they must keep
  };

  // At most `passes` passes over `pairs` on `points`. Weights are 0 or 1, one per point: each
  // of a pair takes w / (wi + wj) of a correction, a point of weight 0 holds its place.
  void Run(std::span<const Pair> pairs, std::span<const float> weights, std::vector<Vec2>& points,
           int passes);

 private:
  // Four pairs of one wave, none sharing an agent, laid out lane by lane.
  struct alignas(16) Quad {
    uint32_t i[4], j[4];
    float want[4], shareI[4], shareJ[4];
  };
  void Schedule(std::span<const Pair> pairs, std::span<const float> weights, size_t n);
  static bool Push(std::vector<Vec2>& points, uint32_t i, uint32_t j, float want, float shareI, float shareJ);

  std::vector<uint32_t> waveOf_, nextWave_, waveStart_;
  std::vector<Quad> quads_;
};

}  // namespace platform
