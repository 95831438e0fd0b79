// Sums of the volumes' refresh that skip terms known to be zeros, with the same bits as the
// plain sums.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "platform/math/Vec.h"

namespace platform {

namespace placement_sums {

// A float's bits without the sign.
[[gnu::always_inline]] inline uint32_t Magnitude(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u & 0x7fffffffu;
}
constexpr uint32_t kInfinity = 0x7f800000u;

}  // namespace placement_sums

// p + q * v, as those sums give it. A runner's capsule stands upright on its object (v along y)
// and its object turns about the up axis only (q.x and q.z zero): every term of the rotation
// but v.y is then a product with a zero, a zero itself, which adds nothing to a coordinate that
// is not zero. That case skips the sums. Anything else (a coordinate of p at zero, where the
// sign of the added zero would count, a number not finite, or q.w zero, which the quick test
// leaves out) takes them.
[[gnu::always_inline]] inline Vec3 AddRotated(Vec3 p, Quat q, Vec3 v) {
  using namespace placement_sums;
#if defined(__SSE2__)
  // Both tests four lanes at a time: p.x, p.z, v.y and q.w neither zero nor infinite nor not a
  // number; q.x, q.z, v.x and v.z zeros.
  const __m128 some = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_setr_ps(p.x, p.z, v.y, q.w));
  const __m128 none = _mm_setr_ps(q.x, q.z, v.x, v.z);
  const __m128 fine =
      _mm_and_ps(_mm_cmpgt_ps(some, _mm_setzero_ps()), _mm_cmplt_ps(some, _mm_set1_ps(INFINITY)));
  // Both tests in one without a branch: as ints, since a bitwise and of bools reads as a slip.
  const bool quick =
      (static_cast<int>(_mm_movemask_ps(_mm_and_ps(fine, _mm_cmpeq_ps(none, _mm_setzero_ps()))) == 0xf) &
       static_cast<int>(Magnitude(q.y) < kInfinity)) != 0;
#else
  const bool zeros = (Magnitude(q.x) | Magnitude(q.z) | Magnitude(v.x) | Magnitude(v.z)) == 0;
  const bool some = Magnitude(p.x) - 1 < kInfinity - 1 && Magnitude(p.z) - 1 < kInfinity - 1 &&
                    Magnitude(v.y) - 1 < kInfinity - 1 && Magnitude(q.w) - 1 < kInfinity - 1;
  const bool quick =
      (static_cast<int>(zeros) & static_cast<int>(some) & static_cast<int>(Magnitude(q.y) < kInfinity)) != 0;
#endif
  if (quick) return {p.x, p.y + v.y, p.z};
  return p + q * v;
}

}  // namespace platform
