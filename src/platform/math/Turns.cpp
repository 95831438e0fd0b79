/*
 * Turns batches of level directions into rotations relative to a parent, repeating the scalar
 * operations of Quat, TurnInputs and PlacedTurnInputs in the same order across SIMD lanes. Inputs
 * are first rearranged so that a register holds one component of several turns. TurnLevel or
 * TurnLevelWide then derives local and world rotations, and StoreRows puts them back into one
 * object per turn. The kernels that return bool test the whole batch before their first store, so
 * false leaves the outputs untouched. With SSE2 on x86-64, wideTurns and HasWide together choose
 * between eight and four lanes; a build without SSE2 loops over the scalar methods instead.
 */
#include "platform/math/Turns.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__)
#include <immintrin.h>
// Only says that the eight-lane code can be compiled, through per-function avx targets. Whether it
// runs is decided at each call by HasWide and wideTurns.
#define SQUADRUN_WIDE_TURNS 1
#endif

namespace platform {

#if defined(__SSE2__)

// Inlined by force: out of line, the four registers go through memory between the steps.
namespace {

// Four quaternions, one component per register, a lane per quaternion.
struct Quat4 {
  // Lane k of all four registers together forms quaternion k, so one arithmetic instruction
  // advances four independent turns.
  __m128 x, y, z, w;
};

// Quat::operator*'s sums, left to right as written there.
[[gnu::always_inline]] inline Quat4 Mul(const Quat4& a, const Quat4& o) {
  // The grouping of the sums below matters: float addition rounds at each step, so adding the same
  // products in another order could change the last bits and part from the scalar result.
  auto m = [](__m128 u, __m128 v) { return _mm_mul_ps(u, v); };
  return {_mm_sub_ps(_mm_add_ps(_mm_add_ps(m(a.w, o.x), m(a.x, o.w)), m(a.y, o.z)), m(a.z, o.y)),
          _mm_add_ps(_mm_add_ps(_mm_sub_ps(m(a.w, o.y), m(a.x, o.z)), m(a.y, o.w)), m(a.z, o.x)),
          _mm_add_ps(_mm_sub_ps(_mm_add_ps(m(a.w, o.z), m(a.x, o.y)), m(a.y, o.x)), m(a.z, o.w)),
          _mm_sub_ps(_mm_sub_ps(_mm_sub_ps(m(a.w, o.w), m(a.x, o.x)), m(a.y, o.y)), m(a.z, o.z))};
}

// Expects each mask lane to be all ones or all zeros, as the compares produce. Both sides are
// already computed by then, so an infinity or NaN in the side not chosen is simply masked away.
[[gnu::always_inline]] inline __m128 Select(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// One mask lane decides all four components of its quaternion, so a result never mixes parts of
// yes and no within a lane.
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
  // Takes the reciprocal once and multiplies by it, as the scalar code does; dividing each
  // component by len would round differently. A zero length gives infinity here and NaN products
  // below, which the final Select replaces with the identity.
  __m128 inv = _mm_div_ps(_mm_set1_ps(1.0f), len);
  // The compare is false for a NaN length, so such a lane keeps its NaN components, just as the
  // scalar test lets them through.
  __m128 zero = _mm_cmplt_ps(len, _mm_set1_ps(1e-12f));
  Quat4 n{_mm_mul_ps(q.x, inv), _mm_mul_ps(q.y, inv), _mm_mul_ps(q.z, inv), _mm_mul_ps(q.w, inv)};
  __m128 z = _mm_setzero_ps();
  return Select(zero, Quat4{z, z, z, _mm_set1_ps(1.0f)}, n);
}

// The level turns of G groups of four from their directions (x and z) and parents, step by step
// across the groups: their chains of square roots and divisions are independent, and side by side
// the processor runs them at the same time.
template <int G>
[[gnu::always_inline]] inline void TurnLevel(const __m128 (&dx)[G], const __m128 (&dz)[G],
                                             const Quat4 (&parent)[G], const __m128 (&hasParent)[G],
                                             Quat4 (&l)[G], Quat4 (&w)[G]) {
  const __m128 z = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
  // Negative zero has only the sign bit set. As a mask it clears a sign with andnot, isolates one
  // with and, and flips one with xor.
  const __m128 sign = _mm_set1_ps(-0.0f);
  // Quat::LookRotation's level branch.
  __m128 len[G], c[G];
  for (int g = 0; g < G; ++g)
    len[g] = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx[g], dx[g]), _mm_mul_ps(dz[g], dz[g])));
  // A zero direction divides 0 by 0 and leaves NaN in c. The max below turns that into 0, and the
  // last Select of the next loop replaces the lane with the identity.
  for (int g = 0; g < G; ++g) c[g] = _mm_div_ps(dz[g], len[g]);
  Quat4 q[G];
  // For dx = 1, dz = 0: len = 1 and c = 0, so h and sHalf are both sqrt(0.5), about 0.7071, and q
  // is (0, 0.7071, 0, 0.7071), a quarter turn about y. With dx = -1 only the sign of qy changes.
  // For dx = 0, dz = -1: c = -1 and h = 0, so the fixed half turn (0, 1, 0, 0) is chosen.
  for (int g = 0; g < G; ++g) {
    // std::max(0.0f, v) is v only when 0 < v, else +0: maxps(v, 0) gives the same, NaN and -0
    // included.
    __m128 h = _mm_sqrt_ps(_mm_max_ps(_mm_mul_ps(half, _mm_add_ps(one, c[g])), z));
    __m128 sHalf = _mm_sqrt_ps(_mm_max_ps(_mm_mul_ps(half, _mm_sub_ps(one, c[g])), z));
    __m128 qy = _mm_or_ps(_mm_andnot_ps(sign, sHalf), _mm_and_ps(sign, dx[g]));  // copysign
    q[g] = Select(_mm_cmplt_ps(h, _mm_set1_ps(1e-6f)), Quat4{z, one, z, z},
                  Quat4{z, qy, z, h});  // straight back
    // Has to come after the straight-back choice: a zero direction also ends with h = 0 and would
    // otherwise stay a half turn instead of the identity that LookRotation returns.
    q[g] = Select(_mm_cmplt_ps(len[g], _mm_set1_ps(1e-12f)), Quat4{z, z, z, one}, q[g]);
  }
  for (int g = 0; g < G; ++g) {
    // Negating x, y and z inverts a quaternion only when it has unit length, so parent rotations
    // are expected to be normalized. Flipping the sign bit also turns +0 into -0, as the scalar
    // minus does.
    Quat4 inverse{_mm_xor_ps(parent[g].x, sign), _mm_xor_ps(parent[g].y, sign), _mm_xor_ps(parent[g].z, sign),
                  parent[g].w};
    // The product is computed for lanes without a parent too and then dropped, so whatever their
    // parent registers hold does not reach the result.
    l[g] = Select(hasParent[g], Mul(inverse, q[g]), q[g]);
  }
  // Normalizing comes before the world product because WorldRotation is given the finished local
  // rotation. The world rotation itself is not normalized again, here or in the scalar code.
  for (int g = 0; g < G; ++g) l[g] = Normalized(l[g]);
  for (int g = 0; g < G; ++g) w[g] = Select(hasParent[g], Mul(parent[g], l[g]), l[g]);
}

// Four rows of four floats, each from its own address, as four columns.
[[gnu::always_inline]] inline void Columns(const float* r0, const float* r1, const float* r2, const float* r3,
                                           __m128& c0, __m128& c1, __m128& c2, __m128& c3) {
  // Loads four floats from each address, with no alignment needed, so all sixteen bytes must be
  // readable. After the transpose c0 holds the first float of each row, c1 the second, and so on.
  c0 = _mm_loadu_ps(r0);
  c1 = _mm_loadu_ps(r1);
  c2 = _mm_loadu_ps(r2);
  c3 = _mm_loadu_ps(r3);
  _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
}

// The reverse of Columns: lanes become rows again, each a whole Quat in x, y, z, w order. The
// quaternions come by value because the transpose macro overwrites its arguments.
[[gnu::always_inline]] inline void StoreRows(Quat4 q, float* r0, float* r1, float* r2, float* r3) {
  _MM_TRANSPOSE4_PS(q.x, q.y, q.z, q.w);
  _mm_storeu_ps(r0, q.x);
  _mm_storeu_ps(r1, q.y);
  _mm_storeu_ps(r2, q.z);
  _mm_storeu_ps(r3, q.w);
}

// G groups make 4 * G turns, each with its own parent or none. The heights of all groups are
// tested in a loop of their own, so a slanted look in the last group still stops the call before
// anything is stored.
template <int G>
bool LevelTurns(const TurnInputs* const* in, Quat* local, Quat* world) {
  const __m128 z = _mm_setzero_ps();
  __m128 dx[G], dz[G];
  for (int g = 0; g < G; ++g) {
    const TurnInputs* const* t = in + 4 * g;
    // Rows: dir.x, dir.y, dir.z, parentRot.x of each turn (the inputs lie one after the other).
    __m128 d1, d3;
    // Only dx and dz are kept. d1 serves the height test, and d3 is the parentRot.x that came
    // along with the load and is read again below.
    Columns(&t[0]->dir.x, &t[1]->dir.x, &t[2]->dir.x, &t[3]->dir.x, dx[g], d1, dz[g], d3);
    // The four mask bits are all set only if every dir.y equals zero. A NaN height compares false
    // and so refuses the batch.
    if (_mm_movemask_ps(_mm_cmpeq_ps(d1, z)) != 0xF) return false;  // -0 counts as level, as there
  }
  Quat4 parent[G];
  __m128 hasParent[G];
  for (int g = 0; g < G; ++g) {
    const TurnInputs* const* t = in + 4 * g;
    Quat4& p = parent[g];
    Columns(&t[0]->parentRot.x, &t[1]->parentRot.x, &t[2]->parentRot.x, &t[3]->parentRot.x, p.x, p.y, p.z,
            p.w);
    // _mm_set_epi32 takes the highest lane first, hence t[3] before t[0]. An integer -1 sets every
    // bit of its lane, which is the full mask Select needs.
    hasParent[g] = _mm_castsi128_ps(_mm_set_epi32(t[3]->hasParent ? -1 : 0, t[2]->hasParent ? -1 : 0,
                                                  t[1]->hasParent ? -1 : 0, t[0]->hasParent ? -1 : 0));
  }
  Quat4 l[G], w[G];
  TurnLevel<G>(dx, dz, parent, hasParent, l, w);
  for (int g = 0; g < G; ++g) {
    Quat* lo = local + 4 * g;
    Quat* wo = world + 4 * g;
    StoreRows(l[g], &lo[0].x, &lo[1].x, &lo[2].x, &lo[3].x);
    StoreRows(w[g], &wo[0].x, &wo[1].x, &wo[2].x, &wo[3].x);
  }
  return true;
}

// Position's sums lane by lane, then the turn toward the point; the parent and the point are the
// same in every lane.
template <int G>
bool PlacedLevelTurns(const TurnFrom& from, Vec3 point, const float* lxs, const float* lys, const float* lzs,
                      PlacedTurn* out) {
  const __m128 z = _mm_setzero_ps(), two = _mm_set1_ps(2.0f);
  const __m128 ox = _mm_set1_ps(from.pos.x), oy = _mm_set1_ps(from.pos.y), oz = _mm_set1_ps(from.pos.z);
  const __m128 sx = _mm_set1_ps(from.scale.x), sy = _mm_set1_ps(from.scale.y), sz = _mm_set1_ps(from.scale.z);
  const __m128 px = _mm_set1_ps(point.x), py = _mm_set1_ps(point.y), pz = _mm_set1_ps(point.z);
  const Quat4 q{_mm_set1_ps(from.rot.x), _mm_set1_ps(from.rot.y), _mm_set1_ps(from.rot.z),
                _mm_set1_ps(from.rot.w)};
  __m128 dx[G], dz[G];
  Quat4 parent[G];
  __m128 wx[G], wy[G], wz[G];
  // With from.pos (10, 0, 0), no rotation, scale 2 on each axis and a local position of (1, 0, 3),
  // the world position is (12, 0, 6). A point at (12, 0, 10) then gives the direction (0, 0, 4):
  // dy is 0 and lenSq is 16, so the lane passes both tests.
  for (int g = 0; g < G; ++g) {
    // TurnLevel takes a parent per group, so the single broadcast rotation is copied into each
    // one.
    parent[g] = q;
    __m128 lx = _mm_loadu_ps(lxs + 4 * g), ly = _mm_loadu_ps(lys + 4 * g), lz = _mm_loadu_ps(lzs + 4 * g);
    // Scale(from.scale, localPos), then Quat::Rotate, then from.pos + it.
    __m128 vx = _mm_mul_ps(sx, lx), vy = _mm_mul_ps(sy, ly), vz = _mm_mul_ps(sz, lz);
    __m128 tx = _mm_mul_ps(two, _mm_sub_ps(_mm_mul_ps(q.y, vz), _mm_mul_ps(q.z, vy)));
    __m128 ty = _mm_mul_ps(two, _mm_sub_ps(_mm_mul_ps(q.z, vx), _mm_mul_ps(q.x, vz)));
    __m128 tz = _mm_mul_ps(two, _mm_sub_ps(_mm_mul_ps(q.x, vy), _mm_mul_ps(q.y, vx)));
    __m128 rx =
        _mm_add_ps(_mm_add_ps(vx, _mm_mul_ps(q.w, tx)), _mm_sub_ps(_mm_mul_ps(q.y, tz), _mm_mul_ps(q.z, ty)));
    __m128 ry =
        _mm_add_ps(_mm_add_ps(vy, _mm_mul_ps(q.w, ty)), _mm_sub_ps(_mm_mul_ps(q.z, tx), _mm_mul_ps(q.x, tz)));
    __m128 rz =
        _mm_add_ps(_mm_add_ps(vz, _mm_mul_ps(q.w, tz)), _mm_sub_ps(_mm_mul_ps(q.x, ty), _mm_mul_ps(q.y, tx)));
    wx[g] = _mm_add_ps(ox, rx);
    wy[g] = _mm_add_ps(oy, ry);
    wz[g] = _mm_add_ps(oz, rz);
    // The direction: level, and not too close to turn (LengthSquared's sums).
    dx[g] = _mm_sub_ps(px, wx[g]);
    __m128 dy = _mm_sub_ps(py, wy[g]);
    dz[g] = _mm_sub_ps(pz, wz[g]);
    __m128 lenSq =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx[g], dx[g]), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz[g], dz[g]));
    // The height must come out as exactly zero after the rounding of all the sums above; a tiny
    // difference in one lane refuses the whole batch.
    if (_mm_movemask_ps(_mm_cmpeq_ps(dy, z)) != 0xF) return false;
    // The limit applies to the squared length, so it means a distance of 1e-6: an offset of 1e-7
    // squares to 1e-14 and is refused. One such lane fails the batch, because LookAt leaves that
    // object unturned and this kernel has no way to skip a lane.
    if (_mm_movemask_ps(_mm_cmplt_ps(lenSq, _mm_set1_ps(1e-12f))) != 0) return false;
  }
  const __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
  __m128 hasParent[G];
  for (int g = 0; g < G; ++g) hasParent[g] = all;
  Quat4 l[G], w[G];
  TurnLevel<G>(dx, dz, parent, hasParent, l, w);
  for (int g = 0; g < G; ++g) {
    PlacedTurn* o = out + 4 * g;
    // Each position row spills one float into the local rotation, which is written after it.
    __m128 r0 = wx[g], r1 = wy[g], r2 = wz[g], r3 = z;
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_storeu_ps(&o[0].pos.x, r0);
    _mm_storeu_ps(&o[1].pos.x, r1);
    _mm_storeu_ps(&o[2].pos.x, r2);
    _mm_storeu_ps(&o[3].pos.x, r3);
    StoreRows(l[g], &o[0].local.x, &o[1].local.x, &o[2].local.x, &o[3].local.x);
    StoreRows(w[g], &o[0].world.x, &o[1].world.x, &o[2].world.x, &o[3].world.x);
  }
  return true;
}

// Has no refusal: heights are not even passed in, and a zero direction yields the identity before
// the parent's inverse is applied, as in LocalRotation.
template <int G>
void LevelTurnsUnderOne(const Quat& parentRot, const float* dxs, const float* dzs, Quat* local, Quat* world) {
  const Quat4 q{_mm_set1_ps(parentRot.x), _mm_set1_ps(parentRot.y), _mm_set1_ps(parentRot.z),
                _mm_set1_ps(parentRot.w)};
  const __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
  __m128 dx[G], dz[G], hasParent[G];
  Quat4 parent[G];
  for (int g = 0; g < G; ++g) {
    dx[g] = _mm_loadu_ps(dxs + 4 * g);
    dz[g] = _mm_loadu_ps(dzs + 4 * g);
    parent[g] = q;
    // Every lane has a parent here, so TurnLevel's two parent selects always take the multiplied
    // side.
    hasParent[g] = all;
  }
  Quat4 l[G], w[G];
  TurnLevel<G>(dx, dz, parent, hasParent, l, w);
  for (int g = 0; g < G; ++g) {
    Quat* lo = local + 4 * g;
    Quat* wo = world + 4 * g;
    StoreRows(l[g], &lo[0].x, &lo[1].x, &lo[2].x, &lo[3].x);
    StoreRows(w[g], &wo[0].x, &wo[1].x, &wo[2].x, &wo[3].x);
  }
}

#if defined(SQUADRUN_WIDE_TURNS)

// The same sums eight lanes wide, for processors that have them (asked once at run time): the
// very operations of the four-lane ones, lane by lane, without fused multiply-adds, so the same
// bits, in half the instructions.
#define SQ_WIDE [[gnu::always_inline, gnu::target("avx")]] inline

// Lanes 0 to 3 sit in the lower 128 bits and 4 to 7 in the upper; Half takes them apart along that
// line.
struct Quat8 {
  __m256 x, y, z, w;
};

// Each helper that uses an eight-lane intrinsic needs the avx target from SQ_WIDE: when the
// build's baseline lacks AVX, the compiler refuses to inline the intrinsic into a function without
// it.
SQ_WIDE __m256 M8(__m256 u, __m256 v) {
  return _mm256_mul_ps(u, v);
}

// Must keep the order of additions and subtractions of the four-lane Mul, or the two widths could
// differ in the last bits.
SQ_WIDE Quat8 Mul8(const Quat8& a, const Quat8& o) {
  return {
      _mm256_sub_ps(_mm256_add_ps(_mm256_add_ps(M8(a.w, o.x), M8(a.x, o.w)), M8(a.y, o.z)), M8(a.z, o.y)),
      _mm256_add_ps(_mm256_add_ps(_mm256_sub_ps(M8(a.w, o.y), M8(a.x, o.z)), M8(a.y, o.w)), M8(a.z, o.x)),
      _mm256_add_ps(_mm256_sub_ps(_mm256_add_ps(M8(a.w, o.z), M8(a.x, o.y)), M8(a.y, o.x)), M8(a.z, o.w)),
      _mm256_sub_ps(_mm256_sub_ps(_mm256_sub_ps(M8(a.w, o.w), M8(a.x, o.x)), M8(a.y, o.y)), M8(a.z, o.z))};
}

SQ_WIDE __m256 Select8(__m256 mask, __m256 yes, __m256 no) {
  return _mm256_or_ps(_mm256_and_ps(mask, yes), _mm256_andnot_ps(mask, no));
}

SQ_WIDE Quat8 Select8(__m256 mask, const Quat8& yes, const Quat8& no) {
  return {Select8(mask, yes.x, no.x), Select8(mask, yes.y, no.y), Select8(mask, yes.z, no.z),
          Select8(mask, yes.w, no.w)};
}

// TurnLevel's sums, every lane under one parent rotation, step by step across the groups as there.
template <int G>
SQ_WIDE void TurnLevelWide(const __m256 (&dx)[G], const __m256 (&dz)[G], const Quat8& parent, Quat8 (&l)[G],
                           Quat8 (&w)[G]) {
  // Unlike TurnLevel there is no hasParent mask: both callers place all their turns under a
  // parent, so the products are used without a Select.
  const __m256 z = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), half = _mm256_set1_ps(0.5f);
  const __m256 sign = _mm256_set1_ps(-0.0f);
  __m256 len[G], c[G];
  for (int g = 0; g < G; ++g)
    len[g] = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx[g], dx[g]), _mm256_mul_ps(dz[g], dz[g])));
  for (int g = 0; g < G; ++g) c[g] = _mm256_div_ps(dz[g], len[g]);
  Quat8 q[G];
  for (int g = 0; g < G; ++g) {
    __m256 h = _mm256_sqrt_ps(_mm256_max_ps(_mm256_mul_ps(half, _mm256_add_ps(one, c[g])), z));
    __m256 sHalf = _mm256_sqrt_ps(_mm256_max_ps(_mm256_mul_ps(half, _mm256_sub_ps(one, c[g])), z));
    __m256 qy = _mm256_or_ps(_mm256_andnot_ps(sign, sHalf), _mm256_and_ps(sign, dx[g]));  // copysign
    // _CMP_LT_OS is false when an operand is NaN, like the four-lane compare, so both widths
    // choose the same branch for such lanes.
    q[g] = Select8(_mm256_cmp_ps(h, _mm256_set1_ps(1e-6f), _CMP_LT_OS), Quat8{z, one, z, z},
                   Quat8{z, qy, z, h});  // straight back
    // The zero-length choice comes last here as well, overriding the half turn that a zero
    // direction has just selected.
    q[g] = Select8(_mm256_cmp_ps(len[g], _mm256_set1_ps(1e-12f), _CMP_LT_OS), Quat8{z, z, z, one}, q[g]);
  }
  // One parent serves every lane, so its inverse is formed once, outside the group loops.
  const Quat8 inverse{_mm256_xor_ps(parent.x, sign), _mm256_xor_ps(parent.y, sign),
                      _mm256_xor_ps(parent.z, sign), parent.w};
  Quat8 m[G];
  for (int g = 0; g < G; ++g) m[g] = Mul8(inverse, q[g]);
  // Quat::Normalized.
  __m256 n[G];
  for (int g = 0; g < G; ++g)
    n[g] = _mm256_sqrt_ps(_mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m[g].x, m[g].x), _mm256_mul_ps(m[g].y, m[g].y)),
                      _mm256_mul_ps(m[g].z, m[g].z)),
        _mm256_mul_ps(m[g].w, m[g].w)));
  for (int g = 0; g < G; ++g) {
    // Reciprocal first, then four products, matching the rounding of the other width. The infinity
    // from a zero length is masked out by the Select below.
    __m256 inv = _mm256_div_ps(one, n[g]);
    __m256 zero = _mm256_cmp_ps(n[g], _mm256_set1_ps(1e-12f), _CMP_LT_OS);
    l[g] = Select8(zero, Quat8{z, z, z, one},
                   Quat8{_mm256_mul_ps(m[g].x, inv), _mm256_mul_ps(m[g].y, inv), _mm256_mul_ps(m[g].z, inv),
                         _mm256_mul_ps(m[g].w, inv)});
  }
  // Uses the normalized l, not the raw product m, since the world rotation is defined from the
  // finished local one.
  for (int g = 0; g < G; ++g) w[g] = Mul8(parent, l[g]);
}

SQ_WIDE Quat8 Broadcast8(const Quat& q) {
  return {_mm256_set1_ps(q.x), _mm256_set1_ps(q.y), _mm256_set1_ps(q.z), _mm256_set1_ps(q.w)};
}

// The lane index of _mm256_extractf128_ps must be a compile-time constant, so the choice is a
// branch rather than an index. Half 0 is a plain cast to the lower lanes; any other value gives
// the upper ones.
SQ_WIDE Quat4 Half(const Quat8& q, int half) {
  if (half == 0)
    return {_mm256_castps256_ps128(q.x), _mm256_castps256_ps128(q.y), _mm256_castps256_ps128(q.z),
            _mm256_castps256_ps128(q.w)};
  return {_mm256_extractf128_ps(q.x, 1), _mm256_extractf128_ps(q.y, 1), _mm256_extractf128_ps(q.z, 1),
          _mm256_extractf128_ps(q.w, 1)};
}

// Carries the avx target but is not forced inline, so the untargeted entry points can call it as
// an ordinary function after their run-time check. G groups make 8 * G turns: one for the batch of
// eight, two for sixteen.
template <int G>
[[gnu::target("avx")]] bool PlacedLevelTurnsWide(const TurnFrom& from, Vec3 point, const float* lxs,
                                                 const float* lys, const float* lzs, PlacedTurn* out) {
  const __m256 z = _mm256_setzero_ps(), two = _mm256_set1_ps(2.0f);
  const Quat8 q = Broadcast8(from.rot);
  __m256 dx[G], dz[G], wx[G], wy[G], wz[G];
  for (int g = 0; g < G; ++g) {
    __m256 lx = _mm256_loadu_ps(lxs + 8 * g), ly = _mm256_loadu_ps(lys + 8 * g),
           lz = _mm256_loadu_ps(lzs + 8 * g);
    // Scale(from.scale, localPos), then Quat::Rotate, then from.pos + it.
    __m256 vx = _mm256_mul_ps(_mm256_set1_ps(from.scale.x), lx);
    __m256 vy = _mm256_mul_ps(_mm256_set1_ps(from.scale.y), ly);
    __m256 vz = _mm256_mul_ps(_mm256_set1_ps(from.scale.z), lz);
    __m256 tx = _mm256_mul_ps(two, _mm256_sub_ps(_mm256_mul_ps(q.y, vz), _mm256_mul_ps(q.z, vy)));
    __m256 ty = _mm256_mul_ps(two, _mm256_sub_ps(_mm256_mul_ps(q.z, vx), _mm256_mul_ps(q.x, vz)));
    __m256 tz = _mm256_mul_ps(two, _mm256_sub_ps(_mm256_mul_ps(q.x, vy), _mm256_mul_ps(q.y, vx)));
    __m256 rx = _mm256_add_ps(_mm256_add_ps(vx, _mm256_mul_ps(q.w, tx)),
                              _mm256_sub_ps(_mm256_mul_ps(q.y, tz), _mm256_mul_ps(q.z, ty)));
    __m256 ry = _mm256_add_ps(_mm256_add_ps(vy, _mm256_mul_ps(q.w, ty)),
                              _mm256_sub_ps(_mm256_mul_ps(q.z, tx), _mm256_mul_ps(q.x, tz)));
    __m256 rz = _mm256_add_ps(_mm256_add_ps(vz, _mm256_mul_ps(q.w, tz)),
                              _mm256_sub_ps(_mm256_mul_ps(q.x, ty), _mm256_mul_ps(q.y, tx)));
    wx[g] = _mm256_add_ps(_mm256_set1_ps(from.pos.x), rx);
    wy[g] = _mm256_add_ps(_mm256_set1_ps(from.pos.y), ry);
    wz[g] = _mm256_add_ps(_mm256_set1_ps(from.pos.z), rz);
    // The direction: level, and not too close to turn (LengthSquared's sums).
    dx[g] = _mm256_sub_ps(_mm256_set1_ps(point.x), wx[g]);
    __m256 dy = _mm256_sub_ps(_mm256_set1_ps(point.y), wy[g]);
    dz[g] = _mm256_sub_ps(_mm256_set1_ps(point.z), wz[g]);
    __m256 lenSq = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx[g], dx[g]), _mm256_mul_ps(dy, dy)),
                                 _mm256_mul_ps(dz[g], dz[g]));
    // Eight lanes give eight mask bits, hence 0xFF. The ordered compare treats a NaN height as not
    // level, so it refuses the batch as the four-lane test does.
    if (_mm256_movemask_ps(_mm256_cmp_ps(dy, z, _CMP_EQ_OQ)) != 0xFF) return false;
    if (_mm256_movemask_ps(_mm256_cmp_ps(lenSq, _mm256_set1_ps(1e-12f), _CMP_LT_OS)) != 0) return false;
  }
  Quat8 l[G], w[G];
  TurnLevelWide<G>(dx, dz, q, l, w);
  for (int g = 0; g < G; ++g) {
    // Held as a Quat8 only so that Half can split it; the zero in w fills the fourth column of the
    // transpose.
    const Quat8 pos{wx[g], wy[g], wz[g], z};
    for (int half = 0; half < 2; ++half) {
      // Turns are stored four at a time: g = 1 with half = 1 starts at 8 + 4 = 12 and covers turns
      // 12 to 15, matching the lanes loaded from lxs + 8.
      PlacedTurn* o = out + 8 * g + 4 * half;
      // Each position row spills one float into the local rotation, which is written after it.
      Quat4 p = Half(pos, half);
      _MM_TRANSPOSE4_PS(p.x, p.y, p.z, p.w);
      _mm_storeu_ps(&o[0].pos.x, p.x);
      _mm_storeu_ps(&o[1].pos.x, p.y);
      _mm_storeu_ps(&o[2].pos.x, p.z);
      _mm_storeu_ps(&o[3].pos.x, p.w);
      StoreRows(Half(l[g], half), &o[0].local.x, &o[1].local.x, &o[2].local.x, &o[3].local.x);
      StoreRows(Half(w[g], half), &o[0].world.x, &o[1].world.x, &o[2].world.x, &o[3].world.x);
    }
  }
  return true;
}

// Tests nothing, like the four-lane version: the caller vouches for level directions, and zero
// ones pass through as the identity under the parent's inverse.
template <int G>
[[gnu::target("avx")]] void LevelTurnsUnderOneWide(const Quat& parentRot, const float* dxs, const float* dzs,
                                                   Quat* local, Quat* world) {
  __m256 dx[G], dz[G];
  for (int g = 0; g < G; ++g) {
    dx[g] = _mm256_loadu_ps(dxs + 8 * g);
    dz[g] = _mm256_loadu_ps(dzs + 8 * g);
  }
  Quat8 l[G], w[G];
  TurnLevelWide<G>(dx, dz, Broadcast8(parentRot), l, w);
  for (int g = 0; g < G; ++g)
    for (int half = 0; half < 2; ++half) {
      // The same numbering as the loads: group g begins at 8 * g and its upper half four further
      // on, so outputs keep the order of dxs and dzs.
      Quat* lo = local + 8 * g + 4 * half;
      Quat* wo = world + 8 * g + 4 * half;
      StoreRows(Half(l[g], half), &lo[0].x, &lo[1].x, &lo[2].x, &lo[3].x);
      StoreRows(Half(w[g], half), &wo[0].x, &wo[1].x, &wo[2].x, &wo[3].x);
    }
}

#undef SQ_WIDE

// The processor is asked on the first call and the answer kept in a local static, whose
// initialization C++ makes thread-safe. Later calls only read it.
bool HasWide() {
  static const bool has = __builtin_cpu_supports("avx");
  return has;
}
// One switch for the whole process, a plain bool read without a lock, so it should change only
// while no other thread is inside these kernels.
bool wideTurns = true;

#endif

}  // namespace

// Stores the wish even where the processor lacks AVX; the entry points test HasWide as well, so
// that cannot start the wide code. The result tells whether wide sums will really run: true asked
// on a processor without AVX still returns false.
bool UseWideTurns(bool on) {
#if defined(SQUADRUN_WIDE_TURNS)
  wideTurns = on;
  return on && HasWide();
#else
  (void)on;
  return false;
#endif
}

// The heights are ignored here, while the build without SSE2 passes them to LookRotation. Only the
// caller's promise that they are zero makes both builds take the same level formula.
void LevelTurnsUnderOneOfSixteen(const Quat& parentRot, const float dx[16], const float* /*dy*/,
                                 const float dz[16], Quat local[16], Quat world[16]) {
#if defined(SQUADRUN_WIDE_TURNS)
  // Two groups of eight or four groups of four: both cover the sixteen turns, and the fallthrough
  // handles processors without AVX as well as the switch being off.
  if (wideTurns && HasWide()) {
    LevelTurnsUnderOneWide<2>(parentRot, dx, dz, local, world);
    return;
  }
#endif
  LevelTurnsUnderOne<4>(parentRot, dx, dz, local, world);
}

// Each turn brings its own parent, which the wide kernels cannot take, so this batch and the one
// of eight use four lanes whatever the switch says.
bool LevelTurnsOfFour(const TurnInputs* const in[4], Quat local[4], Quat world[4]) {
  return LevelTurns<1>(in, local, world);
}

bool LevelTurnsOfEight(const TurnInputs* const in[8], Quat local[8], Quat world[8]) {
  return LevelTurns<2>(in, local, world);
}

bool PlacedLevelTurnsOfEight(const TurnFrom& from, Vec3 point, const float lx[8], const float ly[8],
                             const float lz[8], PlacedTurn out[8]) {
#if defined(SQUADRUN_WIDE_TURNS)
  // One group of eight lanes replaces two groups of four. Either way a false result comes back
  // before any element of out has been written.
  if (wideTurns && HasWide()) return PlacedLevelTurnsWide<1>(from, point, lx, ly, lz, out);
#endif
  return PlacedLevelTurns<2>(from, point, lx, ly, lz, out);
}

bool PlacedLevelTurnsOfSixteen(const TurnFrom& from, Vec3 point, const float lx[16], const float ly[16],
                               const float lz[16], PlacedTurn out[16]) {
#if defined(SQUADRUN_WIDE_TURNS)
  if (wideTurns && HasWide()) return PlacedLevelTurnsWide<2>(from, point, lx, ly, lz, out);
#endif
  return PlacedLevelTurns<4>(from, point, lx, ly, lz, out);
}

#else

// Without SSE2 there is nothing to switch, so the answer is false whatever is asked.
bool UseWideTurns(bool) {
  return false;
}

namespace {
// Heights are checked in a separate pass so that a failure at the last turn leaves local and world
// untouched. A height of -0 passes and NaN does not, matching the SIMD test.
bool LevelTurns(int n, const TurnInputs* const* in, Quat* local, Quat* world) {
  for (int k = 0; k < n; ++k)
    if (!(in[k]->dir.y == 0)) return false;
  for (int k = 0; k < n; ++k) {
    local[k] = in[k]->LocalRotation();
    // Needs the local rotation from the line before, since WorldRotation multiplies the parent by
    // it.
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

void LevelTurnsUnderOneOfSixteen(const Quat& parentRot, const float dx[16], const float dy[16],
                                 const float dz[16], Quat local[16], Quat world[16]) {
  for (int k = 0; k < 16; ++k) {
    // The final true marks the parent as present, so each local rotation is taken relative to
    // parentRot.
    const TurnInputs in{{dx[k], dy[k], dz[k]}, parentRot, true};
    local[k] = in.LocalRotation();
    world[k] = in.WorldRotation(local[k]);
  }
}

namespace {
// n may be at most 16, the size of the two arrays; the callers pass 8 and 16. They hold positions
// and turns back until every turn has passed the checks, so out stays unwritten on false.
bool PlacedLevelTurns(int n, const TurnFrom& from, Vec3 point, const float* lx, const float* ly,
                      const float* lz, PlacedTurn* out) {
  Vec3 pos[16];
  TurnInputs turn[16];
  for (int k = 0; k < n; ++k) {
    PlacedTurnInputs in{{lx[k], ly[k], lz[k]}, point, from};
    // The position is kept because it is needed twice: Turn derives the direction from it, and the
    // second loop stores it.
    pos[k] = in.Position();
    turn[k] = in.Turn(pos[k]);
    // Refuses the batch on the first turn that is slanted or within 1e-6 of the point, the same
    // two conditions the SIMD kernels test by mask.
    if (!(turn[k].dir.y == 0) || PlacedTurnInputs::TooClose(turn[k].dir)) return false;
  }
  for (int k = 0; k < n; ++k) {
    out[k].pos = pos[k];
    out[k].local = turn[k].LocalRotation();
    out[k].world = turn[k].WorldRotation(out[k].local);
  }
  return true;
}
}  // namespace

bool PlacedLevelTurnsOfEight(const TurnFrom& from, Vec3 point, const float lx[8], const float ly[8],
                             const float lz[8], PlacedTurn out[8]) {
  return PlacedLevelTurns(8, from, point, lx, ly, lz, out);
}

bool PlacedLevelTurnsOfSixteen(const TurnFrom& from, Vec3 point, const float lx[16], const float ly[16],
                               const float lz[16], PlacedTurn out[16]) {
  return PlacedLevelTurns(16, from, point, lx, ly, lz, out);
}

#endif

}  // namespace platform
