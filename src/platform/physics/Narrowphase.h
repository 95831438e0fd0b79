// Exact overlap tests between world-placed boxes and capsules, and the push-out that stops a
// body against a solid volume.
#pragma once

#include <cstdint>

#include "platform/math/Vec.h"

namespace platform {

// A volume placed in the world. Boxes use all three axes and half extents; a capsule is the
// segment of half length `halfSegment` along axis[1] through `center`, swept by `radius`.
struct WorldShape {
  enum class Kind : uint8_t { Box, Capsule };
  Kind kind = Kind::Box;
  Vec3 center;
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 half;
  float radius = 0;
  float halfSegment = 0;
  bool operator==(const WorldShape&) const = default;
};

struct Aabb {
  Vec3 min, max;
};

Aabb BoundsOf(const WorldShape& s);
// True when the two shapes share a point (touching counts).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
// Direction (unit, away from `solid`) and depth that separate `body` from `solid`; false
// when they do not overlap.
bool PushOut(const WorldShape& body, const WorldShape& solid, Vec3* normal, float* depth);

// Squared distance between segments p0-p1 and q0-q1; s and t are the closest parameters.
float SegmentSegmentDistSq(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1, float* s, float* t);
// Squared distance between a segment and an oriented box; `t` is the closest parameter.
float SegmentBoxDistSq(Vec3 p0, Vec3 p1, const WorldShape& box, float* t);

}  // namespace platform
