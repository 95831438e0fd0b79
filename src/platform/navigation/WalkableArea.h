// The walkable area as pure geometry: a union of flat convex pieces in the xz plane, each at
// its own height. Answers "is this point on it", "closest point", "does this segment stay
// inside", and finds paths between pieces through the regions where they meet (portals).
// Points are Vec2 with x = world x and y = world z.
#pragma once

#include <cmath>
#include <vector>

#include "platform/math/Vec.h"

namespace platform {

class WalkableArea {
 public:
  struct Piece {
    std::vector<Vec2> points;   // counter-clockwise seen from above (+y), convex
    std::vector<Vec2> normals;  // outward unit normal of the edge points[i] -> points[i+1]
    Vec2 min, max;              // bounds
    float height = 0;
    // An axis-aligned rectangle (a track): its edges are boxMin and boxMax, and the inside test
    // compares against them instead of taking a dot product per edge, with the same answers.
    bool box = false;
    Vec2 boxMin, boxMax;
  };

  // Edges closer than this count as touching; points this far outside still count as inside
  // for segments and portals, so that pieces sharing an edge join without a gap.
  static constexpr float kJoin = 1e-3f;
  // Coordinates and tolerances up to this size take a rectangle's quick inside test.
  static constexpr float kBoxLimit = 1e30f;

  void Clear();
  // Adds a convex polygon in either winding. False when it has fewer than 3 points, no area,
  // or is not convex; `why` then says which.
  bool AddPiece(const std::vector<Vec2>& points, float height, const char** why = nullptr);
  // Finds where pieces meet; call after the last AddPiece.
  void Finish();

  size_t PieceCount() const { return pieces_.size(); }
  const Piece& GetPiece(size_t i) const { return pieces_[i]; }
  size_t PortalCount() const { return portals_.size(); }
  bool SameShapeAs(const WalkableArea& o) const;

  // Index of a piece that holds p within `tolerance` horizontally and `vertical` in height,
  // trying `hint` first; -1 when none.
  [[gnu::always_inline]] int PieceAt(Vec3 p, float tolerance, float vertical, int hint = -1) const {
    // Most asks are for a point well inside the piece it was on last time: settled here,
    // inline, with the same comparisons the full test makes first.
    if (hint >= 0 && static_cast<size_t>(hint) < pieces_.size() &&
        InsideOf(pieces_[static_cast<size_t>(hint)], p, tolerance, vertical))
      return hint;
    // The next most common ask, for a point just beside the area, is settled here as well.
    return FindPieceAt(p, tolerance, vertical, hint);
  }
  // Closest point of the area to p (3D distance to the flat pieces, or horizontal only when
  // `ignoreHeight`); false when the area is empty.
  bool ClosestPoint(Vec3 p, Vec3* out, int* piece = nullptr, bool ignoreHeight = false) const;
  // Closest point of one piece, horizontally.
  Vec2 ClosestPointOnPiece(size_t piece, Vec2 p) const;
  // True when the whole segment a-b lies in the union (heights ignored).
  bool SegmentInside(Vec2 a, Vec2 b) const;
  // Waypoints from a to b through the pieces, ending with b; false when b cannot be reached.
  bool FindPath(Vec2 a, Vec2 b, std::vector<Vec2>& out) const;

 private:
  struct Portal {
    int a = -1, b = -1;  // the two pieces
    std::vector<Vec2> region;
    Vec2 centre;
  };
  int FindPieceAt(Vec3 p, float tolerance, float vertical, int hint) const;
  static void MarkBox(Piece& piece);
  // The bounds and heights of all pieces together, which settle most asks for a point far off
  // the area (carried up a tower, thrown) without a look at each piece.
  struct Reach {
    Vec2 min, max;
    float lowest = 0, highest = 0;
    bool usable = false;  // at least one piece, and every piece finite
    bool broken = false;  // a piece was not finite
  };
  void Extend(const Piece& piece);
  // True when p is finite and no piece could hold it: beyond every piece in height or across.
  // Subtraction keeps order, so a point above the highest piece by more than `vertical` is that
  // far above each of them, and likewise for the bounds.
  [[gnu::always_inline]] bool BeyondReach(Vec3 p, float tolerance, float vertical) const {
    const Reach& r = reach_;
    if (!r.usable || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return p.y - r.highest > vertical || r.lowest - p.y > vertical || p.x < r.min.x - tolerance ||
           p.x > r.max.x + tolerance || p.z < r.min.y - tolerance || p.z > r.max.y + tolerance;
  }
  // True when p is finite, within the vertical and bounds tests, and inside every edge: the
  // case where the full test holds at distance 0. False says nothing.
  [[gnu::always_inline]] static bool InsideOf(const Piece& piece, Vec3 p, float tolerance, float vertical) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    if (std::fabs(p.y - piece.height) > vertical) return false;
    const Vec2 q{p.x, p.z};
    // With unit axis normals each edge's dot product is the difference along one axis (the
    // other term a zero), and its sign that of a comparison. The box's corners are the piece's
    // points, so inside it is inside the bounds as well, at any tolerance from 0 up.
    if (piece.box && 0 <= tolerance && tolerance <= kBoxLimit)
      return !(q.x > piece.boxMax.x) && !(q.x < piece.boxMin.x) && !(q.y > piece.boxMax.y) &&
             !(q.y < piece.boxMin.y);
    if (q.x < piece.min.x - tolerance || q.x > piece.max.x + tolerance || q.y < piece.min.y - tolerance ||
        q.y > piece.max.y + tolerance)
      return false;
    if (!(0 <= tolerance)) return false;
    // The bounds keep the differences below from overflowing.
    const size_t n = piece.points.size();
    const Vec2* pts = piece.points.data();
    const Vec2* nrm = piece.normals.data();
    for (size_t i = 0; i < n; ++i) {
      const Vec2 d = q - pts[i];
      if (d.x * nrm[i].x + d.y * nrm[i].y > 0) return false;
    }
    return true;
  }
  // Horizontal distance from p to a piece (0 inside).
  float DistanceToPiece(const Piece& piece, Vec2 p) const;
  Vec2 ClosestInPolygon(const std::vector<Vec2>& poly, Vec2 p) const;
  std::vector<int> PiecesHolding(Vec2 p) const;

  std::vector<Piece> pieces_;
  std::vector<Portal> portals_;
  Reach reach_;
};

}  // namespace platform
