#include "platform/physics/Narrowphase.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

Vec3 Abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float Get(Vec3 v, int i) {
  return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

void CapsuleEnds(const WorldShape& c, Vec3* p0, Vec3* p1) {
  Vec3 d = c.axis[1] * c.halfSegment;
  *p0 = c.center - d;
  *p1 = c.center + d;
}

// The interval a shape covers along a unit direction.
void Project(const WorldShape& s, Vec3 n, float* lo, float* hi) {
  float c = Dot(s.center, n);
  float r;
  if (s.kind == WorldShape::Kind::Box) {
    r = s.half.x * std::fabs(Dot(s.axis[0], n)) + s.half.y * std::fabs(Dot(s.axis[1], n)) +
        s.half.z * std::fabs(Dot(s.axis[2], n));
  } else {
    r = s.halfSegment * std::fabs(Dot(s.axis[1], n)) + s.radius;
  }
  *lo = c - r;
  *hi = c + r;
}

// Smallest overlap over candidate axes, oriented from `solid` toward `body`.
bool MinOverlapAxis(const WorldShape& body, const WorldShape& solid, const Vec3* axes, int count,
                    Vec3* normal, float* depth) {
  float best = INFINITY;
  Vec3 bestAxis{0, 1, 0};
  for (int i = 0; i < count; ++i) {
    Vec3 n = axes[i];
    if (n.LengthSquared() < 1e-10f) continue;
    n = n.Normalized();
    float blo, bhi, slo, shi;
    Project(body, n, &blo, &bhi);
    Project(solid, n, &slo, &shi);
    float overlap = std::min(bhi, shi) - std::max(blo, slo);
    if (overlap < 0) return false;
    if (overlap < best) {
      best = overlap;
      bestAxis = Dot(body.center - solid.center, n) >= 0 ? n : -n;
    }
  }
  *normal = bestAxis;
  *depth = best;
  return best < INFINITY;
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
  // Separating axis test over the 15 axes; the epsilon keeps parallel edges from giving a
  // zero cross product that would falsely separate.
  constexpr float kEps = 1e-6f;
  float r[3][3], ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Dot(a.axis[i], b.axis[j]);
      ar[i][j] = std::fabs(r[i][j]) + kEps;
    }
  Vec3 d = b.center - a.center;
  float t[3] = {Dot(d, a.axis[0]), Dot(d, a.axis[1]), Dot(d, a.axis[2])};
  float ha[3] = {a.half.x, a.half.y, a.half.z};
  float hb[3] = {b.half.x, b.half.y, b.half.z};
  for (int i = 0; i < 3; ++i) {
    float rb = hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2];
    if (std::fabs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j];
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
      float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      float tl = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (tl > ra + rb) return false;
    }
  }
  return true;
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

Aabb BoundsOf(const WorldShape& s) {
  Vec3 ext;
  if (s.kind == WorldShape::Kind::Box) {
    ext = Abs(s.axis[0]) * s.half.x + Abs(s.axis[1]) * s.half.y + Abs(s.axis[2]) * s.half.z;
  } else {
    ext = Abs(s.axis[1]) * s.halfSegment + Vec3{s.radius, s.radius, s.radius};
  }
  return {s.center - ext, s.center + ext};
}

float SegmentSegmentDistSq(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1, float* sOut, float* tOut) {
  constexpr float kEps = 1e-12f;
  Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
    s = t = 0;
  } else if (a <= kEps) {
    t = Clamp01(f / e);
  } else {
    float c = Dot(d1, r);
    if (e <= kEps) {
      s = Clamp01(-c / a);
    } else {
      float b = Dot(d1, d2);
      float denom = a * e - b * b;
      s = denom > kEps ? Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
      }
    }
  }
  if (sOut) *sOut = s;
  if (tOut) *tOut = t;
  Vec3 diff = (p0 + d1 * s) - (q0 + d2 * t);
  return Dot(diff, diff);
}

namespace {

// A segment in a box's frame: its start and direction along each box axis, and the box's half
// size along it.
struct SegmentInBox {
  float p[3], d[3], h[3];
};

[[gnu::always_inline]] inline SegmentInBox InBoxFrame(Vec3 p0, Vec3 p1, const WorldShape& box) {
  Vec3 rel = p0 - box.center, dir = p1 - p0;
  return {{Dot(rel, box.axis[0]), Dot(rel, box.axis[1]), Dot(rel, box.axis[2])},
          {Dot(dir, box.axis[0]), Dot(dir, box.axis[1]), Dot(dir, box.axis[2])},
          {box.half.x, box.half.y, box.half.z}};
}

// The segment's middle lies inside the box, clear of every face by far more than rounding can
// move anything. The piece of the segment around its middle then lies inside the box, so the
// minimum below finds a piece with nothing outside on any axis and returns exactly 0: the
// answer is known without working the pieces out.
#if defined(__SSE2__)
// The segment in the box's frame with the three axes side by side (the fourth lane unused):
// per lane the same operations in the same order as InBoxFrame and MiddleDeepInside, so the
// same answers.
struct SegmentInBoxWide {
  __m128 p, d, h;
};

[[gnu::always_inline]] inline SegmentInBoxWide InBoxFrameWide(Vec3 p0, Vec3 p1, const WorldShape& box) {
  const Vec3 rel = p0 - box.center, dir = p1 - p0;
  const __m128 ax = _mm_setr_ps(box.axis[0].x, box.axis[1].x, box.axis[2].x, 0.0f);
  const __m128 ay = _mm_setr_ps(box.axis[0].y, box.axis[1].y, box.axis[2].y, 0.0f);
  const __m128 az = _mm_setr_ps(box.axis[0].z, box.axis[1].z, box.axis[2].z, 0.0f);
  auto dots = [&](Vec3 v) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(v.x), ax), _mm_mul_ps(_mm_set1_ps(v.y), ay)),
                      _mm_mul_ps(_mm_set1_ps(v.z), az));
  };
  return {dots(rel), dots(dir), _mm_setr_ps(box.half.x, box.half.y, box.half.z, 0.0f)};
}

bool MiddleDeepInside(const SegmentInBoxWide& s) {
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 x = _mm_add_ps(s.p, _mm_mul_ps(s.d, _mm_set1_ps(0.5f)));
  const __m128 spread = _mm_add_ps(_mm_add_ps(_mm_andnot_ps(sign, s.p), _mm_andnot_ps(sign, s.d)), s.h);
  const __m128 margin = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(1e-4f), spread), _mm_set1_ps(1e-12f));
  const __m128 inside = _mm_cmple_ps(_mm_andnot_ps(sign, x), _mm_sub_ps(s.h, margin));
  return (_mm_movemask_ps(inside) & 7) == 7;
}

SegmentInBox Narrowed(const SegmentInBoxWide& w) {
  float p[4], d[4], h[4];
  _mm_storeu_ps(p, w.p);
  _mm_storeu_ps(d, w.d);
  _mm_storeu_ps(h, w.h);
  return {{p[0], p[1], p[2]}, {d[0], d[1], d[2]}, {h[0], h[1], h[2]}};
}
#else
bool MiddleDeepInside(const SegmentInBox& s) {
  for (int i = 0; i < 3; ++i) {
    const float x = s.p[i] + s.d[i] * 0.5f;
    // The absolute part covers an axis the segment barely moves along (no cut is made there).
    const float margin = 1e-4f * (std::fabs(s.p[i]) + std::fabs(s.d[i]) + s.h[i]) + 1e-12f;
    if (!(std::fabs(x) <= s.h[i] - margin)) return false;
  }
  return true;
}
#endif

float DistSqInBox(const SegmentInBox& s, float* tOut) {
  // In the box frame the squared distance along the segment is a convex piecewise quadratic
  // whose pieces change where the segment crosses a face plane: minimise each piece exactly.
  const float* p = s.p;
  const float* d = s.d;
  const float* h = s.h;
  float cuts[8];
  int n = 0;
  cuts[n++] = 0;
  cuts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) continue;
    for (float side : {-h[i], h[i]}) {
      float t = (side - p[i]) / d[i];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  for (int i = 1; i < n; ++i)  // at most eight values
    for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  float best = INFINITY, bestT = 0;
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = cuts[k], t1 = cuts[k + 1];
    float mid = 0.5f * (t0 + t1);
    float qa = 0, qb = 0, qc = 0;
    for (int i = 0; i < 3; ++i) {
      float x = p[i] + d[i] * mid;
      float e;
      if (x > h[i])
        e = p[i] - h[i];
      else if (x < -h[i])
        e = p[i] + h[i];
      else
        continue;
      qa += d[i] * d[i];
      qb += 2 * d[i] * e;
      qc += e * e;
    }
    float t = qa > 1e-20f ? std::clamp(-qb / (2 * qa), t0, t1) : t0;
    float v = std::max(0.0f, (qa * t + qb) * t + qc);
    if (v < best) {
      best = v;
      bestT = t;
    }
  }
  if (tOut) *tOut = bestT;
  return best;
}

}  // namespace

float SegmentBoxDistSq(Vec3 p0, Vec3 p1, const WorldShape& box, float* tOut) {
  return DistSqInBox(InBoxFrame(p0, p1, box), tOut);
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
  if (a.kind == K::Capsule && b.kind == K::Capsule) {
    Vec3 a0, a1, b0, b1;
    CapsuleEnds(a, &a0, &a1);
    CapsuleEnds(b, &b0, &b1);
    float r = a.radius + b.radius;
    return SegmentSegmentDistSq(a0, a1, b0, b1, nullptr, nullptr) <= r * r;
  }
  const WorldShape& cap = a.kind == K::Capsule ? a : b;
  const WorldShape& box = a.kind == K::Capsule ? b : a;
  Vec3 c0, c1;
  CapsuleEnds(cap, &c0, &c1);
  // A runner standing in a wall mostly has its middle well inside it.
#if defined(__SSE2__)
  const SegmentInBoxWide w = InBoxFrameWide(c0, c1, box);
  const float distSq = MiddleDeepInside(w) ? 0.0f : DistSqInBox(Narrowed(w), nullptr);
#else
  const SegmentInBox s = InBoxFrame(c0, c1, box);
  const float distSq = MiddleDeepInside(s) ? 0.0f : DistSqInBox(s, nullptr);
#endif
  return distSq <= cap.radius * cap.radius;
}

bool PushOut(const WorldShape& body, const WorldShape& solid, Vec3* normal, float* depth) {
  using K = WorldShape::Kind;
  if (!ShapesOverlap(body, solid)) return false;
  if (body.kind == K::Capsule && solid.kind == K::Capsule) {
    Vec3 a0, a1, b0, b1;
    CapsuleEnds(body, &a0, &a1);
    CapsuleEnds(solid, &b0, &b1);
    float s, t;
    float dist = std::sqrt(SegmentSegmentDistSq(a0, a1, b0, b1, &s, &t));
    Vec3 diff = Lerp(a0, a1, s) - Lerp(b0, b1, t);
    // Crossing axes leave no direction between the closest points: push sideways.
    *normal = dist > 1e-6f ? diff / dist
                           : (Cross(body.axis[1], solid.axis[1]).LengthSquared() > 1e-10f
                                  ? Cross(body.axis[1], solid.axis[1]).Normalized()
                                  : Vec3{1, 0, 0});
    *depth = body.radius + solid.radius - dist;
    return true;
  }
  if (body.kind == K::Box && solid.kind == K::Box) {
    Vec3 axes[6] = {solid.axis[0], solid.axis[1], solid.axis[2], body.axis[0], body.axis[1], body.axis[2]};
    return MinOverlapAxis(body, solid, axes, 6, normal, depth);
  }
  // Capsule against box, either way round.
  const WorldShape& cap = body.kind == K::Capsule ? body : solid;
  const WorldShape& box = body.kind == K::Capsule ? solid : body;
  Vec3 c0, c1;
  CapsuleEnds(cap, &c0, &c1);
  float t;
  float dist = std::sqrt(SegmentBoxDistSq(c0, c1, box, &t));
  Vec3 n;
  float dep;
  if (dist > 1e-6f) {
    Vec3 onSeg = Lerp(c0, c1, t);
    Vec3 rel = onSeg - box.center;
    Vec3 onBox = box.center;
    for (int i = 0; i < 3; ++i) {
      float h = Get(box.half, i);
      onBox += box.axis[i] * std::clamp(Dot(rel, box.axis[i]), -h, h);
    }
    n = (onSeg - onBox) / dist;  // from the box toward the capsule
    dep = cap.radius - dist;
  } else {
    // The segment is inside the box: leave through the nearest face.
    Vec3 axes[3] = {box.axis[0], box.axis[1], box.axis[2]};
    if (!MinOverlapAxis(cap, box, axes, 3, &n, &dep)) return false;
  }
  *normal = body.kind == K::Capsule ? n : -n;
  *depth = dep;
  return true;
}

}  // namespace platform
