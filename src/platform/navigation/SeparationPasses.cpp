#include "platform/navigation/SeparationPasses.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

void SeparationPasses::Schedule(std::span<const Pair> pairs, std::span<const float> weights, size_t n) {
  // The passes must give each agent its corrections in pair order, but pairs with no agent in
  // common do not see each other. A pair's wave is one past the last wave of either agent's
  // earlier pairs, so running wave by wave keeps every agent's order, and the pairs of a wave
  // are independent: they go four at a time instead of one long chain through each agent.
  waveOf_.resize(pairs.size());
  nextWave_.assign(n, 0);
  waveStart_.assign(pairs.size() + 1, 0);
  // Pairs come in runs with the same first agent: its wave stays in a register over the run
  // instead of going round through memory at every pair.
  uint32_t* next = nextWave_.data();
  uint32_t first = ~0u, firstWave = 0, waves = 0;
  for (size_t k = 0; k < pairs.size(); ++k) {
    const Pair& pr = pairs[k];
    if (pr.i != first) {
      if (first != ~0u) next[first] = firstWave;
      first = pr.i;
      firstWave = next[first];
    }
    const uint32_t w = std::max(firstWave, next[pr.j]);
    waveOf_[k] = w;
    firstWave = next[pr.j] = w + 1;
    waves = std::max(waves, w + 1);
    ++waveStart_[w + 1];
  }
  waveStart_.resize(waves + 1);
  // Each wave rounded up to whole quads; the spare lanes point at a still dummy agent n.
  for (size_t w = 0; w < waves; ++w) {
    const uint32_t size = waveStart_[w + 1];
    waveStart_[w + 1] = waveStart_[w] + ((size + 3) & ~3u);
  }
  quads_.resize(waveStart_[waves] / 4);
  const auto dummy = static_cast<uint32_t>(n);
  for (size_t w = 0; w < waves; ++w) {
    // The wave's last quad is filled with dummies first; its real pairs overwrite them.
    Quad& q = quads_[waveStart_[w + 1] / 4 - 1];
    for (int l = 0; l < 4; ++l) {
      q.i[l] = q.j[l] = dummy;
      q.want[l] = q.shareI[l] = q.shareJ[l] = 0;
    }
  }
  // Everything a pair needs is read before its stores into the quads: the compiler cannot
  // tell those stores apart from the pair, the weights or the lists, and would read them again.
  uint32_t* const start = waveStart_.data();
  const uint32_t* const waveOf = waveOf_.data();
  Quad* const quads = quads_.data();
  const float* const weight = weights.data();
  for (size_t k = 0; k < pairs.size(); ++k) {
    const Pair pr = pairs[k];
    const float wi = weight[pr.i], wj = weight[pr.j];
    const uint32_t slot = start[waveOf[k]]++;
    Quad& q = quads[slot / 4];
    const uint32_t l = slot % 4;
    q.i[l] = pr.i;
    q.j[l] = pr.j;
    q.want[l] = pr.want;
    // Weights are 0 or 1, so each share w / (wi + wj) is the weight, or a half.
    const float half = wi + wj > 1 ? 0.5f : 1.0f;
    q.shareI[l] = wi * half;
    q.shareJ[l] = wj * half;
  }
}

// One pair's correction, as the passes make it; true when it pushed.
bool SeparationPasses::Push(std::vector<Vec2>& points, uint32_t i, uint32_t j, float want, float shareI,
                            float shareJ) {
  const Vec2 pi = points[i], pj = points[j];
  const Vec2 d = pj - pi;
  const float d2 = d.x * d.x + d.y * d.y;
  if (d2 >= want * want) return false;
  const float dist = std::sqrt(d2);
  Vec2 dir;
  if (dist < 1e-6f) {
    // Agents on the same spot part along a direction fixed by their order.
    float angle = 2.3999632f * static_cast<float>(std::min(i, j) + 7 * std::max(i, j));
    dir = {std::cos(angle), std::sin(angle)};
  } else {
    dir = d * (1.0f / dist);
  }
  const float overlap = want - dist;
  points[i] = pi - dir * (overlap * shareI);
  points[j] = pj + dir * (overlap * shareJ);
  return true;
}

void SeparationPasses::Run(std::span<const Pair> pairs, std::span<const float> weights,
                           std::vector<Vec2>& points, int passes) {
  const size_t n = points.size();
  Schedule(pairs, weights, n);
  // The dummy agent stands apart from itself at distance 0 with nothing to keep: it never
  // pushes and is written back unchanged.
  points.push_back({0, 0});
#if defined(__SSE2__)
  // Read once: the stores below may alias anything, so a pointer or index read inside the
  // loop would be read again after each of them.
  Vec2* const pos = points.data();
#endif
  for (int pass = 0; pass < passes; ++pass) {
    bool pushed = false;
#if defined(__SSE2__)
    // Whether anyone pushed is gathered lane by lane and looked at once, after the pass.
    __m128 anyPush = _mm_setzero_ps();
#endif
    for (const Quad& q : quads_) {
#if defined(__SSE2__)
      // The same operations in the same order as Push, one lane per pair.
      const uint32_t qi[4] = {q.i[0], q.i[1], q.i[2], q.i[3]};
      const uint32_t qj[4] = {q.j[0], q.j[1], q.j[2], q.j[3]};
      // Four independent loads joined by shuffles: a load into half a register would wait
      // for the other half, which puts two loads after each other on the chain of waves.
      auto load = [pos](const uint32_t* idx, __m128& x, __m128& y) {
        auto point = [pos](uint32_t at) {
          return _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pos + at)));
        };
        const __m128 a = _mm_castpd_ps(_mm_unpacklo_pd(point(idx[0]), point(idx[1])));
        const __m128 b = _mm_castpd_ps(_mm_unpacklo_pd(point(idx[2]), point(idx[3])));
        x = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        y = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
      };
      __m128 xi, yi, xj, yj;
      load(qi, xi, yi);
      load(qj, xj, yj);
      const __m128 dx = _mm_sub_ps(xj, xi), dy = _mm_sub_ps(yj, yi);
      const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
      const __m128 want = _mm_load_ps(q.want);
      const __m128 push = _mm_cmpnge_ps(d2, _mm_mul_ps(want, want));
      // A quad that pushes nobody goes through as one that does, its lanes moving by exact
      // zeros: which quads push is too irregular to branch on.
      anyPush = _mm_or_ps(anyPush, push);
      const __m128 dist = _mm_sqrt_ps(d2);
      if (_mm_movemask_ps(_mm_and_ps(push, _mm_cmplt_ps(dist, _mm_set1_ps(1e-6f)))) != 0) {
        // Two agents on one spot: rare, and their direction is worked out one by one.
        for (int l = 0; l < 4; ++l) Push(points, q.i[l], q.j[l], q.want[l], q.shareI[l], q.shareJ[l]);
        continue;
      }
      const __m128 inv = _mm_div_ps(_mm_set1_ps(1.0f), dist);
      const __m128 dirx = _mm_mul_ps(dx, inv), diry = _mm_mul_ps(dy, inv);
      const __m128 overlap = _mm_sub_ps(want, dist);
      const __m128 si = _mm_mul_ps(overlap, _mm_load_ps(q.shareI));
      const __m128 sj = _mm_mul_ps(overlap, _mm_load_ps(q.shareJ));
      // A lane that does not push moves by an exact zero: +0 off (x - +0 is x) and -0 on
      // (x + -0 is x), which keeps every bit of a position, -0 included.
      const __m128 minusZero = _mm_set1_ps(-0.0f);
      auto off = [push](__m128 move) { return _mm_and_ps(push, move); };
      auto on = [push, minusZero](__m128 move) {
        return _mm_or_ps(_mm_and_ps(push, move), _mm_andnot_ps(push, minusZero));
      };
      auto store = [pos](const uint32_t* idx, __m128 x, __m128 y) {
        const __m128 lo = _mm_unpacklo_ps(x, y), hi = _mm_unpackhi_ps(x, y);
        _mm_storel_pi(reinterpret_cast<__m64*>(pos + idx[0]), lo);
        _mm_storeh_pi(reinterpret_cast<__m64*>(pos + idx[1]), lo);
        _mm_storel_pi(reinterpret_cast<__m64*>(pos + idx[2]), hi);
        _mm_storeh_pi(reinterpret_cast<__m64*>(pos + idx[3]), hi);
      };
      store(qi, _mm_sub_ps(xi, off(_mm_mul_ps(dirx, si))), _mm_sub_ps(yi, off(_mm_mul_ps(diry, si))));
      store(qj, _mm_add_ps(xj, on(_mm_mul_ps(dirx, sj))), _mm_add_ps(yj, on(_mm_mul_ps(diry, sj))));
#else
      for (int l = 0; l < 4; ++l)
        if (Push(points, q.i[l], q.j[l], q.want[l], q.shareI[l], q.shareJ[l])) pushed = true;
#endif
    }
#if defined(__SSE2__)
    pushed = _mm_movemask_ps(anyPush) != 0;
#endif
    if (!pushed) break;
  }
  points.resize(n);
}

}  // namespace platform
