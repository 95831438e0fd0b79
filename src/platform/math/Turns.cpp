#include "platform/math/Turns.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

#if defined(__SSE2__)

namespace {

// Four quaternions, one component per register, a lane per quaternion.
struct Quat4 {
  __m128 x, y, z, w;
};

// Quat::operator*'s sums, left to right as written there.
Quat4 Mul(const Quat4& a, const Quat4& o) {
  auto m = [](__m128 u, __m128 v) { return _mm_mul_ps(u, v); };
  return {_mm_sub_ps(_mm_add_ps(_mm_add_ps(m(a.w, o.x), m(a.x, o.w)), m(a.y, o.z)), m(a.z, o.y)),
          _mm_add_ps(_mm_add_ps(_mm_sub_ps(m(a.w, o.y), m(a.x, o.z)), m(a.y, o.w)), m(a.z, o.x)),
          _mm_add_ps(_mm_sub_ps(_mm_add_ps(m(a.w, o.z), m(a.x, o.y)), m(a.y, o.x)), m(a.z, o.w)),
          _mm_sub_ps(_mm_sub_ps(_mm_sub_ps(m(a.w, o.w), m(a.x, o.x)), m(a.y, o.y)), m(a.z, o.z))};
}

__m128 Select(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

Quat4 Select(__m128 mask, const Quat4& yes, const Quat4& no) {
  return {Select(mask, yes.x, no.x), Select(mask, yes.y, no.y), Select(mask, yes.z, no.z),
          Select(mask, yes.w, no.w)};
}

// Quat::Normalized.
Quat4 Normalized(const Quat4& q) {
  __m128 sum =
      _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(q.x, q.x), _mm_mul_ps(q.y, q.y)), _mm_mul_ps(q.z, q.z)),
                 _mm_mul_ps(q.w, q.w));
  __m128 len = _mm_sqrt_ps(sum);
  __m128 inv = _mm_div_ps(_mm_set1_ps(1.0f), len);
  __m128 zero = _mm_cmplt_ps(len, _mm_set1_ps(1e-12f));
  Quat4 n{_mm_mul_ps(q.x, inv), _mm_mul_ps(q.y, inv), _mm_mul_ps(q.z, inv), _mm_mul_ps(q.w, inv)};
  __m128 z = _mm_setzero_ps();
  return Select(zero, Quat4{z, z, z, _mm_set1_ps(1.0f)}, n);
}

}  // namespace

bool LevelTurnsOfFour(const TurnInputs* const in[4], Quat local[4], Quat world[4]) {
  // Rows: dir.x, dir.y, dir.z, parentRot.x of each turn (the inputs lie one after the other).
  __m128 d0 = _mm_loadu_ps(&in[0]->dir.x), d1 = _mm_loadu_ps(&in[1]->dir.x);
  __m128 d2 = _mm_loadu_ps(&in[2]->dir.x), d3 = _mm_loadu_ps(&in[3]->dir.x);
  _MM_TRANSPOSE4_PS(d0, d1, d2, d3);
  __m128 dx = d0, dy = d1, dz = d2;
  __m128 z = _mm_setzero_ps();
  if (_mm_movemask_ps(_mm_cmpeq_ps(dy, z)) != 0xF) return false;  // -0 counts as level, as there

  __m128 p0 = _mm_loadu_ps(&in[0]->parentRot.x), p1 = _mm_loadu_ps(&in[1]->parentRot.x);
  __m128 p2 = _mm_loadu_ps(&in[2]->parentRot.x), p3 = _mm_loadu_ps(&in[3]->parentRot.x);
  _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
  Quat4 parent{p0, p1, p2, p3};
  __m128 hasParent = _mm_castsi128_ps(_mm_set_epi32(in[3]->hasParent ? -1 : 0, in[2]->hasParent ? -1 : 0,
                                                    in[1]->hasParent ? -1 : 0, in[0]->hasParent ? -1 : 0));

  // Quat::LookRotation's level branch.
  __m128 one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
  __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz)));
  __m128 c = _mm_div_ps(dz, len);
  // std::max(0.0f, v) is v only when 0 < v, else +0: maxps(v, 0) gives the same, NaN and -0 included.
  __m128 h = _mm_sqrt_ps(_mm_max_ps(_mm_mul_ps(half, _mm_add_ps(one, c)), z));
  __m128 sHalf = _mm_sqrt_ps(_mm_max_ps(_mm_mul_ps(half, _mm_sub_ps(one, c)), z));
  __m128 sign = _mm_set1_ps(-0.0f);
  __m128 qy = _mm_or_ps(_mm_andnot_ps(sign, sHalf), _mm_and_ps(sign, dx));  // copysign
  Quat4 q{z, qy, z, h};
  q = Select(_mm_cmplt_ps(h, _mm_set1_ps(1e-6f)), Quat4{z, one, z, z}, q);  // straight back
  q = Select(_mm_cmplt_ps(len, _mm_set1_ps(1e-12f)), Quat4{z, z, z, one}, q);

  Quat4 inverse{_mm_xor_ps(parent.x, sign), _mm_xor_ps(parent.y, sign), _mm_xor_ps(parent.z, sign), parent.w};
  Quat4 l = Normalized(Select(hasParent, Mul(inverse, q), q));
  Quat4 w = Select(hasParent, Mul(parent, l), l);

  _MM_TRANSPOSE4_PS(l.x, l.y, l.z, l.w);
  _mm_storeu_ps(&local[0].x, l.x);
  _mm_storeu_ps(&local[1].x, l.y);
  _mm_storeu_ps(&local[2].x, l.z);
  _mm_storeu_ps(&local[3].x, l.w);
  _MM_TRANSPOSE4_PS(w.x, w.y, w.z, w.w);
  _mm_storeu_ps(&world[0].x, w.x);
  _mm_storeu_ps(&world[1].x, w.y);
  _mm_storeu_ps(&world[2].x, w.z);
  _mm_storeu_ps(&world[3].x, w.w);
  return true;
}

#else

bool LevelTurnsOfFour(const TurnInputs* const in[4], Quat local[4], Quat world[4]) {
  for (int k = 0; k < 4; ++k)
    if (!(in[k]->dir.y == 0)) return false;
  for (int k = 0; k < 4; ++k) {
    local[k] = in[k]->LocalRotation();
    world[k] = in[k]->WorldRotation(local[k]);
  }
  return true;
}

#endif

}  // namespace platform
