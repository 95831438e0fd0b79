#include "platform/math/Turns.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

#if defined(__SSE2__)

// Inlined by force: out of line, the four registers go through memory between the steps.
namespace {

// Four quaternions, one component per register, a lane per quaternion.
struct Quat4 {
  __m128 x, y, z, w;
};

// Quat::operator*'s sums, left to right as written there.
[[gnu::always_inline]] inline Quat4 Mul(const Quat4& a, const Quat4& o) {
  auto m = [](__m128 u, __m128 v) { return _mm_mul_ps(u, v); };
  return {_mm_sub_ps(_mm_add_ps(_mm_add_ps(m(a.w, o.x), m(a.x, o.w)), m(a.y, o.z)), m(a.z, o.y)),
          _mm_add_ps(_mm_add_ps(_mm_sub_ps(m(a.w, o.y), m(a.x, o.z)), m(a.y, o.w)), m(a.z, o.x)),
          _mm_add_ps(_mm_sub_ps(_mm_add_ps(m(a.w, o.z), m(a.x, o.y)), m(a.y, o.x)), m(a.z, o.w)),
          _mm_sub_ps(_mm_sub_ps(_mm_sub_ps(m(a.w, o.w), m(a.x, o.x)), m(a.y, o.y)), m(a.z, o.z))};
}

[[gnu::always_inline]] inline __m128 Select(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

[[gnu::always_inline]] inline Quat4 Select(__m128 mask, const Quat4& yes, const Quat4& no) {
  return {Select(mask, yes.x, no.x), Select(mask, yes.y, no.y), Select(mask, yes.z, no.z),
          Select(mask, yes.w, no.w)};
}

// Quat::Normalized.
[[gnu::always_inline]] inline Quat4 Normalized(const Quat4& q) {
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

// G groups of four, step by step across the groups: their chains of square roots and divisions
// are independent, and side by side the processor runs them at the same time.
template <int G>
bool LevelTurns(const TurnInputs* const* in, Quat* local, Quat* world) {
  const __m128 z = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
  const __m128 sign = _mm_set1_ps(-0.0f);
  __m128 dx[G], dz[G];
  for (int g = 0; g < G; ++g) {
    const TurnInputs* const* t = in + 4 * g;
    // Rows: dir.x, dir.y, dir.z, parentRot.x of each turn (the inputs lie one after the other).
    __m128 d0 = _mm_loadu_ps(&t[0]->dir.x), d1 = _mm_loadu_ps(&t[1]->dir.x);
    __m128 d2 = _mm_loadu_ps(&t[2]->dir.x), d3 = _mm_loadu_ps(&t[3]->dir.x);
    _MM_TRANSPOSE4_PS(d0, d1, d2, d3);
    if (_mm_movemask_ps(_mm_cmpeq_ps(d1, z)) != 0xF) return false;  // -0 counts as level, as there
    dx[g] = d0;
    dz[g] = d2;
  }
  // Quat::LookRotation's level branch.
  __m128 len[G], c[G];
  for (int g = 0; g < G; ++g)
    len[g] = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx[g], dx[g]), _mm_mul_ps(dz[g], dz[g])));
  for (int g = 0; g < G; ++g) c[g] = _mm_div_ps(dz[g], len[g]);
  Quat4 q[G];
  for (int g = 0; g < G; ++g) {
    // std::max(0.0f, v) is v only when 0 < v, else +0: maxps(v, 0) gives the same, NaN and -0
    // included.
    __m128 h = _mm_sqrt_ps(_mm_max_ps(_mm_mul_ps(half, _mm_add_ps(one, c[g])), z));
    __m128 sHalf = _mm_sqrt_ps(_mm_max_ps(_mm_mul_ps(half, _mm_sub_ps(one, c[g])), z));
    __m128 qy = _mm_or_ps(_mm_andnot_ps(sign, sHalf), _mm_and_ps(sign, dx[g]));  // copysign
    q[g] = Select(_mm_cmplt_ps(h, _mm_set1_ps(1e-6f)), Quat4{z, one, z, z},
                  Quat4{z, qy, z, h});  // straight back
    q[g] = Select(_mm_cmplt_ps(len[g], _mm_set1_ps(1e-12f)), Quat4{z, z, z, one}, q[g]);
  }
  Quat4 parent[G];
  __m128 hasParent[G];
  for (int g = 0; g < G; ++g) {
    const TurnInputs* const* t = in + 4 * g;
    __m128 p0 = _mm_loadu_ps(&t[0]->parentRot.x), p1 = _mm_loadu_ps(&t[1]->parentRot.x);
    __m128 p2 = _mm_loadu_ps(&t[2]->parentRot.x), p3 = _mm_loadu_ps(&t[3]->parentRot.x);
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
    parent[g] = {p0, p1, p2, p3};
    hasParent[g] = _mm_castsi128_ps(_mm_set_epi32(t[3]->hasParent ? -1 : 0, t[2]->hasParent ? -1 : 0,
                                                  t[1]->hasParent ? -1 : 0, t[0]->hasParent ? -1 : 0));
  }
  Quat4 l[G];
  for (int g = 0; g < G; ++g) {
    Quat4 inverse{_mm_xor_ps(parent[g].x, sign), _mm_xor_ps(parent[g].y, sign), _mm_xor_ps(parent[g].z, sign),
                  parent[g].w};
    l[g] = Select(hasParent[g], Mul(inverse, q[g]), q[g]);
  }
  for (int g = 0; g < G; ++g) l[g] = Normalized(l[g]);
  for (int g = 0; g < G; ++g) {
    Quat4 w = Select(hasParent[g], Mul(parent[g], l[g]), l[g]);
    Quat* lo = local + 4 * g;
    Quat* wo = world + 4 * g;
    _MM_TRANSPOSE4_PS(l[g].x, l[g].y, l[g].z, l[g].w);
    _mm_storeu_ps(&lo[0].x, l[g].x);
    _mm_storeu_ps(&lo[1].x, l[g].y);
    _mm_storeu_ps(&lo[2].x, l[g].z);
    _mm_storeu_ps(&lo[3].x, l[g].w);
    _MM_TRANSPOSE4_PS(w.x, w.y, w.z, w.w);
    _mm_storeu_ps(&wo[0].x, w.x);
    _mm_storeu_ps(&wo[1].x, w.y);
    _mm_storeu_ps(&wo[2].x, w.z);
    _mm_storeu_ps(&wo[3].x, w.w);
  }
  return true;
}

}  // namespace

bool LevelTurnsOfFour(const TurnInputs* const in[4], Quat local[4], Quat world[4]) {
  return LevelTurns<1>(in, local, world);
}

bool LevelTurnsOfEight(const TurnInputs* const in[8], Quat local[8], Quat world[8]) {
  return LevelTurns<2>(in, local, world);
}

#else

namespace {
bool LevelTurns(int n, const TurnInputs* const* in, Quat* local, Quat* world) {
  for (int k = 0; k < n; ++k)
    if (!(in[k]->dir.y == 0)) return false;
  for (int k = 0; k < n; ++k) {
    local[k] = in[k]->LocalRotation();
    world[k] = in[k]->WorldRotation(local[k]);
  }
  return true;
}
}  // namespace

bool LevelTurnsOfFour(const TurnInputs* const in[4], Quat local[4], Quat world[4]) {
  return LevelTurns(4, in, local, world);
}

bool LevelTurnsOfEight(const TurnInputs* const in[8], Quat local[8], Quat world[8]) {
  return LevelTurns(8, in, local, world);
}

#endif

}  // namespace platform
