/*
 * Keeps the walkable area as flat convex pieces and answers point, segment and path queries on it.
 * AddPiece stores each outline counter-clockwise with outward unit normals, which the half-plane
 * tests here rely on. Finish then works out the portals, the regions where two pieces overlap or
 * touch, and FindPath searches over those. So the order is Clear, AddPiece for each piece, Finish,
 * then FindPath; the other queries read the pieces alone. Portals refer to pieces by index and go
 * stale when the list changes.
 */
#include "platform/navigation/WalkableArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

float Dot2(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
// Positive when b lies counter-clockwise of a, negative when clockwise, 0 when parallel.
float Cross2(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
float Length2(Vec2 a) {
  return std::sqrt(Dot2(a, a));
}

// Projects p onto the line and clamps to the ends. A segment of almost no length gives a, which
// avoids dividing by 0.
Vec2 ClosestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
  Vec2 d = b - a;
  float len2 = Dot2(d, d);
  if (len2 < 1e-20f) return a;
  float t = std::clamp(Dot2(p - a, d) / len2, 0.0f, 1.0f);
  return a + d * t;
}

// Closest point of a counter-clockwise convex polygon to p; p itself when inside.
Vec2 ClosestInConvex(const std::vector<Vec2>& poly, Vec2 p) {
  size_t n = poly.size();
  bool inside = true;
  // A point exactly on an edge gives 0 and counts as inside.
  for (size_t i = 0; i < n && inside; ++i)
    if (Cross2(poly[(i + 1) % n] - poly[i], p - poly[i]) < 0) inside = false;
  if (inside) return p;
  Vec2 best = poly[0];
  float bestD = std::numeric_limits<float>::max();
  for (size_t i = 0; i < n; ++i) {
    Vec2 q = ClosestOnSegment(poly[i], poly[(i + 1) % n], p);
    float d = Dot2(q - p, q - p);
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

// Keeps the part of `poly` where dot(x - origin, normal) <= slack.
std::vector<Vec2> ClipByHalfPlane(const std::vector<Vec2>& poly, Vec2 origin, Vec2 normal, float slack) {
  std::vector<Vec2> out;
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % n];
    // fa and fb are how far a and b lie beyond the widened line; at or below 0 is kept.
    float fa = Dot2(a - origin, normal) - slack;
    float fb = Dot2(b - origin, normal) - slack;
    if (fa <= 0) out.push_back(a);
    // Strict signs on both sides: a corner exactly on the line is already kept by the test above
    // and must not be added twice. With fa = -1 and fb = 3 the cut is at -1 / -4 = 0.25 of the way
    // from a to b.
    if ((fa < 0 && fb > 0) || (fa > 0 && fb < 0)) out.push_back(a + (b - a) * (fa / (fa - fb)));
  }
  return out;
}

}  // namespace

void WalkableArea::Clear() {
  pieces_.clear();
  portals_.clear();
  reach_ = {};
}

// Checks everything before storing, so a refused outline leaves the area as it was.
bool WalkableArea::AddPiece(const std::vector<Vec2>& input, float height, const char** why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  // Repeated points are dropped, also where the end meets the start: an edge of no length would
  // divide by 0 when its normal is made.
  std::vector<Vec2> pts;
  for (Vec2 p : input)
    if (pts.empty() || Length2(p - pts.back()) > 1e-6f) pts.push_back(p);
  while (pts.size() > 1 && Length2(pts.front() - pts.back()) <= 1e-6f) pts.pop_back();
  if (pts.size() < 3) return fail("it has fewer than 3 distinct points");
  // The sum is twice the signed area, positive when counter-clockwise; a unit square gives 2 or
  // -2.
  float area = 0;
  for (size_t i = 0; i < pts.size(); ++i) area += Cross2(pts[i], pts[(i + 1) % pts.size()]);
  if (std::fabs(area) < 1e-6f) return fail("it has no area");
  if (area < 0) std::reverse(pts.begin(), pts.end());
  // Convex: every turn goes the same way and the turns add up to one full circle, which
  // also rejects star shapes that wind twice.
  size_t n = pts.size();
  float turning = 0;
  for (size_t i = 0; i < n; ++i) {
    Vec2 e0 = pts[(i + 1) % n] - pts[i];
    Vec2 e1 = pts[(i + 2) % n] - pts[(i + 1) % n];
    float c = Cross2(e0, e1);
    // Scaled by both edge lengths, the limit is on the sine of the turn whatever the size of the
    // piece, and points in a straight line pass.
    if (c < -1e-5f * Length2(e0) * Length2(e1)) return fail("it is not convex");
    turning += std::atan2(c, Dot2(e0, e1));
  }
  // A convex outline turns by 2 pi in all; a five-pointed star drawn in one stroke turns one way
  // throughout but adds up to 4 pi.
  if (turning > 2 * kPi + 0.01f) return fail("it is not convex");

  Piece piece;
  piece.points = pts;
  piece.height = height;
  piece.min = piece.max = pts[0];
  for (size_t i = 0; i < n; ++i) {
    Vec2 e = pts[(i + 1) % n] - pts[i];
    float len = Length2(e);
    // The outside is to the right of a counter-clockwise edge: edge (1, 0) gives normal (0, -1).
    piece.normals.push_back(Vec2{e.y / len, -e.x / len});
    piece.min = {std::min(piece.min.x, pts[i].x), std::min(piece.min.y, pts[i].y)};
    piece.max = {std::max(piece.max.x, pts[i].x), std::max(piece.max.y, pts[i].y)};
  }
  // Needs the normals and points filled in above.
  MarkBox(piece);
  Extend(piece);
  pieces_.push_back(std::move(piece));
  return true;
}

// Grows the overall bounds by one piece. Once broken is set, further pieces leave the bounds
// unusable until Clear.
void WalkableArea::Extend(const Piece& piece) {
  Reach& r = reach_;
  const bool finite = std::isfinite(piece.height) && std::isfinite(piece.min.x) &&
                      std::isfinite(piece.min.y) && std::isfinite(piece.max.x) && std::isfinite(piece.max.y);
  if (!finite) {
    // A piece with a NaN or infinite bound or height escapes the compares: no quick answer.
    r.usable = false;
    r.broken = true;
    return;
  }
  if (r.broken) return;
  if (!r.usable) {
    r = {piece.min, piece.max, piece.height, piece.height, true, false};
    return;
  }
  r.min = {std::min(r.min.x, piece.min.x), std::min(r.min.y, piece.min.y)};
  r.max = {std::max(r.max.x, piece.max.x), std::max(r.max.y, piece.max.y)};
  r.lowest = std::min(r.lowest, piece.height);
  r.highest = std::max(r.highest, piece.height);
}

void WalkableArea::MarkBox(Piece& piece) {
  piece.box = false;
  if (piece.points.size() != 4) return;
  // One edge facing each way along the axes, its normal exactly a unit axis (a zero of either
  // sign across it): then the four edges are the rectangle's sides.
  float side[4];
  bool seen[4] = {};
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 nm = piece.normals[i], at = piece.points[i];
    // Written so that a NaN coordinate also fails.
    if (!(std::fabs(at.x) <= kBoxLimit && std::fabs(at.y) <= kBoxLimit)) return;
    // Sides are numbered 0 for +x, 1 for -x, 2 for +y and 3 for -y. Four edges with no facing
    // repeated must fill all four.
    int s = -1;
    if (nm.y == 0 && (nm.x == 1 || nm.x == -1)) s = nm.x == 1 ? 0 : 1;
    if (nm.x == 0 && (nm.y == 1 || nm.y == -1)) s = nm.y == 1 ? 2 : 3;
    if (s < 0 || seen[s]) return;
    seen[s] = true;
    // An edge facing along x has one x over its whole length, so its first point gives the side.
    // Corners (0, 0), (2, 0), (2, 1), (0, 1) give boxMin (0, 0) and boxMax (2, 1).
    side[s] = s < 2 ? at.x : at.y;
  }
  piece.box = true;
  piece.boxMax = {side[0], side[2]};
  piece.boxMin = {side[1], side[3]};
}

void WalkableArea::Finish() {
  portals_.clear();
  for (size_t i = 0; i < pieces_.size(); ++i)
    for (size_t j = i + 1; j < pieces_.size(); ++j) {
      const Piece& a = pieces_[i];
      const Piece& b = pieces_[j];
      // Boxes further apart than kJoin cannot meet, which spares most of the clipping work for
      // distant pairs.
      if (a.min.x > b.max.x + kJoin || b.min.x > a.max.x + kJoin || a.min.y > b.max.y + kJoin ||
          b.min.y > a.max.y + kJoin)
        continue;
      // What is left of a after cutting by b's edges, each moved out by kJoin, is the overlap. The
      // widening lets pieces that merely share an edge leave a thin strip instead of nothing.
      std::vector<Vec2> region = a.points;
      for (size_t k = 0; k < b.points.size() && region.size() >= 3; ++k)
        region = ClipByHalfPlane(region, b.points[k], b.normals[k], kJoin);
      if (region.size() < 3) continue;
      Vec2 lo = region[0], hi = region[0];
      Vec2 sum;
      for (Vec2 p : region) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        sum = sum + p;
      }
      // Pieces that meet only at a corner do not let anything through.
      if (Length2(hi - lo) < 20 * kJoin) continue;
      Portal portal;
      portal.a = static_cast<int>(i);
      portal.b = static_cast<int>(j);
      portal.region = std::move(region);
      // The mean of the corners lies within the region because the region is convex.
      portal.centre = sum * (1.0f / static_cast<float>(portal.region.size()));
      portals_.push_back(std::move(portal));
    }
}

// Exact and in order: the same pieces added in another order count as different.
bool WalkableArea::SameShapeAs(const WalkableArea& o) const {
  if (pieces_.size() != o.pieces_.size()) return false;
  for (size_t i = 0; i < pieces_.size(); ++i)
    if (pieces_[i].points != o.pieces_[i].points || pieces_[i].height != o.pieces_[i].height) return false;
  return true;
}

// 0 inside or on the edge, otherwise the distance to the nearest point of the outline.
float WalkableArea::DistanceToPiece(const Piece& piece, Vec2 p) const {
  // Inside every edge's half-plane is inside; one edge that has p outside settles it.
  const size_t n = piece.points.size();
  for (size_t i = 0; i < n; ++i)
    if (Dot2(p - piece.points[i], piece.normals[i]) > 0) return Length2(ClosestInConvex(piece.points, p) - p);
  return 0;
}

int WalkableArea::FindPieceAt(Vec3 p, float tolerance, float vertical, int hint) const {
  // NaN would fail every rejecting compare below and so seem to be on a piece.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return -1;
  Vec2 q{p.x, p.z};
  auto holds = [&](const Piece& piece) {
    if (std::fabs(p.y - piece.height) > vertical) return false;
    if (q.x < piece.min.x - tolerance || q.x > piece.max.x + tolerance || q.y < piece.min.y - tolerance ||
        q.y > piece.max.y + tolerance)
      return false;
    return DistanceToPiece(piece, q) <= tolerance;
  };
  // The hint goes first, so where pieces overlap the caller keeps the piece it had; otherwise the
  // lowest index wins.
  if (hint >= 0 && static_cast<size_t>(hint) < pieces_.size() && holds(pieces_[static_cast<size_t>(hint)]))
    return hint;
  for (size_t i = 0; i < pieces_.size(); ++i)
    if (static_cast<int>(i) != hint && holds(pieces_[i])) return static_cast<int>(i);
  return -1;
}

Vec2 WalkableArea::ClosestPointOnPiece(size_t piece, Vec2 p) const {
  return ClosestInConvex(pieces_[piece].points, p);
}

// On false, neither output is written. On a tie the earlier piece stays.
bool WalkableArea::ClosestPoint(Vec3 p, Vec3* out, int* pieceOut, bool ignoreHeight) const {
  float best = std::numeric_limits<float>::max();
  int bestPiece = -1;
  Vec3 bestPoint;
  Vec2 q{p.x, p.z};
  for (size_t i = 0; i < pieces_.size(); ++i) {
    Vec2 c = ClosestPointOnPiece(i, q);
    // Height counts as much as sideways distance: from y = 3, a piece at height 0 directly below
    // scores 9 and loses to one at height 3 that is 2 to the side, scoring 4. With ignoreHeight
    // the first wins, 0 to 4.
    float dy = ignoreHeight ? 0 : p.y - pieces_[i].height;
    float d = Dot2(c - q, c - q) + dy * dy;
    if (d < best) {
      best = d;
      bestPiece = static_cast<int>(i);
      bestPoint = {c.x, pieces_[i].height, c.y};
    }
  }
  if (bestPiece < 0) return false;
  if (out) *out = bestPoint;
  if (pieceOut) *pieceOut = bestPiece;
  return true;
}

// Looks at xz only, so pieces above one another are all listed.
std::vector<int> WalkableArea::PiecesHolding(Vec2 p) const {
  std::vector<int> out;
  for (size_t i = 0; i < pieces_.size(); ++i)
    if (DistanceToPiece(pieces_[i], p) <= kJoin) out.push_back(static_cast<int>(i));
  return out;
}

bool WalkableArea::SegmentInside(Vec2 a, Vec2 b) const {
  Vec2 d = b - a;
  float len = Length2(d);
  // Too short to have a direction, so it is tested as a point.
  if (len < 1e-6f) return !PiecesHolding(a).empty();
  Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
  Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  // The parts of [0, 1] that each piece covers; the segment is inside when they cover it all.
  struct Span {
    float t0, t1;
  };
  Span spans[16];
  std::vector<Span> more;
  size_t count = 0;
  for (const Piece& piece : pieces_) {
    if (piece.min.x > hi.x + kJoin || piece.max.x < lo.x - kJoin || piece.min.y > hi.y + kJoin ||
        piece.max.y < lo.y - kJoin)
      continue;
    // Each edge narrows [t0, t1]; if it ends up empty, the segment misses the piece.
    float t0 = 0, t1 = 1;
    for (size_t k = 0; k < piece.points.size() && t0 <= t1; ++k) {
      float fa = Dot2(a - piece.points[k], piece.normals[k]) - kJoin;
      float fd = Dot2(d, piece.normals[k]);
      if (std::fabs(fd) < 1e-12f) {
        // Parallel to the edge and beyond it: no part can be inside, so the range is emptied.
        if (fa > 0) t1 = -1;
        continue;
      }
      // Where the segment crosses the widened edge. Heading outward (fd > 0) it leaves there,
      // otherwise it enters. With fa = -4 and fd = 10 it leaves at 0.4.
      float t = -fa / fd;
      if (fd > 0)
        t1 = std::min(t1, t);
      else
        t0 = std::max(t0, t);
    }
    if (t0 > t1) continue;
    if (count < 16)
      spans[count++] = {t0, t1};
    else
      more.push_back({t0, t1});
  }
  more.insert(more.end(), spans, spans + count);
  std::sort(more.begin(), more.end(), [](const Span& x, const Span& y) { return x.t0 < y.t0; });
  // The distance kJoin as a fraction of the segment.
  float slack = kJoin / len;
  float covered = 0;
  for (const Span& s : more) {
    // Spans are sorted by start, so no later one can fill this gap. [0, 0.6] and [0.5, 1] cover
    // the segment; [0, 0.4] and [0.5, 1] do not, unless slack reaches 0.1.
    if (s.t0 > covered + slack) return false;
    covered = std::max(covered, s.t1);
  }
  return covered >= 1 - slack;
}

// The result leaves out a and ends with b; on false it is empty.
bool WalkableArea::FindPath(Vec2 a, Vec2 b, std::vector<Vec2>& out) const {
  out.clear();
  std::vector<int> from = PiecesHolding(a);
  std::vector<int> to = PiecesHolding(b);
  if (from.empty() || to.empty()) return false;
  auto shares = [](const std::vector<int>& s, int piece) {
    return std::find(s.begin(), s.end(), piece) != s.end();
  };
  // A piece is convex, so a straight line between two points on it stays on it.
  bool direct = false;
  for (int p : from) direct = direct || shares(to, p);
  if (direct || SegmentInside(a, b)) {
    out.push_back(b);
    return true;
  }

  // Shortest chain of portals by the distance between their centres.
  size_t n = portals_.size();
  const float kInf = std::numeric_limits<float>::max();
  std::vector<float> dist(n, kInf);
  std::vector<int> prev(n, -1);
  std::vector<char> done(n, 0);
  for (size_t i = 0; i < n; ++i)
    if (shares(from, portals_[i].a) || shares(from, portals_[i].b)) dist[i] = Length2(portals_[i].centre - a);
  // Portals on a common piece are linked, as that piece can be crossed in a straight line between
  // them.
  auto touches = [](const Portal& x, const Portal& y) {
    return x.a == y.a || x.a == y.b || x.b == y.a || x.b == y.b;
  };
  int bestEnd = -1;
  float bestTotal = kInf;
  for (;;) {
    int u = -1;
    for (size_t i = 0; i < n; ++i)
      if (!done[i] && dist[i] < kInf && (u < 0 || dist[i] < dist[static_cast<size_t>(u)]))
        u = static_cast<int>(i);
    if (u < 0) break;
    const Portal& pu = portals_[static_cast<size_t>(u)];
    done[static_cast<size_t>(u)] = 1;
    // Portals come out nearest first and what remains is never negative, so nothing from here on
    // can beat bestTotal.
    if (dist[static_cast<size_t>(u)] >= bestTotal) break;
    if (shares(to, pu.a) || shares(to, pu.b)) {
      float total = dist[static_cast<size_t>(u)] + Length2(b - pu.centre);
      if (total < bestTotal) {
        bestTotal = total;
        bestEnd = u;
      }
    }
    for (size_t v = 0; v < n; ++v) {
      if (done[v] || !touches(pu, portals_[v])) continue;
      float alt = dist[static_cast<size_t>(u)] + Length2(portals_[v].centre - pu.centre);
      if (alt < dist[v]) {
        dist[v] = alt;
        prev[v] = u;
      }
    }
  }
  if (bestEnd < 0) return false;

  std::vector<int> chain;
  // prev leads from the last portal back to one on a starting piece, where it is -1.
  for (int p = bestEnd; p >= 0; p = prev[static_cast<size_t>(p)]) chain.push_back(p);
  std::reverse(chain.begin(), chain.end());
  std::vector<Vec2> pts;
  for (int p : chain) pts.push_back(portals_[static_cast<size_t>(p)].centre);
  // Pull each crossing toward the line between its neighbours, staying inside its portal.
  for (int pass = 0; pass < 3; ++pass)
    for (size_t k = 0; k < pts.size(); ++k) {
      // Neighbours already moved in this pass are used at once; the first crossing leans on a and
      // the last on b.
      Vec2 before = k == 0 ? a : pts[k - 1];
      Vec2 after = k + 1 == pts.size() ? b : pts[k + 1];
      Vec2 q = ClosestOnSegment(before, after, pts[k]);
      pts[k] = ClosestInConvex(portals_[static_cast<size_t>(chain[k])].region, q);
    }
  pts.push_back(b);
  // Drop the crossings that a straight line can skip.
  Vec2 cur = a;
  size_t i = 0;
  while (i < pts.size()) {
    // Without a clear line to a later point the next one is taken, so the loop moves on each time
    // and reaches b.
    size_t far = i;
    // Tries the furthest point first: if cur sees the second crossing but not b, the first
    // crossing is dropped.
    for (size_t j = pts.size(); j-- > i + 1;)
      if (SegmentInside(cur, pts[j])) {
        far = j;
        break;
      }
    out.push_back(pts[far]);
    cur = pts[far];
    i = far + 1;
  }
  return true;
}

}  // namespace platform
